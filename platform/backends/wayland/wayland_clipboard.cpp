// The clipboard through the data device.
#include "wayland_clipboard.h"

#include <fcntl.h>
#include <unistd.h>

namespace wayland {

namespace {

// Text's names, the best first: UTF-8's, then those other toolkits offer for it.
constexpr const char* TEXT_TYPES[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT",
                                      "STRING"};

int Rank(std::string_view type) {
    for (std::size_t i = 0; i < std::size(TEXT_TYPES); ++i)
        if (type == TEXT_TYPES[i]) return static_cast<int>(i);
    return -1;
}

}  // namespace

Clipboard::~Clipboard() {
    for (const Offer& offer : offers_) wl_data_offer_destroy(offer.offer);  // the selection's among them
    if (source_) wl_data_source_destroy(source_);
    if (device_) wl_data_device_release(device_);
}

void Clipboard::Attach(wl_seat* seat) {
    wl_data_device_manager* manager = connection_.Offered().dataDevices;
    if (device_ || !manager || !seat) return;
    device_ = wl_data_device_manager_get_data_device(manager, seat);
    static const wl_data_device_listener listener = {
        DataOffer,
        [](void*, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer*) {},
        [](void*, wl_data_device*) {},
        [](void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {},
        [](void*, wl_data_device*) {},
        Selection};
    wl_data_device_add_listener(device_, &listener, this);
}

void Clipboard::DataOffer(void* data, wl_data_device*, wl_data_offer* offer) {
    Clipboard& self = *static_cast<Clipboard*>(data);
    self.offers_.push_back({offer, {}});
    static const wl_data_offer_listener listener = {OfferType, [](void*, wl_data_offer*, uint32_t) {},
                                                    [](void*, wl_data_offer*, uint32_t) {}};
    wl_data_offer_add_listener(offer, &listener, &self);
}

void Clipboard::OfferType(void* data, wl_data_offer* offer, const char* type) {
    Clipboard& self = *static_cast<Clipboard*>(data);
    const int rank = Rank(type);
    if (rank < 0) return;
    for (Offer& announced : self.offers_)
        if (announced.offer == offer && (announced.type.empty() || rank < Rank(announced.type)))
            announced.type = type;
}

// The clipboard changed hands: the offer named is its content (null: nothing, or ours).
void Clipboard::Selection(void* data, wl_data_device*, wl_data_offer* offer) {
    Clipboard& self = *static_cast<Clipboard*>(data);
    self.selection_ = offer;
    // The last selection's offer and those announced and not chosen (a drag's) are dropped;
    // the chosen one keeps its type.
    std::string type;
    for (const Offer& announced : self.offers_) {
        if (announced.offer == offer)
            type = announced.type;
        else
            wl_data_offer_destroy(announced.offer);
    }
    self.offers_.clear();
    if (offer) self.offers_.push_back({offer, type});
}

bool Clipboard::HasText() const {
    if (source_) return true;
    return selection_ && !offers_.empty() && offers_.front().offer == selection_ &&
           !offers_.front().type.empty();
}

bool Clipboard::BeginRead() {
    if (source_ || !HasText()) return false;
    if (pipes_.Reading()) return true;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    wl_data_offer_receive(selection_, offers_.front().type.c_str(), pipeFds[1]);
    close(pipeFds[1]);
    wl_display_flush(connection_.Display());
    pipes_.Read(pipeFds[0]);
    return true;
}

// The owner writes while we wait; the compositor is served meanwhile, so that an owner that is
// this program's own client of it, or waits for a frame, is not held up by us. A paste read from
// the wait already is not disturbed: this one then has nothing.
std::string Clipboard::Text() {
    if (source_) return text_;
    if (pipes_.Busy() || !BeginRead()) return {};
    std::string text;
    while (!pipes_.TakeRead(text)) {
        std::vector<pollfd> descriptors;
        pipes_.AddDescriptors(descriptors);
        connection_.Wait(pipes_.NextBound(), &descriptors);
        for (const pollfd& ready : descriptors) pipes_.Serve(ready);
        pipes_.Expire();
    }
    return text;
}

void Clipboard::SetText(std::string_view text, uint32_t serial) {
    wl_data_device_manager* manager = connection_.Offered().dataDevices;
    text_ = std::string(text);
    if (!manager || !device_) return;
    if (source_) wl_data_source_destroy(source_);
    source_ = wl_data_device_manager_create_data_source(manager);
    static const wl_data_source_listener listener = {[](void*, wl_data_source*, const char*) {},
                                                     Send,
                                                     Cancelled,
                                                     [](void*, wl_data_source*) {},
                                                     [](void*, wl_data_source*) {},
                                                     [](void*, wl_data_source*, uint32_t) {}};
    wl_data_source_add_listener(source_, &listener, this);
    for (const char* type : TEXT_TYPES) wl_data_source_offer(source_, type);
    wl_data_device_set_selection(device_, source_, serial);
    wl_display_flush(connection_.Display());
}

// Another client asks for our text: it is written from the wait as the pipe takes it.
void Clipboard::Send(void* data, wl_data_source*, const char*, int32_t fd) {
    Clipboard& self = *static_cast<Clipboard*>(data);
    self.pipes_.Send(fd, self.text_);
}

// Another client took the clipboard: our text stays readable to us no more.
void Clipboard::Cancelled(void* data, wl_data_source* source) {
    Clipboard& self = *static_cast<Clipboard*>(data);
    wl_data_source_destroy(source);
    if (self.source_ == source) self.source_ = nullptr;
}

}  // namespace wayland

// The clipboard through the data device.
#include "wayland_clipboard.h"

namespace wayland {

Clipboard::~Clipboard() {
    DestroyOffers();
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
    self.Announced(offer);
    static const wl_data_offer_listener listener = {
        [](void* listening, wl_data_offer* typed, const char* type) {
            static_cast<Clipboard*>(listening)->Typed(typed, type);
        },
        [](void*, wl_data_offer*, uint32_t) {}, [](void*, wl_data_offer*, uint32_t) {}};
    wl_data_offer_add_listener(offer, &listener, &self);
}

// The clipboard changed hands: the offer named is its content (null: nothing, or ours).
void Clipboard::Selection(void* data, wl_data_device*, wl_data_offer* offer) {
    static_cast<Clipboard*>(data)->Chosen(offer);
}

// The owner writes while we wait; the compositor is served meanwhile, so that an owner that is
// this program's own client of it, or waits for a frame, is not held up by us. A paste read from
// the wait already is not disturbed: this one then has nothing.
std::string Clipboard::Text() {
    if (source_) return OwnText();
    if (pipes_.Busy() || !BeginRead()) return {};
    std::string text;
    while (!pipes_.TakeRead(text)) {
        std::vector<pollfd> descriptors;
        pipes_.AddDescriptors(descriptors);
        connection_.Wait(pipes_.NextBound(), &descriptors);
        for (const pollfd& ready : descriptors) pipes_.Serve(ready);
        pipes_.Expire(connection_.Time().Now());
    }
    return text;
}

void Clipboard::SetText(std::string_view text, uint32_t serial) {
    wl_data_device_manager* manager = connection_.Offered().dataDevices;
    if (!manager || !device_) return;
    if (source_) wl_data_source_destroy(source_);
    source_ = wl_data_device_manager_create_data_source(manager);
    Own(text);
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
    static_cast<Clipboard*>(data)->SendOurs(fd);
}

// Another client took the clipboard: our text stays readable to us no more.
void Clipboard::Cancelled(void* data, wl_data_source* source) {
    Clipboard& self = *static_cast<Clipboard*>(data);
    wl_data_source_destroy(source);
    if (self.source_ == source) {
        self.source_ = nullptr;
        self.Disown();
    }
}

}  // namespace wayland

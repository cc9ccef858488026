// The clipboard through the data device.
#include "wayland_clipboard.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "text/utf8.h"

namespace wayland {

namespace {

// Text's names, the best first: UTF-8's, then those other toolkits offer for it.
constexpr const char* TEXT_TYPES[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT",
                                      "STRING"};
constexpr Milliseconds PASTE_BOUND_MS = 3000;   // as the X11 backend waits for an owner
constexpr std::size_t PASTE_LIMIT = 16u << 20;  // more is no dialog's text

int Rank(std::string_view type) {
    for (std::size_t i = 0; i < std::size(TEXT_TYPES); ++i)
        if (type == TEXT_TYPES[i]) return static_cast<int>(i);
    return -1;
}

// A write to an asker that has gone raises no SIGPIPE, which would end the program: the signal
// is held back on this thread for the write, and one it raised is taken before it is let through.
ssize_t WriteQuietly(int fd, const char* bytes, std::size_t size) {
    sigset_t pipeSignal, before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    const ssize_t wrote = write(fd, bytes, size);
    const int error = errno;
    if (wrote < 0 && error == EPIPE) {
        const timespec none{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return wrote;
}

}  // namespace

Clipboard::~Clipboard() {
    for (const Sending& sending : sending_) close(sending.fd);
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

std::string Clipboard::Text() {
    if (source_) return text_;
    if (!selection_ || offers_.empty() || offers_.front().offer != selection_ || offers_.front().type.empty())
        return {};
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return {};
    wl_data_offer_receive(selection_, offers_.front().type.c_str(), pipeFds[1]);
    close(pipeFds[1]);
    wl_display_flush(connection_.Display());
    // The owner writes while we read; the compositor is served meanwhile, so that an owner that
    // is this program's own client of it, or waits for a frame, is not held up by us.
    std::string bytes;
    const Milliseconds giveUp = connection_.Time().Now() + PASTE_BOUND_MS;
    bool whole = false;
    while (connection_.Time().Now() < giveUp) {
        std::vector<pollfd> reading{{pipeFds[0], POLLIN, 0}};
        connection_.Wait(giveUp, &reading);
        if (!reading[0].revents) continue;
        char buffer[65536];
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got == 0) {
            whole = true;
            break;
        }
        if (got < 0 && errno != EAGAIN && errno != EINTR) break;
        if (got > 0) bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > PASTE_LIMIT) break;
    }
    close(pipeFds[0]);
    // A text that did not arrive whole pastes nothing, as on X11.
    return whole ? text::ValidUtf8(bytes) : std::string();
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
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    self.sending_.push_back({fd, self.text_, 0});
    self.Serve({fd, POLLOUT, POLLOUT});
}

// Another client took the clipboard: our text stays readable to us no more.
void Clipboard::Cancelled(void* data, wl_data_source* source) {
    Clipboard& self = *static_cast<Clipboard*>(data);
    wl_data_source_destroy(source);
    if (self.source_ == source) self.source_ = nullptr;
}

void Clipboard::AddDescriptors(std::vector<pollfd>& descriptors) const {
    for (const Sending& sending : sending_) descriptors.push_back({sending.fd, POLLOUT, 0});
}

void Clipboard::Serve(const pollfd& ready) {
    auto sending =
        std::find_if(sending_.begin(), sending_.end(), [&](const Sending& s) { return s.fd == ready.fd; });
    if (sending == sending_.end() || !ready.revents) return;
    bool done = (ready.revents & (POLLERR | POLLHUP)) != 0;
    const std::string& text = sending->text;
    while (!done && sending->at < text.size()) {
        const ssize_t wrote = WriteQuietly(sending->fd, text.data() + sending->at, text.size() - sending->at);
        if (wrote > 0) {
            sending->at += static_cast<std::size_t>(wrote);
        } else {
            done = !(wrote < 0 && (errno == EAGAIN || errno == EINTR));
            break;
        }
    }
    if (done || sending->at >= text.size()) {
        close(sending->fd);
        sending_.erase(sending);
    }
}

}  // namespace wayland

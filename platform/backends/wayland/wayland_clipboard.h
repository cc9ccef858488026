// The clipboard through the seat's data device: what we copy is offered as UTF-8 text under its
// usual names and written to each asker from the wait, never blocking it; a paste reads the
// owner's pipe within a bound, serving the compositor meanwhile. While the program owns the
// clipboard its text is read back without a pipe.
#pragma once

#include <poll.h>

#include <string>
#include <string_view>
#include <vector>

#include "window_system/clock.h"

#include "wayland_connection.h"

namespace wayland {

class Clipboard {
public:
    explicit Clipboard(Connection& connection) : connection_(connection) {}
    ~Clipboard();
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // Starts listening to the seat's selections, once the seat is bound.
    void Attach(wl_seat* seat);
    // The clipboard's text: ours, or the owner's read within the bound; empty for none.
    std::string Text();
    // Owns the clipboard with that text, under the serial of the input that asked for it.
    void SetText(std::string_view text, uint32_t serial);

    // The askers still being written to: their descriptors join the wait, and each ready one
    // is served.
    void AddDescriptors(std::vector<pollfd>& descriptors) const;
    void Serve(const pollfd& ready);

private:
    struct Offer {
        wl_data_offer* offer = nullptr;
        std::string type;  // the best text type it offers; empty while none
    };
    struct Sending {
        int fd;
        std::string text;  // as it was asked for: a copy made meanwhile does not change it
        std::size_t at = 0;
    };
    static void DataOffer(void* data, wl_data_device*, wl_data_offer* offer);
    static void Selection(void* data, wl_data_device*, wl_data_offer* offer);
    static void OfferType(void* data, wl_data_offer* offer, const char* type);
    static void Send(void* data, wl_data_source*, const char* type, int32_t fd);
    static void Cancelled(void* data, wl_data_source* source);

    Connection& connection_;
    wl_data_device* device_ = nullptr;
    std::vector<Offer> offers_;           // announced and not dropped, the selection's among them
    wl_data_offer* selection_ = nullptr;  // the clipboard's, when another client owns it
    wl_data_source* source_ = nullptr;    // ours, while we own it
    std::string text_;                    // what we offer
    std::vector<Sending> sending_;
};

}  // namespace wayland

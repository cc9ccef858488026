// The clipboard through the seat's data device: what we copy is offered as UTF-8 text under its
// usual names and written to each asker from the wait, never blocking it; a paste reads the
// owner's pipe from the wait too, and the program runs on meanwhile (wayland_pipes.h). While the
// program owns the clipboard its text is read back without a pipe.
#pragma once

#include <poll.h>

#include <string>
#include <string_view>
#include <vector>

#include "window_system/clock.h"

#include "wayland_connection.h"
#include "wayland_pipes.h"

namespace wayland {

class Clipboard {
public:
    // Reads and writes through the session's pipes.
    Clipboard(Connection& connection, Pipes& pipes) : connection_(connection), pipes_(pipes) {}
    ~Clipboard();
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // Starts listening to the seat's selections, once the seat is bound.
    void Attach(wl_seat* seat);
    // The clipboard's text: ours, or the owner's, waited for within the bound; empty for none.
    std::string Text();
    // Whether the clipboard holds text, ours or another's, without reading it.
    bool HasText() const;
    // Starts reading another client's text from the wait (a read under way goes on): false when
    // the clipboard is ours or holds no text, and Text has it at once.
    bool BeginRead();
    // Owns the clipboard with that text, under the serial of the input that asked for it.
    void SetText(std::string_view text, uint32_t serial);

private:
    struct Offer {
        wl_data_offer* offer = nullptr;
        std::string type;  // the best text type it offers; empty while none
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
    Pipes& pipes_;
};

}  // namespace wayland

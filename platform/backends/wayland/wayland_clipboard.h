// The clipboard through the seat's data device: what we copy is offered as UTF-8 text under its
// usual names and written to each asker from the wait, never blocking it; a paste reads the
// owner's pipe from the wait too, and the program runs on meanwhile (wayland_pipes.h). While the
// program owns the clipboard its text is read back without a pipe.
#pragma once

#include <string>
#include <string_view>

#include "wayland_selection.h"

namespace wayland {

class Clipboard final : public OfferedSelection {
public:
    // Reads and writes through the session's pipes.
    Clipboard(Connection& connection, Pipes& pipes) : OfferedSelection(connection, pipes) {}
    ~Clipboard() override;

    // Starts listening to the seat's selections, once the seat is bound.
    void Attach(wl_seat* seat);
    // The clipboard's text: ours, or the owner's, waited for within the bound; empty for none.
    std::string Text();
    // Owns the clipboard with that text, under the serial of the input that asked for it.
    void SetText(std::string_view text, uint32_t serial);

private:
    void DestroyOffer(void* offer) override { wl_data_offer_destroy(static_cast<wl_data_offer*>(offer)); }
    void Receive(void* offer, const char* type, int fd) override {
        wl_data_offer_receive(static_cast<wl_data_offer*>(offer), type, fd);
    }
    static void DataOffer(void* data, wl_data_device*, wl_data_offer* offer);
    static void Selection(void* data, wl_data_device*, wl_data_offer* offer);
    static void Send(void* data, wl_data_source*, const char* type, int32_t fd);
    static void Cancelled(void* data, wl_data_source* source);

    wl_data_device* device_ = nullptr;
    wl_data_source* source_ = nullptr;  // ours, while we own it
};

}  // namespace wayland

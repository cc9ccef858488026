// The primary selection, where the compositor offers it (zwp_primary_selection_device_manager_v1):
// the text a person selected last, ours offered as the clipboard's is, another client's read
// from the wait for the middle button's paste.
#pragma once

#include <string_view>

#include "primary-selection-unstable-v1-client-protocol.h"

#include "wayland_selection.h"

namespace wayland {

class PrimarySelection final : public OfferedSelection {
public:
    // Reads and writes through the session's pipes.
    PrimarySelection(Connection& connection, Pipes& pipes) : OfferedSelection(connection, pipes) {}
    ~PrimarySelection() override;

    // Starts listening to the seat's primary selections, once the seat is bound; nothing where
    // the compositor has none.
    void Attach(wl_seat* seat);
    bool Offered() const { return device_ != nullptr; }
    // Owns the primary selection with that text, under the serial of the input that made it.
    void SetText(std::string_view text, uint32_t serial);

private:
    void DestroyOffer(void* offer) override {
        zwp_primary_selection_offer_v1_destroy(static_cast<zwp_primary_selection_offer_v1*>(offer));
    }
    void Receive(void* offer, const char* type, int fd) override {
        zwp_primary_selection_offer_v1_receive(static_cast<zwp_primary_selection_offer_v1*>(offer), type, fd);
    }
    static void DataOffer(void* data, zwp_primary_selection_device_v1*,
                          zwp_primary_selection_offer_v1* offer);
    static void Cancelled(void* data, zwp_primary_selection_source_v1* source);

    zwp_primary_selection_device_v1* device_ = nullptr;
    zwp_primary_selection_source_v1* source_ = nullptr;  // ours, while we own it
};

}  // namespace wayland

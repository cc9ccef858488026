// The primary selection through its own device.
#include "wayland_primary.h"

namespace wayland {

// Takes part in the seat's primary selection through its own protocol objects and hands the shared
// work to the base class. For another client's text, an offer is announced, its types are
// gathered, and then it is chosen. For ours, SetText makes a source that answers askers until
// Cancelled or a newer SetText ends it.
PrimarySelection::~PrimarySelection() {
    DestroyOffers();
    if (source_) zwp_primary_selection_source_v1_destroy(source_);
    if (device_) zwp_primary_selection_device_v1_destroy(device_);
}

// Does nothing when called again, since a device already held is kept. Without a device SetText
// returns early too.
void PrimarySelection::Attach(wl_seat* seat) {
    zwp_primary_selection_device_manager_v1* manager = connection_.Offered().primarySelections;
    if (device_ || !manager || !seat) return;
    device_ = zwp_primary_selection_device_manager_v1_get_device(manager, seat);
    static const zwp_primary_selection_device_v1_listener listener = {
        DataOffer, [](void* data, zwp_primary_selection_device_v1*, zwp_primary_selection_offer_v1* offer) {
            // The offer is null when nothing is selected any more.
            static_cast<PrimarySelection*>(data)->Chosen(offer);
        }};
    zwp_primary_selection_device_v1_add_listener(device_, &listener, this);
}

void PrimarySelection::DataOffer(void* data, zwp_primary_selection_device_v1*,
                                 zwp_primary_selection_offer_v1* offer) {
    PrimarySelection& self = *static_cast<PrimarySelection*>(data);
    // The offer is recorded before its listener is added, because its types arrive as separate
    // events that Typed matches to it.
    self.Announced(offer);
    static const zwp_primary_selection_offer_v1_listener listener = {
        [](void* listening, zwp_primary_selection_offer_v1* typed, const char* type) {
            static_cast<PrimarySelection*>(listening)->Typed(typed, type);
        }};
    zwp_primary_selection_offer_v1_add_listener(offer, &listener, &self);
}

void PrimarySelection::SetText(std::string_view text, uint32_t serial) {
    zwp_primary_selection_device_manager_v1* manager = connection_.Offered().primarySelections;
    if (!manager || !device_) return;
    if (source_) zwp_primary_selection_source_v1_destroy(source_);
    source_ = zwp_primary_selection_device_manager_v1_create_source(manager);
    // The text is in place before the source is offered, so a request for it finds the new text.
    Own(text);
    static const zwp_primary_selection_source_v1_listener listener = {
        [](void* data, zwp_primary_selection_source_v1*, const char*, int32_t fd) {
            static_cast<PrimarySelection*>(data)->SendOurs(fd);
        },
        Cancelled};
    zwp_primary_selection_source_v1_add_listener(source_, &listener, this);
    for (const char* type : TEXT_TYPES) zwp_primary_selection_source_v1_offer(source_, type);
    zwp_primary_selection_device_v1_set_selection(device_, source_, serial);
    // Sent at once, not left in the client's buffer until something else flushes it.
    wl_display_flush(connection_.Display());
}

// Another client selected something: ours is gone.
void PrimarySelection::Cancelled(void* data, zwp_primary_selection_source_v1* source) {
    PrimarySelection& self = *static_cast<PrimarySelection*>(data);
    zwp_primary_selection_source_v1_destroy(source);
    // Only the current source may give up our ownership; one already replaced is just destroyed.
    if (self.source_ == source) {
        self.source_ = nullptr;
        self.Disown();
    }
}

}  // namespace wayland

// What the clipboard and the primary selection share.
#include "wayland_selection.h"

#include <fcntl.h>
#include <unistd.h>

namespace wayland {

namespace {

// The place in TEXT_TYPES, so lower is better: "text/plain" gives 2. The -1 for other types must
// be ruled out before comparing, or it would beat them all.
int Rank(std::string_view type) {
    for (std::size_t i = 0; i < std::size(TEXT_TYPES); ++i)
        if (type == TEXT_TYPES[i]) return static_cast<int>(i);
    return -1;
}

}  // namespace

void OfferedSelection::Typed(void* offer, const char* type) {
    const int rank = Rank(type);
    if (rank < 0) return;
    // Types may come in any order: "STRING" (4) then "UTF8_STRING" (1) leaves the latter, and a
    // worse one after it changes nothing.
    for (Offer& announced : offers_)
        if (announced.offer == offer && (announced.type.empty() || rank < Rank(announced.type)))
            announced.type = type;
}

// The last selection's offer and those announced and not chosen (a drag's) are dropped; the
// chosen one keeps its type.
void OfferedSelection::Chosen(void* offer) {
    selection_ = offer;
    std::string type;
    for (const Offer& announced : offers_) {
        if (announced.offer == offer)
            type = announced.type;
        else
            DestroyOffer(announced.offer);
    }
    offers_.clear();
    // Back at the front, where HasText and BeginRead look for it; later announcements queue
    // behind.
    if (offer) offers_.push_back({offer, type});
}

void OfferedSelection::DestroyOffers() {
    for (const Offer& offer : offers_) DestroyOffer(offer.offer);  // the selection's among them
    offers_.clear();
    selection_ = nullptr;
}

void OfferedSelection::Own(std::string_view text) {
    owned_ = true;
    text_ = std::string(text);
}

bool OfferedSelection::HasText() const {
    if (owned_) return true;
    return selection_ && !offers_.empty() && offers_.front().offer == selection_ &&
           !offers_.front().type.empty();
}

bool OfferedSelection::BeginRead() {
    if (owned_ || !HasText()) return false;
    if (pipes_.Reading()) return true;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    Receive(selection_, offers_.front().type.c_str(), pipeFds[1]);
    // The read sees its end only once every write end is closed, ours included; Receive needs it
    // open until here.
    close(pipeFds[1]);
    // Until flushed, the request may sit in our own buffer.
    wl_display_flush(connection_.Display());
    pipes_.Read(pipeFds[0]);
    return true;
}

}  // namespace wayland

// What the clipboard and the primary selection share, whichever protocol brings their offers:
// the offers announced, each with the best text type it has, the one that is the selection now,
// our own text while we own it, and the reading of another client's through the pipes. The
// protocols' objects stay their subclasses': an offer is known here by its address alone.
#pragma once

#include <string>
#include <vector>

#include "wayland_connection.h"
#include "wayland_pipes.h"

namespace wayland {

// Text's names, the best first: UTF-8's, then those other toolkits offer for it.
constexpr const char* TEXT_TYPES[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT",
                                      "STRING"};

class OfferedSelection {
public:
    OfferedSelection(Connection& connection, Pipes& pipes) : connection_(connection), pipes_(pipes) {}
    virtual ~OfferedSelection() = default;
    OfferedSelection(const OfferedSelection&) = delete;
    OfferedSelection& operator=(const OfferedSelection&) = delete;

    // Whether the selection holds text, ours or another's, without reading it.
    bool HasText() const;
    // Starts reading another client's text from the wait (a read under way goes on): false when
    // the text is ours or there is none, and OwnText has it at once.
    bool BeginRead();
    // Ours while we own the selection; else empty.
    std::string OwnText() const { return owned_ ? text_ : std::string(); }

protected:
    // The protocol's own calls on an offer.
    virtual void DestroyOffer(void* offer) = 0;
    virtual void Receive(void* offer, const char* type, int fd) = 0;

    // What the subclasses' listeners tell.
    void Announced(void* offer) { offers_.push_back({offer, {}}); }
    void Typed(void* offer, const char* type);
    void Chosen(void* offer);  // the selection changed hands: null for nothing, or ours
    void DestroyOffers();      // in the subclass's destructor, while it can
    // Ours now, with that text, or no longer.
    void Own(std::string_view text);
    void Disown() { owned_ = false; }
    void SendOurs(int fd) { pipes_.Send(fd, text_); }

    Connection& connection_;
    Pipes& pipes_;

private:
    struct Offer {
        void* offer = nullptr;
        std::string type;  // the best text type it offers; empty while none
    };
    std::vector<Offer> offers_;  // announced and not dropped, the selection's among them
    void* selection_ = nullptr;  // the selection's, when another client owns it
    bool owned_ = false;
    std::string text_;  // what we offer
};

}  // namespace wayland

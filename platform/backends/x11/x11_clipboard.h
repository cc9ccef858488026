// The clipboard as X's CLIPBOARD selection, and the text selected last as PRIMARY, both ways:
// we own a selection and answer other clients while we hold its text, and ask its owner
// otherwise; large texts go by parts (INCR); on exit the CLIPBOARD's text goes to a clipboard
// manager, if one runs. It needs the connection and its window only.
#pragma once

#include "x11_connection.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace x11 {

// Selections larger than this are not read, whatever the owner offers.
constexpr unsigned long MAX_CLIPBOARD_BYTES = 1 << 20;
// A paste waits this long for each answer of the owner, and this long for the whole text, even
// if each part comes in time: an owner that sends slowly or without end is given up on.
constexpr Milliseconds CLIPBOARD_WAIT_MS = 500;
constexpr Milliseconds CLIPBOARD_TRANSFER_MS = 3000;
constexpr Milliseconds CLIPBOARD_MANAGER_WAIT_MS = 2000;  // what a manager may take to save ours
// Texts larger than this go out in parts of this size (INCR), a few requestors at a time, each
// given up when it asks for no part for a while.
constexpr std::size_t SELECTION_PART_BYTES = 256 << 10;
constexpr std::size_t MAX_OUTGOING_TRANSFERS = 4;
constexpr Milliseconds OUTGOING_TRANSFER_WAIT_MS = 5000;
constexpr int TRANSFER_PROPERTIES = 4;

class Clipboard final : public ServedMeanwhile {
public:
    // Serves the connection's waits from now on.
    explicit Clipboard(Connection& connection);
    ~Clipboard();
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // selection: the connection's CLIPBOARD atom, or XA_PRIMARY.
    std::string Text(::Atom selection);
    void SetText(::Atom selection, std::string_view text);
    // The clipboard managers' protocol, as we end: a bounded wait.
    void HandToManager();
    // What a paste serves while it waits, besides the selections: the person (the session's
    // exposed areas presented again, and the keys that end the wait).
    void AnswerWhilePasting(ServedMeanwhile* person) { person_ = person; }

    // Events of the selections we own or send by parts.
    bool Wants(const XEvent& event) const override;
    void Serve(const XEvent& event) override;

private:
    struct OwnedSelection {
        bool owned = false;
        std::string text;
    };
    OwnedSelection* OwnedFor(::Atom selection);
    void ServeRequest(const XSelectionRequestEvent& request);
    void ServeQueuedEvents();
    ::Time ServerTime();
    bool Convert(::Atom selection, ::Atom target, ::Atom& type, std::string& bytes, bool& answered);
    bool AwaitPasteEvent(XEvent& event, Connection::EventMatch match);
    bool ReadTransfer(bool remove, ::Atom& type, std::string& bytes);
    // x11_selection_parts.cpp: large texts by parts (INCR), both ways.
    ::Atom TransferProperty() const;
    void GiveUpTransfer();  // the owner may still write on this property: the next takes another
    bool ReadParts(::Atom& type, std::string& bytes);  // false: the transfer did not end properly
    bool AnswerByParts(const XSelectionRequestEvent& request, ::Atom property, ::Atom type,
                       const std::string& text);
    bool IsOutgoingPartEvent(const XEvent& event) const;
    void SendNextPart(const XPropertyEvent& deleted);

    Connection& connection_;
    Display* display_;
    OwnedSelection clipboard_, primary_;
    ServedMeanwhile* person_ = nullptr;
    ::Atom converting_ = 0;       // the selection whose conversion we await
    Milliseconds pasteEnds_ = 0;  // when the paste under way is given up, its parts or not
    int transferIndex_ = 0;       // which of the transfer properties conversions land on
    // A text going out by parts: each part follows the requestor's deletion of the last.
    struct OutgoingTransfer {
        ::Window requestor = 0;
        ::Atom property = 0, type = 0;
        std::string text;
        std::size_t sent = 0;
        Milliseconds giveUp = 0;
    };
    std::vector<OutgoingTransfer> outgoing_;
};

}  // namespace x11

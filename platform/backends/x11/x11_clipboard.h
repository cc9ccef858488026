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
// Some managers take our text as soon as we copy and never answer the hand-over: when ours was
// taken whole and the manager asks nothing for this long after the hand-over, it needs nothing.
constexpr Milliseconds CLIPBOARD_MANAGER_QUIET_MS = 250;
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

    // selection: the connection's CLIPBOARD atom, or XA_PRIMARY. Its text: ours, or its
    // owner's, waited for within the bounds; empty for none, or while a read goes on.
    std::string Text(::Atom selection);
    void SetText(::Atom selection, std::string_view text);
    // Whether the selection has an owner, ours or another's, without reading it.
    bool HasText(::Atom selection) const;

    // --- A paste read from the event loop: the owner's answers are events the session hands
    // to TakeReadEvent, and the read ends within the same bounds. ---
    // Starts reading another client's text (a read under way goes on): false when the text is
    // ours or the selection has no owner, and Text has it at once.
    bool BeginRead(::Atom selection);
    // Ends the read under way, or one ended and not yet taken, as if nothing came.
    void CancelRead();
    // Once a read has ended: its text (empty when it did not come whole), and true, once.
    bool TakeRead(std::string& text);
    // The events of the read under way, and what each does to it.
    bool IsReadEvent(const XEvent& event) const;
    void TakeReadEvent(const XEvent& event);
    // When the read's next bound falls (NEVER for none), and reaching it: nothing pasted.
    Milliseconds NextBound() const;
    void Expire();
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
    bool ReadTransfer(bool remove, ::Atom& type, std::string& bytes);
    // x11_selection_read.cpp: a paste's steps, each on the owner's answer.
    void Convert(::Atom target);
    void Converted(const XSelectionEvent& notify);
    void EndRead(bool whole, bool abandoned);
    // x11_selection_parts.cpp: large texts by parts (INCR), both ways.
    ::Atom TransferProperty() const;
    void GiveUpTransfer();  // the owner may still write on this property: the next takes another
    void ReadPart();
    bool AnswerByParts(const XSelectionRequestEvent& request, ::Atom property, ::Atom type,
                       const std::string& text);
    bool IsOutgoingPartEvent(const XEvent& event) const;
    void SendNextPart(const XPropertyEvent& deleted);

    Connection& connection_;
    Display* display_;
    OwnedSelection clipboard_, primary_;
    ServedMeanwhile* person_ = nullptr;
    bool clipboardTaken_ = false;  // someone took our CLIPBOARD's text whole since we copied it
    unsigned long requestsServed_ = 0;
    // The paste under way: what it asked for, and what has come.
    struct Reading {
        ::Atom selection = 0;  // 0: none under way
        ::Atom target = 0;     // UTF8_STRING, then STRING from an owner that refused it
        bool byParts = false;  // the owner answered INCR: parts follow
        ::Atom type = 0;       // of what came
        std::string bytes;
        Milliseconds stepEnds = 0, ends = 0;  // the owner's next answer, and the whole text
    };
    Reading reading_;
    bool readEnded_ = false;
    std::string read_;       // the ended read's text, until taken
    int transferIndex_ = 0;  // which of the transfer properties conversions land on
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

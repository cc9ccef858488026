// Large selections by parts (INCR), both ways. An owner answers with a property of type INCR;
// the requestor deletes it, and each deletion after asks for the next part, until a part of no
// bytes ends the transfer:
//
//   requestor                          owner
//   XConvertSelection(property)  ->
//                                <-    property = INCR (the size, at least), SelectionNotify
//   delete property              ->
//                                <-    property = part 1
//   read and delete property     ->
//                                <-    property = part 2 ... and at last a part of 0 bytes
//
// A deletion is the request for more, so a requestor that stops early leaves the owner waiting
// on that property: we then use another for the next conversion, and a late part on the old one
// is never read as the new owner's.
#include "x11_clipboard.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace x11 {

::Atom Clipboard::TransferProperty() const {
    return connection_.AtomOf(static_cast<AtomName>(static_cast<int>(AtomName::Transfer) + transferIndex_));
}

void Clipboard::GiveUpTransfer() { transferIndex_ = (transferIndex_ + 1) % TRANSFER_PROPERTIES; }

// A part came: read and deleted, which asks for the next. Parts are taken until the empty one,
// or until MAX_CLIPBOARD_BYTES: then the owner's next part is left unread. A transfer that stops
// short of both (the owner gone, too slow, a part not of text, or the person's Escape) pastes
// nothing: what came is not what was copied.
void Clipboard::ReadPart() {
    std::string chunk;
    ::Atom chunkType = None;
    if (!ReadTransfer(true, chunkType, chunk)) {
        // Gone already: the INCR property's own notice; else a part, but not of text.
        if (chunkType != None) EndRead(false, true);
        return;
    }
    if (chunk.empty()) return EndRead(true, false);  // the end, and the owner is done
    reading_.type = chunkType;
    std::string& bytes = reading_.bytes;
    bytes.append(chunk, 0, MAX_CLIPBOARD_BYTES - std::min<std::size_t>(bytes.size(), MAX_CLIPBOARD_BYTES));
    if (bytes.size() >= MAX_CLIPBOARD_BYTES) return EndRead(true, true);  // enough
    reading_.stepEnds = connection_.Time().Now() + CLIPBOARD_WAIT_MS;
}

bool Clipboard::AnswerByParts(const XSelectionRequestEvent& request, ::Atom property, ::Atom type,
                              const std::string& text) {
    const Milliseconds now = connection_.Time().Now();
    std::erase_if(outgoing_, [&](const OutgoingTransfer& transfer) {
        return transfer.giveUp <= now ||
               (transfer.requestor == request.requestor && transfer.property == property);
    });
    if (outgoing_.size() >= MAX_OUTGOING_TRANSFERS) return false;
    // The requestor's deletions of the property come to us as its PropertyNotify events. Our
    // own window has them already, and its mask is the window's, not the transfer's.
    if (request.requestor != connection_.WindowId())
        XSelectInput(display_, request.requestor, PropertyChangeMask);
    const long size = static_cast<long>(std::min<std::size_t>(text.size(), 0x7FFFFFFF));
    XChangeProperty(display_, request.requestor, property, connection_.AtomOf(AtomName::Incr), 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&size), 1);
    outgoing_.push_back({request.requestor, property, type, text, 0, now + OUTGOING_TRANSFER_WAIT_MS});
    return true;
}

bool Clipboard::IsOutgoingPartEvent(const XEvent& event) const {
    if (event.type != PropertyNotify || event.xproperty.state != PropertyDelete) return false;
    return std::any_of(outgoing_.begin(), outgoing_.end(), [&](const OutgoingTransfer& transfer) {
        return transfer.requestor == event.xproperty.window && transfer.property == event.xproperty.atom;
    });
}

void Clipboard::SendNextPart(const XPropertyEvent& deleted) {
    const auto found =
        std::find_if(outgoing_.begin(), outgoing_.end(), [&](const OutgoingTransfer& transfer) {
            return transfer.requestor == deleted.window && transfer.property == deleted.atom;
        });
    if (found == outgoing_.end()) return;
    OutgoingTransfer& transfer = *found;
    const std::size_t count = std::min(SELECTION_PART_BYTES, transfer.text.size() - transfer.sent);
    XChangeProperty(display_, transfer.requestor, transfer.property, transfer.type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(transfer.text.data() + transfer.sent),
                    static_cast<int>(count));
    transfer.sent += count;
    transfer.giveUp = connection_.Time().Now() + OUTGOING_TRANSFER_WAIT_MS;
    if (count == 0) {  // the empty part was the end
        const ::Window requestor = transfer.requestor;
        outgoing_.erase(found);
        const bool more = std::any_of(outgoing_.begin(), outgoing_.end(), [&](const OutgoingTransfer& other) {
            return other.requestor == requestor;
        });
        if (!more && requestor != connection_.WindowId()) XSelectInput(display_, requestor, NoEventMask);
    }
    XFlush(display_);
}

}  // namespace x11

// A paste's steps, each taken on the owner's answer as the event loop hands it over:
//
//   asked UTF8_STRING  --refused-->  asked STRING  --refused-->  nothing
//          |                               |
//          +------- the text, whole -------+----> done
//          +------- INCR: parts follow ----+----> a part on each PropertyNotify, the empty one last
//
// Each answer is awaited CLIPBOARD_WAIT_MS at most, and the whole CLIPBOARD_TRANSFER_MS.
// Ours first: see x11_connection.h.
#include "x11_input.h"

#include "x11_clipboard.h"

#include <X11/Xatom.h>

namespace x11 {

void Clipboard::Convert(::Atom target) {
    const ::Atom transfer = TransferProperty();
    XDeleteProperty(display_, connection_.WindowId(), transfer);
    XConvertSelection(display_, reading_.selection, target, transfer, connection_.WindowId(), CurrentTime);
    XFlush(display_);
    reading_.target = target;
    reading_.stepEnds = connection_.Time().Now() + CLIPBOARD_WAIT_MS;
}

// The answer names our property: a late answer to an earlier conversion, given up on, names
// another. Parts are new values of the property.
bool Clipboard::IsReadEvent(const XEvent& event) const {
    if (!reading_.selection) return false;
    const ::Window window = connection_.WindowId();
    if (event.type == SelectionNotify)
        return event.xselection.requestor == window && event.xselection.selection == reading_.selection &&
               (event.xselection.property == None || event.xselection.property == TransferProperty());
    return reading_.byParts && event.type == PropertyNotify && event.xproperty.window == window &&
           event.xproperty.atom == TransferProperty() && event.xproperty.state == PropertyNewValue;
}

void Clipboard::TakeReadEvent(const XEvent& event) {
    if (!IsReadEvent(event)) return;
    if (event.type == SelectionNotify)
        Converted(event.xselection);
    else
        ReadPart();
}

void Clipboard::Converted(const XSelectionEvent& notify) {
    if (notify.property == None || notify.target != reading_.target) {
        // An owner that refused UTF-8 may still have Latin-1.
        if (reading_.target == connection_.AtomOf(AtomName::Utf8String)) return Convert(XA_STRING);
        return EndRead(false, false);
    }
    std::string bytes;
    ::Atom type = None;
    if (ReadTransfer(true, type, bytes)) {
        reading_.type = type;
        reading_.bytes = std::move(bytes);
        return EndRead(true, false);
    }
    if (type != connection_.AtomOf(AtomName::Incr)) return EndRead(false, false);
    // Reading deleted the INCR property, which asks for the first part.
    reading_.byParts = true;
    reading_.stepEnds = connection_.Time().Now() + CLIPBOARD_WAIT_MS;
}

// Owners answer with the type they have, whatever we asked for. abandoned: the owner may still
// write on our property, which the next read then does not use.
void Clipboard::EndRead(bool whole, bool abandoned) {
    read_ = !whole                       ? std::string()
            : reading_.type == XA_STRING ? Latin1ToUtf8(reading_.bytes)
                                         : ValidUtf8(reading_.bytes);
    if (abandoned) GiveUpTransfer();
    reading_ = {};
    readEnded_ = true;
}

}  // namespace x11

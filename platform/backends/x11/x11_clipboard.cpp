// The clipboard as X's CLIPBOARD selection, and the text selected last as PRIMARY: we own each
// and answer other clients while we hold its text, and ask its owner otherwise (the steps in
// x11_selection_read.cpp). On exit the CLIPBOARD's text goes to a clipboard manager, if one
// runs. Large texts go by parts both ways (x11_selection_parts.cpp).
// Ours first: see x11_connection.h.
#include "x11_input.h"

#include "x11_clipboard.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace x11 {

Clipboard::Clipboard(Connection& connection) : connection_(connection), display_(connection.XDisplay()) {
    connection_.ServeMeanwhile(this);
}

Clipboard::~Clipboard() { connection_.ServeMeanwhile(nullptr); }

Clipboard::OwnedSelection* Clipboard::OwnedFor(::Atom selection) {
    if (selection == connection_.AtomOf(AtomName::Clipboard)) return &clipboard_;
    if (selection == XA_PRIMARY) return &primary_;
    return nullptr;
}

bool Clipboard::Wants(const XEvent& event) const {
    const ::Window window = connection_.WindowId();
    return (event.type == SelectionRequest && event.xselectionrequest.owner == window) ||
           (event.type == SelectionClear && event.xselectionclear.window == window) ||
           IsOutgoingPartEvent(event);
}

void Clipboard::Serve(const XEvent& event) {
    if (event.type == PropertyNotify) {
        SendNextPart(event.xproperty);
    } else if (event.type == SelectionRequest) {
        ServeRequest(event.xselectionrequest);
    } else if (OwnedSelection* owned = OwnedFor(event.xselectionclear.selection)) {
        owned->owned = false;
        std::string().swap(owned->text);  // someone else copied or selected: ours is gone
    }
}

void Clipboard::ServeRequest(const XSelectionRequestEvent& request) {
    XEvent reply{};
    XSelectionEvent& notify = reply.xselection;
    notify.type = SelectionNotify;
    notify.display = display_;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.time = request.time;
    notify.property = None;  // refused, unless one of the cases below answers
    // Clients of before the rules name no property: the target is the property then.
    const ::Atom property = request.property != None ? request.property : request.target;

    bool wholeText = false;
    const auto answerText = [&](::Atom type, const std::string& text) {
        if (text.size() > SELECTION_PART_BYTES ||
            static_cast<long>(text.size()) > connection_.MaxPropertyBytes()) {
            if (AnswerByParts(request, property, type, text)) notify.property = property;
            return;
        }
        XChangeProperty(display_, request.requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        notify.property = property;
        wholeText = true;  // by parts it is whole only once the last part is taken: not counted
    };
    const OwnedSelection* owned = OwnedFor(request.selection);
    if (owned && owned->owned) {
        if (request.target == connection_.AtomOf(AtomName::Targets)) {
            const ::Atom targets[] = {connection_.AtomOf(AtomName::Targets),
                                      connection_.AtomOf(AtomName::Utf8String), XA_STRING,
                                      connection_.AtomOf(AtomName::Text)};
            XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(targets),
                            static_cast<int>(std::size(targets)));
            notify.property = property;
        } else if (request.target == connection_.AtomOf(AtomName::Utf8String) ||
                   request.target == connection_.AtomOf(AtomName::Text)) {
            answerText(connection_.AtomOf(AtomName::Utf8String), owned->text);  // TEXT lets the owner choose
        } else if (request.target == XA_STRING) {
            answerText(XA_STRING, Utf8ToLatin1(owned->text));
        }
        if (owned == &clipboard_ && wholeText) clipboardTaken_ = true;
    }
    ++requestsServed_;
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
}

// The selection rules want a real server time for taking ownership, not CurrentTime: touching a
// property of our own window makes the server tell us what time it is.
::Time Clipboard::ServerTime() {
    XChangeProperty(display_, connection_.WindowId(), connection_.AtomOf(AtomName::Timestamp), XA_STRING, 8,
                    PropModeAppend, nullptr, 0);
    const Connection::EventMatch touched = [](Display*, XEvent* event, XPointer argument) -> Bool {
        const auto* connection = reinterpret_cast<const Connection*>(argument);
        return event->type == PropertyNotify && event->xproperty.window == connection->WindowId() &&
               event->xproperty.atom == connection->AtomOf(AtomName::Timestamp);
    };
    XEvent event;
    if (!connection_.AwaitEvent(event, touched, &connection_, connection_.Time().Now() + CLIPBOARD_WAIT_MS))
        return CurrentTime;
    return event.xproperty.time;
}

void Clipboard::SetText(::Atom selection, std::string_view text) {
    OwnedSelection* owned = OwnedFor(selection);
    if (!owned) return;
    connection_.EnsureWindow();  // a window can own the selection before it is shown
    const ::Window window = connection_.WindowId();
    owned->text.assign(text);
    if (owned == &clipboard_) clipboardTaken_ = false;
    XSetSelectionOwner(display_, selection, window, ServerTime());
    owned->owned = window && XGetSelectionOwner(display_, selection) == window;
    if (!owned->owned) std::string().swap(owned->text);
}

bool Clipboard::HasText(::Atom selection) const {
    const OwnedSelection* owned = selection == XA_PRIMARY ? &primary_ : &clipboard_;
    return owned->owned || XGetSelectionOwner(display_, selection) != None;
}

// The read's steps are taken here as their events come, with the person answered meanwhile,
// whose Escape ends it. A read already under way from the event loop is left alone.
std::string Clipboard::Text(::Atom selection) {
    ServeQueuedEvents();  // someone may have copied since: then ours is gone
    if (const OwnedSelection* owned = OwnedFor(selection); owned && owned->owned) return owned->text;
    if (reading_.selection || readEnded_ || !BeginRead(selection)) return {};
    const Connection::EventMatch readEvent = [](Display*, XEvent* event, XPointer argument) -> Bool {
        return reinterpret_cast<const Clipboard*>(argument)->IsReadEvent(*event);
    };
    std::string text;
    while (!TakeRead(text)) {
        XEvent event;
        if (connection_.AwaitEvent(event, readEvent, this, NextBound(), person_))
            TakeReadEvent(event);
        else if (connection_.Time().Now() < NextBound())
            CancelRead();
        Expire();
    }
    return text;
}

bool Clipboard::BeginRead(::Atom selection) {
    if (reading_.selection) return true;
    ServeQueuedEvents();
    if (const OwnedSelection* owned = OwnedFor(selection); !owned || owned->owned) return false;
    if (XGetSelectionOwner(display_, selection) == None) return false;
    connection_.EnsureWindow();
    readEnded_ = false;
    reading_ = {};
    reading_.selection = selection;
    reading_.ends = connection_.Time().Now() + CLIPBOARD_TRANSFER_MS;
    Convert(connection_.AtomOf(AtomName::Utf8String));
    return true;
}

// A text that came meanwhile, not yet handed over, is dropped too: Escape always wins.
void Clipboard::CancelRead() {
    if (reading_.selection) EndRead(false, true);
    read_.clear();
}

bool Clipboard::TakeRead(std::string& text) {
    if (!readEnded_) return false;
    readEnded_ = false;
    text = std::move(read_);
    read_.clear();
    return true;
}

Milliseconds Clipboard::NextBound() const {
    return reading_.selection ? std::min(reading_.stepEnds, reading_.ends) : NEVER;
}

// The owner did not answer in time, or sent the whole too slowly: it may answer yet, onto the
// property, which the next read does not use.
void Clipboard::Expire() {
    if (reading_.selection && connection_.Time().Now() >= NextBound()) EndRead(false, true);
}

void Clipboard::ServeQueuedEvents() {
    const Connection::EventMatch selection = [](Display*, XEvent* event, XPointer argument) -> Bool {
        return reinterpret_cast<const Clipboard*>(argument)->Wants(*event);
    };
    XEvent event;
    while (XCheckIfEvent(display_, &event, selection, reinterpret_cast<XPointer>(this))) Serve(event);
}

// Reads our transfer property, at most MAX_CLIPBOARD_BYTES of it; false when it holds no text.
bool Clipboard::ReadTransfer(bool remove, ::Atom& type, std::string& bytes) {
    const ::Atom transfer = TransferProperty();
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    type = None;
    const bool read =
        XGetWindowProperty(display_, connection_.WindowId(), transfer, 0, MAX_CLIPBOARD_BYTES / 4, remove,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success;
    const bool text = read && format == 8 && type != connection_.AtomOf(AtomName::Incr);
    if (text) bytes.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    if (remove && after > 0) XDeleteProperty(display_, connection_.WindowId(), transfer);
    return text;
}

// The clipboard managers' protocol: asked to SAVE_TARGETS, the manager takes our CLIPBOARD's
// text, which it then holds after we are gone. We serve its requests until it says it is done,
// within a bound, so a manager that hangs cannot keep the program from ending. A manager that
// already has our text and asks nothing more is not waited for: some never answer.
void Clipboard::HandToManager() {
    const ::Window window = connection_.WindowId();
    if (!window || !clipboard_.owned) return;
    ServeQueuedEvents();  // someone may have copied since: then there is nothing to hand
    const ::Atom manager = connection_.AtomOf(AtomName::ClipboardManager);
    if (!clipboard_.owned || XGetSelectionOwner(display_, manager) == None) return;
    // A request without a property is of before the rules; the convention names one.
    const ::Atom saveTargets = connection_.AtomOf(AtomName::SaveTargets);
    XConvertSelection(display_, manager, saveTargets, saveTargets, window, CurrentTime);
    const Connection::EventMatch saved = [](Display*, XEvent* event, XPointer argument) -> Bool {
        const auto* connection = reinterpret_cast<const Connection*>(argument);
        return event->type == SelectionNotify && event->xselection.requestor == connection->WindowId() &&
               event->xselection.selection == connection->AtomOf(AtomName::ClipboardManager);
    };
    XEvent event;
    const Milliseconds giveUp = connection_.Time().Now() + CLIPBOARD_MANAGER_WAIT_MS;
    const unsigned long servedBefore = requestsServed_;
    if (clipboardTaken_) {
        if (connection_.AwaitEvent(event, saved, &connection_,
                                   std::min(giveUp, connection_.Time().Now() + CLIPBOARD_MANAGER_QUIET_MS)) ||
            requestsServed_ == servedBefore)
            return;
    }
    connection_.AwaitEvent(event, saved, &connection_, giveUp);
}

}  // namespace x11

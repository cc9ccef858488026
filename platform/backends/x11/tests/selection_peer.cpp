// Other X clients for the clipboard's tests, each on a connection and a thread of its own.
#include "selection_peer.h"

#include <unistd.h>

#include <algorithm>

namespace x11_test {

void AnswerRequest(Display* display, const XSelectionRequestEvent& request, ::Atom property) {
    XEvent reply{};
    reply.xselection = {SelectionNotify, 0,        True,        display, request.requestor, request.selection,
                        request.target,  property, request.time};
    // With an empty event mask the server delivers this to the client that created the requestor
    // window, whatever events that client selected.
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
}

SelectionPeer::SelectionPeer(const std::string& display, const char* selection, Handler handle)
    : display_(XOpenDisplay(display.c_str())) {
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display_, XInternAtom(display_, selection, False), window_, CurrentTime);
    // The server has handled the ownership request once this returns, so a caller may ask for the
    // selection right after construction. The thread starts only afterwards, so the connection is
    // never used by two threads at once.
    XSync(display_, False);
    thread_ = std::thread([this, handle] {
        while (!stop_) {
            // XNextEvent would block with nothing queued and stop_ would go unseen, so an idle
            // thread polls about once a millisecond.
            if (XPending(display_) == 0) {
                usleep(1000);
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            if (!handle(display_, window_, event)) {
                XCloseDisplay(display_);
                // Tells the destructor, which reads it after the join, that the connection is
                // already closed.
                display_ = nullptr;
                return;
            }
            XFlush(display_);
        }
    });
}

SelectionPeer::~SelectionPeer() {
    stop_ = true;
    thread_.join();
    if (display_) XCloseDisplay(display_);
}

PartsOwner::PartsOwner(const std::string& display, std::string text, PartsScript script)
    : text_(std::move(text)),
      script_(script),
      peer_(display, "CLIPBOARD",
            [this](Display* connection, ::Window, XEvent& event) { return Handle(connection, event); }) {}

bool PartsOwner::Handle(Display* display, XEvent& event) {
    if (event.type == SelectionRequest) {
        const XSelectionRequestEvent request = event.xselectionrequest;
        // Selected before the INCR property is written and announced, so the deletion that asks
        // for the first part cannot be missed. The mask is this connection's own and leaves the
        // requestor's selection of events alone.
        XSelectInput(display, request.requestor, PropertyChangeMask);
        // A long, because Xlib reads format 32 data as an array of longs.
        const long size = static_cast<long>(text_.size());
        XChangeProperty(display, request.requestor, request.property, XInternAtom(display, "INCR", False), 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&size), 1);
        // A request onto the property of a transfer under way replaces it: that requestor gave up.
        std::erase_if(transfers_, [&](const Transfer& transfer) {
            return transfer.requestor == request.requestor && transfer.property == request.property;
        });
        transfers_.push_back({request.requestor, request.property, 0});
        AnswerRequest(display, request, request.property);
        return true;
    }
    // Our own writes to the property come back as PropertyNewValue; only a deletion asks for the
    // next part.
    if (event.type != PropertyNotify || event.xproperty.state != PropertyDelete) return true;
    const auto found = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& transfer) {
        return transfer.requestor == event.xproperty.window && transfer.property == event.xproperty.atom;
    });
    if (found == transfers_.end()) return true;
    Transfer& transfer = *found;
    std::this_thread::sleep_for(script_.pause);
    // Reached when the requestor has deleted the last part with text in it. Sending 200 KiB in 64
    // KiB parts takes three full ones, one of 8 KiB, then the empty one, so partsSent_ ends at 5.
    if (transfer.sent == text_.size()) {
        // False makes SelectionPeer's thread close the connection, with the requestor still
        // waiting for a part.
        if (script_.end == PartsEnd::LeavesBeforeItEnds) return false;
        if (script_.end == PartsEnd::NeverEnds) transfer.sent = 0;
    }
    const std::size_t count = std::min(script_.partBytes, text_.size() - transfer.sent);
    XChangeProperty(display, transfer.requestor, transfer.property,
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text_.data() + transfer.sent),
                    static_cast<int>(count));
    transfer.sent += count;
    ++partsSent_;
    // The empty part ends the transfer: the requestor's deletion of it, or of the property before
    // it asks again, is no request for more.
    if (count == 0) transfers_.erase(found);
    return true;
}

}  // namespace x11_test

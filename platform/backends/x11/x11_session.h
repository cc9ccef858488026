// The window backend's parts put together, and the event loop: it waits on the connection and
// hands each event to the part it is for. The parts: the connection and its window
// (x11_connection.h), the presenter (x11_presenter.h), input and focus with the input method
// (x11_events.h), and the clipboard (x11_clipboard.h).
#pragma once

// Ours first: see x11_connection.h.
#include "paint/surface.h"
#include "window_system/backend.h"

#include "x11_clipboard.h"
#include "x11_connection.h"
#include "x11_events.h"
#include "x11_presenter.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace x11 {

// Start-up leaves what the first frame does not need for the first moments the program would
// sleep, one step at a time, each step taken before the wait looks at the queue again:
//
//   idle moment   step
//   the first     malloc_trim (what start-up only borrowed, fontconfig's configuration, goes
//                 back to the system); detectable auto-repeat asked for (a round trip)
//   once focused  the input method opened (Xlib's own reads and parses the locale's whole
//                 compose table), then malloc_trim again, for what the parsing borrowed
//
// Keys come only with the keyboard focus, so the input method waits for it; a key that comes
// sooner (sent to the window directly) opens it on the way in (EventTranslator).
class DeferredStart {
public:
    // Takes the next step, if one is due; true when it took one (it may have read events).
    bool TakeStep(EventTranslator& input);

private:
    bool trimmed_ = false;
};

// What a paste serves while it waits for a slow owner, so that the person is answered: exposed
// areas presented again from the pixels we have (the dialog's last frame), and Escape ends the
// wait at once, left queued for the dialog.
class PersonWhilePasting final : public ServedMeanwhile {
public:
    PersonWhilePasting(Connection& connection, Presenter& presenter)
        : connection_(connection), presenter_(presenter) {}
    bool Wants(const XEvent& event) const override;
    void Serve(const XEvent& event) override;
    bool EndsWait(const XEvent& event) const override;

private:
    Connection& connection_;
    Presenter& presenter_;
};

class Session {
public:
    static std::unique_ptr<Session> Open(const char* displayName, std::string& whyNot,
                                         const std::function<void()>& whileConnecting = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void Show(const TopLevelWindow& window);
    paint::Device& Screen() { return presenter_.Screen(); }
    paint::Surface& Pixels() { return presenter_.Pixels(); }
    void Present(const paint::Rect& dirty) {
        giveBackAt_ = NEVER;  // painted: the idle time counts from the next sleep
        presenter_.Present(dirty);
    }
    bool TakeSurfaceLost() { return presenter_.TakeLost(); }
    bool WaitInput(InputEvent& event, Milliseconds until);
    Clipboard& Selections() { return clipboard_; }
    ::Atom ClipboardAtom() const { return connection_->AtomOf(AtomName::Clipboard); }
    const Clock& Time() const { return connection_->Time(); }
    ::Window WindowId() const { return connection_->WindowId(); }
    bool PresentsThroughSharedMemory() const { return presenter_.PresentsThroughSharedMemory(); }
    void WatchDescriptors(std::vector<pollfd>* descriptors) { watched_ = descriptors; }
    paint::Point ScreenOrigin() const { return connection_->ScreenOrigin(); }

private:
    explicit Session(std::unique_ptr<Connection> connection);
    void Dispatch(XEvent& event);

    std::unique_ptr<Connection> connection_;  // first made, last gone
    Presenter presenter_;
    EventTranslator input_;
    Clipboard clipboard_;
    PersonWhilePasting person_;
    DeferredStart deferred_;
    std::vector<pollfd>* watched_ = nullptr;  // the window system's, besides the connection
    Milliseconds giveBackAt_ = NEVER;         // when an idle window's surface goes back
};

}  // namespace x11

// The window backend's parts put together, and the event loop, which only waits and dispatches.
#include "x11_session.h"

#include <X11/keysym.h>
#include <malloc.h>

namespace x11 {

namespace {

// A window that has presented nothing for this long gives its surface's memory back: a caret's
// blink (every 530 ms) keeps a focused one's, a paint after a pause pays one whole repaint.
constexpr Milliseconds GIVE_BACK_AFTER_MS = 1000;

}  // namespace

bool DeferredStart::TakeStep(EventTranslator& input) {
    if (!trimmed_) {
        trimmed_ = true;
        malloc_trim(0);
        input.AskDetectableRepeat();
        return true;
    }
    if (input.Focused() && !input.InputMethodTried()) {
        input.OpenInputMethod();
        malloc_trim(0);
        return true;
    }
    return false;
}

bool PersonWhilePasting::Wants(const XEvent& event) const {
    return event.type == Expose && event.xexpose.window == connection_.WindowId();
}

void PersonWhilePasting::Serve(const XEvent& event) {
    const XExposeEvent& expose = event.xexpose;
    presenter_.NoteExposure(event);
    presenter_.Present(paint::Rect::FromSize(expose.x, expose.y, expose.width, expose.height));
}

// Escape, which the dialog takes as Cancel, or our window destroyed. The close box is taken
// once the paste has ended, within its bound, as anything else the person does meanwhile.
bool PersonWhilePasting::EndsWait(const XEvent& event) const {
    if (event.type == DestroyNotify) return event.xdestroywindow.window == connection_.WindowId();
    if (event.type != KeyPress) return false;
    XKeyEvent key = event.xkey;
    return XLookupKeysym(&key, 0) == XK_Escape;
}

std::unique_ptr<Session> Session::Open(const char* displayName, std::string& whyNot,
                                       const std::function<void()>& whileConnecting) {
    std::unique_ptr<Connection> connection = Connection::Open(displayName, whyNot, whileConnecting);
    if (!connection) return nullptr;
    return std::unique_ptr<Session>(new Session(std::move(connection)));
}

Session::Session(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)),
      presenter_(*connection_),
      input_(*connection_),
      clipboard_(*connection_),
      person_(*connection_, presenter_) {
    clipboard_.AnswerWhilePasting(&person_);
}

// Gone from the screen first: a clipboard manager may take its time (or all of it) to answer.
Session::~Session() {
    connection_->UnmapWindow();
    clipboard_.HandToManager();
}

void Session::Show(const TopLevelWindow& window) {
    const paint::Size size = connection_->FitToScreen(window.clientSize);
    const bool created = connection_->WindowId() == 0;
    connection_->EnsureWindow(size);
    if (connection_->WindowId()) {
        // The new fixed size first, or a window manager refuses the change.
        connection_->SetWindowProperties(window, size);
        if (!created && presenter_.Pixels().Extent() != size) connection_->ResizeWindow(size);
        connection_->MapWindow();
    }
    // The surface after the map request, which the server carries out meanwhile: its 400 kB are
    // faulted in and cleared here, and nothing is presented before Show returns.
    presenter_.Resize(size);
    presenter_.Attach();
}

bool Session::WaitInput(InputEvent& event, Milliseconds until) {
    Display* display = connection_->XDisplay();
    for (;;) {
        // XPending flushes and reads what the connection has, so poll only sleeps on an empty queue;
        // while Xlib holds events already read, they are taken without it.
        while (!input_.HasReady() && (XQLength(display) > 0 || XPending(display) > 0)) {
            XEvent next;
            XNextEvent(display, &next);
            Dispatch(next);
        }
        if (input_.TakeReady(event)) return true;
        if (paint::Rect owed; presenter_.TakeOwed(owed)) {
            event = InputEvent{};
            event.kind = InputKind::Exposed;
            event.area = owed;
            return true;
        }
        clipboard_.Expire();
        if (std::string pasted; clipboard_.TakeRead(pasted)) {
            event = InputEvent{};
            event.kind = InputKind::Paste;
            event.text = std::move(pasted);
            return true;
        }
        // Only about to sleep is idle: a look that checks for input (a deadline past) is not.
        if (until == ALREADY_PAST) return false;
        if (connection_->WindowId() && until > connection_->Time().Now() && deferred_.TakeStep(input_))
            continue;
        // A paste's bound wakes us too, and is looked at again; the caller's deadline and
        // descriptors end the wait.
        Milliseconds wake = std::min(until, clipboard_.NextBound());
        if (presenter_.HoldsPixels()) {
            if (giveBackAt_ == NEVER) giveBackAt_ = connection_->Time().Now() + GIVE_BACK_AFTER_MS;
            wake = std::min(wake, giveBackAt_);
        }
        if (connection_->WaitReadable(wake, watched_)) continue;
        const Milliseconds now = connection_->Time().Now();
        if (now >= giveBackAt_) {
            presenter_.GiveBackPixels();
            giveBackAt_ = NEVER;
        }
        if (now >= until) return false;
        if (watched_)
            for (const pollfd& descriptor : *watched_)
                if (descriptor.revents != 0) return false;
    }
}

void Session::Dispatch(XEvent& event) {
    if (input_.TakenByInputMethod(event)) return;
    if (clipboard_.Wants(event)) {
        clipboard_.Serve(event);
        return;
    }
    if (clipboard_.IsReadEvent(event)) {
        clipboard_.TakeReadEvent(event);
        return;
    }
    if (presenter_.TakeCompletion(event)) return;
    presenter_.NoteExposure(event);
    input_.Translate(event);
}

}  // namespace x11

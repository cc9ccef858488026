// The X connection and our one window: opening the display within a bound, the atoms, X errors,
// the window and its properties for the window manager, and the two waits everything sleeps in.
#pragma once

// Ours first: Xlib's macros (None, Status, ...) would hit their names.
#include "paint/geometry.h"
#include "window_system/backend.h"

#include <X11/Xlib.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace x11 {

// Every atom we use, interned in one request at start-up.
enum class AtomName {
    WmProtocols,
    WmDeleteWindow,
    NetWmName,
    NetWmIcon,
    NetWmPid,
    NetWmPing,
    NetWmIconName,
    NetWmState,
    NetWmStateHidden,
    NetWmWindowType,
    NetWmWindowTypeDialog,
    MotifWmHints,
    Utf8String,
    Clipboard,
    ClipboardManager,
    SaveTargets,
    Targets,
    Text,
    Incr,
    // Properties of our window that another client's selection is converted onto. Normally the
    // first; when we stop reading a transfer before its end, its owner may still write the rest
    // onto that property, so the next conversion takes the next one (x11_selection_parts.cpp).
    Transfer,
    Transfer1,
    Transfer2,
    Transfer3,
    Timestamp,  // our window's property we touch to learn the server's time
    Count
};

// Catches the X errors of the requests made while it lives, instead of letting them reach the
// tolerant handler every connection installs; Finish waits for the server's verdict.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    int Finish();  // the first error's code, or Success

private:
    Display* display_;
};

// What a wait serves while it looks for something else: always, other clients' requests for our
// selections, which must not wait on whatever we wait for (the clipboard registers itself); in a
// wait that may last (a paste), the person too (the session's).
class ServedMeanwhile {
public:
    virtual bool Wants(const XEvent& event) const = 0;
    virtual void Serve(const XEvent& event) = 0;
    // An event that ends the wait at once, left queued for the loop: the person asked to stop.
    virtual bool EndsWait(const XEvent&) const { return false; }

protected:
    ~ServedMeanwhile() = default;
};

class Connection {
public:
    // Null, with a one-line reason in whyNot, when there is no display or the server refuses us.
    // whileConnecting runs meanwhile, on this thread, as the server answers on another.
    static std::unique_ptr<Connection> Open(const char* displayName, std::string& whyNot,
                                            const std::function<void()>& whileConnecting = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* XDisplay() const { return display_; }
    Visual* ChosenVisual() const { return visual_; }
    int Depth() const { return depth_; }
    ::Atom AtomOf(AtomName name) const { return atoms_[static_cast<int>(name)]; }
    const Clock& Time() const { return clock_; }
    int DotsPerInch() const;        // the desktop's text scaling (Xft.dpi), else 96
    bool IsLocal() const;           // a Unix socket: shared memory can work
    long MaxPropertyBytes() const;  // what one property change can carry

    // x11_window.cpp: our one window. Made on first need (the clipboard may need it before it
    // is shown), never again once another client destroyed it; 0 then and before.
    ::Window WindowId() const { return window_; }
    void EnsureWindow(paint::Size size = {1, 1});
    void ForgetDestroyedWindow();                     // another client destroyed it
    paint::Size FitToScreen(paint::Size size) const;  // never larger than the screen, never empty
    void SetWindowProperties(const TopLevelWindow& window, paint::Size size);
    void ResizeWindow(paint::Size size);
    void MapWindow();
    void UnmapWindow();
    // Events besides ours that another user of the window (the input method) asks for.
    void SelectMoreEvents(long mask);
    paint::Point ScreenOrigin() const;  // the window's corner on the root window: one round trip

    // Sleeps until the connection has data or the deadline passes; false on the deadline, and,
    // when watched holds descriptors, once one of them is ready (its revents set).
    bool WaitReadable(Milliseconds until, std::vector<pollfd>* watched = nullptr) const;
    // Takes the first event that match accepts (called with argument), serving what is served
    // meanwhile, and alsoServed's, and leaving every other event queued; false when giveUp comes
    // first or alsoServed sees an event that ends the wait.
    using EventMatch = Bool (*)(Display*, XEvent*, XPointer);
    bool AwaitEvent(XEvent& event, EventMatch match, const void* argument, Milliseconds giveUp,
                    ServedMeanwhile* alsoServed = nullptr);
    void ServeMeanwhile(ServedMeanwhile* served) { servedMeanwhile_ = served; }

private:
    using AtomTable = std::array<::Atom, static_cast<std::size_t>(AtomName::Count)>;
    Connection(Display* display, Visual* visual, int depth, const AtomTable& atoms);

    Display* display_;
    Visual* visual_;
    int depth_;
    AtomTable atoms_{};
    SystemClock clock_;
    Colormap colormap_ = 0;
    ::Window window_ = 0;
    bool windowDestroyed_ = false;
    ServedMeanwhile* servedMeanwhile_ = nullptr;
};

}  // namespace x11

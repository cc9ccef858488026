// The seam between the window system and the world: a device to paint on, presentation of what
// was repainted, input, the clipboard, and a wait that sleeps until input or a deadline.
#pragma once

#include <poll.h>

#include <string>
#include <string_view>
#include <vector>

#include "clock.h"
#include "paint/device.h"
#include "virtual_keys.h"

enum class InputKind {
    MouseDown,    // button, point, clickCount (2 for a double click by the system's rule)
    MouseUp,      // button, point
    MouseMove,    // point
    MouseWheel,   // point, wheel (WHEEL_NOTCH a notch away from the user; fine wheels send parts)
    KeyDown,      // virtualKey, repeat
    KeyUp,        // virtualKey
    Text,         // text: UTF-8 typed through the input method, after its KeyDown
    Paste,        // text: what the terminal marked as pasted, one insertion into the focused edit
    Close,        // the window manager's close box
    FocusGained,  // the window got the keyboard focus (not FocusIn: Xlib's macro)
    FocusLost,
    Exposed,   // area must be presented again (the pixels are still ours)
    Minimize,  // the window was iconified (true) or restored (false): minimized
};

enum class MouseButton { Left, Right, Middle };

// A wheel's notch in InputEvent::wheel: the unit WM_MOUSEWHEEL carries on (WHEEL_DELTA).
constexpr int WHEEL_NOTCH = 120;

struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    paint::Point point;  // in the top-level window's coordinates
    MouseButton button = MouseButton::Left;
    int clickCount = 1;
    int wheel = 0;
    unsigned virtualKey = 0;  // a VK_ code of virtual_keys.h
    bool repeat = false;      // the keyboard's own auto-repeat
    unsigned modifiers = 0;
    bool minimized = false;
    std::string text;
    paint::Rect area;
};

// What a backend shows of the top-level window it presents.
struct TopLevelWindow {
    std::string title;
    paint::Size clientSize;
    std::vector<paint::IconImage> icons;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Whether the world draws the caption and border (a window manager); else the window system does.
    virtual bool ProvidesFrame() const = 0;
    // Makes the window visible with that title, size and icon; the device covers the whole window.
    virtual void Show(const TopLevelWindow& window) = 0;
    // The first top-level window is about to be made, with that title and about that size: a
    // backend may open it already, empty, so that it is there while the rest is made (fonts
    // load). Show follows with the real size; nothing is presented before it.
    virtual void Announce(const TopLevelWindow&) {}
    virtual paint::Device& Screen() = 0;  // what the window system paints on
    virtual void Present(const paint::Rect& dirty) = 0;
    virtual bool WaitInput(InputEvent& event, Milliseconds until) = 0;  // sleeps; false on timeout
    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(std::string_view text) = 0;
    // The text selected last, which X desktops paste with the middle button (PRIMARY). A
    // backend without such a thing has none.
    virtual std::string PrimaryText() { return {}; }
    virtual void SetPrimaryText(std::string_view) {}
    virtual const Clock& Time() const = 0;
    // Descriptors besides input that WaitInput also sleeps on (assistive technology's bus): it
    // returns false, as at a deadline, once one of them is ready, with its revents set. The
    // vector stays the caller's, who may change it between waits. False: the backend cannot.
    virtual bool WatchDescriptors(std::vector<pollfd>*) { return false; }
    // Where the top-level window's device has its (0, 0) on the screen, for assistive
    // technology's extents; a backend that does not know says the screen's corner.
    virtual paint::Point ScreenOrigin() { return {0, 0}; }
};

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

// What an input event is; the fields of InputEvent each kind fills in follow it.
enum class InputKind {
    MouseDown,    // button, point, clickCount (2 for a double click by the system's rule)
    MouseUp,      // button, point
    MouseMove,    // point
    MouseWheel,   // point, wheel (WHEEL_NOTCH a notch away from the user; fine wheels send parts)
    KeyDown,      // virtualKey, repeat
    KeyUp,        // virtualKey
    Text,         // text: UTF-8 typed through the input method, after its KeyDown
    Paste,        // text: what the terminal marked as pasted, or the end of a BeginPaste: one insertion
    Close,        // the window manager's close box
    FocusGained,  // the window got the keyboard focus (not FocusIn: Xlib's macro)
    FocusLost,    // the window lost it
    Exposed,      // area must be presented again (the pixels are still ours)
    Minimize,     // the window was iconified (true) or restored (false): minimized
    // Who draws the frame changed (ProvidesFrame answers anew): shown again round its client area.
    FrameChanged,
    Density,  // dotsPerInch, from: the window went to a screen of another density; the
              // device already measures and paints at it, and the window system lays out again
    // text, preeditCursor: what an input method composes, shown at the caret until it commits
    // (as Text) or clears it (an empty text); it changes nothing of the edit.
    Preedit,
    // surroundingBefore, surroundingAfter: bytes an input method deletes round the edit's
    // selection, before and after it, ahead of the Text it commits.
    DeleteSurrounding,
};

// The button of a MouseDown or MouseUp.
enum class MouseButton {
    Left,    // the primary button
    Right,   // the secondary: context menus
    Middle,  // pastes the primary selection
};

// A key as the keyboard itself names it, which a screen reader matches its commands against
// (on X: the keycode, the keysym, the modifier state and the server's time); zero elsewhere.
struct KeyboardKey {
    unsigned code = 0;         // the key's code on this keyboard (X's keycode)
    unsigned long symbol = 0;  // what the key stands for under the modifiers (X's keysym)
    unsigned state = 0;        // the modifiers and buttons held, as the server gives them
    unsigned time = 0;         // the server's time of the key, in milliseconds
};

// A wheel's notch in InputEvent::wheel: the unit WM_MOUSEWHEEL carries on (WHEEL_DELTA).
constexpr int WHEEL_NOTCH = 120;

// One event from the world, as the backend's WaitInput hands it to the window system.
struct InputEvent {
    InputKind kind = InputKind::MouseMove;   // what happened; it says which fields below count
    paint::Point point;                      // in the top-level window's coordinates
    MouseButton button = MouseButton::Left;  // MouseDown, MouseUp
    int clickCount = 1;                      // MouseDown: 2 for the second press of a double click
    int wheel = 0;                           // MouseWheel: WHEEL_NOTCH per notch, positive away from the user
    unsigned virtualKey = 0;                 // a VK_ code of virtual_keys.h
    bool repeat = false;                     // the keyboard's own auto-repeat
    unsigned modifiers = 0;                  // MOD_ bits of virtual_keys.h held with a key or button
    bool minimized = false;                  // Minimize: true when iconified, false when restored
    int dotsPerInch = 0;                     // Density: the device's new dots per inch
    int dotsPerInchBefore = 0;               // Density: what it painted at until now
    KeyboardKey keyboard;                    // KeyDown, KeyUp: the key as the keyboard names it
    std::string text;                        // Text: what was typed, UTF-8; KeyDown: what it types
    paint::Rect area;                        // Exposed: what to present again
    int preeditCursor = -1;                  // Preedit: the cursor's byte in text; -1: none shown
    std::size_t surroundingBefore = 0;       // DeleteSurrounding: bytes before the selection
    std::size_t surroundingAfter = 0;        // DeleteSurrounding: bytes after it
};

// What an input method is told of the edit that has the keyboard (Backend::SetTextInput).
struct TextInputState {
    // What the edit is for, so that an input method offers the fitting keys.
    enum class Purpose {
        Normal,    // any text
        Number,    // a number: digits, a sign, a decimal separator (an up-down's buddy)
        Digits,    // digits only (ES_NUMBER)
        Password,  // a secret (ES_PASSWORD): never stored, never completed
    };
    bool active = false;      // an edit that takes typing has the keyboard; the rest counts only then
    unsigned field = 0;       // which edit it is: another one is a new field, whose method starts afresh
    std::string surrounding;  // its text round the selection, UTF-8, at most MAX_SURROUNDING bytes
    int cursor = 0;           // the selection's end (where the caret is), a byte of surrounding
    int anchor = 0;           // its start, a byte of surrounding
    paint::Rect caret;        // the caret, in the top-level window's coordinates
    Purpose purpose = Purpose::Normal;                                               // what the edit is for
    friend bool operator==(const TextInputState&, const TextInputState&) = default;  // all of it
    // The most of an edit's text told (a Wayland message holds at most 4 kB).
    static constexpr std::size_t MAX_SURROUNDING = 4000;
};

// What a backend shows of the top-level window it presents.
struct TopLevelWindow {
    std::string title;                    // the caption's text, UTF-8
    paint::Size clientSize;               // the client area, in the device's units
    std::vector<paint::IconImage> icons;  // the window's icons, each size it has
};

// The seam: what the window system asks of the world. A backend knows nothing of messages,
// windows or controls; the program's entry makes one and hands it to InstallBackend.
class Backend {
public:
    virtual ~Backend() = default;
    // Whether the world draws the caption and border (a window manager); else the window system
    // does. A backend whose answer changes while the window is shown says so by FrameChanged.
    virtual bool ProvidesFrame() const = 0;
    // Whether the world tells when the window has the keyboard (FocusGained, FocusLost); until
    // it does the program is inactive. Else the program is active from the start.
    virtual bool TellsFocus() const { return ProvidesFrame(); }
    // A press on the caption the window system draws: the world moves the window with the
    // pointer, where it must do so itself (a Wayland compositor); nothing elsewhere.
    virtual void BeginMove() {}
    // Makes the window visible with that title, size and icon; the device covers the whole window.
    // After a FrameChanged it comes again, with the size round the new frame.
    virtual void Show(const TopLevelWindow& window) = 0;
    // Whether an input method is there to be told of the focused edit (SetTextInput); else the
    // window system does not look.
    virtual bool TakesTextInput() const { return false; }
    // The focused edit as it is after the last change, told only when it differs from the last.
    virtual void SetTextInput(const TextInputState&) {}
    // The first top-level window is about to be made, with that title and about that size: a
    // backend may open it already, empty, so that it is there while the rest is made (fonts
    // load). Show follows with the real size; nothing is presented before it.
    virtual void Announce(const TopLevelWindow&) {}
    virtual paint::Device& Screen() = 0;  // what the window system paints on
    // Shows what was painted in the rectangle since the last Present (device coordinates).
    virtual void Present(const paint::Rect& dirty) = 0;
    // True once after the backend gave the surface's memory back while the window was idle (the
    // world still shows its pixels): every window paints into it whole again before the next
    // Present, which still shows only what was due.
    virtual bool TakeSurfaceLost() { return false; }
    // Sleeps until an event (into event: true) or the clock reaches until (false); NEVER waits
    // for input alone.
    virtual bool WaitInput(InputEvent& event, Milliseconds until) = 0;
    // The clipboard's text (the desktop's, or the program's own); empty for none.
    virtual std::string ClipboardText() = 0;
    // Puts the text on the clipboard, for this program and, where the backend can, others.
    virtual void SetClipboardText(std::string_view text) = 0;
    // The text selected last, which X desktops paste with the middle button (PRIMARY). A
    // backend without such a thing has none.
    virtual std::string PrimaryText() { return {}; }
    // Offers the text as that selection; nothing where there is none.
    virtual void SetPrimaryText(std::string_view) {}
    // Whether the clipboard holds text, without reading it (a menu's Paste line).
    virtual bool HasClipboardText() { return !ClipboardText().empty(); }
    // A paste of another program's text (primary: the primary selection's), which takes a while
    // to come: true, and the read goes on from WaitInput while the program runs, which hands it
    // over as one Paste event when it ends (its text empty when none came whole: the owner's
    // bound, the size bound, CancelPaste). A request while one is read is that one. False: the
    // text is at hand, through ClipboardText or PrimaryText.
    virtual bool BeginPaste(bool primary) {
        (void)primary;
        return false;
    }
    // Ends the read under way (the person's Escape); its Paste event still comes, empty.
    virtual void CancelPaste() {}
    // The clock timers read: the system's, or a test's.
    virtual const Clock& Time() const = 0;
    // Descriptors besides input that WaitInput also sleeps on (assistive technology's bus): it
    // returns false, as at a deadline, once one of them is ready, with its revents set. The
    // vector stays the caller's, who may change it between waits. False: the backend cannot.
    virtual bool WatchDescriptors(std::vector<pollfd>*) { return false; }
    // Where the top-level window's device has its (0, 0) on the screen, for assistive
    // technology's extents; a backend that does not know says the screen's corner.
    virtual paint::Point ScreenOrigin() { return {0, 0}; }
    // The name of a KeyboardKey's symbol ("Up", "KP_Enter"), as a screen reader hears a key
    // that types nothing visible; null when the backend has no names.
    virtual const char* KeySymbolName(unsigned long) { return nullptr; }
};

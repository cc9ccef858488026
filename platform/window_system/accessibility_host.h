// The window system as an accessibility bridge in a module of its own reaches it: a table of the
// calls it may make, handed over when the bridge starts; and the bridge's work on descriptors of
// its own, which the program's wait watches beside input.
#pragma once

#include <poll.h>

#include <cstddef>
#include <string_view>
#include <vector>

#include "accessibility.h"
#include "clock.h"
#include "win_types.h"

// Work that comes on descriptors of its own (a bus connection). Before each sleep the window
// system asks which descriptors to watch and how long it may sleep; after it, between messages
// (never inside a window procedure), it lets the source dispatch what came: true when it did.
class WaitSource {
public:
    virtual ~WaitSource() = default;
    // Before a sleep: sets the descriptors to watch (with their events) and may bring until
    // nearer.
    virtual void Prepare(std::vector<pollfd>& descriptors, Milliseconds& until) = 0;
    // After it, with revents set: dispatches what came; true when it did anything.
    virtual bool Dispatch(std::vector<pollfd>& descriptors) = 0;
};

// A key as the keyboard named it (X's keycode, keysym, modifier state and time), offered to
// assistive technology before the program sees it; text is what it types, if anything.
struct AccessibleKey {
    bool pressed;           // going down; false when it comes up
    unsigned code;          // KeyboardKey's code
    unsigned long symbol;   // its symbol
    unsigned state;         // its modifier state
    unsigned time;          // its time
    std::string_view text;  // what it types, UTF-8; empty for none
};

// A screen reader's commands are its own keys: a key it takes never reaches the program, nor
// does the character that key types.
class KeyListener {
public:
    virtual ~KeyListener() = default;
    virtual bool Offer(const AccessibleKey& key) = 0;  // true: taken
};

// The window system's calls that the bridge's module may make, each as win_api.h has it.
struct AccessibilityHost {
    LRESULT (*sendMessage)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);  // SendMessage
    HWND (*getWindow)(HWND window, UINT relation);                                    // GetWindow
    HWND (*parentOf)(HWND window);                      // a child's parent; null for a top-level window
    HWND (*topLevel)(std::size_t index);                // the program's top-level windows; null past the last
    BOOL (*isWindow)(HWND window);                      // IsWindow
    LONG (*getWindowLong)(HWND window, int index);      // GetWindowLong
    BOOL (*getWindowRect)(HWND window, RECT* rect);     // in the top-level window's device
    BOOL (*clientToScreen)(HWND window, POINT* point);  // ClientToScreen: into the top-level window's device
    POINT (*screenOrigin)();                            // where that device's (0, 0) is on the screen
    HWND (*getFocus)();                                 // GetFocus
    decltype(&SetWinEventHook) setWinEventHook;         // SetWinEventHook
    BOOL (*unhookWinEvent)(HWINEVENTHOOK hook);         // UnhookWinEvent
    // The source whose descriptors the wait watches from now on; null: none.
    void (*setWaitSource)(WaitSource* source);
    void (*setKeyListener)(KeyListener* listener);       // the listener offered each key; null: none
    const char* (*keySymbolName)(unsigned long symbol);  // an AccessibleKey's symbol by name; may be null
    const Clock* clock;                                  // the clock timers read
};

// Starts assistive technology's bridge, if it is on: called the first time the program is about
// to sleep (after its first frame), and only with a backend that watches descriptors. A starter
// that returns false (assistive technology is off) is asked again when the program's window is
// next activated, some seconds on at the soonest: a screen reader started later finds it there.
using AccessibilityStarter = bool (*)(const AccessibilityHost& host);
// Names the starter (StartAtSpiBridge for the X11 backend); null: none.
void SetAccessibilityStarter(AccessibilityStarter starter);
// The window was activated: the starter, if it is still waiting, is due again.
void NoteActivationForAccessibility();

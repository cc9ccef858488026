// The window system's own state, shared by its files and seen by nobody else.
#pragma once

#include <bitset>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "accessibility.h"
#include "accessibility_host.h"
#include "backend.h"
#include "control_device.h"
#include "desktop.h"
#include "event_queue.h"
#include "win_api.h"
#include "window_state.h"

struct WindowRecord {
    HWND handle = nullptr;
    std::string className;
    WNDPROC procedure = nullptr;
    UINT classStyle = 0;
    bool eraseWithFace = false;  // the class has a background brush: erase with the dialog face
    DWORD style = 0, exStyle = 0;
    UINT_PTR id = 0;
    HWND parent = nullptr;
    HWND owner = nullptr;          // a top-level window's owner, which it stays above and dies with
    bool hiddenWithOwner = false;  // hidden while its owner is minimized, shown again on restore
    std::vector<HWND> children;    // creation order, which is also the painting (z) order
    std::string text;
    paint::Rect rect;           // a child's in its parent's client coordinates; a top-level's on the screen
    paint::Rect nonClient;      // how far the client area lies in from each edge, as WM_NCCALCSIZE said
    bool frameDirty = false;    // a child's non-client border awaits painting
    bool captionActive = true;  // WM_NCACTIVATE's last word: the caption in the active colours
    LONG_PTR userData = 0;
    std::vector<std::pair<std::string, HANDLE>> properties;  // SetProp's, a few at most
    LONG_PTR dialogResult = 0;                               // DWLP_MSGRESULT
    paint::Rect update;  // client coordinates; empty when nothing awaits painting
    bool erase = false;
    HICON icons[2] = {nullptr, nullptr};
    HFONT font = nullptr;  // WM_SETFONT's; null for the system font
    bool destroying = false;
};
using Window = WindowRecord;

struct WindowClass {
    std::string name;  // compared without regard to case, as the platform does
    WNDCLASS info;
};

struct Timer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT interval = 0;
    Milliseconds due = 0;
    TIMERPROC procedure = nullptr;
};

struct Caret {
    HWND owner = nullptr;
    paint::Rect rect;   // owner's client coordinates
    int hideCount = 1;  // shown when 0
    bool phaseOn = true;
    Milliseconds nextBlink = NEVER;
    // Restarted since the time was last read: the next blink is due CARET_BLINK_MS from the next
    // read, so a burst of keys that each move the caret reads the clock once, not once a key.
    bool blinkFromNextRead = false;
};

// A font as the window system keeps it: what every device is asked for.
struct FontRecord {
    std::string face;
    int pointSize = 0;
};

struct WinEventHook {
    HWINEVENTHOOK handle = nullptr;
    DWORD eventMin = 0, eventMax = 0;
    WINEVENTPROC procedure = nullptr;  // null once unhooked
};

// A bit per virtual key, set while the key (or mouse button) is down.
using KeyStates = std::bitset<256>;

struct WindowSystem {
    std::vector<std::uint32_t> freeSlots;
    std::vector<WindowClass> classes;
    std::vector<HWND> topLevels;
    EventQueue<MSG> queue;  // posted messages; a steady flow through it allocates nothing
    // Input taken from the backend, made messages an event at a time once those before are
    // taken: each goes to the focus and capture of its own moment, with the keys held then.
    EventQueue<InputEvent> input;
    bool quitPosted = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    HWND focus = nullptr, capture = nullptr, active = nullptr;
    bool applicationActive = true;
    HWND lastPressWindow = nullptr;
    bool keyboardCues = false;  // the person last pressed a key, not a mouse button: show underlines
    std::unique_ptr<Backend> backend;
    HWND shownTopLevel = nullptr;  // the window the backend shows; the next one is shown when it is gone
    ManualClock backendlessClock;
    Caret caret;
    paint::Rect presentDirty;  // screen coordinates painted since the last presentation
    KeyStates asyncKeyState;   // after all the input taken from the backend: GetAsyncKeyState
    KeyStates syncKeyState;    // after the input made messages so far: GetKeyState
    DWORD messageTime = 0;
    Milliseconds inputTime = 0;  // when the backend's backlog being translated was taken: its messages' time
    HOOKPROC cbtHook = nullptr;
    HOOKPROC callWindowProcedureHook = nullptr;       // WH_CALLWNDPROC
    HOOKPROC getMessageHook = nullptr;                // WH_GETMESSAGE
    HOOKPROC foregroundIdleHook = nullptr;            // WH_FOREGROUNDIDLE
    std::unique_ptr<WindowState> stateForNextWindow;  // given to the next window made, before any message
    const void* stateKindForNextWindow = nullptr;
    int sendDepth = 0;
    std::vector<std::unique_ptr<FontRecord>> fonts;  // made by CreateFontIndirect, until deleted
    std::vector<WinEventHook> winEventHooks;
    UINT_PTR lastWinEventHook = 0;
    AccessibilityStarter accessibilityStarter = nullptr;  // until it has started the bridge or never can
    bool accessibilityDue = false;                        // the starter runs at the next sleep
    Milliseconds accessibilityAskedAt = 0;
    WaitSource* waitSource = nullptr;
    KeyListener* keyListener = nullptr;  // offered each key before it becomes a message
    bool typedKeyTaken = false;          // the key it took types: its Text event goes too
    std::vector<pollfd> watched;         // the wait source's descriptors for the backend's next sleep
    bool pasteRead = false;              // the backend reads a paste for pasteInto: its Paste event ends it
    HWND pasteInto = nullptr;
    TextInputState toldTextInput;  // what the input method was last told of the focused edit
    std::string preedit;           // what it composes, shown over preeditOwner at the caret
    int preeditCursor = -1;
    HWND preeditOwner = nullptr;
};

// One desktop per process, reached on every message: a plain global, inline.
extern WindowSystem g_windowSystem;
inline WindowSystem& System() { return g_windowSystem; }

// The window a handle names; null for a handle that is not (or no longer) a window.
inline Window* FindWindow(HWND handle) {
    WindowSlot* slot = SlotOf(handle);
    return slot ? slot->window.get() : nullptr;
}
[[noreturn]] void NoSuchWindow();  // a handle that names no window: the programmer's error, reported
// The window a handle names, which it must: inline, as nearly every call of the window system
// looks one up.
inline Window& WindowOf(HWND handle) {
    Window* window = FindWindow(handle);
    if (window == nullptr) NoSuchWindow();
    return *window;
}

// What DefWindowProc's WM_NCCALCSIZE takes off each edge: the frame the window system draws
// around a captioned top-level window, or the one pixel of a child's WS_BORDER.
paint::Rect FrameInsets(const Window& window);
// Who draws a top-level window's frame changed: the client area keeps its size, the window
// takes the frame now due round it, and a window the backend shows is shown again at that size.
void ReframeTopLevel(HWND handle);
inline bool HasNonClient(const Window& window) {
    const paint::Rect& n = window.nonClient;
    return n.left > 0 || n.top > 0 || n.right > 0 || n.bottom > 0;
}
// Asks the window for its client area within `windowRect` (WM_NCCALCSIZE) and keeps the answer.
void CalculateNonClient(HWND handle, const paint::Rect& windowRect, NCCALCSIZE_PARAMS* moving);
paint::Point ClientOrigin(const Window& window);  // on the screen
// The caption bar and its close box, in the top-level window's own coordinates.
struct CaptionLayout {
    paint::Rect bar, closeBox;
};
CaptionLayout CaptionLayoutOf(const Window& window);
paint::Rect ClientRectOf(const Window& window);  // client coordinates: 0, 0, width, height
// The part of the window's client area that its ancestors leave visible, on the screen.
paint::Rect VisibleClientOnScreen(const Window& window);

// Message trace for developers (VELMORIN_TRACE_MESSAGES=1).
// Read once, from the environment; asked on every message, so the check itself is inline.
bool ReadTraceSetting();
inline bool TraceEnabled() {
    static const bool enabled = ReadTraceSetting();
    return enabled;
}
void TraceMessage(const char* how, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT result);

// The input method's side of the focused edit (text_input.cpp): TellTextInput before each sleep
// tells the backend what changed; a Preedit event is kept and drawn over the edit at the caret
// by PaintPreedit before each presentation; DeleteSurrounding removes text round the selection.
void TellTextInput();
void ApplyPreedit(const InputEvent& event);
void ForgetPreeditOf(HWND window);  // it lost the keyboard: what was composed there goes
void PaintPreedit();
void DeleteSurrounding(const InputEvent& event);

// Selects the font into the device; a font that is not (or no longer) one selects the system's.
void SelectFont(paint::Device& device, HFONT font);

// Internal hooks between the window system's files.
std::vector<HWND> OwnedBy(HWND owner);  // the top-level windows it owns, in z-order
void ForgetWindowInQueue(HWND window);  // drops its messages, timers, focus, capture, caret
void InvalidateCaret();
// What a top-level window covered, in the other top-level windows: it repaints once the window
// is hidden or gone.
void InvalidateBeneath(const Window& topLevel);
void RestartCaretBlink();                 // on in its phase now, the next blink due from now (or none)
void SettleCaretBlink(Milliseconds now);  // a restarted blink's deadline, counted from now
// The backend gave the surface's pixels back: every window paints into it whole, now.
void RepaintLostSurface();
// Posts a message of the input being translated, at the time its backlog was taken.
void PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The device paints at a new density (before: what it painted at): the windows are laid out
// and painted again.
void TakeDensity(int dotsPerInch, int before);
void PaintNonClient(Window& window);
void TranslateInput(const InputEvent& event);
// Makes the next input event messages, taking the backend's backlog first when none is left
// (until: how long to wait for it); true when an event was translated.
bool FetchBackendInput(Milliseconds until);
// Sleeps in the backend until input or the deadline, the wait source's descriptors watched too
// and served after; the accessibility bridge starts before the first such sleep.
void SleepUntilInput(Milliseconds until);
void RouteMessage(MSG& message);
// IsDialogMessage's work on a message already known to be the dialog's or one of its children's.
void DialogMessage(HWND dialog, MSG& message);
Milliseconds NextDeadline();
void PresentPainted();
bool IsDialogWindow(HWND window);
LRESULT DefaultAccessibleInfo(HWND window, ACCESSIBLEINFO* info);  // DefWindowProc's WM_GETACCESSIBLE
void NoteDialogFocus(HWND dialog, HWND focus);  // keeps the dialog's focus memory and default button

// What a window tells assistive technology: its role, name, states and label (WM_GETACCESSIBLE,
// which DefWindowProc answers and a control refines), and the events the window system and the
// controls raise as things change (NotifyWinEvent, heard through SetWinEventHook).
#pragma once

#include "win_types.h"

// Roles and states by the platform's numbers, so a control names them as it would there.
constexpr DWORD ROLE_SYSTEM_WINDOW = 0x09;       // a top-level window's frame
constexpr DWORD ROLE_SYSTEM_CLIENT = 0x0A;       // a window with no role of its own
constexpr DWORD ROLE_SYSTEM_DIALOG = 0x12;       // a dialog
constexpr DWORD ROLE_SYSTEM_GROUPING = 0x14;     // a group box
constexpr DWORD ROLE_SYSTEM_STATICTEXT = 0x29;   // a static text
constexpr DWORD ROLE_SYSTEM_TEXT = 0x2A;         // an edit
constexpr DWORD ROLE_SYSTEM_PUSHBUTTON = 0x2B;   // a push button
constexpr DWORD ROLE_SYSTEM_CHECKBUTTON = 0x2C;  // a check box
constexpr DWORD ROLE_SYSTEM_RADIOBUTTON = 0x2D;  // an option button
constexpr DWORD ROLE_SYSTEM_SPINBUTTON = 0x34;   // an up-down control

constexpr DWORD STATE_SYSTEM_UNAVAILABLE = 0x00000001;  // disabled
constexpr DWORD STATE_SYSTEM_FOCUSED = 0x00000004;      // has the keyboard focus
constexpr DWORD STATE_SYSTEM_PRESSED = 0x00000008;      // a push button held down
constexpr DWORD STATE_SYSTEM_CHECKED = 0x00000010;      // checked
constexpr DWORD STATE_SYSTEM_READONLY = 0x00000040;     // text that cannot be typed into
constexpr DWORD STATE_SYSTEM_DEFAULT = 0x00000100;      // the default push button
constexpr DWORD STATE_SYSTEM_INVISIBLE = 0x00008000;    // hidden
constexpr DWORD STATE_SYSTEM_FOCUSABLE = 0x00100000;  // can take the focus (a tab stop, enabled and visible)
constexpr DWORD STATE_SYSTEM_PROTECTED = 0x20000000;  // a password's text: not to be read out
constexpr DWORD STATE_SYSTEM_ACTIVE = 0x80000000;     // a top-level window that has the keyboard (ours)

// WM_GETACCESSIBLE's answer.
struct ACCESSIBLEINFO {
    DWORD role = ROLE_SYSTEM_CLIENT;  // a ROLE_SYSTEM_
    DWORD state = 0;                  // STATE_SYSTEM_ bits
    HWND labelledBy = nullptr;        // the window whose text names this one; null when its own text does
};

// WM_GETACCESSIBLE: asked of a window by the accessibility layer. lParam: ACCESSIBLEINFO* to fill.
// DefWindowProc fills the role (dialog or client) and the states the window system knows
// (enabled, visible, focus, tab stop, active); a control calls it first, then sets its role, its
// own states and, when its text does not name it, its label. Result: TRUE.
constexpr UINT WM_GETACCESSIBLE = 0x03E0;

// The events, by the platform's numbers; idObject OBJID_CLIENT for the window itself,
// OBJID_CARET for its caret, idChild CHILDID_SELF.
constexpr DWORD EVENT_SYSTEM_FOREGROUND = 0x0003;      // a top-level window became active
constexpr DWORD EVENT_OBJECT_CREATE = 0x8000;          // after WM_CREATE
constexpr DWORD EVENT_OBJECT_DESTROY = 0x8001;         // before WM_DESTROY
constexpr DWORD EVENT_OBJECT_FOCUS = 0x8005;           // after WM_SETFOCUS
constexpr DWORD EVENT_OBJECT_STATECHANGE = 0x800A;     // enabled, checked, active
constexpr DWORD EVENT_OBJECT_LOCATIONCHANGE = 0x800B;  // with OBJID_CARET: the caret moved
constexpr DWORD EVENT_OBJECT_NAMECHANGE = 0x800C;      // a window's text, other than an edit's
constexpr DWORD EVENT_OBJECT_VALUECHANGE = 0x800E;     // an edit's text
constexpr LONG OBJID_WINDOW = 0;                       // the window with its frame
constexpr LONG OBJID_CARET = -8;                       // the caret
constexpr LONG OBJID_CLIENT = -4;                      // the window itself
constexpr LONG CHILDID_SELF = 0;                       // the object itself, not a child of it
constexpr DWORD WINEVENT_INCONTEXT =
    0x0004;  // the hook runs in the raising window's context (the only way here)

struct HWINEVENTHOOK__;
using HWINEVENTHOOK = HWINEVENTHOOK__*;  // an installed event hook
// An event hook: the event, the window, the object (OBJID_) and child, the thread, the time.
using WINEVENTPROC = void (*)(HWINEVENTHOOK hook, DWORD event, HWND window, LONG idObject, LONG idChild,
                              DWORD idEventThread, DWORD eventTimeMs);

// Hooks run at once, in the window procedure that raised the event (one thread, in context): a
// hook that wants to act on the window later must post, not act. With no hook, an event costs a
// test of an empty list.
// Installs the procedure for the events from eventMin to eventMax; module, idProcess and
// idThread are taken as "this program". The hook, or null without a procedure.
HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, HINSTANCE module, WINEVENTPROC procedure,
                              DWORD idProcess, DWORD idThread, DWORD flags);
BOOL UnhookWinEvent(HWINEVENTHOOK hook);  // FALSE when the hook is not installed
// Raises the event: every hook whose range holds it is called now.
void NotifyWinEvent(DWORD event, HWND window, LONG idObject, LONG idChild);

// The label of a window without text of its own (an edit, an up-down's
// buddy): the static text just before it among its siblings; failing that, the nearest static
// text, option button or check box to its left on its row. Null when there is none.
HWND FindAccessibleLabel(HWND window);

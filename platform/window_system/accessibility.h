// What a window tells assistive technology: its role, name, states and label (WM_GETACCESSIBLE,
// which DefWindowProc answers and a control refines), and the events the window system and the
// controls raise as things change (NotifyWinEvent, heard through SetWinEventHook).
#pragma once

#include "win_types.h"

// Roles and states by the platform's numbers, so a control names them as it would there.
constexpr DWORD ROLE_SYSTEM_WINDOW = 0x09;
constexpr DWORD ROLE_SYSTEM_CLIENT = 0x0A;
constexpr DWORD ROLE_SYSTEM_DIALOG = 0x12;
constexpr DWORD ROLE_SYSTEM_GROUPING = 0x14;
constexpr DWORD ROLE_SYSTEM_STATICTEXT = 0x29;
constexpr DWORD ROLE_SYSTEM_TEXT = 0x2A;
constexpr DWORD ROLE_SYSTEM_PUSHBUTTON = 0x2B;
constexpr DWORD ROLE_SYSTEM_CHECKBUTTON = 0x2C;
constexpr DWORD ROLE_SYSTEM_RADIOBUTTON = 0x2D;
constexpr DWORD ROLE_SYSTEM_SPINBUTTON = 0x34;

constexpr DWORD STATE_SYSTEM_UNAVAILABLE = 0x00000001;  // disabled
constexpr DWORD STATE_SYSTEM_FOCUSED = 0x00000004;
constexpr DWORD STATE_SYSTEM_PRESSED = 0x00000008;
constexpr DWORD STATE_SYSTEM_CHECKED = 0x00000010;
constexpr DWORD STATE_SYSTEM_READONLY = 0x00000040;
constexpr DWORD STATE_SYSTEM_DEFAULT = 0x00000100;
constexpr DWORD STATE_SYSTEM_INVISIBLE = 0x00008000;
constexpr DWORD STATE_SYSTEM_FOCUSABLE = 0x00100000;
constexpr DWORD STATE_SYSTEM_ACTIVE = 0x80000000;  // a top-level window that has the keyboard (ours)

struct ACCESSIBLEINFO {
    DWORD role = ROLE_SYSTEM_CLIENT;
    DWORD state = 0;
    HWND labelledBy = nullptr;  // the window whose text names this one; null when its own text does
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
constexpr LONG OBJID_WINDOW = 0;
constexpr LONG OBJID_CARET = -8;
constexpr LONG OBJID_CLIENT = -4;
constexpr LONG CHILDID_SELF = 0;
constexpr DWORD WINEVENT_INCONTEXT = 0x0004;

struct HWINEVENTHOOK__;
using HWINEVENTHOOK = HWINEVENTHOOK__*;
using WINEVENTPROC = void (*)(HWINEVENTHOOK hook, DWORD event, HWND window, LONG idObject, LONG idChild,
                              DWORD idEventThread, DWORD eventTimeMs);

// Hooks run at once, in the window procedure that raised the event (one thread, in context): a
// hook that wants to act on the window later must post, not act. With no hook, an event costs a
// test of an empty list.
HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, HINSTANCE module, WINEVENTPROC procedure,
                              DWORD idProcess, DWORD idThread, DWORD flags);
BOOL UnhookWinEvent(HWINEVENTHOOK hook);
void NotifyWinEvent(DWORD event, HWND window, LONG idObject, LONG idChild);

// The label of a window without text of its own (an edit, an up-down's
// buddy): the static text just before it among its siblings; failing that, the nearest static
// text, option button or check box to its left on its row. Null when there is none.
HWND FindAccessibleLabel(HWND window);

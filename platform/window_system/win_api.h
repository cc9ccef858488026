// The window system's functions, with the names, arguments and meanings callers of the real
// platform expect: windows and classes, messages and the queue, focus, timers, painting, dialogs.
#pragma once

#include <string>
#include <string_view>

#include "win_messages.h"
#include "win_types.h"
#include "window_handles.h"  // IsWindow, inline

// --- Window classes. ---
constexpr UINT CS_DBLCLKS = 0x0008;  // the class wants WM_LBUTTONDBLCLK for a second quick press
// Registers a window class by its lpszClassName; FALSE when a class of that name exists.
BOOL RegisterClass(const WNDCLASS* windowClass);
// Copies a registered class's WNDCLASS; FALSE when there is none of that name.
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* windowClass);
// The window's class name into the buffer, cut to fit with its zero; the bytes copied.
int GetClassName(HWND window, LPSTR buffer, int size);

// --- Windows. ---
// Makes a window of a registered class: WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE (lParam a
// CREATESTRUCT*), then for a child WM_PARENTNOTIFY to the parent; WS_VISIBLE shows it. A child's
// menuOrId is its control id. Null when the class is unknown or WM_NCCREATE or WM_CREATE refused.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param);
// CreateWindowEx without extended styles.
inline HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance,
                          param);
}
// Destroys the window with its children and owned windows: WM_DESTROY to it, then each child, and
// WM_NCDESTROY last to each; the focus, the capture and the timers go with it. FALSE for no window.
BOOL DestroyWindow(HWND window);
// IsWindow(window): whether the handle names a window that exists (window_handles.h).

// A window's long at the index: GWL_STYLE, GWL_EXSTYLE, GWL_ID, GWLP_USERDATA, DWLP_USER; 0
// for no window.
LONG GetWindowLong(HWND window, int index);
// Sets it; the value it had. A new style word (GWL_STYLE, GWL_EXSTYLE) is told to the window
// first with WM_STYLECHANGING, which may change it, then with WM_STYLECHANGED; nothing repaints.
LONG SetWindowLong(HWND window, int index, LONG value);
// As GetWindowLong, for the indexes that hold pointers: GWLP_WNDPROC, GWLP_USERDATA,
// DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER.
LONG_PTR GetWindowLongPtr(HWND window, int index);
// The window's style bits (GWL_STYLE), and whether any of the given ones is set.
inline DWORD GetWindowStyle(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }
// Whether any of the style bits is set on the window.
inline bool HasStyle(HWND window, DWORD style) { return (GetWindowStyle(window) & style) != 0; }
// Sets one of them; the value it had. Setting GWLP_WNDPROC subclasses the window.
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);

// Named values kept in the window for whoever set them: the class library keeps its object so.
// Names compare without regard to case, as the platform's atoms do.
BOOL SetProp(HWND window, LPCSTR name, HANDLE data);
HANDLE GetProp(HWND window, LPCSTR name);     // null when the window has none of that name
HANDLE RemoveProp(HWND window, LPCSTR name);  // the value it had

// --- Hooks. The CBT hook (the class library's) is called for each window right after it
// exists, before it gets WM_NCCREATE; the WH_CALLWNDPROC hook for each message sent, before its
// window procedure (code HC_ACTION, lParam a CWPSTRUCT*); the WH_GETMESSAGE hook for each message
// GetMessage or PeekMessage takes from the queue, before it is returned (code HC_ACTION, wParam
// PM_REMOVE, lParam the MSG*); the WH_FOREGROUNDIDLE hook each time the thread is about to sleep
// for want of anything to do (code HC_ACTION). There is one thread, and one hook of each kind at
// a time. ---
// The hook for each message taken from the queue, before GetMessage or PeekMessage returns it.
constexpr int WH_GETMESSAGE = 3;
// The hook for each message sent, before its window procedure.
constexpr int WH_CALLWNDPROC = 4;
// The class library's creation hook: code HCBT_CREATEWND, wParam the new window.
constexpr int WH_CBT = 5;
// The hook called as the thread is about to sleep.
constexpr int WH_FOREGROUNDIDLE = 11;
// The code a WH_CALLWNDPROC, WH_GETMESSAGE or WH_FOREGROUNDIDLE hook is called with.
constexpr int HC_ACTION = 0;
// The code of the CBT hook's call for a window just made.
constexpr int HCBT_CREATEWND = 3;
// A sent message, as a WH_CALLWNDPROC hook sees it (lParam).
struct CWPSTRUCT {
    LPARAM lParam;  // the message's parameters: this one
    WPARAM wParam;  // and the other
    UINT message;   // the message
    HWND hwnd;      // the window it is sent to
};
// A hook's handle.
struct HHOOK__;
using HHOOK = HHOOK__*;  // an installed hook
// A hook procedure: the code, and the parameters the hook's kind says; call CallNextHookEx.
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
// Installs the hook of that kind (WH_CBT, WH_CALLWNDPROC, WH_GETMESSAGE, WH_FOREGROUNDIDLE) for this thread,
// replacing one of the same kind; null for another kind.
HHOOK SetWindowsHookEx(int kind, HOOKPROC procedure, HINSTANCE instance, DWORD threadId);
// Removes the hook; FALSE when it is not installed.
BOOL UnhookWindowsHookEx(HHOOK hook);
// What a hook procedure returns when it lets the call go on: 0, there being one hook per kind.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// The one thread's id, for SetWindowsHookEx.
DWORD GetCurrentThreadId();

HWND GetParent(HWND window);  // a child's parent; a WS_POPUP top-level window's owner; else null
// A window related to this one: GW_CHILD (the first child), GW_HWNDNEXT, GW_HWNDPREV,
// GW_HWNDFIRST, GW_HWNDLAST (among its siblings, in Z order), GW_OWNER; null when there is none.
HWND GetWindow(HWND window, UINT relation);
// The child of the dialog (any window) with that id; null when none.
HWND GetDlgItem(HWND dialog, int id);
// A child window's id; 0 for a top-level window or none.
int GetDlgCtrlID(HWND window);
// Whether window is a descendant of parent.
BOOL IsChild(HWND parent, HWND window);
HWND GetTopLevel(HWND window);  // the window's root, itself for a top-level window

// Sets the window's text (WM_SETTEXT); its result.
BOOL SetWindowText(HWND window, LPCSTR text);
// Copies the text into the buffer, cut to size - 1 bytes and ended with a zero (WM_GETTEXT);
// the bytes copied.
int GetWindowText(HWND window, LPSTR buffer, int size);
// The text's length in bytes (WM_GETTEXTLENGTH).
int GetWindowTextLength(HWND window);
std::string GetWindowTextString(HWND window);  // the whole text, however long
// SetWindowText on the dialog's child of that id; FALSE when there is none.
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
// GetWindowText on the dialog's child of that id; 0 when there is none.
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);

BOOL EnableWindow(HWND window, BOOL enable);  // Result: TRUE if it was disabled before
// Whether the window takes the mouse and keyboard (no WS_DISABLED).
BOOL IsWindowEnabled(HWND window);
// Shows, hides or minimizes the window (SW_SHOW, SW_SHOWNORMAL, SW_HIDE, SW_MINIMIZE, SW_RESTORE;
// WM_SHOWWINDOW when visibility changes). TRUE when it was visible before.
BOOL ShowWindow(HWND window, int command);
// Whether the window and all its ancestors have WS_VISIBLE.
BOOL IsWindowVisible(HWND window);
// Whether the top-level window is minimized.
BOOL IsIconic(HWND window);

// The client area, its top left at 0, 0; FALSE for no window.
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL GetWindowRect(HWND window, LPRECT rect);  // in screen (top-level device) coordinates
// Moves and sizes the window (in the parent's client coordinates), as SetWindowPos does;
// repaint: invalidate what changed.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// Moves, sizes or reorders the window as flags say (SWP_NOMOVE, SWP_NOSIZE, SWP_NOZORDER,
// SWP_NOACTIVATE, SWP_FRAMECHANGED): WM_WINDOWPOSCHANGING, then
// WM_WINDOWPOSCHANGED, whose default sends WM_MOVE and WM_SIZE.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// The point from the window's client coordinates to the screen's.
BOOL ClientToScreen(HWND window, POINT* point);
// The point from the screen's coordinates to the window's client coordinates.
BOOL ScreenToClient(HWND window, POINT* point);
// The points from one window's client coordinates to another's (null: the screen); the move
// as MAKELONG(dx, dy).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// The visible child of parent that contains the point (in parent's client coordinates), the
// topmost, disabled ones too; parent itself when none does, null when the point is outside it.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);

// --- Messages and the queue. ---
// Calls the window's procedure with the message at once and returns its result (after the
// WH_CALLWNDPROC hook); 0 for no window.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Puts the message in the queue, for GetMessage to hand out; FALSE for no window. A null window
// posts to the thread.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Has GetMessage return FALSE, with WM_QUIT (wParam the code), once the queue is empty.
void PostQuitMessage(int exitCode);
// Calls that procedure with the message: how a subclass passes on what it does not handle; 0
// for no procedure. Inline: each message passes through it once for every subclass on its way.
inline LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}
// The default processing of any message: text, font, painting of the frame and background,
// WM_CLOSE destroying the window, keys and mouse messages turned into their system commands.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// PeekMessage leaves the message in the queue.
constexpr UINT PM_NOREMOVE = 0;
// PeekMessage takes it out.
constexpr UINT PM_REMOVE = 1;
BOOL GetMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax);  // FALSE on WM_QUIT
// As GetMessage without waiting: FALSE when no message (of the window, within the range) is
// waiting. remove: PM_REMOVE or PM_NOREMOVE. Painting and timers come as GetMessage's do.
BOOL PeekMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT remove);
// For the WM_KEYDOWN of a key that makes a character of its own (Backspace, Tab, Enter, Escape,
// Ctrl with a letter), puts its WM_CHAR first in the queue; TRUE when it did. Typed text comes
// as WM_CHAR from the backend already.
BOOL TranslateMessage(const MSG* message);
// Hands a message from the queue to its window's procedure (a WM_TIMER with a procedure to
// that); its result.
LRESULT DispatchMessage(const MSG* message);
// When the message being handled was posted, in the clock's milliseconds.
DWORD GetMessageTime();

// --- Keyboard focus, mouse capture, key state. ---
HWND SetFocus(HWND window);  // Result: the window that had the focus
// The window with the keyboard focus, or null.
HWND GetFocus();
// Sends the mouse to the window until ReleaseCapture, wherever the pointer is; the window
// that had it.
HWND SetCapture(HWND window);
// Ends the capture (WM_CAPTURECHANGED to the window that had it).
BOOL ReleaseCapture();
// The window with the mouse capture, or null.
HWND GetCapture();
// The active top-level window: the one with the focus or holding it, or null.
HWND GetActiveWindow();
// High bit set while the key is down, as of the input messages taken from the queue so far:
// what the message being handled came with, however much input has arrived since.
short GetKeyState(int virtualKey);
short GetAsyncKeyState(int virtualKey);  // the same bit for the keyboard as it is now

// --- Timers (on the window system's clock). ---
// Starts, or restarts, the window's timer of that id: WM_TIMER (or the procedure) every elapseMs
// on the window system's clock, when the queue has nothing else. The id; 0 on failure.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC procedure);
// Stops the timer, its pending WM_TIMER with it; FALSE when there was none.
BOOL KillTimer(HWND window, UINT_PTR id);

// --- Painting. ---
// Adds the rectangle (null: the whole client area) to the window's invalid area; WM_PAINT comes
// when the queue is otherwise empty. erase: WM_ERASEBKGND first.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// Takes the rectangle (null: all) out of the invalid area.
BOOL ValidateRect(HWND window, const RECT* rect);
// Sends WM_PAINT at once when the window has an invalid area.
BOOL UpdateWindow(HWND window);
// Starts painting the invalid area: the context clipped to it, WM_ERASEBKGND when it is to be
// erased, the area validated; the context. Only in WM_PAINT.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
// Ends BeginPaint's painting: the caret drawn over it when the window owns one, the context
// released. FALSE for a context BeginPaint did not give.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// A measure of the look, in the screen device's units: SM_CXEDGE, SM_CYEDGE, SM_CXBORDER,
// SM_CXVSCROLL, SM_CXDOUBLECLK, ...; 0 for an index it does not know.
int GetSystemMetrics(int index);

// --- Fonts: a window's font is set with WM_SETFONT and read with WM_GETFONT; without one a
// window draws in the system font. Each device measures a font in its own units (pixels, or
// character cells). ---
// The longest face name, with its zero.
constexpr int LF_FACESIZE = 32;
constexpr int LOGICAL_DOTS_PER_INCH = 96;  // what lfHeight's pixels are counted in
// A font asked for by face and size.
struct LOGFONT {
    LONG lfHeight = 0;  // negative: the characters' height in pixels; 0: the system font's size
    // The face, "MS Sans Serif" and the like, matched as fontconfig matches it.
    char lfFaceName[LF_FACESIZE] = {};
};
// A font of that face and size, for WM_SETFONT; DeleteObject when done.
HFONT CreateFontIndirect(const LOGFONT* font);
BOOL DeleteObject(HGDIOBJ object);  // a font still set on a window leaves it with the system font

// --- The caret: one per program, blinked and drawn by the window system over its owner. ---
// Makes the caret for the window, width by height (bitmap unused), hidden until ShowCaret;
// the previous caret goes.
BOOL CreateCaret(HWND window, void* bitmap, int width, int height);
// Removes the caret.
BOOL DestroyCaret();
// Moves the caret, in its window's client coordinates.
BOOL SetCaretPos(int x, int y);
// Where the caret stands, in its owner's client coordinates; FALSE while no window has one.
BOOL GetCaretPos(POINT* point);
// Shows the window's caret; as many ShowCaret as HideCaret calls before it shows.
BOOL ShowCaret(HWND window);
// Hides it; FALSE when the window does not own the caret.
BOOL HideCaret(HWND window);
// Milliseconds the caret stays on, then off.
UINT GetCaretBlinkTime();

// --- The clipboard, as text. ---
// The clipboard's text, from the backend (the desktop's, or the program's own); empty for
// none.
std::string GetClipboardText();
// Puts the text on the clipboard.
void SetClipboardText(std::string_view text);
// The desktop's primary selection: the text a person selected last, pasted with the middle button.
std::string GetPrimarySelectionText();
// Offers the text as the primary selection (where the backend has one).
void SetPrimarySelectionText(std::string_view text);
// Whether the clipboard holds text, without reading it.
BOOL IsClipboardTextAvailable();
// Pastes the clipboard's text (primary: the primary selection's) into the window as
// EM_REPLACESEL: at once where the text is at hand; where another program owns it, once the
// backend has read it, while this program runs on. A paste asked for while one is read is that
// one; Escape meanwhile ends it with nothing pasted. A window gone meanwhile gets nothing.
void PasteClipboardText(HWND window, BOOL primary);

// --- Popup menus: lines of text and separators, shown and tracked by TrackPopupMenu. ---
// An empty popup menu; DestroyMenu when done.
HMENU CreatePopupMenu();
// Frees the menu; FALSE for none.
BOOL DestroyMenu(HMENU menu);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);  // MF_STRING or MF_SEPARATOR, MF_GRAYED
UINT EnableMenuItem(HMENU menu, UINT id, UINT enable);  // MF_BYCOMMAND. Result: the old state, or -1
// Its lines, separators counted; -1 for no menu.
int GetMenuItemCount(HMENU menu);
// Shows the menu with its top-left corner at the screen point (moved to stay on the screen) and
// runs a loop of its own until a line is chosen, or Escape, a click elsewhere or losing the
// keyboard closes it. The owner keeps the focus meanwhile. With TPM_RETURNCMD the result is
// the chosen line's id (0 for none); otherwise the choice is posted to the owner as a
// WM_COMMAND (unless TPM_NONOTIFY) and the result says whether there was one.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* unused);

// --- Icons. ---
// The program's RT_GROUP_ICON resource of that name; null when there is none.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
// Draws the icon at its own size with its top left at x, y; FALSE for a null icon.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// Resource names by number (MAKEINTRESOURCE) and the look-ups are in resources.h.

// --- Dialogs. ---
// From the program's RT_DIALOG resource of that name (MAKEINTRESOURCE(id)).
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                       LPARAM initParam);
// A modeless dialog from the template: made, WM_INITDIALOG (lParam initParam) sent, shown if
// WS_VISIBLE; left to the caller's loop. Null when the template is missing.
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                       LPARAM initParam);
// From a decoded template (dialog_template.h).
struct DialogTemplate;
// A modal dialog: made from the template, WM_INITDIALOG (lParam initParam), shown, and its own
// loop run until EndDialog; parent disabled meanwhile. EndDialog's result; -1 on failure.
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND parent,
                               DLGPROC procedure, LPARAM initParam);
// A modeless dialog from the template, as CreateDialogParam.
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND parent,
                               DLGPROC procedure, LPARAM initParam);
// Ends the modal dialog once the current message is handled: its loop returns result and the
// dialog is destroyed.
BOOL EndDialog(HWND dialog, INT_PTR result);
// The dialog window class's procedure: the dialog procedure first, then the dialog manager's
// defaults (DM_GETDEFID, WM_NEXTDLGCTL, the default button, the focus kept across activation).
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog's keyboard: Tab and Shift+Tab, the arrows within a group, Enter for the focused
// push button or else the default one, Escape for IDCANCEL; a message for the dialog that is
// none of these it translates and dispatches itself. TRUE when the message was for the dialog or
// one of its controls (do not dispatch it again), FALSE otherwise.
BOOL IsDialogMessage(HWND dialog, LPMSG message);
// Dialog units to the dialog's device units, from its font's base units (x * width / 4,
// y * height / 8).
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The next (previous) control with WS_TABSTOP that is visible and enabled, wrapping round.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (previous) control of control's group (up to the next WS_GROUP), wrapping round.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// SendMessage to the dialog's child of that id; 0 when there is none.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// BM_SETCHECK with check (BST_CHECKED, BST_UNCHECKED) on the child of that id; no BN_CLICKED.
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
// BM_GETCHECK of the child of that id; 0 when none.
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks checkId and clears the others of firstId to lastId (BM_SETCHECK each).
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);

// The window system's functions, with the names, arguments and meanings callers of the real
// platform expect: windows and classes, messages and the queue, focus, timers, painting, dialogs.
#pragma once

#include <string>
#include <string_view>

#include "win_messages.h"
#include "win_types.h"

// --- Window classes. ---
constexpr UINT CS_DBLCLKS = 0x0008;  // the class wants WM_LBUTTONDBLCLK for a second quick press
BOOL RegisterClass(const WNDCLASS* windowClass);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* windowClass);
int GetClassName(HWND window, LPSTR buffer, int size);

// --- Windows. ---
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param);
inline HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance,
                          param);
}
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

LONG GetWindowLong(HWND window, int index);
LONG SetWindowLong(HWND window, int index, LONG value);
LONG_PTR GetWindowLongPtr(HWND window, int index);
// The window's style bits (GWL_STYLE), and whether any of the given ones is set.
inline DWORD GetWindowStyle(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }
inline bool HasStyle(HWND window, DWORD style) { return (GetWindowStyle(window) & style) != 0; }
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
constexpr int WH_GETMESSAGE = 3;
constexpr int WH_CALLWNDPROC = 4;
constexpr int WH_CBT = 5;
constexpr int WH_FOREGROUNDIDLE = 11;
constexpr int HC_ACTION = 0;
constexpr int HCBT_CREATEWND = 3;
struct CWPSTRUCT {
    LPARAM lParam;
    WPARAM wParam;
    UINT message;
    HWND hwnd;
};
struct HHOOK__;
using HHOOK = HHOOK__*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
HHOOK SetWindowsHookEx(int kind, HOOKPROC procedure, HINSTANCE instance, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
DWORD GetCurrentThreadId();

HWND GetParent(HWND window);  // a child's parent; a WS_POPUP top-level window's owner; else null
HWND GetWindow(HWND window, UINT relation);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
BOOL IsChild(HWND parent, HWND window);
HWND GetTopLevel(HWND window);  // the window's root, itself for a top-level window

BOOL SetWindowText(HWND window, LPCSTR text);
int GetWindowText(HWND window, LPSTR buffer, int size);
int GetWindowTextLength(HWND window);
std::string GetWindowTextString(HWND window);  // the whole text, however long
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);

BOOL EnableWindow(HWND window, BOOL enable);  // Result: TRUE if it was disabled before
BOOL IsWindowEnabled(HWND window);
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);

BOOL GetClientRect(HWND window, LPRECT rect);
BOOL GetWindowRect(HWND window, LPRECT rect);  // in screen (top-level device) coordinates
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);

// --- Messages and the queue. ---
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;
BOOL GetMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax);  // FALSE on WM_QUIT
BOOL PeekMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT remove);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessage(const MSG* message);
DWORD GetMessageTime();

// --- Keyboard focus, mouse capture, key state. ---
HWND SetFocus(HWND window);  // Result: the window that had the focus
HWND GetFocus();
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
HWND GetActiveWindow();
// High bit set while the key is down, as of the input messages taken from the queue so far:
// what the message being handled came with, however much input has arrived since.
short GetKeyState(int virtualKey);
short GetAsyncKeyState(int virtualKey);  // the same bit for the keyboard as it is now

// --- Timers (on the window system's clock). ---
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);

// --- Painting. ---
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL UpdateWindow(HWND window);
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
int GetSystemMetrics(int index);

// --- Fonts: a window's font is set with WM_SETFONT and read with WM_GETFONT; without one a
// window draws in the system font. Each device measures a font in its own units (pixels, or
// character cells). ---
constexpr int LF_FACESIZE = 32;
constexpr int LOGICAL_DOTS_PER_INCH = 96;  // what lfHeight's pixels are counted in
struct LOGFONT {
    LONG lfHeight = 0;  // negative: the characters' height in pixels; 0: the system font's size
    char lfFaceName[LF_FACESIZE] = {};
};
HFONT CreateFontIndirect(const LOGFONT* font);
BOOL DeleteObject(HGDIOBJ object);  // a font still set on a window leaves it with the system font

// --- The caret: one per program, blinked and drawn by the window system over its owner. ---
BOOL CreateCaret(HWND window, void* bitmap, int width, int height);
BOOL DestroyCaret();
BOOL SetCaretPos(int x, int y);
BOOL ShowCaret(HWND window);
BOOL HideCaret(HWND window);
UINT GetCaretBlinkTime();

// --- The clipboard, as text. ---
std::string GetClipboardText();
void SetClipboardText(std::string_view text);
// The desktop's primary selection: the text a person selected last, pasted with the middle button.
std::string GetPrimarySelectionText();
void SetPrimarySelectionText(std::string_view text);

// --- Popup menus: lines of text and separators, shown and tracked by TrackPopupMenu. ---
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);  // MF_STRING or MF_SEPARATOR, MF_GRAYED
UINT EnableMenuItem(HMENU menu, UINT id, UINT enable);  // MF_BYCOMMAND. Result: the old state, or -1
int GetMenuItemCount(HMENU menu);
// Shows the menu with its top-left corner at the screen point (moved to stay on the screen) and
// runs a loop of its own until a line is chosen, or Escape, a click elsewhere or losing the
// keyboard closes it. The owner keeps the focus meanwhile. With TPM_RETURNCMD the result is
// the chosen line's id (0 for none); otherwise the choice is posted to the owner as a
// WM_COMMAND (unless TPM_NONOTIFY) and the result says whether there was one.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* unused);

// --- Icons. ---
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// Resource names by number (MAKEINTRESOURCE) and the look-ups are in resources.h.

// --- Dialogs. ---
// From the program's RT_DIALOG resource of that name (MAKEINTRESOURCE(id)).
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                       LPARAM initParam);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                       LPARAM initParam);
// From a decoded template (dialog_template.h).
struct DialogTemplate;
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND parent,
                               DLGPROC procedure, LPARAM initParam);
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND parent,
                               DLGPROC procedure, LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessage(HWND dialog, LPMSG message);
BOOL MapDialogRect(HWND dialog, LPRECT rect);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);

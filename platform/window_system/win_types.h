// The window system's basic types and records, with the names and layouts its callers expect.
#pragma once

#include <cstdint>

// The integer types of the window system's calls, at the widths its callers expect.
using BOOL = int;                 // a truth value: 0 is false, anything else true
using BYTE = std::uint8_t;        // 8 bits
using WORD = std::uint16_t;       // 16 bits, the halves of a DWORD
using DWORD = std::uint32_t;      // 32 bits: styles, times
using UINT = unsigned int;        // message numbers, ids
using INT_PTR = std::intptr_t;    // a signed integer that holds a pointer: a dialog's end code
using UINT_PTR = std::uintptr_t;  // an unsigned one: timer ids
using WPARAM = std::uintptr_t;    // a message's first parameter
using LPARAM = std::intptr_t;     // a message's second parameter, often a pointer
using LRESULT = std::intptr_t;    // a message's result
using LONG = std::int32_t;        // 32 bits, signed: coordinates, window longs
using LONG_PTR = std::intptr_t;   // a window long that holds a pointer
using LPCSTR = const char*;       // a text ended by a zero, in UTF-8
using LPSTR = char*;              // a buffer for such a text
using HANDLE = void*;             // an untyped handle: a window property's value

// The calling convention of procedures the window system calls back: there is only one here.
#define CALLBACK

constexpr BOOL TRUE = 1;   // BOOL's true
constexpr BOOL FALSE = 0;  // BOOL's false

// Handles are opaque: a window handle names a slot in the window table, so a stale one is detected.
struct HWND__;
using HWND = HWND__*;  // a window
struct HICON__;
using HICON = HICON__*;  // an icon, from LoadIcon
struct HDC__;
using HDC = HDC__*;  // a device context, for the length of one painting
struct HFONT__;
using HFONT = HFONT__*;  // a font, from CreateFont or GetStockObject
using HGDIOBJ = void*;   // any drawing object, as SelectObject and DeleteObject take it
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;  // a module: the program, whose resources it names
using HMENU = HWND__*;           // for child windows it carries the control id, as the real system does

// A window procedure: every message of the window's class, its result.
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
// A dialog procedure: TRUE for a message it handled (its result set with SetWindowLongPtr's
// DWLP_MSGRESULT), FALSE for the dialog manager's default.
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
// Called for a timer of SetTimer instead of WM_TIMER: the window, WM_TIMER, the id, the time.
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// A point, in the coordinates the call says (a client area's, the screen's).
struct POINT {
    LONG x = 0;  // to the right
    LONG y = 0;  // downwards
};
// A width and a height.
struct SIZE {
    LONG cx = 0;  // the width
    LONG cy = 0;  // the height
};
// A rectangle: its left and top inside, its right and bottom just outside.
struct RECT {
    LONG left = 0;    // the first column inside
    LONG top = 0;     // the first row inside
    LONG right = 0;   // the first column outside
    LONG bottom = 0;  // the first row outside
};
using LPRECT = RECT*;         // a RECT to fill in
using LPCRECT = const RECT*;  // a RECT to read

// The low and high 16 bits of a parameter or result.
constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
// The bits 16 to 31 of a parameter or result.
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// An lParam of two halves, as mouse messages carry their point.
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
// A wParam of two halves, as WM_COMMAND carries its id and code.
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
    return static_cast<WPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
// A result of two halves.
constexpr LRESULT MAKELRESULT(WORD low, WORD high) { return MAKELPARAM(low, high); }
// Mouse coordinates travel as signed 16-bit halves of lParam.
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<short>(LOWORD(static_cast<std::uintptr_t>(l))); }
// The y of a mouse message's lParam, signed.
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<short>(HIWORD(static_cast<std::uintptr_t>(l))); }

// A message as the queue hands it out (GetMessage, PeekMessage).
struct MSG {
    HWND hwnd = nullptr;  // the window it is for; null for a message to the thread (WM_QUIT)
    UINT message = 0;     // WM_ and the like
    WPARAM wParam = 0;    // its parameters
    LPARAM lParam = 0;    // and the other
    DWORD time = 0;       // when it was posted, in the clock's milliseconds
    POINT pt;             // where the pointer was then, on the screen
};
using LPMSG = MSG*;  // a MSG to fill in

// What CreateWindowEx was given, for WM_NCCREATE and WM_CREATE (lParam).
struct CREATESTRUCT {
    void* lpCreateParams = nullptr;  // CreateWindowEx's param; for a dialog, DialogBoxParam's
    HINSTANCE hInstance = nullptr;   // the module that asks
    HMENU hMenu = nullptr;           // a child's control id
    HWND hwndParent = nullptr;       // null for a top-level window
    // The window's size and place, in the parent's client coordinates.
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    LPCSTR lpszName = nullptr;   // the window's text
    LPCSTR lpszClass = nullptr;  // the class's name
    DWORD dwExStyle = 0;         // WS_EX_ styles
};
using LPCREATESTRUCT = CREATESTRUCT*;  // WM_CREATE's lParam

// A move or resize on its way (WM_WINDOWPOSCHANGING, where it may still be changed) and done
// (WM_WINDOWPOSCHANGED): the window rectangle in the parent's client coordinates.
struct WINDOWPOS {
    HWND hwnd = nullptr;             // the window that moves
    HWND hwndInsertAfter = nullptr;  // its place in the order of siblings
    // The new window rectangle, unless flags say SWP_NOMOVE or SWP_NOSIZE.
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    UINT flags = 0;  // SWP_ flags
};
using LPWINDOWPOS = WINDOWPOS*;  // those messages' lParam

// WM_NCCALCSIZE with wParam TRUE: rgrc[0] the new window rectangle, to become the new client
// rectangle; rgrc[1] the old window rectangle, rgrc[2] the old client rectangle, all in the
// parent's client coordinates.
struct NCCALCSIZE_PARAMS {
    RECT rgrc[3];                // see above
    WINDOWPOS* lppos = nullptr;  // the move that asks
};

// A window class, for RegisterClass.
struct WNDCLASS {
    UINT style = 0;                  // CS_ styles
    WNDPROC lpfnWndProc = nullptr;   // the procedure of every window of the class
    int cbClsExtra = 0;              // extra bytes for the class; none are kept here
    int cbWndExtra = 0;              // extra bytes per window (a dialog's DLGWINDOWEXTRA)
    HINSTANCE hInstance = nullptr;   // the module that registers it
    HICON hIcon = nullptr;           // the icon of the class's top-level windows
    void* hCursor = nullptr;         // unused: the pointer's shape is the backend's
    void* hbrBackground = nullptr;   // non-null: DefWindowProc erases with the dialog face
    LPCSTR lpszMenuName = nullptr;   // unused: there is no menu bar
    LPCSTR lpszClassName = nullptr;  // the name CreateWindowEx takes
};

// The common header of every WM_NOTIFY.
struct NMHDR {
    HWND hwndFrom = nullptr;  // the control that sends it
    UINT_PTR idFrom = 0;      // its id
    UINT code = 0;            // the notification: UDN_DELTAPOS, ...
};
using LPNMHDR = NMHDR*;  // WM_NOTIFY's lParam

// The record that comes with UDN_DELTAPOS.
struct NMUPDOWN {
    NMHDR hdr;       // from the up-down control
    int iPos = 0;    // the position now
    int iDelta = 0;  // the step proposed: positive up, negative down
};
using LPNMUPDOWN = NMUPDOWN*;  // UDN_DELTAPOS's lParam

// One stage of a held arrow's acceleration (UDM_SETACCEL): from nSec seconds held, each repeat
// steps nInc units.
struct UDACCEL {
    UINT nSec = 0;  // seconds held
    UINT nInc = 0;  // units each repeat steps from then on
};
using LPUDACCEL = UDACCEL*;  // UDM_SETACCEL's and UDM_GETACCEL's lParam

// What WM_STYLECHANGING and WM_STYLECHANGED carry: the style word before and after.
struct STYLESTRUCT {
    DWORD styleOld = 0;  // the style word before
    DWORD styleNew = 0;  // after; WM_STYLECHANGING may change it
};
using LPSTYLESTRUCT = STYLESTRUCT*;  // their lParam

// What BeginPaint hands the painting: the context and the area to paint.
struct PAINTSTRUCT {
    HDC hdc = nullptr;        // the context to paint with, clipped to the invalid area
    BOOL fErase = FALSE;      // whether the area was to be erased (BeginPaint sent WM_ERASEBKGND)
    RECT rcPaint;             // the invalid area's bounds, in client coordinates
    BOOL fRestore = FALSE;    // reserved
    BOOL fIncUpdate = FALSE;  // reserved
};
using LPPAINTSTRUCT = PAINTSTRUCT*;  // a PAINTSTRUCT to fill in

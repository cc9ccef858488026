// Message numbers, notification codes, styles and other constants, with the window system's
// own names and values, so the upper layers read as they would on the real platform.
#pragma once

#include "virtual_keys.h"
#include "win_types.h"

// --- Window messages. ---
// WM_NULL: sent by anyone to a window to do nothing, to learn whether it still answers. wParam,
// lParam: 0. Result: 0.
constexpr UINT WM_NULL = 0x0000;
// WM_CREATE: sent by CreateWindowEx to the new window after WM_NCCREATE and WM_NCCALCSIZE, before
// it is shown. lParam: CREATESTRUCT*. Result: 0, or -1 to fail the creation (the window is
// destroyed, CreateWindowEx returns null).
constexpr UINT WM_CREATE = 0x0001;
// WM_DESTROY: sent by DestroyWindow to the window once the windows it owns are gone, then to
// each of its children, before any of them is taken down. wParam, lParam: 0. Result: 0.
constexpr UINT WM_DESTROY = 0x0002;
// WM_MOVE: sent by DefWindowProc's WM_WINDOWPOSCHANGED to a window that moved. lParam: the
// client area's new top left, MAKELPARAM(x, y), in the parent's client coordinates (on the
// screen for a top-level window). Result: 0.
constexpr UINT WM_MOVE = 0x0003;
// WM_SIZE: sent by DefWindowProc's WM_WINDOWPOSCHANGED to a window whose size changed (never
// directly by SetWindowPos). wParam: SIZE_RESTORED, or SIZE_MINIMIZED; lParam: MAKELPARAM(client
// width, client height). Result: 0.
constexpr UINT WM_SIZE = 0x0005;
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
// WM_ACTIVATE: sent by the window system to each top-level window when the program gains or loses
// the keyboard of the desktop (the backend's FocusGained, FocusLost). wParam: 1 when activated, 0
// when not. lParam: 0. Result: 0; a dialog keeps its focus in the deactivation and gives it back on
// WM_SETFOCUS.
constexpr UINT WM_ACTIVATE = 0x0006;
// WM_SETFOCUS: sent by SetFocus to the window that got the keyboard focus, after the one that lost
// it heard WM_KILLFOCUS. wParam: the window that had the focus, or 0. Result: 0.
constexpr UINT WM_SETFOCUS = 0x0007;
// WM_KILLFOCUS: sent by SetFocus to the window losing the keyboard focus, before the new one hears
// WM_SETFOCUS. wParam: the window that gets the focus, or 0. Result: 0.
constexpr UINT WM_KILLFOCUS = 0x0008;
// WM_ENABLE: sent by EnableWindow to a window after it was enabled or disabled, when that changed.
// wParam: TRUE when enabled. Result: 0.
constexpr UINT WM_ENABLE = 0x000A;
// WM_SETTEXT: sent by SetWindowText to a window to set its text. lParam: const char*, null for
// none. DefWindowProc keeps it (and redraws a top-level window's caption); an edit then sends
// EN_UPDATE and EN_CHANGE, even for the same text. Result: TRUE.
constexpr UINT WM_SETTEXT = 0x000C;
// WM_GETTEXT: sent by GetWindowText (or anyone) to a window for its text. wParam: the buffer's
// size, lParam: char*, always ended with a 0 when the size allows. Result: the bytes copied, the
// 0 not counted; 0 and an empty text after the window's WM_NCDESTROY.
constexpr UINT WM_GETTEXT = 0x000D;
// WM_GETTEXTLENGTH: sent by GetWindowTextLength to a window for the length of its text. wParam,
// lParam: 0. Result: the length in bytes, without the ending 0.
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
// WM_PAINT: sent by the queue to a window with an invalid area, when no posted message or input is
// waiting, before timers; a window paints it between BeginPaint and EndPaint. wParam, lParam: 0.
// Result: 0; a window that did not paint is validated.
constexpr UINT WM_PAINT = 0x000F;
// WM_CLOSE: sent by WM_SYSCOMMAND's SC_CLOSE (the close box, Alt+F4, the backend's Close) to a top-
// level window. wParam, lParam: 0. DefWindowProc destroys the window; a dialog's default sends
// IDCANCEL, if Cancel is not disabled. Result: 0.
constexpr UINT WM_CLOSE = 0x0010;
// WM_QUIT: posted by PostQuitMessage to the queue, for no window: GetMessage returns FALSE for it
// and the loop ends. wParam: the exit code. lParam: 0.
constexpr UINT WM_QUIT = 0x0012;
// WM_ERASEBKGND: sent by BeginPaint to a window whose invalid area is to be erased
// (InvalidateRect's erase). wParam: the paint context. DefWindowProc fills the client area with the
// dialog face when the class has a background brush. Result: nonzero when erased.
constexpr UINT WM_ERASEBKGND = 0x0014;
// WM_SHOWWINDOW: sent to a window about to be shown or hidden. wParam: TRUE when shown; lParam:
// 0 for ShowWindow, SW_PARENTCLOSING when its owner is minimized (which hides it) and
// SW_PARENTOPENING when the owner is restored (which shows it again). Result: 0.
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr LPARAM SW_PARENTCLOSING = 1;
constexpr LPARAM SW_PARENTOPENING = 3;
// WM_ACTIVATEAPP: not sent by this window system; named so a procedure written for the real one
// compiles. wParam: TRUE when the program is activated.
constexpr UINT WM_ACTIVATEAPP = 0x001C;
// WM_SETCURSOR: not sent by this window system (the pointer's shape is the backend's); named so a
// procedure written for the real one compiles.
constexpr UINT WM_SETCURSOR = 0x0020;
// WM_MOUSEACTIVATE: not sent by this window system (a press activates nothing beyond the focus);
// named so a procedure written for the real one compiles.
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
// WM_ICONERASEBKGND: the real platform sends it to erase a minimized window's icon; this window
// system, which draws no such icon, never does. DefWindowProc treats it as WM_ERASEBKGND. wParam:
// the paint context. Result: nonzero when erased.
constexpr UINT WM_ICONERASEBKGND = 0x0027;
// WM_NEXTDLGCTL: sent by the program to a dialog to move the focus as the dialog does (an edit's
// text selected, the default button following). wParam: the control when lParam is TRUE; else 0 for
// the next tab stop, nonzero for the previous. Result: 0.
constexpr UINT WM_NEXTDLGCTL = 0x0028;
// WM_SETFONT: sent by the dialog manager to a dialog and to each of its controls when made, with
// the template's font, and by the program to any window. wParam: the HFONT, 0 for the system font;
// LOWORD(lParam): TRUE to redraw now. DefWindowProc keeps it as the window's font, in which it then
// paints and measures. Result: 0.
constexpr UINT WM_SETFONT = 0x0030;
// WM_GETFONT: sent by anyone to a window for its font. wParam, lParam: 0. Result: the HFONT
// WM_SETFONT gave it, or 0 for the system font.
constexpr UINT WM_GETFONT = 0x0031;
// WM_QUERYDRAGICON: the real platform sends it to a minimized window about to be dragged, for the
// icon to show meanwhile; this one never does, the class library answers it. wParam, lParam: 0.
// Result: the HICON, or 0 for the class's.
constexpr UINT WM_QUERYDRAGICON = 0x0037;
// WM_WINDOWPOSCHANGING: sent by SetWindowPos and MoveWindow to the window first, before anything
// moves. lParam: WINDOWPOS*, the rectangle and flags asked for, which the window may change
// (SWP_NOMOVE, SWP_NOSIZE to keep either). Result: 0.
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
// WM_WINDOWPOSCHANGED: sent by SetWindowPos and MoveWindow to the window after it moved or was
// resized, not when nothing changed. lParam: WINDOWPOS*, with SWP_NOMOVE and SWP_NOSIZE set for
// what stayed. DefWindowProc then sends WM_MOVE and WM_SIZE for what changed; a window that
// handles it without DefWindowProc hears neither. Result: 0.
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
// WM_NOTIFY: sent by a common control (the up-down) to its parent for a notification with data.
// wParam: the control's id; lParam: NMHDR* (hwndFrom, idFrom, code), the notification's own
// structure first member. The class library offers it to the control's object first (reflection).
// Result: as the notification says.
constexpr UINT WM_NOTIFY = 0x004E;
// WM_CONTEXTMENU: sent by DefWindowProc to the window a right click was released over, or to the
// focus for the Menu key and Shift+F10. wParam: the window; lParam: the point on the screen, or
// -1 in both halves from the keyboard. Unhandled, it goes on to the parent.
constexpr UINT WM_CONTEXTMENU = 0x007B;
// WM_NOTIFYFORMAT: sent by a common control (the up-down) to its parent when it is created
// (lParam NF_QUERY, wParam: the control), and by a parent to a control to have it ask again
// (lParam NF_REQUERY, wParam: the parent). Result: NFR_ANSI or NFR_UNICODE, the form of the
// structures its WM_NOTIFY messages carry; DefWindowProc answers NFR_ANSI, our strings being
// 8-bit. For NF_REQUERY, the answer the control got.
constexpr UINT WM_NOTIFYFORMAT = 0x0055;
// WM_STYLECHANGING: sent by SetWindowLong (GWL_STYLE, GWL_EXSTYLE) to the window before its style
// word is replaced, also by the same word. wParam: GWL_STYLE or GWL_EXSTYLE; lParam: STYLESTRUCT*,
// whose styleNew the window may change: that is what is stored. Result: 0.
constexpr UINT WM_STYLECHANGING = 0x007C;
// WM_STYLECHANGED: sent by SetWindowLong to the window after its style word was replaced. wParam:
// GWL_STYLE or GWL_EXSTYLE; lParam: const STYLESTRUCT*, the old word and the one stored. Result: 0.
constexpr UINT WM_STYLECHANGED = 0x007D;
constexpr LPARAM NF_QUERY = 3;
constexpr LPARAM NF_REQUERY = 4;
constexpr LRESULT NFR_ANSI = 1;
constexpr LRESULT NFR_UNICODE = 2;
// WM_SETICON: sent by the program to a top-level window to give it an icon, which the backend
// shows. wParam: ICON_BIG or ICON_SMALL; lParam: the HICON, or 0 for none. Result: the icon it had.
constexpr UINT WM_SETICON = 0x0080;
// WM_NCCREATE: sent by CreateWindowEx to the new window first, before WM_NCCALCSIZE and WM_CREATE
// (after the CBT hook). lParam: CREATESTRUCT*. Result: TRUE to go on; FALSE fails the creation.
constexpr UINT WM_NCCREATE = 0x0081;
// WM_NCDESTROY: sent by DestroyWindow to a window last of all, after its children are gone.
// DefWindowProc frees the window's text (the window system frees it anyway once the message
// returns): from then on WM_GETTEXT answers 0 with an empty text. Result: 0.
constexpr UINT WM_NCDESTROY = 0x0082;
// WM_NCCALCSIZE: sent to a window to learn its client area: by CreateWindowEx between
// WM_NCCREATE and WM_CREATE (wParam FALSE, lParam RECT*: the window rectangle), and by
// SetWindowPos when the size changes or with SWP_FRAMECHANGED (wParam TRUE, lParam
// NCCALCSIZE_PARAMS*). The window turns the first rectangle into its client rectangle, in the
// same coordinates; DefWindowProc takes off the frame a top-level window's caption has, or the
// one pixel of a child's WS_BORDER. Result: 0.
constexpr UINT WM_NCCALCSIZE = 0x0083;
// WM_NCHITTEST: sent by the window system to the window under the pointer for each mouse event, to
// learn which part it is over. lParam: the point on the screen, MAKELPARAM(x, y). Result: an HT_
// code: HTCLIENT, HTCAPTION, HTCLOSE, HTBORDER ...; HTTRANSPARENT passes the point to what lies
// under the window.
constexpr UINT WM_NCHITTEST = 0x0084;
// WM_NCPAINT: sent by anyone to a top-level window to have its frame (caption, border) painted; the
// window system paints the frame itself as it shows and erases the window. wParam, lParam: 0.
// DefWindowProc draws the frame the window system provides, nothing where the backend's window
// manager draws it. Result: 0.
constexpr UINT WM_NCPAINT = 0x0085;
// WM_NCACTIVATE: sent by the window system to each top-level window when the program gains or
// loses the keyboard, before WM_ACTIVATE. wParam: TRUE to draw the caption active, FALSE
// inactive. DefWindowProc keeps that and paints the caption the window system draws in the
// active or inactive caption colours. Result: TRUE.
constexpr UINT WM_NCACTIVATE = 0x0086;
// WM_GETDLGCODE: sent by the dialog manager to the control with the focus (and to those it moves
// over) to learn which keys it keeps and what kind it is. lParam: the MSG* of the key being
// handled, or null. Result: DLGC_ bits.
constexpr UINT WM_GETDLGCODE = 0x0087;
// WM_NCMOUSEMOVE: posted by the window system to the window under the pointer when it moves over
// its frame. wParam: the HT_ code; lParam: the point on the screen. Result: 0.
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
// WM_NCLBUTTONDOWN: posted by the window system to a window when the left button goes down over its
// frame. wParam: the HT_ code; lParam: the point on the screen. DefWindowProc closes on HTCLOSE
// (WM_SYSCOMMAND SC_CLOSE). Result: 0.
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
// WM_NCLBUTTONUP: posted by the window system to a window when the left button comes up over its
// frame. wParam: the HT_ code; lParam: the point on the screen. Result: 0.
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
// WM_KEYDOWN: posted to the window with the keyboard focus when a key goes down, and again for
// each repeat while it is held. wParam: the virtual key, lParam bit 30: already down (a repeat).
// Result: 0 when handled; a single-line edit answers 1 for VK_RETURN, which it has no use for.
constexpr UINT WM_KEYDOWN = 0x0100;
// WM_KEYUP: posted to the window with the keyboard focus when a key is released (without Alt).
// wParam: the virtual key; lParam bits 30 and 31 set. Result: 0.
constexpr UINT WM_KEYUP = 0x0101;
// WM_CHAR: posted to the window with the keyboard focus when TranslateMessage makes a character
// of a key-down. wParam: the character as a Unicode code point. Result: 0 when handled; a
// single-line edit answers 1, whatever the character.
constexpr UINT WM_CHAR = 0x0102;
// WM_SYSKEYDOWN: posted in place of WM_KEYDOWN to the window with the focus (or the active window)
// for a key pressed with Alt held. wParam: the virtual key; lParam as WM_KEYDOWN's. DefWindowProc
// closes the top-level window on Alt+F4. Result: 0.
constexpr UINT WM_SYSKEYDOWN = 0x0104;
// WM_SYSKEYUP: posted in place of WM_KEYUP for a key released with Alt held. wParam: the virtual
// key; lParam as WM_KEYUP's. Result: 0.
constexpr UINT WM_SYSKEYUP = 0x0105;
// WM_SYSCHAR: posted by TranslateMessage for the character of a WM_SYSKEYDOWN (a key with Alt), to
// the same window; a popup menu takes it for its mnemonics. wParam: the character's code point.
// Result: 0.
constexpr UINT WM_SYSCHAR = 0x0106;
// WM_INITDIALOG: sent by the dialog manager to a dialog after its controls exist and before it is
// shown. wParam: the first tab stop; lParam: the dialog's initParam. Result, the dialog procedure's
// own: TRUE to give the focus to wParam's control, FALSE when it set the focus itself.
constexpr UINT WM_INITDIALOG = 0x0110;
// WM_COMMAND: sent by a control to its parent for a notification (BN_CLICKED, EN_CHANGE ...), or by
// the dialog manager for Enter and Escape. wParam: MAKEWPARAM(the control's id, the notification
// code); lParam: the control, or 0. The class library offers it to the control's object first
// (reflection). Result: 0.
constexpr UINT WM_COMMAND = 0x0111;
// WM_SYSCOMMAND: sent to a top-level window for a command of its frame: by DefWindowProc for the
// close box and Alt+F4 (SC_CLOSE), by the backend's minimizing (SC_MINIMIZE, SC_RESTORE). wParam:
// the SC_ code; lParam: the point, or 0. DefWindowProc carries it out (SC_CLOSE sends WM_CLOSE).
// Result: 0.
constexpr UINT WM_SYSCOMMAND = 0x0112;
// WM_TIMER: posted by the queue to a timer's window each time its interval passes, after painting,
// when nothing else is due. wParam: the timer's id; lParam: its TIMERPROC, which DispatchMessage
// calls instead of the window's procedure, or 0. Result: 0.
constexpr UINT WM_TIMER = 0x0113;
// WM_MOUSEMOVE: posted by the window system to the window under the pointer, or to the one holding
// the capture, when the pointer moves. wParam: MK_ bits of the buttons and keys held; lParam: the
// point in the window's client coordinates, MAKELPARAM(x, y), signed. Result: 0.
constexpr UINT WM_MOUSEMOVE = 0x0200;
// WM_LBUTTONDOWN: posted by the window system to the window under the pointer (or holding the
// capture) when the left button goes down. wParam: MK_ bits; lParam: the client point, as
// WM_MOUSEMOVE's. Result: 0.
constexpr UINT WM_LBUTTONDOWN = 0x0201;
// WM_LBUTTONUP: posted as WM_LBUTTONDOWN is, when the left button comes up. wParam: MK_ bits;
// lParam: the client point. Result: 0.
constexpr UINT WM_LBUTTONUP = 0x0202;
// WM_LBUTTONDBLCLK: posted in place of a second WM_LBUTTONDOWN when it comes soon and close by (the
// system's rule) and the window's class has CS_DBLCLKS. wParam: MK_ bits; lParam: the client point.
// Result: 0.
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
// WM_RBUTTONDOWN: posted as WM_LBUTTONDOWN is, for the right button. wParam: MK_ bits; lParam: the
// client point. Result: 0.
constexpr UINT WM_RBUTTONDOWN = 0x0204;
// WM_RBUTTONUP: posted as WM_LBUTTONUP is, for the right button. DefWindowProc then sends
// WM_CONTEXTMENU. wParam: MK_ bits; lParam: the client point. Result: 0.
constexpr UINT WM_RBUTTONUP = 0x0205;
// WM_MBUTTONDOWN: posted as WM_LBUTTONDOWN is, for the middle button (which pastes the selection in
// an edit). wParam: MK_ bits; lParam: the client point. Result: 0.
constexpr UINT WM_MBUTTONDOWN = 0x0207;
// WM_MBUTTONUP: posted as WM_LBUTTONUP is, for the middle button. wParam: MK_ bits; lParam: the
// client point. Result: 0.
constexpr UINT WM_MBUTTONUP = 0x0208;
// WM_MOUSEWHEEL: posted by the window system to the window under the pointer when the wheel turns.
// wParam: MAKEWPARAM(MK_ bits, the signed distance, WHEEL_DELTA a notch away from the user);
// lParam: the point on the screen. DefWindowProc passes it to the parent. Result: 0.
constexpr UINT WM_MOUSEWHEEL = 0x020A;
// WM_PARENTNOTIFY: sent by the window system to the parent of a child without
// WS_EX_NOPARENTNOTIFY just before the CreateWindowEx that made it returns, and as DestroyWindow
// begins on it; passed on up to each ancestor while the window it came to is itself such a
// child. A dialog's controls have WS_EX_NOPARENTNOTIFY. wParam: MAKEWPARAM(WM_CREATE or
// WM_DESTROY, the child's id), lParam: the child. Result: 0.
constexpr UINT WM_PARENTNOTIFY = 0x0210;
// WM_CAPTURECHANGED: sent by SetCapture and ReleaseCapture to the window losing the mouse capture.
// lParam: the window that takes it, or 0. Result: 0.
constexpr UINT WM_CAPTURECHANGED = 0x0215;
// WM_DPICHANGED: sent by the window system to each top-level window when the screen it is on
// takes another pixel density (a Wayland window moved to an output of another scale). wParam:
// the new dots per inch in each word; lParam: RECT*, the window's rectangle grown or shrunk by
// the change. DefDlgProc lays a dialog out again from its template at the new density;
// DefWindowProc does nothing. Result: 0.
constexpr UINT WM_DPICHANGED = 0x02E0;
// WM_DPICHANGED_AFTERPARENT: sent after WM_DPICHANGED to every window below the top-level one,
// parents before children, once the parent is laid out anew: a control takes again what it sized
// by the density (an up-down its width beside its buddy, an edit its caret). wParam, lParam: 0.
// Result: 0.
constexpr UINT WM_DPICHANGED_AFTERPARENT = 0x02E3;
// WM_CUT: sent by the program (or the edit to itself, on Ctrl+X or Shift+Delete) to an edit to
// move its selection to the clipboard; undoable. An ES_PASSWORD or read-only edit leaves its
// text and the clipboard as they are. wParam, lParam: 0. Result: 0.
constexpr UINT WM_CUT = 0x0300;
// WM_COPY: sent by the program (or the edit to itself, on Ctrl+C or Ctrl+Insert) to an edit to
// copy its selection to the clipboard; an ES_PASSWORD edit copies nothing. wParam, lParam: 0.
// Result: 0.
constexpr UINT WM_COPY = 0x0301;
// WM_PASTE: sent by the program (or an edit to itself, on Ctrl+V or Shift+Insert) to an edit to put
// the clipboard's text in place of its selection, within its limit, as one line; undoable. wParam,
// lParam: 0. Result: 0.
constexpr UINT WM_PASTE = 0x0302;
// WM_CLEAR: sent by the program (or an edit to itself, on Delete with a selection) to an edit to
// delete its selection; undoable. wParam, lParam: 0. Result: 0.
constexpr UINT WM_CLEAR = 0x0303;
// WM_UNDO: sent by the program (or an edit to itself, on Ctrl+Z) to an edit to undo its last
// change, the undo itself included. wParam, lParam: 0. Result: TRUE when something was undone.
constexpr UINT WM_UNDO = 0x0304;
// WM_USER: the first message number of a window class's own messages (the controls' EM_, BM_, UDM_
// and DM_ are below or above it as the real platform has them).
constexpr UINT WM_USER = 0x0400;

// --- Menus. ---
constexpr UINT MF_STRING = 0x0000;        // AppendMenu: a line of text
constexpr UINT MF_ENABLED = 0x0000;       // EnableMenuItem: the line can be chosen
constexpr UINT MF_BYCOMMAND = 0x0000;     // EnableMenuItem: the line named by its id
constexpr UINT MF_GRAYED = 0x0001;        // the line is greyed and cannot be chosen
constexpr UINT MF_DISABLED = 0x0002;      // the line cannot be chosen, drawn as it is
constexpr UINT MF_BYPOSITION = 0x0400;    // EnableMenuItem: the line named by its index
constexpr UINT MF_SEPARATOR = 0x0800;     // AppendMenu: a separating rule
constexpr UINT TPM_LEFTALIGN = 0x0000;    // TrackPopupMenu: the point is the menu's left edge
constexpr UINT TPM_RIGHTBUTTON = 0x0002;  // the right button chooses too
constexpr UINT TPM_NONOTIFY = 0x0080;     // no WM_COMMAND for the choice
constexpr UINT TPM_RETURNCMD = 0x0100;    // the choice's id is the result
// WM_APP: the first message number a program may use for its own messages, to any window.
constexpr UINT WM_APP = 0x8000;
constexpr int WHEEL_DELTA = 120;  // a notch, as the backends' WHEEL_NOTCH

// --- Dialog messages. ---
// DM_GETDEFID: sent by anyone to a dialog for its default push button. wParam, lParam: 0. Result:
// MAKELRESULT(the id, DC_HASDEFID); IDOK until DM_SETDEFID says otherwise.
constexpr UINT DM_GETDEFID = WM_USER + 0;
// DM_SETDEFID: sent by the program to a dialog to make another push button the default (the one
// Enter presses while no push button has the focus). wParam: its id. Result: TRUE.
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

// --- Edit control messages and notifications. ---
// EM_GETSEL: sent by the program to an edit for its selection. wParam, lParam: DWORD* for the start
// and the end, or null. Result: MAKELRESULT(start, end), in bytes; -1 when either does not fit in
// 16 bits.
constexpr UINT EM_GETSEL = 0x00B0;
// EM_SETSEL: sent by the program (or the dialog manager, giving an edit the focus) to an edit to
// select. wParam: the start, lParam: the end, in bytes, each moved back to a character's start; (0,
// -1) selects all, a start of -1 selects nothing. Result: 0.
constexpr UINT EM_SETSEL = 0x00B1;
// EM_REPLACESEL: sent by the program to an edit to put text in place of its selection, as a paste
// would, within the limit. wParam: TRUE to keep it undoable; lParam: const char*. Sends EN_UPDATE
// and EN_CHANGE. Result: 0.
constexpr UINT EM_REPLACESEL = 0x00C2;
// EM_POSFROMCHAR: sent by the program (or a screen reader's bridge) to an edit for where a
// character is drawn. wParam: its index, in bytes (the text's length: where the text ends).
// Result: MAKELRESULT(x, y) of its top left in the client area, scrolled as shown; -1 past the end.
constexpr UINT EM_POSFROMCHAR = 0x00D6;
// EM_LIMITTEXT (EM_SETLIMITTEXT): sent by the program to an edit to limit what the user may type
// or paste; a text already longer, or one set with WM_SETTEXT, stays. wParam: the most bytes, or
// 0 for the most a single line may hold, 0x7FFFFFFE (also the cap of any larger value); an edit
// starts with 30,000. lParam: 0. Result: 0.
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
// EM_CANUNDO: sent by the program to an edit to learn whether there is a change to undo. wParam,
// lParam: 0. Result: TRUE or FALSE.
constexpr UINT EM_CANUNDO = 0x00C6;
// EM_UNDO: sent by the program to an edit to undo its last change, as WM_UNDO. wParam, lParam: 0.
// Result: TRUE when something was undone.
constexpr UINT EM_UNDO = 0x00C7;
// EM_EMPTYUNDOBUFFER: sent by the program to an edit so that nothing can be undone. wParam, lParam:
// 0. Result: 0.
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
// EM_SETPASSWORDCHAR: sent by the program to an edit to show each character as this one, or as
// typed. wParam: the character's code point (an edit made with ES_PASSWORD starts with '*'), which
// gives it ES_PASSWORD; 0 shows the text and takes ES_PASSWORD away. Repaints. Result: 0.
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
// EM_GETLIMITTEXT: sent by the program to an edit for its limit (EM_LIMITTEXT's). wParam, lParam:
// 0. Result: the most bytes the user may type or paste.
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
// EM_GETPASSWORDCHAR: sent by the program to an edit for the character its text is shown as.
// wParam, lParam: 0. Result: its code point, or 0 when the text shows as typed.
constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
// EN_SETFOCUS, in a WM_COMMAND: sent by an edit to its parent after it got the keyboard focus.
// wParam: MAKEWPARAM(id, EN_SETFOCUS), lParam: the edit. Result: ignored.
constexpr UINT EN_SETFOCUS = 0x0100;
// EN_KILLFOCUS, in a WM_COMMAND: sent by an edit to its parent after it lost the keyboard focus.
// wParam: MAKEWPARAM(id, EN_KILLFOCUS), lParam: the edit. Result: ignored.
constexpr UINT EN_KILLFOCUS = 0x0200;
// EN_CHANGE, in a WM_COMMAND: sent by an edit control to its parent after its text changed,
// whether the user typed or the program set the text (every WM_SETTEXT), just after EN_UPDATE.
// wParam: MAKEWPARAM(id, EN_CHANGE), lParam: the edit. Result: ignored.
constexpr UINT EN_CHANGE = 0x0300;
// EN_UPDATE, in a WM_COMMAND: sent by an edit control to its parent when its text has changed
// and is about to be drawn, before EN_CHANGE, in every case that sends EN_CHANGE. wParam:
// MAKEWPARAM(id, EN_UPDATE), lParam: the edit. Result: ignored.
constexpr UINT EN_UPDATE = 0x0400;
// EN_MAXTEXT, in a WM_COMMAND: sent by an edit to its parent when typed or pasted text was cut
// short at its limit. wParam: MAKEWPARAM(id, EN_MAXTEXT), lParam: the edit. Result: ignored.
constexpr UINT EN_MAXTEXT = 0x0501;

// --- Button messages and notifications. ---
// BM_GETCHECK: sent by the program (or the dialog manager) to a check box or option button for its
// check. wParam, lParam: 0. Result: BST_CHECKED, BST_UNCHECKED or BST_INDETERMINATE; BST_UNCHECKED
// for a push button.
constexpr UINT BM_GETCHECK = 0x00F0;
// BM_SETCHECK: sent by the program (or CheckDlgButton, CheckRadioButton) to a check box or option
// button to set its check, and redraw it. wParam: the BST_ value. Raises no BN_CLICKED. Result: 0.
constexpr UINT BM_SETCHECK = 0x00F1;
// BM_GETSTATE: sent by the program to a button for its state. wParam, lParam: 0. Result: the check
// (BST_CHECKED ...) with BST_PUSHED while held down and BST_FOCUS while it has the focus.
constexpr UINT BM_GETSTATE = 0x00F2;
// BM_SETSTATE: sent by the program to a button to draw it pushed or at rest, as while the mouse
// holds it. wParam: TRUE for pushed. Raises nothing. Result: 0.
constexpr UINT BM_SETSTATE = 0x00F3;
// BM_SETSTYLE: sent by the dialog manager to push buttons as the focus moves, to make one the
// default (BS_DEFPUSHBUTTON) and the other plain; only the type is taken. wParam: the BS_ type;
// LOWORD(lParam): TRUE to redraw. Result: 0.
constexpr UINT BM_SETSTYLE = 0x00F4;
// BM_CLICK: sent by the program (or the dialog manager for Enter) to a button to click it, as the
// mouse would: an automatic box checks, then BN_CLICKED goes to the parent. wParam, lParam: 0.
// Result: 0.
constexpr UINT BM_CLICK = 0x00F5;
// BN_CLICKED, in a WM_COMMAND: sent by a button to its parent when clicked (released inside after a
// press, Space released, BM_CLICK), after its check changed. wParam: MAKEWPARAM(id, BN_CLICKED),
// lParam: the button. Result: ignored.
constexpr UINT BN_CLICKED = 0;
// BN_DBLCLK, in a WM_COMMAND: not sent by our buttons (they have no BS_NOTIFY; a second quick press
// is one more BN_CLICKED); named so a procedure written for the real one compiles.
constexpr UINT BN_DBLCLK = 5;
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BST_INDETERMINATE = 2;
constexpr UINT BST_PUSHED = 4;
constexpr UINT BST_FOCUS = 8;

// --- Up-down control messages and notifications. ---
// UDM_SETRANGE: sent by the program to an up-down control to set its range. lParam:
// MAKELPARAM(maximum, minimum), each a signed 16-bit number; the maximum may be below the
// minimum, and the up arrow then lowers the position. The position is brought into the range;
// the buddy is not told. Result: 0.
constexpr UINT UDM_SETRANGE = WM_USER + 101;
// UDM_GETRANGE: sent by the program to an up-down control for its range in 16 bits. wParam, lParam:
// 0. Result: MAKELONG(maximum, minimum), each cut to 16 bits.
constexpr UINT UDM_GETRANGE = WM_USER + 102;
// UDM_SETPOS: sent by the program to an up-down control to set its position, brought into the
// range; with UDS_SETBUDDYINT the position is first read back from the buddy (one WM_GETTEXT), and
// the buddy shows the new one if it differs (WM_SETTEXT). lParam: the position in its low 16 bits,
// signed. Raises no UDN_DELTAPOS. Result: the previous position.
constexpr UINT UDM_SETPOS = WM_USER + 103;
// UDM_GETPOS: sent by the program to an up-down control to read its position. With
// UDS_SETBUDDYINT the position is first read back from the buddy's text. Result: the position in
// the low word; the high word 0 when it was read from the buddy, nonzero otherwise (no
// UDS_SETBUDDYINT, no buddy, or a text that is no number within the range).
constexpr UINT UDM_GETPOS = WM_USER + 104;
// UDM_SETBUDDY: sent by the program to an up-down control to give it a buddy, which it then steps
// (UDS_ARROWKEYS, whose buddy's procedure it takes now) and sits beside (UDS_ALIGNRIGHT,
// UDS_ALIGNLEFT): the same buddy again is aligned, and narrowed, again. wParam: the new buddy, or
// 0 for none. Result: the previous buddy.
constexpr UINT UDM_SETBUDDY = WM_USER + 105;
// UDM_GETBUDDY: sent by the program to an up-down control for its buddy. wParam, lParam: 0. Result:
// the buddy, or 0 for none.
constexpr UINT UDM_GETBUDDY = WM_USER + 106;
// UDM_SETACCEL: sent by the program to an up-down control to set how a held arrow speeds up.
// wParam: the number of stages (1 to 256); lParam: const UDACCEL*, in the order of their nSec
// (taken sorted). Result: TRUE, or FALSE (no stages) with the table as it was.
constexpr UINT UDM_SETACCEL = WM_USER + 107;
// UDM_GETACCEL: sent by the program to an up-down control for its acceleration table. wParam: how
// many stages lParam has room for; lParam: UDACCEL* to fill, or null. Result: the number of stages
// the control has (3 by default: 0 s 1, 2 s 5, 5 s 20).
constexpr UINT UDM_GETACCEL = WM_USER + 108;
// UDM_SETBASE: sent by the program to an up-down control to choose the base of its buddy's number
// (UDS_SETBUDDYINT): 10 signed decimal, 16 unsigned hexadecimal ("0x000A"), from the next
// position written or read on. wParam: 10 or 16. Result: the previous base, or 0 (any other base,
// which is refused).
constexpr UINT UDM_SETBASE = WM_USER + 109;
// UDM_GETBASE: sent by the program to an up-down control for its base. wParam, lParam: 0. Result: 10
// or 16.
constexpr UINT UDM_GETBASE = WM_USER + 110;
// UDM_SETRANGE32: sent by the program to an up-down control to set its range in 32 bits.
// wParam: the minimum, lParam: the maximum, which may be below the minimum (the up arrow then
// lowers the position). The position is brought into the range; the buddy is not told.
// Result: 0.
constexpr UINT UDM_SETRANGE32 = WM_USER + 111;  // 1135
// UDM_GETRANGE32: sent by the program to an up-down control for its range in 32 bits. wParam: int*
// for the minimum, lParam: int* for the maximum, either null. Result: 0.
constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
// UDM_SETPOS32: sent by the program to an up-down control to set its position in 32 bits, brought
// into the range; with UDS_SETBUDDYINT the buddy shows it. lParam: the position. Raises no
// UDN_DELTAPOS. Result: the previous position.
constexpr UINT UDM_SETPOS32 = WM_USER + 113;
// UDM_GETPOS32: sent by the program to an up-down control to read its position in 32 bits,
// read back from the buddy first as UDM_GETPOS does. lParam: BOOL* or null, set FALSE when the
// position was read from the buddy and TRUE otherwise. Result: the position.
constexpr UINT UDM_GETPOS32 = WM_USER + 114;
constexpr int UDN_FIRST = -721;
// UDN_DELTAPOS, in a WM_NOTIFY: sent by an up-down control to its parent when an arrow is clicked or
// an arrow key pressed, before the position moves. lParam: NMUPDOWN* (iPos now, iDelta the
// proposed change: towards the maximum for the up arrow, so negative when the maximum is below
// the minimum). Result: 0 lets the position move, nonzero keeps it.
constexpr UINT UDN_DELTAPOS = static_cast<UINT>(UDN_FIRST - 1);

// The class library reflects a child's notification to the child object under this offset.
constexpr UINT WM_REFLECT_BASE = 0xBC00;

// --- Window styles. ---
constexpr DWORD WS_OVERLAPPED = 0x00000000;        // a top-level window with no style of its own
constexpr DWORD WS_POPUP = 0x80000000;             // a top-level window, owned by its parent
constexpr DWORD WS_CHILD = 0x40000000;             // a child, clipped to its parent and moving with it
constexpr DWORD WS_MINIMIZE = 0x20000000;          // minimized
constexpr DWORD WS_VISIBLE = 0x10000000;           // shown (with its ancestors)
constexpr DWORD WS_DISABLED = 0x08000000;          // takes no mouse or keyboard input
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;      // siblings above it are not painted over
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;      // its children are left out of its painting
constexpr DWORD WS_MAXIMIZE = 0x01000000;          // maximized
constexpr DWORD WS_CAPTION = 0x00C00000;           // a title bar (WS_BORDER | WS_DLGFRAME)
constexpr DWORD WS_BORDER = 0x00800000;            // a thin border
constexpr DWORD WS_DLGFRAME = 0x00400000;          // a dialog's frame
constexpr DWORD WS_VSCROLL = 0x00200000;           // a vertical scroll bar
constexpr DWORD WS_HSCROLL = 0x00100000;           // a horizontal scroll bar
constexpr DWORD WS_SYSMENU = 0x00080000;           // the window menu and close box in the caption
constexpr DWORD WS_THICKFRAME = 0x00040000;        // a frame for resizing
constexpr DWORD WS_GROUP = 0x00020000;             // the first control of a group (arrow keys move within it)
constexpr DWORD WS_TABSTOP = 0x00010000;           // Tab stops on the control
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;       // a minimize box (a top-level window's WS_GROUP)
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;       // a maximize box (its WS_TABSTOP)
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;  // a double border, as a modal dialog has
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;  // the child sends its parent no WM_PARENTNOTIFY
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;      // a sunken edge round the client area
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;       // a top-level window the taskbar shows

constexpr DWORD DS_3DLOOK = 0x0004;      // a dialog template style: the 3D look (always so here)
constexpr DWORD DS_SETFONT = 0x0040;     // the template names its font
constexpr DWORD DS_MODALFRAME = 0x0080;  // a modal dialog's frame

constexpr DWORD ES_LEFT = 0x0000;         // an edit's text aligned left
constexpr DWORD ES_CENTER = 0x0001;       // centred
constexpr DWORD ES_RIGHT = 0x0002;        // aligned right
constexpr DWORD ES_MULTILINE = 0x0004;    // several lines; not built here, where an edit has one
constexpr DWORD ES_PASSWORD = 0x0020;     // shows a mask character for each one typed
constexpr DWORD ES_AUTOHSCROLL = 0x0080;  // scrolls sideways as text is typed past its end
constexpr DWORD ES_NOHIDESEL = 0x0100;    // the selection shows also while the edit lacks the keyboard
constexpr DWORD ES_READONLY = 0x0800;     // the text cannot be changed by typing
constexpr DWORD ES_NUMBER = 0x2000;       // only digits may be typed

constexpr DWORD BS_PUSHBUTTON = 0x0000;       // a push button
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;    // the default push button (Enter), with a heavier frame
constexpr DWORD BS_CHECKBOX = 0x0002;         // a check box that the program checks
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;     // a check box that checks itself when clicked
constexpr DWORD BS_RADIOBUTTON = 0x0004;      // an option button that the program checks
constexpr DWORD BS_3STATE = 0x0005;           // a check box of three states
constexpr DWORD BS_AUTO3STATE = 0x0006;       // one that cycles them itself
constexpr DWORD BS_GROUPBOX = 0x0007;         // a frame with a caption round a group
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;  // an option button that checks itself and clears its group
constexpr DWORD BS_TYPEMASK = 0x000F;         // the bits of the button's type

constexpr DWORD SS_LEFT = 0x0000;         // a static text aligned left, wrapped
constexpr DWORD SS_CENTER = 0x0001;       // centred
constexpr DWORD SS_RIGHT = 0x0002;        // aligned right
constexpr DWORD SS_ICON = 0x0003;         // an icon, named by the text
constexpr DWORD SS_TYPEMASK = 0x001F;     // the bits of the static's type
constexpr DWORD SS_NOPREFIX = 0x0080;     // "&" shown as it is, no mnemonic
constexpr DWORD SS_CENTERIMAGE = 0x0200;  // the icon or text centred vertically

constexpr DWORD UDS_WRAP = 0x0001;  // an up-down's position wraps round at the ends
// The buddy shows the position and is read back for it; fixed when the control is created.
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;  // placed at the buddy's right, the buddy narrowed
constexpr DWORD UDS_ALIGNLEFT = 0x0008;   // placed at its left
constexpr DWORD UDS_AUTOBUDDY = 0x0010;   // takes the control before it as its buddy
// The buddy's Up and Down keys step; its procedure is taken when the buddy is set, and only then.
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;         // arrows left and right
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;  // no thousands separator in the buddy's number

// --- What a control keeps for itself in a dialog (WM_GETDLGCODE). ---
constexpr UINT DLGC_WANTARROWS = 0x0001;       // the arrow keys
constexpr UINT DLGC_WANTTAB = 0x0002;          // Tab
constexpr UINT DLGC_WANTALLKEYS = 0x0004;      // every key
constexpr UINT DLGC_HASSETSEL = 0x0008;        // an edit: selected whole when tabbed to
constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;    // the default push button
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;  // a push button that is not the default
constexpr UINT DLGC_RADIOBUTTON = 0x0040;      // an option button
constexpr UINT DLGC_WANTCHARS = 0x0080;        // typed characters (WM_CHAR)
constexpr UINT DLGC_STATIC = 0x0100;           // a static: never focused
constexpr UINT DLGC_BUTTON = 0x2000;           // a button

constexpr WPARAM MK_LBUTTON = 0x0001;  // a mouse message's wParam: the left button is down
constexpr WPARAM MK_RBUTTON = 0x0002;  // the right button
constexpr WPARAM MK_SHIFT = 0x0004;    // Shift
constexpr WPARAM MK_CONTROL = 0x0008;  // Ctrl
constexpr WPARAM MK_MBUTTON = 0x0010;  // the middle button

// --- Window fields, relations, showing, system commands, hit tests. ---
constexpr int GWL_WNDPROC = -4;              // the window's procedure
constexpr int GWL_HWNDPARENT = -8;           // a child's parent, a top-level window's owner
constexpr int GWL_ID = -12;                  // a child's id
constexpr int GWL_STYLE = -16;               // the WS_ and class styles
constexpr int GWL_EXSTYLE = -20;             // the WS_EX_ styles
constexpr int GWL_USERDATA = -21;            // a value for the window's owner to keep
constexpr int GWLP_WNDPROC = GWL_WNDPROC;    // GWL_WNDPROC, as a pointer
constexpr int GWLP_ID = GWL_ID;              // GWL_ID
constexpr int GWLP_USERDATA = GWL_USERDATA;  // GWL_USERDATA, as a pointer
constexpr int DWLP_MSGRESULT = 0;            // a dialog procedure's result for the message it handled

constexpr UINT GW_HWNDFIRST = 0;  // the first sibling (the top of the Z order)
constexpr UINT GW_HWNDLAST = 1;   // the last sibling
constexpr UINT GW_HWNDNEXT = 2;   // the next sibling, below
constexpr UINT GW_HWNDPREV = 3;   // the previous sibling, above
constexpr UINT GW_OWNER =
    4;  // a top-level window's owner: the window given as its parent, or that one's top level
constexpr UINT GW_CHILD = 5;  // the first child

constexpr int SW_HIDE = 0;           // hides the window
constexpr int SW_SHOWNORMAL = 1;     // shows it, restored
constexpr int SW_SHOWMINIMIZED = 2;  // shows it minimized
constexpr int SW_SHOW = 5;           // shows it as it is
constexpr int SW_MINIMIZE = 6;       // minimizes it
constexpr int SW_RESTORE = 9;        // restores it from minimized

constexpr WPARAM SC_MINIMIZE = 0xF020;  // WM_SYSCOMMAND: minimize
constexpr WPARAM SC_CLOSE = 0xF060;     // close (WM_CLOSE)
constexpr WPARAM SC_RESTORE = 0xF120;   // restore

constexpr LRESULT HTTRANSPARENT = -1;  // the point belongs to what lies under the window
constexpr LRESULT HTNOWHERE = 0;       // WM_NCHITTEST: on nothing
constexpr LRESULT HTCLIENT = 1;        // in the client area
constexpr LRESULT HTCAPTION = 2;       // on the caption
constexpr LRESULT HTSYSMENU = 3;       // on the window menu's icon
constexpr LRESULT HTBORDER = 18;       // on the border
constexpr LRESULT HTCLOSE = 20;        // on the close box

constexpr WPARAM ICON_SMALL = 0;  // WM_SETICON: the small icon (caption)
constexpr WPARAM ICON_BIG = 1;    // the big one (Alt+Tab)

constexpr int SM_CXSCREEN = 0;      // the screen's width
constexpr int SM_CYSCREEN = 1;      // its height
constexpr int SM_CXVSCROLL = 2;     // a vertical scroll bar's width, which an up-down control takes too
constexpr int SM_CYCAPTION = 4;     // a caption's height
constexpr int SM_CXBORDER = 5;      // a thin border's width
constexpr int SM_CYBORDER = 6;      // its height
constexpr int SM_CXDLGFRAME = 7;    // a dialog frame's width
constexpr int SM_CYDLGFRAME = 8;    // its height
constexpr int SM_CXICON = 11;       // a big icon's width
constexpr int SM_CYICON = 12;       // its height
constexpr int SM_CXDOUBLECLK = 36;  // how far apart two clicks may be and make a double click
constexpr int SM_CYDOUBLECLK = 37;  // the same, upwards
constexpr int SM_CXEDGE = 45;       // a 3D edge's width
constexpr int SM_CYEDGE = 46;       // its height
constexpr int SM_CXSMICON = 49;     // a small icon's width
constexpr int SM_CYSMICON = 50;     // its height

constexpr UINT SWP_NOSIZE = 0x0001;      // SetWindowPos: keep the size
constexpr UINT SWP_NOMOVE = 0x0002;      // keep the place
constexpr UINT SWP_NOZORDER = 0x0004;    // keep the Z order
constexpr UINT SWP_NOACTIVATE = 0x0010;  // do not activate the window
constexpr UINT SWP_FRAMECHANGED =
    0x0020;  // the styles of the frame changed: WM_NCCALCSIZE even at the same size

// --- Command ids. ---
constexpr int IDOK = 1;           // the OK button, and Enter
constexpr int IDCANCEL = 2;       // the Cancel button, Escape and the close box
constexpr int IDABORT = 3;        // Abort
constexpr int IDRETRY = 4;        // Retry
constexpr int IDIGNORE = 5;       // Ignore
constexpr int IDYES = 6;          // Yes
constexpr int IDNO = 7;           // No
constexpr int IDHELP = 9;         // Help
constexpr UINT ID_HELP = 0xE146;  // the standard Help command

// Message numbers, notification codes, styles and other constants, with the window system's
// own names and values, so the upper layers read as they would on the real platform.
#pragma once

#include "virtual_keys.h"
#include "win_types.h"

// --- Window messages. ---
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;  // lParam: CREATESTRUCT*. Result: 0, or -1 to fail the creation.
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
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;   // wParam: the window that lost the focus
constexpr UINT WM_KILLFOCUS = 0x0008;  // wParam: the window that gets the focus
constexpr UINT WM_ENABLE = 0x000A;     // wParam: TRUE when enabled
constexpr UINT WM_SETTEXT = 0x000C;    // lParam: const char*; edits then send EN_UPDATE, EN_CHANGE
// WM_GETTEXT: sent by GetWindowText (or anyone) to a window for its text. wParam: the buffer's
// size, lParam: char*, always ended with a 0 when the size allows. Result: the bytes copied, the
// 0 not counted; 0 and an empty text after the window's WM_NCDESTROY.
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
// WM_SHOWWINDOW: sent to a window about to be shown or hidden. wParam: TRUE when shown; lParam:
// 0 for ShowWindow, SW_PARENTCLOSING when its owner is minimized (which hides it) and
// SW_PARENTOPENING when the owner is restored (which shows it again). Result: 0.
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr LPARAM SW_PARENTCLOSING = 1;
constexpr LPARAM SW_PARENTOPENING = 3;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_ICONERASEBKGND = 0x0027;  // wParam: the device context to erase on
constexpr UINT WM_NEXTDLGCTL = 0x0028;      // wParam: the control (lParam TRUE) or FALSE = next
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_QUERYDRAGICON = 0x0037;  // Result: the icon shown while a minimised window is dragged
// WM_WINDOWPOSCHANGING: sent by SetWindowPos and MoveWindow to the window first, before anything
// moves. lParam: WINDOWPOS*, the rectangle and flags asked for, which the window may change
// (SWP_NOMOVE, SWP_NOSIZE to keep either). Result: 0.
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
// WM_WINDOWPOSCHANGED: sent by SetWindowPos and MoveWindow to the window after it moved or was
// resized, not when nothing changed. lParam: WINDOWPOS*, with SWP_NOMOVE and SWP_NOSIZE set for
// what stayed. DefWindowProc then sends WM_MOVE and WM_SIZE for what changed; a window that
// handles it without DefWindowProc hears neither. Result: 0.
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NOTIFY = 0x004E;
// WM_CONTEXTMENU: sent by DefWindowProc to the window a right click was released over, or to the
// focus for the Menu key and Shift+F10. wParam: the window; lParam: the point on the screen, or
// -1 in both halves from the keyboard. Unhandled, it goes on to the parent.
constexpr UINT WM_CONTEXTMENU = 0x007B;  // wParam: control id, lParam: NMHDR*
// WM_NOTIFYFORMAT: sent by a common control (the up-down) to its parent when it is created
// (lParam NF_QUERY, wParam: the control), and by a parent to a control to have it ask again
// (lParam NF_REQUERY, wParam: the parent). Result: NFR_ANSI or NFR_UNICODE, the form of the
// structures its WM_NOTIFY messages carry; DefWindowProc answers NFR_ANSI, our strings being
// 8-bit. For NF_REQUERY, the answer the control got.
constexpr UINT WM_NOTIFYFORMAT = 0x0055;
constexpr LPARAM NF_QUERY = 3;
constexpr LPARAM NF_REQUERY = 4;
constexpr LRESULT NFR_ANSI = 1;
constexpr LRESULT NFR_UNICODE = 2;
constexpr UINT WM_SETICON = 0x0080;  // wParam: ICON_BIG or ICON_SMALL, lParam: HICON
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
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_GETDLGCODE = 0x0087;  // Result: DLGC_ bits, the keys a control keeps for itself
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;  // wParam: HT_ code
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
// WM_KEYDOWN: posted to the window with the keyboard focus when a key goes down, and again for
// each repeat while it is held. wParam: the virtual key, lParam bit 30: already down (a repeat).
// Result: 0 when handled; a single-line edit answers 1 for VK_RETURN, which it has no use for.
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
// WM_CHAR: posted to the window with the keyboard focus when TranslateMessage makes a character
// of a key-down. wParam: the character as a Unicode code point. Result: 0 when handled; a
// single-line edit answers 1, whatever the character.
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;  // wParam: the control to get the focus. Result: TRUE to focus it
constexpr UINT WM_COMMAND = 0x0111;     // wParam: MAKEWPARAM(id, code), lParam: the control
constexpr UINT WM_SYSCOMMAND = 0x0112;  // wParam: SC_ code
constexpr UINT WM_TIMER = 0x0113;       // wParam: timer id, lParam: TIMERPROC or 0
constexpr UINT WM_MOUSEMOVE = 0x0200;   // wParam: MK_ bits, lParam: client point
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MOUSEWHEEL = 0x020A;  // HIWORD(wParam): signed wheel distance, WHEEL_DELTA a notch
// WM_PARENTNOTIFY: sent by the window system to the parent of a child without
// WS_EX_NOPARENTNOTIFY just before the CreateWindowEx that made it returns, and as DestroyWindow
// begins on it; passed on up to each ancestor while the window it came to is itself such a
// child. A dialog's controls have WS_EX_NOPARENTNOTIFY. wParam: MAKEWPARAM(WM_CREATE or
// WM_DESTROY, the child's id), lParam: the child. Result: 0.
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
// WM_CUT: sent by the program (or the edit to itself, on Ctrl+X or Shift+Delete) to an edit to
// move its selection to the clipboard; undoable. An ES_PASSWORD or read-only edit leaves its
// text and the clipboard as they are. wParam, lParam: 0. Result: 0.
constexpr UINT WM_CUT = 0x0300;
// WM_COPY: sent by the program (or the edit to itself, on Ctrl+C or Ctrl+Insert) to an edit to
// copy its selection to the clipboard; an ES_PASSWORD edit copies nothing. wParam, lParam: 0.
// Result: 0.
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;
constexpr UINT WM_USER = 0x0400;

// --- Menus. ---
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;
constexpr UINT WM_APP = 0x8000;
constexpr int WHEEL_DELTA = 120;  // a notch, as the backends' WHEEL_NOTCH

// --- Dialog messages. ---
constexpr UINT DM_GETDEFID = WM_USER + 0;  // Result: MAKELRESULT(id, DC_HASDEFID)
constexpr UINT DM_SETDEFID = WM_USER + 1;  // wParam: the new default push button's id
constexpr WORD DC_HASDEFID = 0x534B;

// --- Edit control messages and notifications. ---
constexpr UINT EM_GETSEL = 0x00B0;      // Result: MAKELRESULT(start, end), in bytes
constexpr UINT EM_SETSEL = 0x00B1;      // wParam: start, lParam: end; (0, -1) selects all
constexpr UINT EM_REPLACESEL = 0x00C2;  // wParam: can undo, lParam: const char*
// EM_LIMITTEXT (EM_SETLIMITTEXT): sent by the program to an edit to limit what the user may type
// or paste; a text already longer, or one set with WM_SETTEXT, stays. wParam: the most bytes, or
// 0 for the most a single line may hold, 0x7FFFFFFE (also the cap of any larger value); an edit
// starts with 30,000. lParam: 0. Result: 0.
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
// EN_CHANGE, in a WM_COMMAND: sent by an edit control to its parent after its text changed,
// whether the user typed or the program set the text (every WM_SETTEXT), just after EN_UPDATE.
// wParam: MAKEWPARAM(id, EN_CHANGE), lParam: the edit. Result: ignored.
constexpr UINT EN_CHANGE = 0x0300;
// EN_UPDATE, in a WM_COMMAND: sent by an edit control to its parent when its text has changed
// and is about to be drawn, before EN_CHANGE, in every case that sends EN_CHANGE. wParam:
// MAKEWPARAM(id, EN_UPDATE), lParam: the edit. Result: ignored.
constexpr UINT EN_UPDATE = 0x0400;
constexpr UINT EN_MAXTEXT = 0x0501;

// --- Button messages and notifications. ---
constexpr UINT BM_GETCHECK = 0x00F0;  // Result: BST_CHECKED or BST_UNCHECKED
constexpr UINT BM_SETCHECK = 0x00F1;  // wParam: BST_; raises no BN_CLICKED
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;  // wParam: TRUE to draw pushed
constexpr UINT BM_SETSTYLE = 0x00F4;  // wParam: the new BS_ type (default or plain push button)
constexpr UINT BM_CLICK = 0x00F5;     // a click, as though by the mouse: raises BN_CLICKED
constexpr UINT BN_CLICKED = 0;
constexpr UINT BN_DBLCLK = 5;
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BST_INDETERMINATE = 2;
constexpr UINT BST_PUSHED = 4;
constexpr UINT BST_FOCUS = 8;

// --- Up-down control messages and notifications. ---
// UDM_SETRANGE: sent by the program to an up-down control to set its range. lParam:
// MAKELPARAM(maximum, minimum), each a signed 16-bit number; the maximum may be below the
// minimum, and the up arrow then lowers the position. The position is not moved. Result: 0.
constexpr UINT UDM_SETRANGE = WM_USER + 101;
constexpr UINT UDM_GETRANGE = WM_USER + 102;
constexpr UINT UDM_SETPOS = WM_USER + 103;  // 1127. lParam: the position in its low 16 bits; raises nothing
// UDM_GETPOS: sent by the program to an up-down control to read its position. With
// UDS_SETBUDDYINT the position is first read back from the buddy's text. Result: the position in
// the low word; the high word 0 when it was read from the buddy, nonzero otherwise (no
// UDS_SETBUDDYINT, no buddy, or a text that is no number within the range).
constexpr UINT UDM_GETPOS = WM_USER + 104;
constexpr UINT UDM_SETBUDDY = WM_USER + 105;  // wParam: the new buddy. Result: the old one
constexpr UINT UDM_GETBUDDY = WM_USER + 106;  // 1130. Result: the buddy window, or 0
// UDM_SETRANGE32: sent by the program to an up-down control to set its range in 32 bits.
// wParam: the minimum, lParam: the maximum, which may be below the minimum (the up arrow then
// lowers the position). The position is not moved. Result: 0.
constexpr UINT UDM_SETRANGE32 = WM_USER + 111;  // 1135
constexpr UINT UDM_GETRANGE32 = WM_USER + 112;  // wParam, lParam: int* lower, int* upper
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
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;  // the child sends its parent no WM_PARENTNOTIFY
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

constexpr DWORD DS_3DLOOK = 0x0004;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;

constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_NUMBER = 0x2000;

constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_3STATE = 0x0005;
constexpr DWORD BS_AUTO3STATE = 0x0006;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_TYPEMASK = 0x000F;

constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr DWORD SS_CENTERIMAGE = 0x0200;

constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

// --- What a control keeps for itself in a dialog (WM_GETDLGCODE). ---
constexpr UINT DLGC_WANTARROWS = 0x0001;
constexpr UINT DLGC_WANTTAB = 0x0002;
constexpr UINT DLGC_WANTALLKEYS = 0x0004;
constexpr UINT DLGC_HASSETSEL = 0x0008;
constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr UINT DLGC_RADIOBUTTON = 0x0040;
constexpr UINT DLGC_WANTCHARS = 0x0080;
constexpr UINT DLGC_STATIC = 0x0100;
constexpr UINT DLGC_BUTTON = 0x2000;

constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// --- Window fields, relations, showing, system commands, hit tests. ---
constexpr int GWL_WNDPROC = -4;
constexpr int GWL_HWNDPARENT = -8;  // a child's parent, a top-level window's owner
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;
constexpr int GWLP_WNDPROC = GWL_WNDPROC;
constexpr int GWLP_ID = GWL_ID;
constexpr int GWLP_USERDATA = GWL_USERDATA;
constexpr int DWLP_MSGRESULT = 0;  // a dialog procedure's result for the message it handled

constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER =
    4;  // a top-level window's owner: the window given as its parent, or that one's top level
constexpr UINT GW_CHILD = 5;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_RESTORE = 0xF120;

constexpr LRESULT HTTRANSPARENT = -1;  // the point belongs to what lies under the window
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTSYSMENU = 3;
constexpr LRESULT HTBORDER = 18;
constexpr LRESULT HTCLOSE = 20;

constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;  // a vertical scroll bar's width, which an up-down control takes too
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED =
    0x0020;  // the styles of the frame changed: WM_NCCALCSIZE even at the same size

// --- Command ids. ---
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDHELP = 9;
constexpr UINT ID_HELP = 0xE146;  // the standard Help command

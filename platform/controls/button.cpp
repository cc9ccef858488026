// The button control: push buttons, check boxes, option buttons and group boxes, drawn in the
// classic look and clicked by the mouse or the Space key.
#include "controls/button.h"

#include "controls/button_paint.h"
#include "controls/static.h"
#include "window_system/accessibility.h"
#include "window_system/control_device.h"
#include "window_system/win_api.h"
#include "window_system/window_state.h"

namespace {

DWORD TypeOf(HWND window) { return GetWindowStyle(window) & BS_TYPEMASK; }

// A click, by the mouse or by Space:
//   press (button down, Space down)         the focus (mouse only), the capture, drawn pushed
//   mouse out / back in                     drawn raised / pushed, nothing else
//   release inside (button up, Space up)    drawn raised, the check changes, then BN_CLICKED
//   release outside, capture or focus lost  drawn raised, nothing else
struct ButtonState : WindowState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;     // drawn held down
    bool mouseHeld = false;  // the left button went down on us and we hold the capture
    bool spaceHeld = false;
    bool focused = false;
};

ButtonState& StateOfButton(HWND self) { return StateOf<ButtonState>(self); }

void Redraw(HWND self) { InvalidateRect(self, nullptr, FALSE); }

void SetPushed(HWND self, ButtonState& state, bool pushed) {
    if (state.pushed == pushed) return;
    state.pushed = pushed;
    Redraw(self);
}

bool TakesInput(HWND self) {
    return IsWindowEnabled(self) && ButtonKindOf(GetWindowStyle(self)) != ButtonKind::GroupBox;
}

bool IsInside(HWND self, LPARAM point) {
    RECT client;
    GetClientRect(self, &client);
    return ToPaintRect(client).Contains({GET_X_LPARAM(point), GET_Y_LPARAM(point)});
}

// Two-state kinds read any nonzero value as checked; only the three-state ones keep
// BST_INDETERMINATE. Push buttons and group boxes have no check.
void SetCheck(HWND self, ButtonState& state, WPARAM value) {
    const DWORD style = GetWindowStyle(self);
    const ButtonKind kind = ButtonKindOf(style);
    if (kind != ButtonKind::CheckBox && kind != ButtonKind::Radio) return;
    const bool threeState = (style & BS_TYPEMASK) == BS_3STATE || (style & BS_TYPEMASK) == BS_AUTO3STATE;
    UINT check = value == BST_UNCHECKED ? BST_UNCHECKED : BST_CHECKED;
    if (value == BST_INDETERMINATE && threeState) check = BST_INDETERMINATE;
    if (state.check == check) return;
    state.check = check;
    Redraw(self);
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, self, OBJID_CLIENT, CHILDID_SELF);
}

bool StartsGroup(HWND window) { return (GetWindowStyle(window) & WS_GROUP) != 0; }

bool IsAutoRadio(HWND window) {
    return (SendMessage(window, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0 &&
           TypeOf(window) == BS_AUTORADIOBUTTON;
}

// A group runs from a sibling with WS_GROUP (or the first sibling) up to the next one with
// WS_GROUP. Disabled and hidden members are cleared too, so the group never shows two checks.
void UncheckOthersOfGroup(HWND self) {
    if (GetParent(self) == nullptr) return;
    HWND member = self;
    for (HWND previous; !StartsGroup(member) && (previous = GetWindow(member, GW_HWNDPREV)) != nullptr;)
        member = previous;
    do {
        if (member != self && IsAutoRadio(member)) SendMessage(member, BM_SETCHECK, BST_UNCHECKED, 0);
        member = GetWindow(member, GW_HWNDNEXT);
    } while (member != nullptr && !StartsGroup(member));
}

// The check changes before the parent hears of the click, so its handler reads the new state.
// The notification goes last: the parent may destroy us in answer.
void Click(HWND self, ButtonState& state) {
    switch (TypeOf(self)) {
        case BS_GROUPBOX: return;
        case BS_AUTOCHECKBOX:
            SetCheck(self, state, state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            break;
        case BS_AUTO3STATE: SetCheck(self, state, (state.check + 1) % 3); break;
        case BS_AUTORADIOBUTTON:
            SetCheck(self, state, BST_CHECKED);
            UncheckOthersOfGroup(self);
            break;
    }
    if (HWND parent = GetParent(self))
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(self)), BN_CLICKED),
                    reinterpret_cast<LPARAM>(self));
}

// A press that ends without a click: focus lost, the window disabled.
void CancelPress(HWND self, ButtonState& state) {
    state.spaceHeld = false;
    if (state.mouseHeld) {
        state.mouseHeld = false;
        if (GetCapture() == self) ReleaseCapture();
    }
    SetPushed(self, state, false);
}

LRESULT OnButtonDown(HWND self, ButtonState& state) {
    if (!TakesInput(self) || state.spaceHeld) return 0;
    if (GetFocus() != self) SetFocus(self);
    SetCapture(self);
    state.mouseHeld = true;
    SetPushed(self, state, true);
    return 0;
}

LRESULT OnMouseMove(HWND self, ButtonState& state, LPARAM point) {
    if (state.mouseHeld) SetPushed(self, state, IsInside(self, point));
    return 0;
}

LRESULT OnButtonUp(HWND self, ButtonState& state, LPARAM point) {
    if (!state.mouseHeld) return 0;
    state.mouseHeld = false;  // first, so the WM_CAPTURECHANGED that follows finds nothing held
    const bool inside = IsInside(self, point);
    SetPushed(self, state, false);
    if (GetCapture() == self) ReleaseCapture();
    if (inside) Click(self, state);
    return 0;
}

LRESULT OnSpace(HWND self, ButtonState& state, bool down) {
    if (down) {
        if (!TakesInput(self) || state.mouseHeld || state.spaceHeld) return 0;  // also the key's auto-repeat
        state.spaceHeld = true;
        SetPushed(self, state, true);
    } else if (state.spaceHeld) {
        state.spaceHeld = false;
        SetPushed(self, state, false);
        Click(self, state);
    }
    return 0;
}

LRESULT OnSetFocus(HWND self, ButtonState& state, bool focused) {
    if (!focused) CancelPress(self, state);
    state.focused = focused;
    Redraw(self);
    return 0;
}

// Only the type changes; the dialog manager moves the default ring this way as the focus moves.
LRESULT OnSetStyle(HWND self, WPARAM type) {
    const DWORD style = GetWindowStyle(self);
    const DWORD changed = (style & ~BS_TYPEMASK) | (static_cast<DWORD>(type) & BS_TYPEMASK);
    if (changed == style) return 0;
    SetWindowLong(self, GWL_STYLE, static_cast<LONG>(changed));
    Redraw(self);
    return 0;
}

LRESULT DialogCodeOf(DWORD style) {
    switch (ButtonKindOf(style)) {
        case ButtonKind::GroupBox: return DLGC_STATIC;
        case ButtonKind::CheckBox: return DLGC_BUTTON;
        case ButtonKind::Radio: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case ButtonKind::Push: break;
    }
    return DLGC_BUTTON | (IsDefaultPush(style) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

LRESULT OnSetText(HWND self, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = DefWindowProc(self, WM_SETTEXT, wParam, lParam);
    Redraw(self);
    // A group box paints only its frame and caption: what a longer caption covered, its parent paints again.
    HWND parent = GetParent(self);
    if (ButtonKindOf(GetWindowStyle(self)) == ButtonKind::GroupBox && parent != nullptr) {
        RECT client;
        GetClientRect(self, &client);
        POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
        MapWindowPoints(self, parent, corners, 2);
        const RECT covered = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        InvalidateRect(parent, &covered, TRUE);
    }
    return result;
}

LRESULT OnGetAccessible(HWND self, const ButtonState& state, LPARAM lParam) {
    auto* info = reinterpret_cast<ACCESSIBLEINFO*>(lParam);
    if (!DefWindowProc(self, WM_GETACCESSIBLE, 0, lParam)) return FALSE;
    const DWORD style = GetWindowStyle(self);
    switch (ButtonKindOf(style)) {
        case ButtonKind::GroupBox:
            info->role = ROLE_SYSTEM_GROUPING;
            info->state &= ~STATE_SYSTEM_FOCUSABLE;
            return TRUE;
        case ButtonKind::CheckBox: info->role = ROLE_SYSTEM_CHECKBUTTON; break;
        case ButtonKind::Radio: info->role = ROLE_SYSTEM_RADIOBUTTON; break;
        case ButtonKind::Push:
            info->role = ROLE_SYSTEM_PUSHBUTTON;
            if (IsDefaultPush(style)) info->state |= STATE_SYSTEM_DEFAULT;
            break;
    }
    // Any button takes the focus when clicked, tab stop or not.
    info->state |= STATE_SYSTEM_FOCUSABLE;
    if (state.check == BST_CHECKED) info->state |= STATE_SYSTEM_CHECKED;
    if (state.pushed) info->state |= STATE_SYSTEM_PRESSED;
    return TRUE;
}

LRESULT OnPaint(HWND self, const ButtonState& state) {
    return PaintClient(self, [&](paint::Device& device, paint::Rect client) {
        const ButtonLook look = {GetWindowStyle(self),
                                 WithoutMnemonicPrefixes(GetWindowTextString(self)),
                                 state.check,
                                 state.pushed,
                                 state.focused && IsApplicationActive(),
                                 IsWindowEnabled(self) != FALSE};
        PaintButton(device, client, look);
    });
}

}  // namespace

LRESULT ButtonProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCHITTEST:  // a group box lets clicks through to what lies under it
            return TypeOf(self) == BS_GROUPBOX ? HTTRANSPARENT : DefWindowProc(self, message, wParam, lParam);
        case WM_GETDLGCODE: return DialogCodeOf(GetWindowStyle(self));
        case WM_ERASEBKGND: return 1;  // WM_PAINT draws all that is ours
        case WM_PAINT: return OnPaint(self, StateOfButton(self));
        case WM_SETTEXT: return OnSetText(self, wParam, lParam);
        case WM_ENABLE:
            if (!wParam) CancelPress(self, StateOfButton(self));
            Redraw(self);  // greyed, or black again
            return 0;
        case WM_SETFOCUS: return OnSetFocus(self, StateOfButton(self), true);
        case WM_KILLFOCUS: return OnSetFocus(self, StateOfButton(self), false);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return OnButtonDown(self, StateOfButton(self));  // CS_DBLCLKS: a quick second press
        case WM_MOUSEMOVE: return OnMouseMove(self, StateOfButton(self), lParam);
        case WM_LBUTTONUP: return OnButtonUp(self, StateOfButton(self), lParam);
        case WM_CAPTURECHANGED: {
            ButtonState& state = StateOfButton(self);
            if (state.mouseHeld) {  // taken from us while held: no click
                state.mouseHeld = false;
                SetPushed(self, state, false);
            }
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_SPACE) return OnSpace(self, StateOfButton(self), true);
            break;
        case WM_KEYUP:
            if (wParam == VK_SPACE) return OnSpace(self, StateOfButton(self), false);
            break;
        case WM_GETACCESSIBLE: return OnGetAccessible(self, StateOfButton(self), lParam);
        case BM_GETCHECK: return StateOfButton(self).check;
        case BM_SETCHECK: SetCheck(self, StateOfButton(self), wParam); return 0;  // no BN_CLICKED
        case BM_GETSTATE: {
            const ButtonState& state = StateOfButton(self);
            return state.check | (state.pushed ? BST_PUSHED : 0u) | (state.focused ? BST_FOCUS : 0u);
        }
        case BM_SETSTATE:
            SetPushed(self, StateOfButton(self), wParam != 0);
            return 0;  // drawn only; no click
        case BM_SETSTYLE: return OnSetStyle(self, wParam);
        case BM_CLICK:  // as though clicked by the mouse: raises BN_CLICKED
            if (TakesInput(self)) Click(self, StateOfButton(self));
            return 0;
    }
    return DefWindowProc(self, message, wParam, lParam);
}

BOOL RegisterButtonClass() {
    WNDCLASS windowClass;  // registering again (tests start afresh) only takes the procedure anew
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = ButtonProc;
    windowClass.lpszClassName = "BUTTON";
    return RegisterClass(&windowClass);
}

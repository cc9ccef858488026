// The dialog's keyboard: Tab and Shift+Tab over tab stops in template order, arrow keys within
// a group, Enter for the default push button, Escape for Cancel; and the check-button helpers.
#include "dialog_state.h"
#include "system_state.h"

static UINT DialogCode(HWND control, MSG* message = nullptr) {
    return static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, message ? message->wParam : 0,
                                         reinterpret_cast<LPARAM>(message)));
}

// By the control's own style: while the dialog is being set up it is not shown yet itself.
static bool TakesFocus(HWND control) {
    return HasStyle(control, WS_VISIBLE) && IsWindowEnabled(control) && !(DialogCode(control) & DLGC_STATIC);
}

// The dialog's direct child that holds this window, or null.
static HWND DialogChildOf(HWND dialog, HWND window) {
    while (window && GetParent(window) != dialog)
        window = HasStyle(window, WS_CHILD) ? GetParent(window) : nullptr;  // not up to an owner
    return window;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog)) return nullptr;
    std::vector<HWND> stops;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (HasStyle(child, WS_TABSTOP) && TakesFocus(child)) stops.push_back(child);
    if (stops.empty()) return nullptr;
    control = DialogChildOf(dialog, control);
    if (control == nullptr) return previous ? stops.back() : stops.front();
    // Walk from the control in template order, wrapping round, to the next tab stop.
    std::vector<HWND> all;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        all.push_back(child);
    const auto at = std::find(all.begin(), all.end(), control);
    const std::size_t n = all.size(), start = static_cast<std::size_t>(at - all.begin());
    for (std::size_t step = 1; step <= n; ++step) {
        const HWND candidate = all[(previous ? start + n - step : start + step) % n];
        if (std::find(stops.begin(), stops.end(), candidate) != stops.end()) return candidate;
    }
    return control;
}

// A group runs from a control with WS_GROUP up to the next one with WS_GROUP.
static std::vector<HWND> GroupOf(HWND dialog, HWND control) {
    std::vector<HWND> group;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (HasStyle(child, WS_GROUP) && child != GetWindow(dialog, GW_CHILD)) {
            if (std::find(group.begin(), group.end(), control) != group.end()) break;
            group.clear();
        }
        group.push_back(child);
    }
    return group;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    control = DialogChildOf(dialog, control);
    if (control == nullptr) return nullptr;
    const std::vector<HWND> group = GroupOf(dialog, control);
    const auto at = std::find(group.begin(), group.end(), control);
    if (at == group.end()) return control;
    const std::size_t n = group.size(), start = static_cast<std::size_t>(at - group.begin());
    for (std::size_t step = 1; step < n; ++step) {
        const HWND candidate = group[(previous ? start + n - step : start + step) % n];
        if (TakesFocus(candidate)) return candidate;
    }
    return control;
}

static bool IsPushButton(HWND control) {
    return (DialogCode(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void UpdateDefaultButton(HWND dialog, HWND focus) {
    DialogState* state = DialogStateOf(dialog);
    if (state == nullptr) return;
    HWND wanted = (focus && GetParent(focus) == dialog && IsPushButton(focus))
                      ? focus
                      : GetDlgItem(dialog, state->defaultId);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const UINT code = DialogCode(child);
        const bool isDefault = (code & DLGC_DEFPUSHBUTTON) != 0;
        if ((code & DLGC_UNDEFPUSHBUTTON) && child == wanted)
            SendMessage(child, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        else if (isDefault && child != wanted)
            SendMessage(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
}

void NoteDialogFocus(HWND dialog, HWND focus) {
    if (DialogState* state = DialogStateOf(dialog)) {
        if (focus && IsChild(dialog, focus)) state->savedFocus = focus;
        UpdateDefaultButton(dialog, focus);
    }
}

static HWND CheckedRadioInGroup(HWND dialog, HWND control) {
    if (!(DialogCode(control) & DLGC_RADIOBUTTON)) return control;
    for (HWND member : GroupOf(dialog, control))
        if ((DialogCode(member) & DLGC_RADIOBUTTON) && TakesFocus(member) &&
            SendMessage(member, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return member;
    return control;
}

void DialogSetFocus(HWND dialog, HWND control) {
    if (DialogCode(control) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
    SetFocus(control);
    NoteDialogFocus(dialog, control);
}

static void PressButton(HWND dialog, int id) {
    const HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) return;
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(button));
}

static bool HandleDialogKey(HWND dialog, MSG& message) {
    const HWND focus = message.hwnd;
    const UINT code = DialogCode(focus, &message);
    if (code & DLGC_WANTALLKEYS) return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (message.wParam) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB) return false;
            // An option group is one stop, entered at its checked button: going back from any of
            // its buttons starts at the group's first, or it would lead straight back in.
            HWND from = focus;
            if (shift && (code & DLGC_RADIOBUTTON))
                if (const std::vector<HWND> group = GroupOf(dialog, DialogChildOf(dialog, focus));
                    !group.empty())
                    from = group.front();
            const HWND next = GetNextDlgTabItem(dialog, from, shift);
            if (next) DialogSetFocus(dialog, CheckedRadioInGroup(dialog, next));
            return true;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS) return false;
            const HWND next =
                GetNextDlgGroupItem(dialog, focus, message.wParam == VK_LEFT || message.wParam == VK_UP);
            if (next == nullptr || next == DialogChildOf(dialog, focus)) return true;
            DialogSetFocus(dialog, next);
            // Moving onto an automatic option button selects it, as a click would.
            if ((DialogCode(next) & DLGC_RADIOBUTTON) &&
                (GetWindowStyle(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                SendMessage(next, BM_CLICK, 0, 0);
            return true;
        }
        case VK_RETURN: {
            const DialogState* state = DialogStateOf(dialog);
            const int id = IsPushButton(focus) ? GetDlgCtrlID(focus) : (state ? state->defaultId : IDOK);
            PressButton(dialog, id);
            return true;
        }
        case VK_ESCAPE: PressButton(dialog, IDCANCEL); return true;
    }
    return false;
}

void DialogMessage(HWND dialog, MSG& message) {
    if (message.message == WM_KEYDOWN && HandleDialogKey(dialog, message)) return;
    // The characters of the keys handled above are not the control's.
    if (message.message == WM_CHAR &&
        (message.wParam == VK_TAB || message.wParam == VK_RETURN || message.wParam == VK_ESCAPE) &&
        !(DialogCode(message.hwnd, &message) & DLGC_WANTALLKEYS))
        return;
    TranslateMessage(&message);
    DispatchMessage(&message);
}

BOOL IsDialogMessage(HWND dialog, LPMSG message) {
    if (message == nullptr || !IsWindow(dialog)) return FALSE;
    if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
    DialogMessage(dialog, *message);
    return TRUE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    const HWND button = GetDlgItem(dialog, id);
    if (button == nullptr) return FALSE;
    SendMessage(button, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendMessage(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id)
        if (const HWND button = GetDlgItem(dialog, id))
            SendMessage(button, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

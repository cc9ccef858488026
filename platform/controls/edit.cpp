// The single-line edit control: its window procedure, keyboard, mouse and messages.
#include "controls/edit.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "controls/edit_changes.h"
#include "controls/edit_menu.h"
#include "controls/edit_text.h"
#include "controls/edit_view.h"
#include "text/utf8.h"
#include "window_system/accessibility.h"
#include "window_system/control_device.h"
#include "window_system/win_api.h"
#include "window_system/window_state.h"

namespace {

using namespace controls;

constexpr UINT_PTR DRAG_SCROLL_TIMER = 1;
constexpr WPARAM MOST_TEXT_LIMIT = 0x7FFFFFFE;

// Message arguments that carry an int, as -1 for "none" or "the end".
int SignedArgument(std::uintptr_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Keys that make no character: caret moves, Delete, and the clipboard on Shift/Ctrl+Insert and
// Shift+Delete. Backspace comes as a character.
LRESULT OnKeyDown(HWND self, EditState& state, WPARAM key, LPARAM lParam) {
    const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
        case VK_RETURN: return 1;  // a single line has no use for it, and says it saw it
        case VK_LEFT: MoveCaret(self, state, control ? Move::WordLeft : Move::Left); return 0;
        case VK_RIGHT: MoveCaret(self, state, control ? Move::WordRight : Move::Right); return 0;
        case VK_HOME: MoveCaret(self, state, Move::Home); return 0;
        case VK_END: MoveCaret(self, state, Move::End); return 0;
        case VK_DELETE:
            if (shift)
                Cut(self, state);
            else
                Erase(self, state, true, control);
            return 0;
        case VK_INSERT:
            if (shift)
                Paste(self);
            else if (control)
                Copy(self, state);
            return 0;
    }
    return DefWindowProc(self, WM_KEYDOWN, key, lParam);
}

// Characters as the keyboard's translation makes them: Ctrl+A/C/V/X/Z arrive as 0x01, 0x03,
// 0x16, 0x18 and 0x1A, Backspace as 0x08 (Ctrl+Backspace as 0x7F on some keyboards). Tab,
// Enter and Escape belong to the dialog.
void TakeCharacter(HWND self, EditState& state, WPARAM code) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    switch (code) {
        case 0x01:
            Select(self, state, 0, state.model.Text().size());
            if (IsWindow(self)) OfferSelection(self, state);
            return;
        case 0x03: Copy(self, state); return;
        case 0x16: Paste(self); return;
        case 0x18: Cut(self, state); return;
        case 0x1A:
            if (!IsReadOnly(self)) Undo(self, state);
            return;
        case 0x08: Erase(self, state, false, control); return;
        case 0x7F: Erase(self, state, false, true); return;
    }
    const std::string typed =
        controls::TypedCharacter(static_cast<char32_t>(std::min<WPARAM>(code, 0xFFFFFFFF)));
    if (typed.empty() || IsReadOnly(self)) return;
    if ((GetWindowStyle(self) & ES_NUMBER) != 0 && (typed[0] < '0' || typed[0] > '9')) return;
    Apply(self, state, [&] { return InsertText(self, state, typed, InsertKind::Typed); });
}

void EndDrag(HWND self, EditState& state) {
    if (!state.dragging) return;
    state.dragging = false;
    KillTimer(self, DRAG_SCROLL_TIMER);
    if (GetCapture() == self) ReleaseCapture();
}

std::size_t PositionAt(HWND self, EditState& state, int x) {
    EnsureLayout(self, state);
    const TextMetrics metrics = MetricsOf(self, state);
    return controls::PositionAt(state.model.Text(), state.first, x, LayoutIn(self, metrics), metrics);
}

// Outside the field the drag goes on scrolling by the timer, for as long as the mouse stays out.
void DragTo(HWND self, EditState& state, int x) {
    state.dragX = x;
    Select(self, state, state.model.Anchor(), PositionAt(self, state, x));
    const TextMetrics metrics = MetricsOf(self, state);
    const controls::EditLayout layout = LayoutIn(self, metrics);
    if (x < layout.textLeft || x >= layout.textRight)
        SetTimer(self, DRAG_SCROLL_TIMER, EDIT_DRAG_SCROLL_MS, nullptr);
    else
        KillTimer(self, DRAG_SCROLL_TIMER);
}

// A click that brings the focus places the caret; it does not select all (the dialog manager
// does that only when Tab brings the focus).
LRESULT OnButtonDown(HWND self, EditState& state, WPARAM keys, int x) {
    if (GetFocus() != self) {
        SetFocus(self);
        if (!IsWindow(self)) return 0;
    }
    const std::size_t position = PositionAt(self, state, x);
    Select(self, state, (keys & MK_SHIFT) != 0 ? state.model.Anchor() : position, position);
    state.dragging = true;
    state.dragX = x;
    SetCapture(self);
    return 0;
}

LRESULT OnDoubleClick(HWND self, EditState& state, int x) {
    const std::size_t position = PositionAt(self, state, x);
    Apply(self, state, [&] {
        state.model.SelectWordAt(position);
        return EditResult{};
    });
    if (IsWindow(self)) OfferSelection(self, state);
    return 0;
}

LRESULT OnSetFocus(HWND self, EditState& state) {
    const Shown before = ShownOf(state);
    state.focused = true;
    CreateCaret(self, nullptr, controls::CARET_WIDTH, TextMetrics(MeasuringDevice(self)).LineHeight());
    Update(self, state, before, false);
    ShowCaret(self);
    Notify(self, EN_SETFOCUS);
    return 0;
}

LRESULT OnKillFocus(HWND self, EditState& state) {
    const Shown before = ShownOf(state);
    state.focused = false;
    EndDrag(self, state);
    DestroyCaret();
    Update(self, state, before, false);
    Notify(self, EN_KILLFOCUS);
    return 0;
}

// The program's text: stored by the window, caret to the start, no undo, and EN_UPDATE then
// EN_CHANGE before we return, whether or not the text differs (the class library relies on
// hearing every set).
LRESULT OnSetText(HWND self, EditState& state, LPARAM lParam) {
    const Shown before = ShownOf(state);
    const bool caretMoves = state.model.Anchor() != 0 || state.model.Caret() != 0;
    // Copied once, with room for a burst of typing at either end (edit_buffer.h).
    state.model.SetText(lParam ? reinterpret_cast<const char*>(lParam) : "");
    StoreText(self, state);
    state.first = 0;
    Update(self, state, before, true);
    NotifyChanged(self);
    if (caretMoves && IsWindow(self)) NotifyCaretMoved(self);
    return TRUE;
}

// WM_GETTEXT from the model: as much as the buffer holds, and its terminating zero.
LRESULT CopyText(const EditState& state, WPARAM size, LPARAM buffer) {
    auto* out = reinterpret_cast<char*>(buffer);
    if (out == nullptr || size == 0) return 0;
    const std::string_view text = state.model.Text();
    const std::size_t n = std::min(static_cast<std::size_t>(size) - 1, text.size());
    text.copy(out, n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

// EM_GETSEL: the selection in bytes, into the two DWORD* if given; the result holds both in
// 16 bits each, or -1 when either does not fit.
LRESULT OnGetSelection(const EditState& state, WPARAM startOut, LPARAM endOut) {
    const std::size_t start = state.model.SelectionStart(), end = state.model.SelectionEnd();
    if (startOut != 0) *reinterpret_cast<DWORD*>(startOut) = static_cast<DWORD>(start);
    if (endOut != 0) *reinterpret_cast<DWORD*>(endOut) = static_cast<DWORD>(end);
    if (end > 0xFFFF) return -1;
    return MAKELRESULT(static_cast<WORD>(start), static_cast<WORD>(end));
}

// EM_SETSEL: a start of -1 keeps the caret and selects nothing; an end of -1 is the end of the
// text. No notification.
LRESULT OnSetSelection(HWND self, EditState& state, WPARAM wParam, LPARAM lParam) {
    const int start = SignedArgument(wParam), end = SignedArgument(static_cast<std::uintptr_t>(lParam));
    const std::size_t length = state.model.Text().size();
    if (start < 0)
        Select(self, state, state.model.Caret(), state.model.Caret());
    else
        Select(self, state, static_cast<std::size_t>(start),
               end < 0 ? length : static_cast<std::size_t>(end));
    return 0;
}

// EM_REPLACESEL: the text goes in as a paste would, within the limit; wParam FALSE leaves
// nothing to undo.
LRESULT OnReplaceSelection(HWND self, EditState& state, WPARAM canUndo, LPARAM lParam) {
    const auto* text = reinterpret_cast<LPCSTR>(lParam);
    const std::string line = controls::SingleLine(text != nullptr ? text : "");
    Apply(self, state, [&] {
        const EditResult result = InsertText(self, state, line, InsertKind::Pasted);
        if (canUndo == FALSE) state.model.EmptyUndo();
        return result;
    });
    return 0;
}

// A character shows the text as that one and makes the edit a password's, whose text is never
// copied; 0 shows the text and takes ES_PASSWORD away; what is no character changes nothing.
void SetPasswordCharacter(HWND self, EditState& state, WPARAM code) {
    const std::string mask =
        code == 0 ? "" : controls::TypedCharacter(static_cast<char32_t>(std::min<WPARAM>(code, 0xFFFFFFFF)));
    if (code != 0 && mask.empty()) return;
    const Shown before = ShownOf(state);
    state.mask = mask;
    const DWORD style = GetWindowStyle(self);
    SetWindowLong(self, GWL_STYLE,
                  static_cast<LONG>(mask.empty() ? style & ~ES_PASSWORD : style | ES_PASSWORD));
    if (IsWindow(self)) Update(self, state, before, true);  // other widths: scrolled and painted anew
}

char32_t PasswordCharacter(const EditState& state) {
    std::size_t position = 0;
    return state.mask.empty() ? 0 : text::DecodeAt(state.mask, position);
}

// The field draws its own sunken edge inside its window, so a bordered edit takes its border
// as that edge (WS_EX_CLIENTEDGE), before the window system would take a pixel off each side of
// its client area for a WS_BORDER line.
void TakeBorderAsClientEdge(HWND self) {
    const DWORD style = GetWindowStyle(self);
    if (!(style & WS_BORDER)) return;
    SetWindowLong(self, GWL_STYLE, static_cast<LONG>(style & ~WS_BORDER));
    SetWindowLong(self, GWL_EXSTYLE,
                  static_cast<LONG>(static_cast<DWORD>(GetWindowLong(self, GWL_EXSTYLE)) | WS_EX_CLIENTEDGE));
}

// The name CreateWindow gave is the first text, the model's from then on (the window keeps a
// copy only for a caption, see StoreText).
void TakeNameAsText(HWND self, EditState& state) {
    std::string name(static_cast<std::size_t>(DefWindowProc(self, WM_GETTEXTLENGTH, 0, 0)), '\0');
    name.resize(static_cast<std::size_t>(
        DefWindowProc(self, WM_GETTEXT, name.size() + 1, reinterpret_cast<LPARAM>(name.data()))));
    state.model.SetText(name);
    if ((GetWindowStyle(self) & WS_CHILD) != 0)
        DefWindowProc(self, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
}

LRESULT OnPaint(HWND self, EditState& state) {
    EnsureLayout(self, state);  // before the paint begins: moving the caret invalidates where it was
    return PaintClient(self, [&](paint::Device& device, paint::Rect client) {
        const bool enabled = IsWindowEnabled(self) != FALSE;
        controls::EditLook look;
        if (!enabled || IsReadOnly(self)) look.background = paint::ColorRole::Face;
        if (!enabled) look.text = paint::ColorRole::GrayText;
        const controls::ByteRange selected =
            SelectionShows(state)
                ? controls::ByteRange{state.model.SelectionStart(), state.model.SelectionEnd()}
                : controls::ByteRange{};
        controls::PaintEdit(device, client, state.model.Text(), state.first, selected, look, state.mask);
    });
}

}  // namespace

LRESULT EditProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    EditState& state = StateOf<EditState>(self);
    switch (message) {
        case WM_NCCREATE:
            TakeBorderAsClientEdge(self);
            state.madeWith = reinterpret_cast<const CREATESTRUCT*>(lParam)->hwndParent;
            TakeNameAsText(self, state);
            break;
        case WM_CREATE:
            if (GetWindowStyle(self) & ES_PASSWORD) state.mask.assign(1, '*');
            state.keepsSelectionShown = (GetWindowStyle(self) & ES_NOHIDESEL) != 0;
            break;
        case WM_STYLECHANGED:
            if (wParam == static_cast<WPARAM>(GWL_STYLE)) {
                const Shown before = ShownOf(state);
                state.keepsSelectionShown = (GetWindowStyle(self) & ES_NOHIDESEL) != 0;
                Update(self, state, before, false);
            }
            break;
        case WM_DESTROY:
            EndDrag(self, state);
            if (state.focused) DestroyCaret();
            state.focused = false;
            break;
        case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_GETACCESSIBLE: {
            auto* info = reinterpret_cast<ACCESSIBLEINFO*>(lParam);
            if (!DefWindowProc(self, message, wParam, lParam)) return FALSE;
            info->role = ROLE_SYSTEM_TEXT;
            info->state |= STATE_SYSTEM_FOCUSABLE | (IsReadOnly(self) ? STATE_SYSTEM_READONLY : 0) |
                           (IsPassword(self, state) ? STATE_SYSTEM_PROTECTED : 0);
            info->labelledBy = FindAccessibleLabel(self);
            return TRUE;
        }
        case WM_ERASEBKGND: return 1;  // WM_PAINT fills the whole client area
        case WM_PAINT: return OnPaint(self, state);
        case WM_SIZE: Update(self, state, ShownOf(state), true); break;
        case WM_DPICHANGED_AFTERPARENT:  // the line's height at the new density: a caret of it
            if (state.focused) {
                CreateCaret(self, nullptr, controls::CARET_WIDTH,
                            TextMetrics(MeasuringDevice(self)).LineHeight());
                ShowCaret(self);
            }
            Update(self, state, ShownOf(state), true);
            return 0;
        case WM_ENABLE:  // greyed or white again; a disabled edit ends its drag
            if (wParam == FALSE) EndDrag(self, state);
            InvalidateRect(self, nullptr, FALSE);
            return 0;
        case WM_SETFOCUS: return OnSetFocus(self, state);
        case WM_KILLFOCUS: return OnKillFocus(self, state);
        case WM_SETTEXT: return OnSetText(self, state, lParam);  // EN_CHANGE before it returns
        case WM_GETTEXT: return CopyText(state, wParam, lParam);
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(state.model.Text().size());

        case WM_KEYDOWN: return OnKeyDown(self, state, wParam, lParam);
        case WM_CHAR:  // EN_UPDATE and EN_CHANGE after each change typed; 1, as a single line answers
            TakeCharacter(self, state, wParam);
            return 1;
        case WM_LBUTTONDOWN: return OnButtonDown(self, state, wParam, GET_X_LPARAM(lParam));
        case WM_LBUTTONDBLCLK: return OnDoubleClick(self, state, GET_X_LPARAM(lParam));
        case WM_MOUSEMOVE:
            if (state.dragging) DragTo(self, state, GET_X_LPARAM(lParam));
            return 0;
        case WM_TIMER:
            if (wParam != DRAG_SCROLL_TIMER) break;
            if (state.dragging)
                DragTo(self, state, state.dragX);
            else
                KillTimer(self, DRAG_SCROLL_TIMER);
            return 0;
        case WM_LBUTTONUP:
            if (state.dragging) {
                EndDrag(self, state);
                OfferSelection(self, state);
            }
            return 0;
        case WM_RBUTTONDOWN:  // takes the focus, keeps the selection for the menu at the release
            if (GetFocus() != self) SetFocus(self);
            return 0;
        case WM_CONTEXTMENU: ShowEditMenu(self, state, lParam); return 0;
        case WM_MBUTTONDOWN:  // X's paste of the primary selection, at the pointer
            if (GetFocus() != self) SetFocus(self);
            if (IsWindow(self)) PastePrimaryAt(self, StateOf<EditState>(self), GET_X_LPARAM(lParam));
            return 0;
        case WM_CAPTURECHANGED:
            if (state.dragging) {
                state.dragging = false;
                KillTimer(self, DRAG_SCROLL_TIMER);
            }
            return 0;

        case WM_CUT: Cut(self, state); return 0;
        case WM_COPY: Copy(self, state); return 0;
        case WM_PASTE: Paste(self); return 0;
        case WM_CLEAR: Clear(self, state); return 0;
        case WM_UNDO:
        case EM_UNDO: return Undo(self, state) ? TRUE : FALSE;
        case EM_CANUNDO: return state.model.CanUndo() ? TRUE : FALSE;
        case EM_EMPTYUNDOBUFFER: state.model.EmptyUndo(); return 0;

        case EM_GETSEL: return OnGetSelection(state, wParam, lParam);
        case EM_SETSEL: return OnSetSelection(self, state, wParam, lParam);  // scrolls the caret into view
        case EM_POSFROMCHAR: return PositionOfCharacter(self, state, wParam);
        case EM_REPLACESEL: return OnReplaceSelection(self, state, wParam, lParam);
        case EM_LIMITTEXT:  // 0 lifts the limit to the most a single line may hold; a longer text stays
            state.model.SetLimit(wParam == 0 ? MOST_TEXT_LIMIT : std::min(wParam, MOST_TEXT_LIMIT));
            return 0;
        case EM_GETLIMITTEXT: return static_cast<LRESULT>(state.model.Limit());
        case EM_SETPASSWORDCHAR: SetPasswordCharacter(self, state, wParam); return 0;
        case EM_GETPASSWORDCHAR: return static_cast<LRESULT>(PasswordCharacter(state));
    }
    return DefWindowProc(self, message, wParam, lParam);
}

BOOL RegisterEditClass() {
    WNDCLASS windowClass;  // registering again (tests start afresh) only takes the procedure anew
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = EditProc;
    windowClass.lpszClassName = "EDIT";
    return RegisterClass(&windowClass);
}

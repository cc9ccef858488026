// The edit control's changes, each made in the model, stored, shown and told to the parent.
#include "controls/edit_changes.h"

#include "controls/edit_line.h"

#include <string>

#include "window_system/accessibility.h"
#include "window_system/control_device.h"

namespace controls {

bool SelectionShows(const EditState& state) {
    return state.keepsSelectionShown || (state.focused && IsApplicationActive());
}

Shown ShownOf(const EditState& state) {
    if (!SelectionShows(state)) return {state.first, 0, 0};
    return {state.first, state.model.SelectionStart(), state.model.SelectionEnd()};
}

bool IsReadOnly(HWND self) { return (GetWindowStyle(self) & ES_READONLY) != 0; }

bool IsPassword(HWND self, const EditState& state) {
    return !state.mask.empty() || (GetWindowStyle(self) & ES_PASSWORD) != 0;
}

TextMetrics MetricsOf(HWND self, const EditState& state) {
    return TextMetrics(MeasuringDevice(self), state.mask);
}

EditLayout LayoutIn(HWND self, const TextMetrics& metrics) {
    RECT client;
    GetClientRect(self, &client);
    return LayoutOf(ToPaintRect(client), metrics.LineHeight());
}

void Notify(HWND self, UINT code) {
    HWND parent = GetParent(self);
    if (parent == nullptr) {
        const EditState* state = FindStateOf<EditState>(self);
        parent = state && IsWindow(state->madeWith) ? state->madeWith : nullptr;
    }
    if (parent == nullptr) return;
    const auto id = static_cast<WORD>(GetDlgCtrlID(self));
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, static_cast<WORD>(code)), reinterpret_cast<LPARAM>(self));
}

// Assistive technology hears first: the parent may change the text again as it hears.
void NotifyChanged(HWND self) {
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, self, OBJID_CLIENT, CHILDID_SELF);
    Notify(self, EN_UPDATE);
    if (IsWindow(self)) Notify(self, EN_CHANGE);
}

void NotifyCaretMoved(HWND self) {
    NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, self, OBJID_CARET, CHILDID_SELF);
}

void Reveal(HWND self, EditState& state) {
    const TextMetrics metrics = MetricsOf(self, state);
    const EditLayout layout = LayoutIn(self, metrics);
    const std::string_view text = state.model.Text();
    const std::size_t caret = state.model.Caret();
    const bool scrolls = (GetWindowStyle(self) & ES_AUTOHSCROLL) != 0;
    state.first = scrolls ? ScrolledFirst(text, state.first, caret, layout.Room(), metrics) : 0;
    if (state.focused && caret >= state.first) {
        const int x = layout.textLeft +
                      CaretOffset(text, state.first, caret, layout.textRight - layout.textLeft, metrics);
        SetCaretPos(x, layout.lineTop);
    }
    state.layoutStale = false;
}

void EnsureLayout(HWND self, EditState& state) {
    if (state.layoutStale) Reveal(self, state);
}

void StoreText(HWND self, const EditState& state) {
    if ((GetWindowStyle(self) & WS_CHILD) == 0)
        DefWindowProc(self, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(state.model.CText()));
}

LRESULT PositionOfCharacter(HWND self, EditState& state, std::size_t index) {
    EnsureLayout(self, state);
    const std::string_view text = state.model.Text();
    if (index > text.size()) return -1;
    const TextMetrics metrics = MetricsOf(self, state);
    const EditLayout layout = LayoutIn(self, metrics);
    const int room = layout.textRight - layout.textLeft;
    // Scrolled out on the left: before the text's left edge, by as much as it would take.
    const int x =
        index >= state.first
            ? layout.textLeft + CaretOffset(text, state.first, index, room, metrics)
            : layout.textLeft - metrics.Width(std::string_view(text).substr(index, state.first - index));
    return MAKELRESULT(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(layout.lineTop));
}

// A changed text repaints the whole field anyway, so where it scrolls to and where the caret
// goes wait for that paint; a caret that went left of the first character shown scrolls at
// once, as it would have had each change been painted (a quarter of the field shows before it).
void Update(HWND self, EditState& state, const Shown& before, bool textChanged) {
    if (textChanged && state.model.Caret() >= state.first) {
        // The whole field is asked to be repainted once: later changes before that paint (which
        // reveals first of all) would only ask again for what is already asked for.
        if (!state.layoutStale) InvalidateRect(self, nullptr, FALSE);
        state.layoutStale = true;
        return;
    }
    Reveal(self, state);
    if (textChanged || !(ShownOf(state) == before)) InvalidateRect(self, nullptr, FALSE);
}

void Select(HWND self, EditState& state, std::size_t anchor, std::size_t caret) {
    Apply(self, state, [&] {
        state.model.Select(anchor, caret);
        return EditResult{};
    });
}

EditResult InsertText(HWND self, EditState& state, std::string_view text, InsertKind kind) {
    if ((GetWindowStyle(self) & ES_AUTOHSCROLL) == 0) {
        const TextMetrics metrics = MetricsOf(self, state);
        const std::string_view current = state.model.Text();
        const std::size_t start = state.model.SelectionStart(), end = state.model.SelectionEnd();
        const std::size_t fits = FittingPrefix(current.substr(0, start), text, current.substr(end),
                                               LayoutIn(self, metrics).Room(), metrics);
        if (fits < text.size()) {
            if (fits == 0) return {false, true};
            EditResult result = state.model.Insert(text.substr(0, fits), kind);
            result.truncated = true;
            return result;
        }
    }
    return state.model.Insert(text, kind);
}

void Copy(HWND self, const EditState& state) {
    if (state.model.HasSelection() && !IsPassword(self, state)) SetClipboardText(state.model.SelectedText());
}

void OfferSelection(HWND self, const EditState& state) {
    if (state.model.HasSelection() && !IsPassword(self, state))
        SetPrimarySelectionText(state.model.SelectedText());
}

// The text comes as EM_REPLACESEL, at the caret placed here: at once, or once another program
// has sent it.
void PastePrimaryAt(HWND self, EditState& state, int x) {
    if (IsReadOnly(self)) return;
    EnsureLayout(self, state);
    const TextMetrics metrics = MetricsOf(self, state);
    const std::size_t at = PositionAt(state.model.Text(), state.first, x, LayoutIn(self, metrics), metrics);
    Select(self, state, at, at);
    if (IsWindow(self)) PasteClipboardText(self, TRUE);
}

void Cut(HWND self, EditState& state) {
    if (IsReadOnly(self) || IsPassword(self, state) || !state.model.HasSelection()) return;
    Copy(self, state);
    Apply(self, state, [&] { return state.model.DeleteSelection(); });
}

void Clear(HWND self, EditState& state) {
    if (!IsReadOnly(self)) Apply(self, state, [&] { return state.model.DeleteSelection(); });
}

void Paste(HWND self) {
    if (!IsReadOnly(self)) PasteClipboardText(self, FALSE);
}

bool Undo(HWND self, EditState& state) {
    bool undone = false;
    Apply(self, state, [&] {
        undone = state.model.Undo();
        return EditResult{undone, false};
    });
    return undone;
}

void MoveCaret(HWND self, EditState& state, Move move) {
    const bool extend = GetKeyState(VK_SHIFT) < 0;
    Apply(self, state, [&] {
        state.model.MoveCaret(move, extend);
        return EditResult{};
    });
    if (extend && IsWindow(self)) OfferSelection(self, state);
}

void Erase(HWND self, EditState& state, bool forward, bool word) {
    if (IsReadOnly(self)) return;
    Apply(self, state,
          [&] { return forward ? state.model.DeleteForward(word) : state.model.DeleteBackward(word); });
}

}  // namespace controls

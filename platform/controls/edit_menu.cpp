// The edit's context menu: built for the edit's state, tracked, then the chosen line done as
// the matching message, so it acts exactly as the keys for it do.
#include "controls/edit_menu.h"

#include "controls/edit_line.h"

#include "window_system/control_device.h"

namespace controls {

namespace {

// Each line's id is the message that does it, as the classic edit's own menu has them.
struct Line {
    const char* text;
    UINT message;  // 0 for a separator
};
constexpr Line LINES[] = {
    {"&Undo", WM_UNDO},   {nullptr, 0},          {"Cu&t", WM_CUT}, {"&Copy", WM_COPY},
    {"&Paste", WM_PASTE}, {"&Delete", WM_CLEAR}, {nullptr, 0},     {"Select &All", EM_SETSEL}};

bool CanDo(HWND self, const EditState& state, UINT message) {
    const bool writable = !IsReadOnly(self), selected = state.model.HasSelection();
    const bool password = IsPassword(self, state);
    switch (message) {
        case WM_UNDO: return writable && state.model.CanUndo();
        case WM_CUT: return writable && selected && !password;
        case WM_COPY: return selected && !password;
        case WM_PASTE: return writable && IsClipboardTextAvailable();
        case WM_CLEAR: return writable && selected;
        case EM_SETSEL:
            return !state.model.Text().empty() && (state.model.SelectionStart() != 0 ||
                                                   state.model.SelectionEnd() != state.model.Text().size());
    }
    return false;
}

// From the keyboard the menu opens under the caret, or under the field's start.
POINT KeyboardPlace(HWND self, EditState& state) {
    EnsureLayout(self, state);
    const TextMetrics metrics = MetricsOf(self, state);
    const EditLayout layout = LayoutIn(self, metrics);
    POINT at{layout.textLeft, layout.lineTop + layout.lineHeight};
    const std::string_view text = state.model.Text();
    const std::size_t caret = state.model.Caret();
    if (caret >= state.first)
        at.x += CaretOffset(text, state.first, caret, layout.textRight - layout.textLeft, metrics);
    ClientToScreen(self, &at);
    return at;
}

}  // namespace

void ShowEditMenu(HWND self, EditState& state, LPARAM where) {
    HMENU menu = CreatePopupMenu();
    for (const Line& line : LINES) {
        if (line.message == 0)
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenu(menu, MF_STRING | (CanDo(self, state, line.message) ? MF_ENABLED : MF_GRAYED),
                       line.message, line.text);
    }
    POINT at{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
    if (where == -1) at = KeyboardPlace(self, state);
    const auto chosen = static_cast<UINT>(TrackPopupMenu(
        menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, self, nullptr));
    DestroyMenu(menu);
    if (chosen == 0 || !IsWindow(self)) return;
    if (chosen == EM_SETSEL) {
        SendMessage(self, EM_SETSEL, 0, -1);
        if (IsWindow(self)) OfferSelection(self, StateOf<EditState>(self));
        return;
    }
    SendMessage(self, chosen, 0, 0);
}

}  // namespace controls

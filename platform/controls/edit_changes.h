// The edit control's state beside its window, and its changes: each change of the text or the
// selection is made in the model, stored in the window, shown and told to the parent, in that order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "controls/edit_text.h"
#include "controls/edit_view.h"
#include "window_system/win_api.h"
#include "window_system/window_state.h"

namespace controls {

struct EditState : WindowState {
    EditText model;
    std::string mask;       // the password character as UTF-8, shown for each one; empty: the text
    std::size_t first = 0;  // the first character shown, once the layout is current
    // A change of the text leaves the scrolling and the caret's place to the paint that follows
    // (once for a burst of changes), or to whatever asks for them first.
    bool layoutStale = false;
    bool focused = false;
    bool keepsSelectionShown = false;  // ES_NOHIDESEL: shown also without the keyboard
    HWND madeWith = nullptr;           // the parent or owner given at creation, told of changes
    bool dragging = false;             // the left button is selecting, with the mouse captured
    int dragX = 0;                     // where the drag last was, for the scroll timer
};

// What the field shows besides the caret. A caret that moves through a text with nothing
// selected changes none of it, so it costs no painting.
struct Shown {
    std::size_t first = 0, selectionStart = 0, selectionEnd = 0;
    friend bool operator==(const Shown&, const Shown&) = default;
};

// The selection shows while the edit has the keyboard (its window's too), or always with
// ES_NOHIDESEL.
bool SelectionShows(const EditState& state);
Shown ShownOf(const EditState& state);

bool IsReadOnly(HWND self);
// A password's text is never copied, cut or offered as the primary selection.
bool IsPassword(HWND self, const EditState& state);
// Widths as the edit shows its text, a password's as its mask.
TextMetrics MetricsOf(HWND self, const EditState& state);

EditLayout LayoutIn(HWND self, const TextMetrics& metrics);
// A notification to the window the edit was made with: its parent, or, for an edit with neither
// WS_CHILD nor WS_POPUP, the window given at creation, which GetParent rightly does not return.
void Notify(HWND self, UINT code);
// A changed text: EN_UPDATE, as it is about to be drawn, then EN_CHANGE, unless the parent
// destroyed us on the first.
void NotifyChanged(HWND self);
// Assistive technology hears of a moved caret or selection.
void NotifyCaretMoved(HWND self);
// Scrolls the caret into view and puts the window system's caret there, if it is ours.
void Reveal(HWND self, EditState& state);
// Reveals what a change of the text left for the paint, if any: first of all that reads where
// characters stand.
void EnsureLayout(HWND self, EditState& state);
// The text as the window holds it: only an edit that is no child keeps a copy in its window, for
// the caption the window system draws; a child answers WM_GETTEXT from its model alone.
void StoreText(HWND self, const EditState& state);
// EM_POSFROMCHAR: where the character at that byte is drawn, in client coordinates; -1 past the end.
LRESULT PositionOfCharacter(HWND self, EditState& state, std::size_t index);
void Update(HWND self, EditState& state, const Shown& before, bool textChanged);

// Runs one change of the model, then stores the text in the window, repaints if anything shows
// differently, and tells the parent. The parent may set our text again, or destroy us, while it
// hears, so nothing of ours is touched after the first notification.
template <class Change>
void Apply(HWND self, EditState& state, Change change) {
    const Shown before = ShownOf(state);
    const std::size_t anchor = state.model.Anchor(), caret = state.model.Caret();
    const EditResult result = change();
    if (result.changed) StoreText(self, state);
    Update(self, state, before, result.changed);
    const bool caretMoved = anchor != state.model.Anchor() || caret != state.model.Caret();
    if (result.truncated) Notify(self, EN_MAXTEXT);
    if (result.changed && IsWindow(self)) NotifyChanged(self);
    if (caretMoved && IsWindow(self)) NotifyCaretMoved(self);
}

void Select(HWND self, EditState& state, std::size_t anchor, std::size_t caret);
// Without ES_AUTOHSCROLL the text stops at the right edge of the field, as the limit stops it.
EditResult InsertText(HWND self, EditState& state, std::string_view text, InsertKind kind);
// Neither copies nor cuts the text of an ES_PASSWORD edit: it leaves the text and the clipboard.
void Copy(HWND self, const EditState& state);
// A selection the person made becomes the desktop's primary selection; a password's never does.
void OfferSelection(HWND self, const EditState& state);
// The primary selection goes in at the character boundary nearest x, as a paste would.
void PastePrimaryAt(HWND self, EditState& state, int x);
void Cut(HWND self, EditState& state);
void Clear(HWND self, EditState& state);
// The clipboard's first line, without control characters, as EM_REPLACESEL puts it in: at once,
// or once another program has sent it; a paste of nothing changes nothing.
void Paste(HWND self);
bool Undo(HWND self, EditState& state);
void MoveCaret(HWND self, EditState& state, Move move);
void Erase(HWND self, EditState& state, bool forward, bool word);

}  // namespace controls

// The edit control's context menu: Undo, Cut, Copy, Paste, Delete and Select All, each greyed
// when it cannot act, shown at a right click or, from the keyboard, under the caret.
#pragma once

#include "controls/edit_changes.h"

namespace controls {

// where: WM_CONTEXTMENU's lParam, a point on the screen or -1 for the keyboard.
void ShowEditMenu(HWND self, EditState& state, LPARAM where);

}  // namespace controls

// The "EDIT" window class: a single-line edit field with a caret, selection, the clipboard, one
// level of undo and a text limit, telling its parent EN_CHANGE after every change of its text.
#pragma once

#include "window_system/win_types.h"

// Registers "EDIT". Result: TRUE, also when the class was registered before.
BOOL RegisterEditClass();

LRESULT EditProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam);

// While a drag selects beyond either end of the field, the text scrolls a character this often.
constexpr UINT EDIT_DRAG_SCROLL_MS = 50;

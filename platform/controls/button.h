// The "BUTTON" window class: push buttons, check boxes, option buttons and group boxes.
#pragma once

#include "paint/geometry.h"
#include "window_system/win_types.h"

// Registers "BUTTON" (CS_DBLCLKS, so a quick second press arrives as WM_LBUTTONDBLCLK).
// Result: TRUE, also when the class was registered before.
BOOL RegisterButtonClass();

LRESULT ButtonProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam);

// Where a button of this style draws its text within its client area (before a push button's
// one-pixel shift while held): what a test of clipped texts measures against.
// lineHeight is the font's line height; a group box's text occupies one line at its top.
paint::Rect ButtonTextArea(DWORD style, paint::Rect client, int lineHeight);

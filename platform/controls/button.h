// The "BUTTON" window class: push buttons, check boxes, option buttons and group boxes.
#pragma once

#include "window_system/win_types.h"

// Registers "BUTTON" (CS_DBLCLKS, so a quick second press arrives as WM_LBUTTONDBLCLK).
// Result: TRUE, also when the class was registered before.
BOOL RegisterButtonClass();

LRESULT ButtonProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam);

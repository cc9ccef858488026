// The "STATIC" window class: a line of text on the dialog's face, left, centred or right.
#pragma once

#include <string>
#include <string_view>

#include "window_system/win_types.h"

// Registers "STATIC". Result: TRUE, also when the class was registered before.
BOOL RegisterStaticClass();

LRESULT StaticProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam);

// A control's text as it is drawn: each single "&" marks the next character as the mnemonic and
// is not shown, "&&" shows one "&". Buttons and statics without SS_NOPREFIX draw their text so.
std::string WithoutMnemonicPrefixes(std::string_view text);

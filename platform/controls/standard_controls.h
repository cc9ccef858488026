// Registers the window classes of the standard controls: those every dialog may name.
#pragma once

#include "window_system/win_types.h"

void RegisterStandardControls();

// The common controls' entry, as programs of the platform call it before their first dialog.
// Every class here is registered whatever the flags ask for: edit, button and static are the
// window system's own there, and the up-down is the one common control we have.
constexpr DWORD ICC_UPDOWN_CLASS = 0x00000010;
constexpr DWORD ICC_STANDARD_CLASSES = 0x00004000;
struct INITCOMMONCONTROLSEX {
    DWORD dwSize = sizeof(INITCOMMONCONTROLSEX);
    DWORD dwICC = 0;
};
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* classes);

constexpr LPCSTR UPDOWN_CLASS = "msctls_updown32";

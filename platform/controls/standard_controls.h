// Registers the window classes of the standard controls: those every dialog may name.
#pragma once

#include "window_system/win_types.h"

// The classes "EDIT", "BUTTON", "STATIC" and UPDOWN_CLASS; again is harmless.
void RegisterStandardControls();

// The common controls' entry, as programs of the platform call it before their first dialog.
// Every class here is registered whatever the flags ask for: edit, button and static are the
// window system's own there, and the up-down is the one common control we have.
constexpr DWORD ICC_UPDOWN_CLASS = 0x00000010;      // dwICC: the up-down control
constexpr DWORD ICC_STANDARD_CLASSES = 0x00004000;  // dwICC: edit, button, static
// What InitCommonControlsEx is asked for.
struct INITCOMMONCONTROLSEX {
    DWORD dwSize = sizeof(INITCOMMONCONTROLSEX);  // the record's size, as the platform checks it
    DWORD dwICC = 0;                              // ICC_ bits
};
// Registers the standard controls' classes (RegisterStandardControls); FALSE for null or a
// dwSize that is not the record's.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* classes);

constexpr LPCSTR UPDOWN_CLASS = "msctls_updown32";  // the up-down control's class name

// The standard controls' classes, registered once before the first dialog is made.
#include "standard_controls.h"

#include "button.h"
#include "edit.h"
#include "static.h"
#include "up_down.h"

void RegisterStandardControls() {
    RegisterButtonClass();
    RegisterEditClass();
    RegisterStaticClass();
    RegisterUpDownClass();
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* classes) {
    if (classes == nullptr || classes->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
    RegisterStandardControls();
    return TRUE;
}

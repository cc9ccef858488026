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

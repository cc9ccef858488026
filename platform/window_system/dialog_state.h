// What the dialog manager keeps for each dialog window, shared by its files.
#pragma once

#include <vector>

#include "window_state.h"
#include "win_api.h"

// A control the template made, and its rectangle there in dialog units, by which the dialog is
// laid out again at another density.
struct TemplateControl {
    HWND control = nullptr;
    RECT units{};  // left, top, right, bottom
};

struct DialogState : WindowState {
    ~DialogState() override;
    DLGPROC procedure = nullptr;
    int baseX = 0, baseY = 0;   // the font's base units: 4 horizontal and 8 vertical dialog units
    std::vector<int> cellRows;  // in cells, the row each row of the template's becomes (dialog_manager.cpp)
    bool ended = false;
    INT_PTR result = 0;
    int defaultId = IDOK;
    HWND savedFocus = nullptr;  // where the focus goes back when the dialog is activated again
    HFONT font = nullptr;       // made from the template, and deleted with the dialog
    RECT clientUnits{};         // the template's client area, in dialog units
    std::vector<TemplateControl> controls;
};

DialogState* DialogStateOf(HWND dialog);
// Lays the dialog out again as its template says, in the base units its font has now on the
// device (which paints at a new density): its size, its frame and each control's place.
void LayOutDialogAgain(HWND dialog);
// Focus to a control as the dialog gives it: an edit's whole text selected, the default push
// button following the focus.
void DialogSetFocus(HWND dialog, HWND control);
// The push button with the focus is the default one while it has it; otherwise the dialog's.
void UpdateDefaultButton(HWND dialog, HWND focus);

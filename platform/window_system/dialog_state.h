// What the dialog manager keeps for each dialog window, shared by its files.
#pragma once

#include <vector>

#include "window_state.h"
#include "win_api.h"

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
};

DialogState* DialogStateOf(HWND dialog);
// Focus to a control as the dialog gives it: an edit's whole text selected, the default push
// button following the focus.
void DialogSetFocus(HWND dialog, HWND control);
// The push button with the focus is the default one while it has it; otherwise the dialog's.
void UpdateDefaultButton(HWND dialog, HWND focus);

// The test driver for dialogs: open one on the in-memory backend, act on its controls as a
// person would (click, type, press keys, hold the mouse, let time pass), read what it shows,
// take a screenshot. The input itself is the InputDriver's.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "testing/input_driver.h"
#include "testing/opened_dialog.h"

// A dialog on the in-memory backend, used as a person would: Open<CYourDlg>(...) it, act on its
// controls by id, read them back. Each action is settled before it returns.
class HeadlessDesktop : public InputDriver, public OpenedDialog {
public:
    // A fresh window system on a new headless backend, the standard controls registered,
    // painting on pixels or on the given device (a terminal's cells).
    explicit HeadlessDesktop(paint::Device* device = nullptr);
    explicit HeadlessDesktop(HeadlessOptions options);  // a screen of those options
    ~HeadlessDesktop() override;

    std::string WindowText(UINT id) const;    // the text of the dialog's control with that id
    paint::Rect ScreenRectOf(UINT id) const;  // where that control is on the screen

    using InputDriver::Click;
    using InputDriver::DoubleClick;
    void Click(UINT id);        // at the control's centre
    void DoubleClick(UINT id);  // at the control's centre
    // A click on that arrow of the up-down control with that id: one step, as a person's.
    void ClickArrow(UINT id, Arrow arrow);
    paint::Point ArrowPoint(UINT id, Arrow arrow) const;  // where a press steps that way

    void Focus(UINT id);                        // as Tab would give it: SetFocus through the dialog
    void SelectAll();                           // Ctrl+A
    void Type(UINT id, std::string_view text);  // focus, select all, type over it

    // The screen as it is now, settled, as a PNG file; false when it could not be written.
    bool Screenshot(const std::string& path);

private:
    void Adopt(std::unique_ptr<CDialog> dialog) override;
};

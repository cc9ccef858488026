// The test driver for dialogs: open one on the in-memory backend, act on its controls as a
// person would (click, type, press keys, hold the mouse, let time pass), read what it shows,
// take a screenshot. The input itself is the InputDriver's.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/dialog.h"
#include "testing/input_driver.h"

enum class Arrow { Up, Down };

class HeadlessDesktop : public InputDriver {
public:
    // A fresh window system on a new headless backend, the standard controls registered,
    // painting on pixels or on the given device (a terminal's cells).
    explicit HeadlessDesktop(paint::Device* device = nullptr);
    explicit HeadlessDesktop(HeadlessOptions options);  // a screen of those options
    ~HeadlessDesktop();

    // Creates the dialog modelessly (which runs OnInitDialog) and lets it settle.
    template <class Dialog, class... Arguments>
    Dialog& Open(Arguments&&... arguments) {
        auto dialog = std::make_unique<Dialog>(std::forward<Arguments>(arguments)...);
        Dialog& opened = *dialog;
        Adopt(std::move(dialog));
        return opened;
    }

    HWND Dialog() const;
    HWND Item(UINT id) const;
    std::string WindowText(UINT id) const;
    paint::Rect ScreenRectOf(UINT id) const;

    using InputDriver::Click;
    using InputDriver::DoubleClick;
    void Click(UINT id);  // at the control's centre
    void DoubleClick(UINT id);
    void ClickArrow(UINT id, Arrow arrow);
    paint::Point ArrowPoint(UINT id, Arrow arrow) const;  // where a press steps that way

    void Focus(UINT id);                        // as Tab would give it: SetFocus through the dialog
    void SelectAll();                           // Ctrl+A
    void Type(UINT id, std::string_view text);  // focus, select all, type over it

    bool Screenshot(const std::string& path);

private:
    void Adopt(std::unique_ptr<CDialog> dialog);

    std::unique_ptr<CDialog> dialog_;
};

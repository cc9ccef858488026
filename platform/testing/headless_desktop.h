// The test driver over the headless backend: open a dialog, act on it as a person would (click,
// type, press keys, hold the mouse, let time pass), read what it shows, take a screenshot.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/dialog.h"
#include "backends/headless/headless_backend.h"

enum class Arrow { Up, Down };

class HeadlessDesktop {
public:
    // A fresh window system on a new headless backend, painting on pixels or on the given device.
    explicit HeadlessDesktop(paint::Device* device = nullptr);
    ~HeadlessDesktop();
    HeadlessDesktop(const HeadlessDesktop&) = delete;
    HeadlessDesktop& operator=(const HeadlessDesktop&) = delete;

    // Creates the dialog modelessly (which runs OnInitDialog) and lets it settle.
    template <class Dialog, class... Arguments>
    Dialog& Open(Arguments&&... arguments) {
        auto dialog = std::make_unique<Dialog>(std::forward<Arguments>(arguments)...);
        Dialog& opened = *dialog;
        Adopt(std::move(dialog));
        return opened;
    }

    HeadlessBackend& Backend() { return *backend_; }
    HWND Dialog() const;
    HWND Item(UINT id) const;
    std::string WindowText(UINT id) const;
    paint::Rect ScreenRectOf(UINT id) const;

    void Settle();                  // everything due now: messages, painting, presenting
    void Advance(Milliseconds by);  // lets time pass, one timer's worth at a time

    void MoveTo(paint::Point screen);
    void Press(paint::Point screen, MouseButton button = MouseButton::Left, int clickCount = 1);
    void Release(paint::Point screen, MouseButton button = MouseButton::Left);
    void Click(paint::Point screen);
    void Click(UINT id);  // at the control's centre
    void DoubleClick(UINT id);
    void ClickArrow(UINT id, Arrow arrow);
    paint::Point ArrowPoint(UINT id, Arrow arrow) const;

    void KeyDown(UINT virtualKey, unsigned modifiers = 0, bool repeat = false);
    void KeyUp(UINT virtualKey, unsigned modifiers = 0);
    void Key(UINT virtualKey, unsigned modifiers = 0);  // down and up
    void Keys(std::string_view text);                   // typed, character by character
    void Focus(UINT id);                                // as Tab would give it: SetFocus through the dialog
    void SelectAll();                                   // Ctrl+A
    void Type(UINT id, std::string_view text);          // focus, select all, type over it

    bool Screenshot(const std::string& path);

private:
    void Adopt(std::unique_ptr<CDialog> dialog);
    void Send(InputEvent event);

    HeadlessBackend* backend_;
    std::unique_ptr<CDialog> dialog_;
    unsigned held_ = 0;  // modifier keys the test holds down
};

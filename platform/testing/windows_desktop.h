// The test driver on the platform's own window system: a dialog opened there, acted on through
// the platform's input (SendInput, as a keyboard's and a mouse's events come) and read back
// through its API. The calls are those of the in-memory desktop's driver, so that the same
// tests of a person at a dialog run on both; time is the real clock's here.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "testing/opened_dialog.h"

// Open shows the dialog in front, and a dialog opened before goes first.
class WindowsDesktop : public OpenedDialog {
public:
    WindowsDesktop();
    ~WindowsDesktop() override;

    std::string WindowText(UINT id) const;

    void Settle();             // every message the input and the dialog have made, handled
    void Advance(DWORD byMs);  // real time, with the messages that come in it
    void MoveTo(POINT screen);
    void Press(POINT screen);  // the left button
    void Release(POINT screen);
    void Click(POINT screen);
    void Click(UINT id);  // at the control's centre
    void ClickArrow(UINT id, Arrow arrow);
    POINT ArrowPoint(UINT id, Arrow arrow) const;  // the middle of the arrow's half

    void Focus(UINT id);  // as Tab would give it: through the dialog

    void KeyDown(UINT virtualKey);
    void KeyUp(UINT virtualKey);
    void Key(UINT virtualKey, unsigned modifiers = 0);  // down and up, with the MOD_ keys held
    void Keys(std::string_view text);                   // typed, character by character, Shift where it needs
    // The whole text of the edit with the focus, as a person selects it on every version of the
    // platform: Home, then Shift+End (Ctrl+A is not every edit's).
    void SelectAll();

    // For a modal run, which waits in its own loop: each time the loop has had a while with
    // nothing to do, the next step runs; the input it makes is the loop's to handle. With no
    // step left, the window in front (one not opened here) is closed.
    void WhenIdle(std::function<void()> step);

private:
    void Adopt(std::unique_ptr<CDialog> dialog) override;
    void Close();
    static void CALLBACK OnIdleTimer(HWND, UINT, UINT_PTR, DWORD);

    std::deque<std::function<void()>> idleSteps_;
    UINT_PTR idleTimer_ = 0;
    bool inModalRun_ = false;  // a WhenIdle step is running
};

// The keyboard focus and the mouse capture: who hears of each change, in what order, and where
// the input goes meanwhile.
#include <gtest/gtest.h>

#include <string>

#include "small_dialogs.h"
#include "testing/input_driver.h"

namespace {

using namespace small_dialogs;

class FocusAndCapture : public ::testing::Test {
protected:
    InputDriver driver;
    MessageRecorder recorder;
    HWND top = nullptr, a = nullptr, b = nullptr;

    void SetUp() override {
        top = HeardWindow(nullptr, 0, 0, 200, 100);
        a = HeardWindow(top, 10, 10, 50, 50, 1);
        b = HeardWindow(top, 100, 10, 50, 50, 2);
        recorder.Name(top, "top");
        recorder.Name(a, "a");
        recorder.Name(b, "b");
        driver.Settle();
        recorder.Clear();
    }
    std::vector<HeardMessage> FocusChanges() const { return recorder.Of({WM_SETFOCUS, WM_KILLFOCUS}); }
    static WPARAM Handle(HWND window) { return reinterpret_cast<WPARAM>(window); }
    static paint::Point Inside(HWND window) {
        RECT r;
        GetWindowRect(window, &r);
        return {r.left + 5, r.top + 5};
    }
};

TEST_F(FocusAndCapture, TheOldFocusHearsOfTheNewBeforeTheNewHearsOfTheOld) {
    EXPECT_EQ(SetFocus(a), nullptr);
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_SEQUENCE(recorder,
                    {Sent(a, WM_SETFOCUS).WParam(0), Sent(a, WM_KILLFOCUS).WParam(Handle(b)),
                     Sent(b, WM_SETFOCUS).WParam(Handle(a))},
                    FocusChanges());
    recorder.Clear();
    SetFocus(b);
    EXPECT_SEQUENCE(recorder, {}, FocusChanges()) << "the focus given again to its window changes nothing";
}

TEST_F(FocusAndCapture, KeysGoToTheFocusAndNowhereWithoutOne) {
    SetFocus(a);
    driver.Key(VK_SPACE);
    SetFocus(b);
    driver.Key(VK_RETURN);
    EXPECT_SEQUENCE(recorder,
                    {Posted(a, WM_KEYDOWN).WParam(VK_SPACE), Posted(b, WM_KEYDOWN).WParam(VK_RETURN)},
                    recorder.Of({WM_KEYDOWN}));
    DestroyWindow(b);
    EXPECT_NE(GetFocus(), b);
}

TEST_F(FocusAndCapture, TheCaptureTakesTheMouseWhereverItIs) {
    SetCapture(a);
    driver.Press(Inside(b));
    driver.Release(Inside(b));
    // In the capturing window's own coordinates.
    EXPECT_SEQUENCE(recorder, {Posted(a, WM_LBUTTONDOWN).LParam(MAKELPARAM(95, 5))},
                    recorder.Of({WM_LBUTTONDOWN}));
    EXPECT_EQ(GetCapture(), a);

    recorder.Clear();
    SetCapture(b);  // the capture moves on: the old holder hears who took it
    ReleaseCapture();
    EXPECT_SEQUENCE(
        recorder,
        {Sent(a, WM_CAPTURECHANGED).LParam(static_cast<LPARAM>(Handle(b))), Sent(b, WM_CAPTURECHANGED)},
        recorder.Of({WM_CAPTURECHANGED}));
    EXPECT_EQ(GetCapture(), nullptr);

    recorder.Clear();
    driver.Press(Inside(b));
    driver.Release(Inside(b));
    EXPECT_SEQUENCE(recorder, {Posted(b, WM_LBUTTONDOWN)}, recorder.Of({WM_LBUTTONDOWN}));
}

// A window that, as controls do, moves the focus on at Tab and takes the capture at a press.
LRESULT KeenProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageRecorder::Hear(window, message, wParam, lParam);
    if (message == WM_KEYDOWN && wParam == VK_TAB) SetFocus(GetWindow(window, GW_HWNDNEXT));
    if (message == WM_LBUTTONDOWN) SetCapture(window);
    if (message == WM_LBUTTONUP) ReleaseCapture();
    return TextProcedure(window, message, wParam, lParam);
}

HWND Keen(HWND parent, int x) {
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = KeenProcedure;
    windowClass.lpszClassName = "TestKeen";
    RegisterClass(&windowClass);
    return CreateWindowEx(0, "TestKeen", "", WS_CHILD | WS_VISIBLE, x, 10, 50, 50, parent, nullptr, nullptr,
                          nullptr);
}

// Input that comes faster than it is handled is taken as it would have been one event at a
// time: each key goes to the focus of its own moment and sees the modifiers it was pressed with,
// a release to the window that took the capture at the press. GetAsyncKeyState is the keyboard
// after the whole burst.
TEST_F(FocusAndCapture, InABurstEachEventFindsTheFocusCaptureAndKeysOfItsMoment) {
    const HWND first = Keen(top, 10), second = Keen(top, 100);
    SetFocus(first);
    // What each window hears of Control with each key: GetKeyState's, then GetAsyncKeyState's.
    recorder.NoteWith([](HWND, UINT, WPARAM, LPARAM) {
        return std::string(GetKeyState(VK_CONTROL) < 0 ? "down" : "up") +
               (GetAsyncKeyState(VK_CONTROL) < 0 ? " down" : " up");
    });
    recorder.Clear();
    driver.Burst([&] {
        driver.HoldModifiers(MOD_CONTROL);
        driver.Key('C');
        driver.ReleaseModifiers(MOD_CONTROL);
        driver.Key(VK_TAB);
        driver.Key('V', MOD_CONTROL);
        driver.Key('X');
        driver.HoldModifiers(MOD_CONTROL);
        driver.Press(Inside(first));
        driver.Release(Inside(second));
    });
    const auto key = [](HWND window, WPARAM pressed, const char* control) {
        return Posted(window, WM_KEYDOWN).WParam(pressed).State(control);
    };
    EXPECT_SEQUENCE(
        recorder,
        {key(first, VK_CONTROL, "down down"), key(first, 'C', "down down"), key(first, VK_TAB, "up down"),
         key(second, 'V', "down down"), key(second, 'X', "up down"), key(second, VK_CONTROL, "down down")},
        recorder.Of({WM_KEYDOWN}));
    // The press took the capture before the release was placed.
    EXPECT_SEQUENCE(recorder, {Posted(first, WM_LBUTTONUP).WParam(MK_CONTROL)}, recorder.Of({WM_LBUTTONUP}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(FocusAndCapture, ADisabledWindowGetsNoMouse) {
    EnableWindow(b, FALSE);
    driver.Click(Inside(b));
    for (const HeardMessage& heard : recorder.Of({WM_LBUTTONDOWN})) EXPECT_NE(heard.window, b);
}

}  // namespace

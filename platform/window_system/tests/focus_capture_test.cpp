// The keyboard focus and the mouse capture: who hears of each change, in what order, and where
// the input goes meanwhile.
#include <gtest/gtest.h>

#include "small_dialogs.h"
#include "testing/input_driver.h"

namespace {

using namespace small_dialogs;

class FocusAndCapture : public ::testing::Test {
protected:
    InputDriver driver;
    HWND top = nullptr, a = nullptr, b = nullptr;

    void SetUp() override {
        top = Recorder(nullptr, 0, 0, 200, 100);
        a = Recorder(top, 10, 10, 50, 50, 1);
        b = Recorder(top, 100, 10, 50, 50, 2);
        driver.Settle();
        Log().clear();
    }
    static std::vector<std::tuple<HWND, UINT, WPARAM>> FocusChanges() {
        std::vector<std::tuple<HWND, UINT, WPARAM>> changes;
        for (const Heard& heard : Log())
            if (heard.message == WM_SETFOCUS || heard.message == WM_KILLFOCUS)
                changes.emplace_back(heard.window, heard.message, heard.wParam);
        return changes;
    }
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
    const std::vector<std::tuple<HWND, UINT, WPARAM>> expected = {
        {a, WM_SETFOCUS, 0}, {a, WM_KILLFOCUS, Handle(b)}, {b, WM_SETFOCUS, Handle(a)}};
    EXPECT_EQ(FocusChanges(), expected);
    Log().clear();
    SetFocus(b);
    EXPECT_TRUE(FocusChanges().empty()) << "the focus given again to its window changes nothing";
}

TEST_F(FocusAndCapture, KeysGoToTheFocusAndNowhereWithoutOne) {
    SetFocus(a);
    driver.Key(VK_SPACE);
    SetFocus(b);
    driver.Key(VK_RETURN);
    const std::vector<Heard> keys = LogOf(WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].window, a);
    EXPECT_EQ(keys[0].wParam, WPARAM{VK_SPACE});
    EXPECT_EQ(keys[1].window, b);
    DestroyWindow(b);
    EXPECT_NE(GetFocus(), b);
}

TEST_F(FocusAndCapture, TheCaptureTakesTheMouseWhereverItIs) {
    SetCapture(a);
    driver.Press(Inside(b));
    driver.Release(Inside(b));
    const std::vector<Heard> presses = LogOf(WM_LBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].window, a);
    EXPECT_EQ(GET_X_LPARAM(presses[0].lParam), 95) << "in the capturing window's own coordinates";
    EXPECT_EQ(GetCapture(), a);

    Log().clear();
    SetCapture(b);  // the capture moves on: the old holder hears who took it
    ReleaseCapture();
    const std::vector<Heard> changes = LogOf(WM_CAPTURECHANGED);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].window, a);
    EXPECT_EQ(changes[0].lParam, static_cast<LPARAM>(Handle(b)));
    EXPECT_EQ(changes[1].window, b);
    EXPECT_EQ(GetCapture(), nullptr);

    Log().clear();
    driver.Press(Inside(b));
    driver.Release(Inside(b));
    ASSERT_EQ(LogOf(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(LogOf(WM_LBUTTONDOWN)[0].window, b);
}

// A window that, as controls do, moves the focus on at Tab and takes the capture at a press, and
// notes what it hears of the keyboard with each key.
struct KeyHeard {
    HWND window;
    WPARAM key;
    bool control, controlNow;  // GetKeyState's and GetAsyncKeyState's
    bool operator==(const KeyHeard&) const = default;
};
std::vector<KeyHeard> keysHeard;

LRESULT KeenProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) {
        keysHeard.push_back({window, wParam, GetKeyState(VK_CONTROL) < 0, GetAsyncKeyState(VK_CONTROL) < 0});
        if (wParam == VK_TAB) SetFocus(GetWindow(window, GW_HWNDNEXT));
    }
    if (message == WM_LBUTTONDOWN) SetCapture(window);
    if (message == WM_LBUTTONUP) ReleaseCapture();
    return RecorderProcedure(window, message, wParam, lParam);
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
    keysHeard.clear();
    Log().clear();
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
    const std::vector<KeyHeard> expected = {
        {first, VK_CONTROL, true, true}, {first, 'C', true, true},   {first, VK_TAB, false, true},
        {second, 'V', true, true},       {second, 'X', false, true}, {second, VK_CONTROL, true, true},
    };
    EXPECT_EQ(keysHeard, expected);
    const std::vector<Heard> releases = LogOf(WM_LBUTTONUP);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].window, first) << "the press took the capture before the release was placed";
    EXPECT_TRUE(releases[0].wParam & MK_CONTROL);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(FocusAndCapture, ADisabledWindowGetsNoMouse) {
    EnableWindow(b, FALSE);
    driver.Click(Inside(b));
    for (const Heard& heard : LogOf(WM_LBUTTONDOWN)) EXPECT_NE(heard.window, b);
}

}  // namespace

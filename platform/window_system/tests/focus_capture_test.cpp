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

TEST_F(FocusAndCapture, ADisabledWindowGetsNoMouse) {
    EnableWindow(b, FALSE);
    driver.Click(Inside(b));
    for (const Heard& heard : LogOf(WM_LBUTTONDOWN)) EXPECT_NE(heard.window, b);
}

}  // namespace

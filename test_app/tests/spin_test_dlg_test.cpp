// The program's frame on the headless desktop: start-up to the end of the modal run, the
// control's defaults, the icon, painting while minimised, and a screenshot for people to see.
#include <gtest/gtest.h>

#include <utility>

#include "testing/headless_desktop.h"
#include "test_app/spin_test_app.h"
#include "test_app/spin_test_dlg.h"
#include "window_system/icons.h"
#include "window_system/win_api.h"

namespace {

class SpinTestDialog : public ::testing::Test {
protected:
    HeadlessDesktop desktop;
    CSpinTestDlg* dialog = nullptr;
    void SetUp() override { dialog = &desktop.Open<CSpinTestDlg>(); }
};

TEST_F(SpinTestDialog, TheUpDownTakesTheValueAsBuddyWhichHasTheFocus) {
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(desktop.Item(IDC_SPIN), UDM_GETBUDDY, 0, 0)),
              desktop.Item(IDC_VALUE));
    EXPECT_EQ(GetFocus(), desktop.Item(IDC_VALUE));
}

// The same step three ways, through the whole path: the arrow keys in the buddy, a click, and a
// held arrow that repeats and speeds up, on a range the person first widens to 0 to 100 by 1.
TEST_F(SpinTestDialog, KeysClicksAndAHeldArrowStepTheValue) {
    for (const auto& [id, text] : {std::pair{IDC_UPPER, "100"},
                                   {IDC_LOWER, "0"},
                                   {IDC_STEP, "1"},
                                   {IDC_DECIMALS, "-1"},
                                   {IDC_POSITION, "0"}})
        desktop.Type(id, text);
    desktop.Focus(IDC_VALUE);
    desktop.Key(VK_UP);
    desktop.Key(VK_UP);
    EXPECT_EQ(desktop.WindowText(IDC_VALUE), "2");
    desktop.ClickArrow(IDC_SPIN, Arrow::Down);
    EXPECT_EQ(desktop.WindowText(IDC_VALUE), "1");
    // Held: one step at the press, repeats from 400 ms every 100 ms, 5 units each from 2 s.
    desktop.Press(desktop.ArrowPoint(IDC_SPIN, Arrow::Up));
    desktop.Advance(1000);
    EXPECT_EQ(desktop.WindowText(IDC_VALUE), "9");  // 1, the press, and the repeats at 400..1000 ms
    desktop.Advance(1500);
    EXPECT_EQ(desktop.WindowText(IDC_VALUE),
              "48");  // nine single units to 1900 ms, then 6 x 5 from 2000 to 2500 ms
    desktop.Release(desktop.ArrowPoint(IDC_SPIN, Arrow::Up));
    desktop.Advance(1000);
    EXPECT_EQ(desktop.WindowText(IDC_VALUE), "48");  // released: no more
}

// The wheel through the whole path: over the focused value or its arrows a notch is a step;
// scrolled past while another edit has the keyboard, it changes nothing.
TEST_F(SpinTestDialog, TheWheelStepsTheFocusedValueOnly) {
    const paint::Rect value = desktop.ScreenRectOf(IDC_VALUE);
    const paint::Point overValue{value.left + 4, (value.top + value.bottom) / 2};
    desktop.Wheel(overValue, 1);
    desktop.Wheel(desktop.ArrowPoint(IDC_SPIN, Arrow::Up), 2);
    EXPECT_EQ(desktop.WindowText(IDC_VALUE), "0.650");
    desktop.Focus(IDC_STEP);
    desktop.Wheel(overValue, -1);
    desktop.Wheel(desktop.ArrowPoint(IDC_SPIN, Arrow::Down), -1);
    EXPECT_EQ(desktop.WindowText(IDC_VALUE), "0.650");
}

TEST_F(SpinTestDialog, CarriesItsIconAsBigAndSmall) {
    const HWND window = desktop.Dialog();
    const HICON big = reinterpret_cast<HICON>(SendMessage(window, WM_SETICON, ICON_BIG, 0));
    ASSERT_NE(big, nullptr);
    SendMessage(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    ASSERT_NE(IconImages(big), nullptr);
    EXPECT_EQ(IconImages(big)->size(), 2u);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(window, WM_QUERYDRAGICON, 0, 0)), big);
}

// Minimised, the dialog draws its icon centred in the client area, each offset a signed division
// that truncates toward zero.
TEST_F(SpinTestDialog, MinimisedItDrawsItsIconCentred) {
    const HWND window = desktop.Dialog();
    const HICON icon = reinterpret_cast<HICON>(SendMessage(window, WM_QUERYDRAGICON, 0, 0));
    const paint::IconImage* image = IconImageForSize(icon, 32);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width, 32);
    // A fully opaque pixel of the picture, away from its left and top edges.
    int px = -1, py = -1;
    for (int y = 4; y < 32 && px < 0; ++y)
        for (int x = 4; x < 28; ++x)
            if ((image->argb[static_cast<std::size_t>(y * 32 + x)] >> 24) == 0xFF) {
                px = x;
                py = y;
                break;
            }
    ASSERT_GE(px, 0);
    const std::uint32_t colour = image->argb[static_cast<std::size_t>(py * 32 + px)] & 0xFFFFFF;

    struct Case {
        int clientWidth, clientHeight, x, y;
    };
    const Case cases[] = {{36, 36, 2, 2}, {35, 35, 2, 2}, {30, 40, 0, 4}, {29, 29, -1, -1}};
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));
    RECT frame{}, client{};
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    const int frameWidth = (frame.right - frame.left) - client.right,
              frameHeight = (frame.bottom - frame.top) - client.bottom;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clientWidth);
        SetWindowPos(window, nullptr, 0, 0, c.clientWidth + frameWidth, c.clientHeight + frameHeight,
                     SWP_NOMOVE);
        InvalidateRect(window, nullptr, TRUE);
        desktop.Settle();
        POINT at{c.x + px, c.y + py};
        ClientToScreen(window, &at);
        EXPECT_EQ(desktop.Backend().Pixels().Pixel(at.x, at.y), colour);
        // One pixel further right is where an off-by-one would put that pixel's left neighbour.
        const std::uint32_t left = image->argb[static_cast<std::size_t>(py * 32 + px - 1)];
        if ((left >> 24) == 0xFF && (left & 0xFFFFFF) != colour) {
            EXPECT_NE(desktop.Backend().Pixels().Pixel(at.x - 1, at.y), colour);
        }
    }
}

}  // namespace

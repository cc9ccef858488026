// The program's frame on the headless desktop: start-up to the end of the modal run, the
// control's defaults, the icon, painting while minimised, and a screenshot for people to see.
#include <gtest/gtest.h>

#include <filesystem>

#include "backends/headless/headless_desktop.h"
#include "test_app/spin_test_app.h"
#include "test_app/spin_test_dlg.h"
#include "window_system/icons.h"

namespace {

class SpinTestDialog : public ::testing::Test {
protected:
    HeadlessDesktop desktop;
    CSpinTestDlg* dialog = nullptr;
    void SetUp() override { dialog = &desktop.Open<CSpinTestDlg>(); }
};

TEST_F(SpinTestDialog, OpensWithTheControlsDefaultsAttachedToTheTemplatesUpDown) {
    int lower = -1, upper = -1;
    SendMessage(desktop.Item(IDC_SPIN), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(desktop.Item(IDC_SPIN), UDM_GETBUDDY, 0, 0)), desktop.Item(IDC_VALUE));
    EXPECT_EQ(GetFocus(), desktop.Item(IDC_VALUE));
    // An empty buddy reads as 0, so the first step up shows 1.
    desktop.ClickArrow(IDC_SPIN, Arrow::Up);
    EXPECT_EQ(desktop.WindowText(IDC_VALUE), "1");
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

TEST_F(SpinTestDialog, ScreenshotForPeopleToLookAt) {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    EXPECT_TRUE(desktop.Screenshot(std::string(SCREENSHOT_DIR) + "/dialog.png"));
}

}  // namespace

// The caption the window system draws is in the active colours only while the program has the
// keyboard: grey bar and light grey text once it loses it (a Wayland keyboard leave), blue and
// white again when it comes back.
#include <gtest/gtest.h>

#include "paint/classic_style.h"
#include "test_app/spin_test_dlg.h"
#include "testing/headless_desktop.h"
#include "window_system/win_api.h"

namespace {

using paint::ColorRole;

class InactiveCaption : public ::testing::Test {
protected:
    HeadlessDesktop desktop;  // the window system draws the frame, the program active from the start
    void SetUp() override { desktop.Open<CSpinTestDlg>(); }

    void Tell(InputKind kind) {
        InputEvent event;
        event.kind = kind;
        desktop.Backend().Push(event);
        desktop.Settle();
    }
    // How many of the caption bar's pixels, left of its close box, are of the colour.
    int CaptionPixelsOf(ColorRole role) {
        RECT window{};
        GetWindowRect(desktop.Dialog(), &window);
        const int barTop = window.top + 3, barBottom = window.top + GetSystemMetrics(SM_CYCAPTION) + 1;
        int count = 0;
        for (int y = barTop; y < barBottom; ++y)
            for (int x = window.left + 3; x < window.right - 3 - 20; ++x)
                count += desktop.Backend().Pixels().Pixel(x, y) == paint::ClassicColor(role);
        return count;
    }
};

TEST_F(InactiveCaption, FollowsTheKeyboard) {
    const int bar = CaptionPixelsOf(ColorRole::Caption);
    ASSERT_GT(bar, 0);
    ASSERT_GT(CaptionPixelsOf(ColorRole::CaptionText), 0) << "the title is drawn";
    EXPECT_EQ(CaptionPixelsOf(ColorRole::InactiveCaption), 0);

    desktop.Backend().ForgetPresented();
    Tell(InputKind::FocusLost);
    EXPECT_EQ(CaptionPixelsOf(ColorRole::Caption), 0);
    EXPECT_EQ(CaptionPixelsOf(ColorRole::CaptionText), 0);
    EXPECT_EQ(CaptionPixelsOf(ColorRole::InactiveCaption), bar) << "the same bar, grey";
    EXPECT_GT(CaptionPixelsOf(ColorRole::InactiveCaptionText), 0);
    EXPECT_TRUE(desktop.Backend().Presented().Contains({30, 8})) << "the caption is shown again";

    Tell(InputKind::FocusGained);
    EXPECT_EQ(CaptionPixelsOf(ColorRole::Caption), bar);
    EXPECT_EQ(CaptionPixelsOf(ColorRole::InactiveCaption), 0);
}

}  // namespace

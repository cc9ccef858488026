// The dialog where a display scales its text (Xft.dpi 96, 120, 144, 192): the marks, the arrows,
// the caption and its close box and the icon grow with the system font, edges stay one pixel.
#include <gtest/gtest.h>

#include "paint/classic_style.h"
#include "test_app/spin_test_dlg.h"
#include "testing/headless_desktop.h"
#include "window_system/control_device.h"
#include "window_system/win_api.h"

namespace {

using paint::ColorRole;

class TextScaling : public ::testing::TestWithParam<int> {
protected:
    HeadlessDesktop desktop{Options(GetParam())};
    void SetUp() override { desktop.Open<CSpinTestDlg>(); }

    static HeadlessOptions Options(int dotsPerInch) {
        HeadlessOptions options;
        options.dotsPerInch = dotsPerInch;
        options.screen = {900, 900};
        return options;
    }
    // The classic pixels at 96 dpi, scaled as the system font's line (13 pixels there) is.
    int Scaled(int pixels) {
        const paint::FontMetrics metrics = MeasuringDevice(nullptr)->Metrics();
        return (2 * pixels * metrics.height + 13) / 26;
    }
    std::uint32_t Pixel(int x, int y) { return desktop.Backend().Pixels().Pixel(x, y); }
    // How many pixels of a run along a row, from x on, are of the colour.
    int RunOf(int x, int y, ColorRole role) {
        int run = 0;
        while (Pixel(x + run, y) == paint::ClassicColor(role)) ++run;
        return run;
    }
};

TEST_P(TextScaling, MarksArrowsAndTheCloseBoxGrowWithTheText) {
    // The check box's sunken square: its shadow ring's top row, from the square's corner.
    const paint::Rect trim = desktop.ScreenRectOf(IDC_TRIM_ZEROS);
    const int size = Scaled(13);
    const int top = trim.top + (trim.Height() - size) / 2;
    EXPECT_EQ(RunOf(trim.left, top, ColorRole::Shadow3D), size - 1);  // its last pixel is the lit ring's
    EXPECT_EQ(Pixel(trim.left + 1, top + 1), paint::ClassicColor(ColorRole::DarkShadow3D))
        << "edges are one pixel";

    // The up-down's width, and its arrow: the black rows of the up arrow's widest line.
    const paint::Rect arrows = desktop.ScreenRectOf(IDC_SPIN);
    EXPECT_EQ(arrows.Width(), Scaled(16));
    int widest = 0;
    for (int y = arrows.top; y < (arrows.top + arrows.bottom) / 2; ++y)
        for (int x = arrows.left; x < arrows.right; ++x)
            widest = std::max(widest, RunOf(x, y, ColorRole::WindowText));
    EXPECT_GE(widest, Scaled(16) / 2 - 1);

    // The caption is as tall as its text needs, and the close box's hit area as wide as its picture.
    RECT frame;
    GetWindowRect(desktop.Dialog(), &frame);
    const int captionMiddle = frame.top + 3 + Scaled(18) / 2;
    const auto hit = [&](int x) {
        return SendMessage(desktop.Dialog(), WM_NCHITTEST, 0,
                           MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(captionMiddle)));
    };
    const int closeRight = frame.right - 3 - Scaled(2);
    EXPECT_EQ(hit(closeRight - 1), HTCLOSE);
    EXPECT_EQ(hit(closeRight - Scaled(16)), HTCLOSE);
    EXPECT_EQ(hit(closeRight - Scaled(16) - 1), HTCAPTION);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), Scaled(18) + 1);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), Scaled(32));
}

INSTANTIATE_TEST_SUITE_P(Dpi, TextScaling, ::testing::Values(96, 120, 144, 192),
                         [](const ::testing::TestParamInfo<int>& dpi) { return std::to_string(dpi.param); });

}  // namespace

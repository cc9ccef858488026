// The dialog taken to a screen of another density while it is open (a Wayland window moved to an
// output of another scale): laid out and drawn as if it had opened there, what the person did
// to it kept.
#include <gtest/gtest.h>

#include <algorithm>

#include "test_app/spin_test_dlg.h"
#include "testing/headless_desktop.h"
#include "window_system/win_api.h"

namespace {

HeadlessOptions At(int dotsPerInch) {
    HeadlessOptions options;
    options.dotsPerInch = dotsPerInch;
    return options;
}

// What the person does before the move: a new step typed, one step up, the focus left on
// the value, whose text is then selected.
void Use(HeadlessDesktop& desktop) {
    desktop.Type(IDC_STEP, "0.25");
    desktop.ClickArrow(IDC_SPIN, Arrow::Up);
    desktop.Focus(IDC_VALUE);
}

bool Same(const paint::Surface& a, const paint::Surface& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Data(), a.Data() + a.Width() * a.Height(), b.Data());
}

TEST(DensityChange, TheDialogLooksAsIfOpenedAtTheNewDensity) {
    struct Case {
        int from, to;
    };
    for (const Case c : {Case{96, 192}, Case{192, 96}, Case{96, 144}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " dpi");
        paint::Surface moved;
        std::string value;
        {
            HeadlessDesktop desktop(At(c.from));
            desktop.Open<CSpinTestDlg>();
            Use(desktop);
            desktop.Backend().ChangeDensity(c.to);
            desktop.Settle();
            moved = desktop.Backend().Pixels();
            value = desktop.WindowText(IDC_VALUE);
            EXPECT_EQ(desktop.Backend().Shown().clientSize, moved.Extent())
                << "the backend shows the new size";
            if (HasFailure()) desktop.Screenshot("density-moved.png");
        }
        HeadlessDesktop there(At(c.to));
        there.Open<CSpinTestDlg>();
        Use(there);
        EXPECT_EQ(value, there.WindowText(IDC_VALUE));
        EXPECT_TRUE(Same(moved, there.Backend().Pixels()))
            << moved.Width() << "x" << moved.Height() << " moved, " << there.Backend().Pixels().Width() << "x"
            << there.Backend().Pixels().Height() << " opened there";
    }
}

}  // namespace

// A bounded random stream of what a person can do to the dialog (clicks, drags, keys, typing,
// the clipboard, time passing) must leave it standing: every control alive, texts within their
// limit, the up-down position within its range, and the dialog still answering.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <utility>

#include "testing/headless_desktop.h"
#include "test_app/spin_test_dlg.h"
#include "window_system/control_device.h"

namespace {

TEST(RandomInput, LeavesTheDialogStandingAndAnswering) {
    HeadlessDesktop desktop;
    desktop.Open<CSpinTestDlg>();
    std::mt19937 random(20261222);
    const paint::Rect window = [&] {
        RECT r{};
        GetWindowRect(desktop.Dialog(), &r);
        return ToPaintRect(r);
    }();
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Anywhere but where a click ends the dialog: OK, Cancel and the caption's close box.
    const paint::Rect ok = desktop.ScreenRectOf(IDOK), cancel = desktop.ScreenRectOf(IDCANCEL);
    POINT clientTop{0, 0};
    ClientToScreen(desktop.Dialog(), &clientTop);
    auto anywhere = [&] {
        for (;;) {
            const paint::Point at{window.left + pick(window.Width()), window.top + pick(window.Height())};
            if (!ok.Contains(at) && !cancel.Contains(at) && at.y >= clientTop.y) return at;
        }
    };
    // Enter and Escape would end the dialog: everything else a keyboard has that the dialog uses.
    const UINT keys[] = {VK_TAB, VK_LEFT, VK_RIGHT,  VK_UP,    VK_DOWN, VK_HOME,
                         VK_END, VK_BACK, VK_DELETE, VK_SPACE, 'A'};
    const char* texts[] = {
        "0",    "7", ".", "-", "e", "%", "x", "1e308", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
        "\xFF", " "};
    const char* clipboard[] = {"", "3.5", "line one\nline two", "\x01\x02"};
    const std::string huge(40000, '9');  // more than an edit holds

    int reopened = 0;
    for (int step = 0; step < 3000; ++step) {
        switch (pick(9)) {
            case 0: desktop.Click(anywhere()); break;
            case 1: {  // a drag, sometimes out of the window
                const paint::Point from = anywhere();
                desktop.Press(from);
                desktop.MoveTo({from.x + pick(200) - 100, from.y + pick(60) - 30});
                desktop.Advance(static_cast<Milliseconds>(pick(700)));
                desktop.Release(anywhere());
                break;
            }
            case 2:
                desktop.Key(keys[pick(static_cast<int>(std::size(keys)))],
                            pick(3) == 0 ? unsigned{MOD_SHIFT} : 0u);
                break;
            case 3: desktop.Keys(texts[pick(static_cast<int>(std::size(texts)))]); break;
            case 4: desktop.Key("ACVXZ"[pick(5)], MOD_CONTROL); break;
            case 5: SetClipboardText(pick(5) == 4 ? huge : std::string(clipboard[pick(4)])); break;
            case 6: desktop.Advance(static_cast<Milliseconds>(pick(3000))); break;
            case 7: desktop.DoubleClick(IDC_VALUE + static_cast<UINT>(pick(3))); break;
            case 8:
                desktop.Press(desktop.ArrowPoint(IDC_SPIN, pick(2) ? Arrow::Up : Arrow::Down));
                desktop.Advance(static_cast<Milliseconds>(pick(6000)));
                desktop.Release(anywhere());
                break;
        }
        // Space on a focused OK or Cancel ends the dialog, as it should: then a person opens it again.
        if (!IsWindowVisible(desktop.Dialog())) {
            desktop.Open<CSpinTestDlg>();
            ++reopened;
        }
    }
    EXPECT_LT(reopened, 300);

    ASSERT_TRUE(IsWindow(desktop.Dialog()));
    ASSERT_TRUE(IsWindowVisible(desktop.Dialog()));
    for (UINT id :
         {IDC_VALUE, IDC_LOWER, IDC_UPPER, IDC_POSITION, IDC_PRINT_FORMAT, IDC_DECIMALS, IDC_STEP}) {
        ASSERT_TRUE(IsWindow(desktop.Item(id)));
        EXPECT_LE(desktop.WindowText(id).size(), 30000u);
    }
    int lower = 0, upper = 0;
    SendMessage(desktop.Item(IDC_SPIN), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                reinterpret_cast<LPARAM>(&upper));
    const int position = static_cast<short>(
        LOWORD(static_cast<UINT_PTR>(SendMessage(desktop.Item(IDC_SPIN), UDM_GETPOS, 0, 0))));
    EXPECT_GE(position, lower);
    EXPECT_LE(position, upper);
    // Still answering: a person puts the settings back (the lower bound twice, since the first may
    // sit above the old upper one), types a value and steps up from it.
    desktop.Click(IDC_USE_DECIMALS);
    for (const auto& [id, text] : {std::pair{IDC_LOWER, "0"},
                                   {IDC_UPPER, "100"},
                                   {IDC_LOWER, "0"},
                                   {IDC_STEP, "1"},
                                   {IDC_DECIMALS, "-1"},
                                   {IDC_POSITION, "41"}})
        desktop.Type(id, text);
    desktop.ClickArrow(IDC_SPIN, Arrow::Up);
    EXPECT_EQ(desktop.WindowText(IDC_VALUE), "42");
}

}  // namespace

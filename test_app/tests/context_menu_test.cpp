// The edit's context menu in the test dialog, as a person uses it: a right click, the Menu key
// or Shift+F10 opens it; what cannot act is grey; the mouse, the arrows, Enter and the
// mnemonics choose; Escape or a click elsewhere closes it, and the click does nothing else.
#include <gtest/gtest.h>

#include "paint/classic_style.h"
#include "test_app/spin_test_dlg.h"
#include "testing/headless_desktop.h"
#include "window_system/win_api.h"

namespace {

using paint::ColorRole;

// The menu's lines from the top at the classic size: a 3-pixel border, lines 17 tall and
// separators 8, the text 17 in from the border.
constexpr int BORDER = 3, LINE = 17, SEPARATOR = 8, COLUMN = 17;
enum MenuLine { UNDO, CUT, COPY, PASTE, DELETE, SELECT_ALL };
constexpr int LINE_TOPS[] = {BORDER,
                             BORDER + LINE + SEPARATOR,
                             BORDER + 2 * LINE + SEPARATOR,
                             BORDER + 3 * LINE + SEPARATOR,
                             BORDER + 4 * LINE + SEPARATOR,
                             BORDER + 5 * LINE + 2 * SEPARATOR};

class ContextMenu : public ::testing::Test {
protected:
    HeadlessDesktop desktop;
    void SetUp() override {
        desktop.Open<CSpinTestDlg>();
        desktop.Type(IDC_VALUE, "0.75");  // something to undo, nothing selected
    }

    paint::Point InValue() const {
        const paint::Rect value = desktop.ScreenRectOf(IDC_VALUE);
        return {value.left + 6, (value.top + value.bottom) / 2};
    }
    std::uint32_t Pixel(paint::Point at) { return desktop.Backend().Pixels().Pixel(at.x, at.y); }
    // Dark ink of the line's text: black when it can act, none in the embossed grey when not.
    int BlackIn(paint::Point menu, MenuLine line) {
        int black = 0;
        for (int y = menu.y + LINE_TOPS[line]; y < menu.y + LINE_TOPS[line] + LINE; ++y)
            for (int x = menu.x + BORDER + COLUMN; x < menu.x + BORDER + COLUMN + 40; ++x) {
                const std::uint32_t pixel = Pixel({x, y});
                black +=
                    ((pixel >> 16) & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40 && (pixel & 0xFF) < 0x40;
            }
        return black;
    }
    bool MenuAt(paint::Point menu) {
        return Pixel(menu) == paint::ClassicColor(ColorRole::Light3D) &&
               Pixel({menu.x + 1, menu.y + 1}) == paint::ClassicColor(ColorRole::Highlight3D);
    }
    void RightClick(paint::Point at) {
        desktop.Press(at, MouseButton::Right);
        desktop.Release(at, MouseButton::Right);
    }
};

TEST_F(ContextMenu, ARightClickOpensItWithWhatCannotActGreyAndTheMouseChooses) {
    const paint::Point at = InValue();
    bool shown = false;
    desktop.WhenIdle([&] {
        shown = MenuAt(at);
        EXPECT_GT(BlackIn(at, UNDO), 0);
        EXPECT_EQ(BlackIn(at, CUT), 0) << "nothing is selected";
        EXPECT_EQ(BlackIn(at, COPY), 0);
        EXPECT_EQ(BlackIn(at, PASTE), 0) << "the clipboard is empty";
        EXPECT_EQ(BlackIn(at, DELETE), 0);
        EXPECT_GT(BlackIn(at, SELECT_ALL), 0);
        // A greyed line does nothing; Select All does.
        const paint::Point copy{at.x + 30, at.y + LINE_TOPS[COPY] + LINE / 2};
        desktop.MoveTo(copy);
        desktop.Press(copy);
        desktop.Release(copy);
    });
    desktop.WhenIdle([&] {
        const paint::Point selectAll{at.x + 30, at.y + LINE_TOPS[SELECT_ALL] + LINE / 2};
        desktop.MoveTo(selectAll);
        desktop.Press(selectAll);
        desktop.Release(selectAll);
    });
    RightClick(at);
    EXPECT_TRUE(shown) << "no menu at the click";
    EXPECT_FALSE(MenuAt(at)) << "the menu stayed on the screen";
    EXPECT_EQ(SendMessage(desktop.Item(IDC_VALUE), EM_GETSEL, 0, 0), MAKELRESULT(0, 4));
    EXPECT_EQ(GetFocus(), desktop.Item(IDC_VALUE));
}

// From the keyboard: the Menu key and Shift+F10 open it under the caret; the arrows go round
// the lines, Enter and the mnemonics choose, and a chosen line acts as its keys do.
TEST_F(ContextMenu, TheKeyboardOpensAndDrivesIt) {
    desktop.WhenIdle([&] { desktop.Keys("a"); });  // Select &All
    desktop.Key(VK_APPS);
    EXPECT_EQ(desktop.WindowText(IDC_VALUE), "0.75") << "the mnemonic was typed";
    EXPECT_EQ(SendMessage(desktop.Item(IDC_VALUE), EM_GETSEL, 0, 0), MAKELRESULT(0, 4));

    // Down from none is Undo; round the top, Up from Undo is Select All (greyed now: all is
    // selected), then Delete, Paste (grey), Copy.
    desktop.WhenIdle([&] {
        desktop.Key(VK_DOWN);
        for (int up = 0; up < 4; ++up) desktop.Key(VK_UP);
        desktop.Key(VK_RETURN);
    });
    desktop.Key(VK_F10, MOD_SHIFT);
    EXPECT_EQ(desktop.Backend().ClipboardText(), "0.75");

    desktop.WhenIdle([&] { desktop.Keys("t"); });  // Cu&t
    desktop.Key(VK_APPS);
    EXPECT_EQ(desktop.WindowText(IDC_VALUE), "");
    desktop.WhenIdle([&] { desktop.Keys("u"); });  // &Undo brings it back
    desktop.Key(VK_APPS);
    EXPECT_EQ(desktop.WindowText(IDC_VALUE), "0.75");
}

TEST_F(ContextMenu, EscapeOrAClickElsewhereClosesItAndDoesNothingElse) {
    const paint::Point at = InValue();
    desktop.WhenIdle([&] { desktop.Key(VK_ESCAPE); });
    RightClick(at);
    EXPECT_FALSE(MenuAt(at));
    EXPECT_EQ(desktop.WindowText(IDC_VALUE), "0.75");

    const paint::Rect step = desktop.ScreenRectOf(IDC_STEP);  // beside the menu, not under it
    desktop.WhenIdle([&] { desktop.Click({step.left + 4, step.top + 4}); });
    RightClick(at);
    EXPECT_FALSE(MenuAt(at));
    EXPECT_EQ(GetFocus(), desktop.Item(IDC_VALUE)) << "the click that closed the menu also clicked";
    desktop.Click({step.left + 4, step.top + 4});
    EXPECT_EQ(GetFocus(), desktop.Item(IDC_STEP));
}

// Near the window's right and bottom edges the menu opens up and to the left of the pointer,
// so all of it shows.
TEST_F(ContextMenu, NearTheEdgesItOpensToTheOtherSide) {
    const paint::Rect decimals = desktop.ScreenRectOf(IDC_DECIMALS);
    const paint::Point at{decimals.right - 3, decimals.bottom - 3};
    paint::Point corner{-1, -1};
    desktop.WhenIdle([&] {
        // The menu's bottom-right corner is its darkest ring's: find it at the pointer.
        const std::uint32_t dark = paint::ClassicColor(ColorRole::DarkShadow3D);
        if (Pixel({at.x - 1, at.y - 1}) == dark) corner = {at.x, at.y};
        desktop.Key(VK_ESCAPE);
    });
    RightClick(at);
    EXPECT_EQ(corner.x, at.x) << "the menu does not end at the pointer";
}

}  // namespace

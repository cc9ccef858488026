// The test dialog in a terminal's character cells: it fits 80 x 24 with its frame, every control
// is visible and apart, each label shares its row with what it labels, and a person reads
// the dialog's parts there.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>

#include "backends/terminal/cell_device.h"
#include "resources/resource.h"
#include "test_app/spin_test_dlg.h"
#include "testing/headless_desktop.h"
#include "window_system/control_device.h"

namespace {

class DialogInCells : public ::testing::Test {
protected:
    void SetUp() override {
        desktop.Open<CSpinTestDlg>();
        InputEvent focus;
        focus.kind = InputKind::FocusGained;
        desktop.Backend().Push(focus);
        desktop.Settle();
    }
    std::vector<HWND> Controls() const {
        std::vector<HWND> controls;
        for (HWND c = GetWindow(desktop.Dialog(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            controls.push_back(c);
        return controls;
    }
    static paint::Rect RectOf(HWND control) {
        RECT r{};
        GetWindowRect(control, &r);
        return ToPaintRect(r);
    }
    static bool IsGroupBox(HWND control) {
        return (GetWindowLong(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX &&
               GetWindowTextString(control).size() > 0 && ClassOf(control) == "BUTTON";
    }
    static std::string ClassOf(HWND control) {
        char name[32] = {};
        GetClassName(control, name, sizeof name);
        return name;
    }
    std::string Screen() const {
        std::string all;
        for (int y = 0; y < grid.Height(); ++y) all += grid.RowText(y) + "\n";
        return all;
    }

    const bool localeSet = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    terminal::CellGrid grid = [] {
        terminal::CellGrid g;
        g.Resize(78, 22);
        return g;
    }();
    terminal::CellDevice device{grid, terminal::Charset::Unicode};
    HeadlessDesktop desktop{&device};
};

TEST_F(DialogInCells, FitsAnEightyByTwentyFourTerminalWithItsFrame) {
    const paint::Rect dialog = RectOf(desktop.Dialog());
    EXPECT_LE(dialog.Width() + 2, 80);
    EXPECT_LE(dialog.Height() + 2, 24);
}

// Group boxes hold controls; anything else overlaps nothing, and lies wholly inside or wholly
// outside each group box's frame.
TEST_F(DialogInCells, EveryControlIsVisibleAndApart) {
    const std::vector<HWND> controls = Controls();
    const paint::Rect client = RectOf(desktop.Dialog());
    for (HWND a : controls) {
        const paint::Rect ra = RectOf(a);
        SCOPED_TRACE(GetWindowTextString(a) + " #" + std::to_string(GetDlgCtrlID(a)));
        EXPECT_FALSE(ra.IsEmpty());
        EXPECT_EQ(ra.Intersect(client), ra);
        for (HWND b : controls) {
            if (a == b || IsGroupBox(a)) continue;
            const paint::Rect rb = RectOf(b);
            if (IsGroupBox(b)) {
                const paint::Rect inside = rb.Inflate(-1, -1);
                EXPECT_TRUE(ra.Intersect(inside) == ra || ra.Intersect(rb).IsEmpty())
                    << GetWindowTextString(b);
            } else {
                EXPECT_TRUE(ra.Intersect(rb).IsEmpty()) << GetWindowTextString(b);
            }
        }
    }
}

TEST_F(DialogInCells, LabelsShareTheRowOfWhatTheyLabel) {
    for (HWND control : Controls()) {
        if (ClassOf(control) != "STATIC") continue;
        SCOPED_TRACE(GetWindowTextString(control));
        const HWND labelled = GetWindow(control, GW_HWNDNEXT);
        ASSERT_NE(labelled, nullptr);
        EXPECT_EQ(RectOf(control).top, RectOf(labelled).top);
        EXPECT_EQ(RectOf(control).Height(), 1);
    }
    EXPECT_EQ(desktop.ScreenRectOf(IDC_USE_FORMAT).top, desktop.ScreenRectOf(IDC_PRINT_FORMAT).top);
    EXPECT_EQ(desktop.ScreenRectOf(IDC_USE_DECIMALS).top, desktop.ScreenRectOf(IDC_DECIMALS).top);
    EXPECT_EQ(desktop.ScreenRectOf(IDC_VALUE).top, desktop.ScreenRectOf(IDC_SPIN).top);
}

// What a person reads: the value in its field with two arrows beside it, the options and the
// check box in brackets, the default button marked.
TEST_F(DialogInCells, APersonReadsEachPart) {
    ASSERT_TRUE(localeSet);
    const std::string screen = Screen();
    const paint::Rect value = desktop.ScreenRectOf(IDC_VALUE), spin = desktop.ScreenRectOf(IDC_SPIN);
    EXPECT_EQ(spin.left, value.right);
    EXPECT_EQ(spin.Width(), 2);
    EXPECT_NE(grid.RowText(spin.top).find("▲▼"), std::string::npos);
    EXPECT_NE(grid.RowText(value.top).find("0.500"), std::string::npos);
    EXPECT_NE(screen.find("┌ Test Value ─"), std::string::npos);
    EXPECT_NE(screen.find("(*) Number of decimal places (-1 for none):"), std::string::npos);
    EXPECT_NE(screen.find("( ) Formatting string:"), std::string::npos);
    EXPECT_NE(screen.find("[ ] Trim trailing zeros"), std::string::npos);
    // The default button between angle brackets, the other between square ones.
    const std::string buttons = grid.RowText(desktop.ScreenRectOf(IDOK).top);
    const auto ok = buttons.find("OK"), cancel = buttons.find("Cancel");
    ASSERT_NE(ok, std::string::npos);
    ASSERT_NE(cancel, std::string::npos);
    EXPECT_LT(buttons.rfind('<', ok), ok);
    EXPECT_LT(buttons.find('>', ok), buttons.rfind('[', cancel));
    EXPECT_NE(buttons.find(']', cancel), std::string::npos);
}

// A terminal's screen reader reads where the cursor stands: on the caret in an edit, on the
// label of a button or check box that has the focus.
TEST_F(DialogInCells, TheCursorStandsOnTheFocusedControl) {
    const paint::Rect value = desktop.ScreenRectOf(IDC_VALUE);
    ASSERT_TRUE(device.Cursor());
    EXPECT_EQ(device.Cursor()->y, value.top);
    EXPECT_GE(device.Cursor()->x, value.left);
    struct Case {
        UINT id;
        const char* label;
    };
    for (const Case& c :
         {Case{IDC_TRIM_ZEROS, "Trim trailing zeros"}, Case{IDOK, "OK"}, Case{IDCANCEL, "Cancel"}}) {
        SCOPED_TRACE(c.label);
        desktop.Focus(c.id);
        desktop.Settle();
        ASSERT_TRUE(device.Cursor());
        const std::string row = grid.RowText(device.Cursor()->y);
        EXPECT_EQ(device.Cursor()->y, desktop.ScreenRectOf(c.id).top);
        // The row's text is UTF-8 (box lines): the label's column counts characters, not bytes.
        const std::string before = row.substr(0, row.find(c.label));
        const auto column =
            std::count_if(before.begin(), before.end(), [](char b) { return (b & 0xC0) != 0x80; });
        EXPECT_EQ(column, device.Cursor()->x) << row;
    }
    desktop.Focus(IDC_STEP);
    desktop.Settle();
    ASSERT_TRUE(device.Cursor());
    EXPECT_EQ(device.Cursor()->y, desktop.ScreenRectOf(IDC_STEP).top);
}

// Hebrew typed into the value edit goes into the cells in its visual order, the caret (the
// terminal's cursor) through it in the text's order: after the last letter typed at the left of
// the Hebrew, and after Home and three Rights (a, b, shin) at its right end.
TEST_F(DialogInCells, RightToLeftTextIsInItsVisualOrderAndTheCursorWalksItsOrder) {
    desktop.Focus(IDC_VALUE);
    desktop.SelectAll();
    desktop.Keys("ab\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");  // ab, shin lamed vav final-mem
    desktop.Settle();
    const paint::Rect value = desktop.ScreenRectOf(IDC_VALUE);
    const std::string row = grid.RowText(value.top);
    EXPECT_NE(row.find("ab\xD7\x9D\xD7\x95\xD7\x9C\xD7\xA9"), std::string::npos) << row;
    ASSERT_TRUE(device.Cursor());
    const int start = device.Cursor()->x - 2;  // after b, the last letter's left
    desktop.Key(VK_HOME);
    desktop.Settle();
    EXPECT_EQ(device.Cursor()->x, start);
    for (int n = 0; n < 3; ++n) desktop.Key(VK_RIGHT);
    desktop.Settle();
    EXPECT_EQ(device.Cursor()->x, start + 5) << "on the cell after shin, the rightmost letter";
}

}  // namespace

namespace {

// The edit's context menu in cells: a boxed list of its lines by the caret, readable, and gone
// again once Escape closes it.
TEST_F(DialogInCells, TheEditsContextMenuIsABoxedList) {
    std::string shown;
    desktop.WhenIdle([&] {
        shown = Screen();
        desktop.Key(VK_ESCAPE);
    });
    desktop.Key(VK_APPS);
    for (const char* line : {"Undo", "Cut", "Copy", "Paste", "Delete", "Select All"})
        EXPECT_NE(shown.find(line), std::string::npos) << line << " in\n" << shown;
    EXPECT_EQ(Screen().find("Select All"), std::string::npos) << Screen();
}

}  // namespace

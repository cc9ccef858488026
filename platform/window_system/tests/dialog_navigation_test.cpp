// The dialog manager on templates of the test's own: the tab order and groups, Enter and
// Escape, the first focus as WM_INITDIALOG asks, and a modal run's result.
#include <gtest/gtest.h>

#include <vector>

#include "small_dialogs.h"
#include "testing/input_driver.h"

namespace {

using namespace small_dialogs;

std::vector<int> commands;  // the ids of the WM_COMMANDs the dialog procedure heard

// Hears the commands; ends the dialog on OK and Cancel when it runs modally.
INT_PTR CommandProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM initParam) {
    static bool modal = false;
    if (message == WM_INITDIALOG) modal = initParam != 0;
    if (message == WM_INITDIALOG) return TRUE;
    if (message != WM_COMMAND) return FALSE;
    commands.push_back(LOWORD(wParam));
    if (modal && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
        EndDialog(dialog, LOWORD(wParam) + 100);
    return TRUE;
}

class DialogNavigation : public ::testing::Test {
protected:
    InputDriver driver;
    void SetUp() override { commands.clear(); }
    static int FocusId() { return GetDlgCtrlID(GetFocus()); }
    // Each id the focus visits, pressing the key that many times.
    std::vector<int> Visits(UINT key, int times, unsigned modifiers = 0) {
        std::vector<int> visited;
        for (int n = 0; n < times; ++n) {
            driver.Key(key, modifiers);
            visited.push_back(FocusId());
        }
        return visited;
    }
};

// Tab stops in template order: 1, (2 no stop), 3 (disabled), 4, (5 hidden), 6 and 7 a group.
DialogTemplate TabTemplate() {
    return Dialog({Item(1, "one", 5, 5, 40, 10, WS_VISIBLE | WS_TABSTOP | WS_GROUP),
                   Item(2, "two", 5, 15, 40, 10, WS_VISIBLE),
                   Item(3, "three", 5, 25, 40, 10, WS_VISIBLE | WS_TABSTOP | WS_DISABLED | WS_GROUP),
                   Item(4, "four", 5, 35, 40, 10, WS_VISIBLE | WS_TABSTOP | WS_GROUP),
                   Item(5, "five", 50, 5, 40, 10, WS_TABSTOP | WS_GROUP),
                   Item(6, "six", 50, 15, 40, 10, WS_VISIBLE | WS_TABSTOP | WS_GROUP),
                   Item(7, "seven", 50, 25, 40, 10, WS_VISIBLE)},
                  "Face A", 8);
}

TEST_F(DialogNavigation, TabVisitsTheStopsInTemplateOrderAndShiftTabGoesBack) {
    const HWND dialog = Open(TabTemplate(), CommandProcedure);
    ASSERT_NE(dialog, nullptr);
    driver.Settle();
    EXPECT_EQ(FocusId(), 1) << "WM_INITDIALOG's TRUE puts the focus on the first tab stop";
    EXPECT_EQ(Visits(VK_TAB, 4), (std::vector<int>{4, 6, 1, 4}))
        << "disabled, hidden and plain items are passed over";
    EXPECT_EQ(Visits(VK_TAB, 3, MOD_SHIFT), (std::vector<int>{1, 6, 4}));
}

TEST_F(DialogNavigation, ArrowsMoveWithinAGroupAndWrapInIt) {
    const HWND dialog = Open(TabTemplate(), CommandProcedure);
    ASSERT_NE(dialog, nullptr);
    driver.Settle();
    SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, 6)), TRUE);
    EXPECT_EQ(Visits(VK_DOWN, 2), (std::vector<int>{7, 6}));
    EXPECT_EQ(Visits(VK_UP, 1), (std::vector<int>{7}));
    SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, 1)), TRUE);
    EXPECT_EQ(Visits(VK_DOWN, 1), (std::vector<int>{2})) << "a control in the group needs no tab stop";
}

TEST_F(DialogNavigation, EnterAndEscapeCommandOkAndCancel) {
    const HWND dialog = Open(TabTemplate(), CommandProcedure);
    ASSERT_NE(dialog, nullptr);
    driver.Settle();
    driver.Key(VK_RETURN);
    driver.Key(VK_ESCAPE);
    EXPECT_EQ(commands, (std::vector<int>{IDOK, IDCANCEL}));  // no default button: IDOK
    EXPECT_EQ(FocusId(), 1);
}

TEST_F(DialogNavigation, InitDialogFalseKeepsTheFocusItGave) {
    const HWND dialog = Open(TabTemplate(), [](HWND window, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message != WM_INITDIALOG) return FALSE;
        SetFocus(GetDlgItem(window, 4));
        return FALSE;
    });
    ASSERT_NE(dialog, nullptr);
    driver.Settle();
    EXPECT_EQ(FocusId(), 4);
}

TEST_F(DialogNavigation, AModalRunEndsWithTheResultEndDialogGave) {
    RegisterTestClasses();
    const DialogTemplate dialog = TabTemplate();
    driver.WhenIdle([this] { driver.Key(VK_ESCAPE); });
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &dialog, nullptr, CommandProcedure, 1), IDCANCEL + 100);
    driver.WhenIdle([this] { driver.Key(VK_TAB); });
    driver.WhenIdle([this] {
        EXPECT_EQ(FocusId(), 4);
        driver.Key(VK_RETURN);
    });
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &dialog, nullptr, CommandProcedure, 1), IDOK + 100);
    EXPECT_EQ(commands, (std::vector<int>{IDCANCEL, IDOK}));
}

}  // namespace

// The dialog as built from its template and used from the keyboard: rectangles from dialog
// units, Tab order, option-button groups, the default push button, Enter, Escape and the close box.
#include <gtest/gtest.h>

#include "testing/dialog_desktop.h"
#include "test_app/spin_test_app.h"
#include "test_app/spin_test_dlg.h"

namespace {

class DialogKeyboard : public ::testing::Test {
protected:
    DialogDesktop desktop;
    void SetUp() override { desktop.Open<CSpinTestDlg>(); }
    UINT FocusId() const { return static_cast<UINT>(GetDlgCtrlID(GetFocus())); }
    bool IsDefault(UINT id) const {
        return (GetWindowLong(desktop.Item(id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    }
};

TEST_F(DialogKeyboard, TabVisitsTheTabStopsInTemplateOrderAndShiftTabGoesBack) {
    // The option group is entered at its checked button, the decimals'; the print format's edit
    // is disabled while that one is checked, so Tab passes it.
    const UINT order[] = {IDC_VALUE,      IDC_LOWER, IDC_UPPER, IDC_POSITION, IDC_USE_DECIMALS, IDC_DECIMALS,
                          IDC_TRIM_ZEROS, IDOK,      IDCANCEL,  IDC_STEP,     IDC_VALUE};
    ASSERT_EQ(FocusId(), IDC_VALUE);
    for (std::size_t i = 1; i < std::size(order); ++i) {
        desktop.Key(VK_TAB);
        EXPECT_EQ(FocusId(), order[i]) << "after " << i << " tabs";
    }
    for (std::size_t i = std::size(order) - 1; i > 0; --i) {
        desktop.KeyDown(VK_SHIFT);
        desktop.Key(VK_TAB, MOD_SHIFT);
        desktop.KeyUp(VK_SHIFT);
        EXPECT_EQ(FocusId(), order[i - 1]);
    }
}

TEST_F(DialogKeyboard, TabIntoAnEditSelectsItsWholeText) {
    SetWindowText(desktop.Item(IDC_LOWER), "12.5");
    desktop.Key(VK_TAB);
    ASSERT_EQ(FocusId(), IDC_LOWER);
    DWORD start = 99, end = 99;
    SendMessage(desktop.Item(IDC_LOWER), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
}

TEST_F(DialogKeyboard, ArrowsMoveWithinTheOptionButtonGroupAndSelect) {
    desktop.Focus(IDC_USE_FORMAT);
    desktop.Key(VK_DOWN);
    EXPECT_EQ(FocusId(), IDC_USE_DECIMALS);
    EXPECT_EQ(IsDlgButtonChecked(desktop.Dialog(), IDC_USE_DECIMALS), BST_CHECKED);
    desktop.Key(VK_DOWN);  // the group is two buttons: round to the first
    EXPECT_EQ(FocusId(), IDC_USE_FORMAT);
    EXPECT_EQ(IsDlgButtonChecked(desktop.Dialog(), IDC_USE_FORMAT), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(desktop.Dialog(), IDC_USE_DECIMALS), BST_UNCHECKED);
    // Tab leaves the group and comes back to its checked button.
    desktop.Key(VK_TAB);
    EXPECT_EQ(FocusId(), IDC_PRINT_FORMAT);
    desktop.KeyDown(VK_SHIFT);
    desktop.Key(VK_TAB, MOD_SHIFT);
    desktop.KeyUp(VK_SHIFT);
    EXPECT_EQ(FocusId(), IDC_USE_FORMAT);
}

TEST_F(DialogKeyboard, ThePushButtonWithTheFocusIsTheDefaultWhileItHasIt) {
    EXPECT_TRUE(IsDefault(IDOK));
    desktop.Focus(IDCANCEL);
    EXPECT_TRUE(IsDefault(IDCANCEL));
    EXPECT_FALSE(IsDefault(IDOK));
    desktop.Focus(IDC_STEP);
    EXPECT_TRUE(IsDefault(IDOK));
    EXPECT_FALSE(IsDefault(IDCANCEL));
}

TEST_F(DialogKeyboard, ControlsSitWhereTheirDialogUnitsSay) {
    RECT unit{0, 0, 4, 8};
    MapDialogRect(desktop.Dialog(), &unit);
    const int baseX = unit.right, baseY = unit.bottom;
    auto pixels = [&](int dlu, int base, int per) { return (dlu * base + per / 2) / per; };
    RECT client{};
    GetClientRect(desktop.Dialog(), &client);
    EXPECT_EQ(client.right, pixels(209, baseX, 4));
    EXPECT_EQ(client.bottom, pixels(198, baseY, 8));
    // Rows of the template: Minimum's edit at 61, 60 and 40 x 14 dialog units.
    RECT lower{};
    GetWindowRect(desktop.Item(IDC_LOWER), &lower);
    POINT origin{0, 0};
    ClientToScreen(desktop.Dialog(), &origin);
    // The place and the size are converted each on its own, so the far edges may round apart.
    EXPECT_EQ(lower.left - origin.x, pixels(61, baseX, 4));
    EXPECT_EQ(lower.top - origin.y, pixels(60, baseY, 8));
    EXPECT_EQ(lower.right - lower.left, pixels(40, baseX, 4));
    EXPECT_EQ(lower.bottom - lower.top, pixels(14, baseY, 8));
    // The up-down control stands at its buddy's right edge, as high as the buddy: at the edge
    // itself, or (the platform's) over the two pixels of the buddy's border there.
    RECT value{}, spin{};
    GetWindowRect(desktop.Item(IDC_VALUE), &value);
    GetWindowRect(desktop.Item(IDC_SPIN), &spin);
    EXPECT_EQ(spin.top, value.top);
    EXPECT_EQ(spin.bottom, value.bottom);
    EXPECT_LE(spin.left, value.right);
    EXPECT_LE(spin.right, origin.x + pixels(141, baseX, 4));
    EXPECT_GE(spin.right, origin.x + pixels(141, baseX, 4) - 2);
}

// A modal run from the application's start to its end, scripted as a person would act.
class ModalRun : public ::testing::Test {
protected:
    DialogDesktop desktop;
    // A key pressed the next time the modal loop has nothing to do.
    void ThenPress(UINT key) {
        desktop.WhenIdle([this, key] { desktop.Key(key); });
    }
    static INT_PTR RunDialog() {
        CSpinTestDlg dialog;
        return dialog.DoModal();
    }
};

// Enter presses the push button with the focus, else the default one; Escape cancels wherever
// the focus is.
TEST_F(ModalRun, EnterPressesTheFocusedPushButtonElseOkAndEscapeCancels) {
    struct Case {
        const char* what;
        bool onCancel;  // Shift+Tab twice from the value's edit: past Step to Cancel
        UINT key;
        INT_PTR result;
    };
    const Case cases[] = {
        {"Enter in the value's edit", false, VK_RETURN, IDOK},
        {"Escape in the value's edit", false, VK_ESCAPE, IDCANCEL},
        {"Enter on Cancel", true, VK_RETURN, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.onCancel)
            desktop.WhenIdle([this] {
                desktop.KeyDown(VK_SHIFT);
                desktop.Key(VK_TAB, MOD_SHIFT);
                desktop.Key(VK_TAB, MOD_SHIFT);
                desktop.KeyUp(VK_SHIFT);
            });
        desktop.WhenIdle([this, c] {
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.onCancel ? IDCANCEL : IDC_VALUE);
            desktop.Key(c.key);
        });
        EXPECT_EQ(RunDialog(), c.result);
    }
}

TEST_F(ModalRun, TheCloseBoxCancels) {
    // With nothing left to do, the headless desktop closes the window as a person would.
    EXPECT_EQ(RunDialog(), IDCANCEL);
}

TEST_F(ModalRun, TheApplicationRunsTheDialogThenEndsWithoutALoopOfItsOwn) {
    ThenPress(VK_TAB);
    ThenPress(VK_RETURN);
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(GetFocus(), nullptr);  // the dialog and its controls are gone
}

}  // namespace

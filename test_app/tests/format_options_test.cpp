// A person at the test dialog's formatting options: the decimals edit, the print format, the two
// option buttons and the trimming check box, each rewriting the shown value at once.
#include "person_at_dialog.h"

namespace {

using Seen = std::vector<std::string>;

class FormatOptions : public PersonAtDialog {
protected:
    // Which of the print format's edit, the decimals' edit and the check box take input.
    std::string LiveControls() const {
        return std::string(Enabled(IDC_PRINT_FORMAT) ? "format " : "") +
               (Enabled(IDC_DECIMALS) ? "decimals " : "") + (Enabled(IDC_TRIM_ZEROS) ? "trim" : "");
    }
};

// While the edit is emptied for a new count, 0 decimals apply and the digits the buddy stops
// showing are gone; a count typed over the selected one in one keystroke loses nothing more.
TEST_F(FormatOptions, EachKeystrokeInTheDecimalsEditRewritesTheValue) {
    struct Case {
        const char* clicks;  // before typing
        const char* keystrokes;
        Seen values;
    };
    const Case cases[] = {
        {"u", "1", {"0.6"}},
        {"u", "\b1", {"1", "1.0"}},
        {"", "\b3", {"0", "0.000"}},  // 0.5 to no decimals rounds to the even 0
        {"", "10", {"0.5", "0.5000000000"}},
        {"u", "-1", {"1", "1"}},  // the lone minus is 0 decimals too
        {"", "x", {"0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clicks) + " " + c.keystrokes);
        desktop.Open<CSpinTestDlg>();
        Arrows(c.clicks);
        EXPECT_EQ(TypeOver(IDC_DECIMALS, c.keystrokes), c.values);
    }
}

TEST_F(FormatOptions, OneDecimalThenThreeAgain) {
    Arrows("u");
    ASSERT_EQ(Value(), "0.550");
    TypeOver(IDC_DECIMALS, "1");
    EXPECT_EQ(Value(), "0.6");
    TypeOver(IDC_DECIMALS, "3");
    EXPECT_EQ(Value(), "0.600");
    Arrows("u");  // from what is shown, 0.6
    EXPECT_EQ(Value(), "0.650");
}

// -1 decimals is the general form, on which trimming has no effect.
TEST_F(FormatOptions, MinusOneDecimalsIsTheGeneralFormWhateverTheTrimming) {
    TypeOver(IDC_DECIMALS, "-1");
    for (const char* position : {"0.25", "2", "1234567"}) {
        TypeOver(IDC_POSITION, position);
        const std::string untrimmed = Value();
        desktop.Click(IDC_TRIM_ZEROS);
        EXPECT_TRUE(Checked(IDC_TRIM_ZEROS));
        EXPECT_EQ(Value(), untrimmed);
        desktop.Click(IDC_TRIM_ZEROS);
    }
    EXPECT_EQ(Value(), "1.23457e+06");
}

TEST_F(FormatOptions, TheCheckBoxTrimsAndUntrims) {
    desktop.Click(IDC_TRIM_ZEROS);
    EXPECT_TRUE(Checked(IDC_TRIM_ZEROS));
    EXPECT_EQ(Value(), "0.5");
    Arrows("u");
    EXPECT_EQ(Value(), "0.55");
    desktop.Focus(IDC_TRIM_ZEROS);  // the arrow's click gave the keyboard to the value's edit
    desktop.Key(VK_SPACE);
    EXPECT_FALSE(Checked(IDC_TRIM_ZEROS));
    EXPECT_EQ(Value(), "0.550");
}

// The option buttons switch which edits take input, by mouse or by the arrow keys in their group,
// and each rewrites the value in the form it chooses.
TEST_F(FormatOptions, TheOptionButtonsChooseTheFormAndTheLiveEdits) {
    EXPECT_EQ(LiveControls(), "decimals trim");
    desktop.Click(IDC_USE_FORMAT);
    EXPECT_TRUE(Checked(IDC_USE_FORMAT));
    EXPECT_FALSE(Checked(IDC_USE_DECIMALS));
    EXPECT_EQ(LiveControls(), "format ");
    EXPECT_EQ(Value(), "5.000000e-01");
    desktop.Click(IDC_USE_DECIMALS);
    EXPECT_EQ(LiveControls(), "decimals trim");
    EXPECT_EQ(Value(), "0.500");
    // From the keyboard: Up in the group selects the other button, as a click would.
    desktop.Key(VK_UP);
    EXPECT_TRUE(Checked(IDC_USE_FORMAT));
    EXPECT_EQ(LiveControls(), "format ");
    EXPECT_EQ(Value(), "5.000000e-01");
    desktop.Key(VK_DOWN);
    EXPECT_TRUE(Checked(IDC_USE_DECIMALS));
    EXPECT_EQ(Value(), "0.500");
}

// A disabled control takes no click: the print format's edit keeps the focus elsewhere, and the
// check box keeps its state while the print format is chosen.
TEST_F(FormatOptions, DisabledControlsTakeNoInput) {
    desktop.Click(IDC_PRINT_FORMAT);
    EXPECT_NE(GetFocus(), desktop.Item(IDC_PRINT_FORMAT));
    desktop.Click(IDC_USE_FORMAT);
    desktop.Click(IDC_TRIM_ZEROS);
    desktop.Click(IDC_DECIMALS);
    EXPECT_FALSE(Checked(IDC_TRIM_ZEROS));
    EXPECT_NE(GetFocus(), desktop.Item(IDC_DECIMALS));
    EXPECT_EQ(Value(), "5.000000e-01");
}

// The print format is applied at every keystroke; a text that is not a usable format yet falls
// back to the decimals.
TEST_F(FormatOptions, EachKeystrokeInThePrintFormatRewritesTheValue) {
    struct Case {
        const char* keystrokes;
        Seen values;
    };
    const Case cases[] = {
        {"%.2f", {"0.500", "0.500", "0.500", "0.50"}},
        {"%g%%", {"0.500", "0.5", "0.500", "0.5%"}},
        {"%d", {"0.500", "0.500"}},                         // not a real conversion
        {"%f%f", {"0.500", "0.500000", "0.500", "0.500"}},  // two conversions
        {"%+.1e]", {"0.500", "0.500", "0.500", "0.500", "+5.0e-01", "+5.0e-01]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keystrokes);
        desktop.Open<CSpinTestDlg>();
        desktop.Click(IDC_USE_FORMAT);
        EXPECT_EQ(TypeOver(IDC_PRINT_FORMAT, c.keystrokes), c.values);
    }
}

// Clearing the print format falls back to the current count and trimming; a format that writes
// text before the number leaves nothing that reads as a number, so the next step starts from 0.
TEST_F(FormatOptions, AClearedPrintFormatFallsBackToTheDecimals) {
    desktop.Click(IDC_TRIM_ZEROS);
    desktop.Click(IDC_USE_FORMAT);
    EXPECT_EQ(Value(), "5.000000e-01");
    EXPECT_EQ(TypeOver(IDC_PRINT_FORMAT, "\b"), Seen{"0.5"});
    // "v" and "v=" are formats without a conversion: the buddy shows them, and they read as 0.
    EXPECT_EQ(TypeOver(IDC_PRINT_FORMAT, "v=%.2f"), (Seen{"v", "v=", "0", "0", "0", "v=0.00"}));
    Arrows("u");
    EXPECT_EQ(Value(), "v=0.05");
    // Back to the decimals: the format goes, the count and the check mark are applied again.
    desktop.Click(IDC_USE_DECIMALS);
    EXPECT_EQ(Value(), "0");
}

// A whole modal run, as the program makes it: the dialog opens with the test settings, a person
// types one decimal and closes it.
TEST_F(FormatOptions, TheModalRunOpensWithTheTestSettingsToo) {
    DestroyWindow(desktop.Dialog());
    std::vector<std::string> seen;
    auto value = [] {
        CString text;
        CWnd::FromHandle(GetDlgItem(GetParent(GetFocus()), IDC_VALUE))->GetWindowText(text);
        return std::string(text);
    };
    desktop.WhenIdle([&] {
        seen.push_back(value());
        desktop.Key(VK_UP);
    });
    desktop.WhenIdle([&] {
        seen.push_back(value());
        desktop.Key(VK_ESCAPE);
    });
    CSpinTestDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(seen, (Seen{"0.500", "0.550"}));
}

}  // namespace

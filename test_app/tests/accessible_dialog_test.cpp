// What the dialog tells assistive technology, through the window system's own interface: each
// control's role, name (its label), states and the spin button's real value and range; and the
// events, in order, as a person tabs, types, steps and clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/headless_desktop.h"
#include "test_app/spin_test_dlg.h"
#include "window_system/accessibility.h"
#include "window_system/range_value.h"
#include "window_system/win_api.h"

namespace {

ACCESSIBLEINFO InfoOf(HWND window) {
    ACCESSIBLEINFO info;
    EXPECT_TRUE(SendMessage(window, WM_GETACCESSIBLE, 0, reinterpret_cast<LPARAM>(&info)));
    return info;
}

// The name a screen reader speaks: the label's text, else the window's own.
std::string NameOf(HWND window) {
    const ACCESSIBLEINFO info = InfoOf(window);
    return GetWindowTextString(info.labelledBy ? info.labelledBy : window);
}

struct Heard {
    DWORD event;
    HWND window;
    LONG object;
};
std::vector<Heard> g_heard;
void Hear(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG, DWORD, DWORD) {
    g_heard.push_back({event, window, object});
}

class AccessibleDialog : public ::testing::Test {
protected:
    HeadlessDesktop desktop;
    void SetUp() override { desktop.Open<CSpinTestDlg>(); }
    HWND Item(UINT id) const { return desktop.Item(id); }
};

TEST_F(AccessibleDialog, EveryControlHasItsRoleAndName) {
    struct Case {
        UINT id;
        DWORD role;
        const char* name;
    };
    const Case cases[] = {
        {IDC_VALUE, ROLE_SYSTEM_TEXT, "Value:"},
        {IDC_SPIN, ROLE_SYSTEM_SPINBUTTON, "Value:"},
        {IDC_LOWER, ROLE_SYSTEM_TEXT, "Minimum:"},
        {IDC_UPPER, ROLE_SYSTEM_TEXT, "Maximum:"},
        {IDC_POSITION, ROLE_SYSTEM_TEXT, "Position:"},
        {IDC_STEP, ROLE_SYSTEM_TEXT, "Increment:"},
        // No static text before these two: the option button beside each names it.
        {IDC_PRINT_FORMAT, ROLE_SYSTEM_TEXT, "Formatting string:"},
        {IDC_DECIMALS, ROLE_SYSTEM_TEXT, "Number of decimal places (-1 for none):"},
        {IDC_USE_FORMAT, ROLE_SYSTEM_RADIOBUTTON, "Formatting string:"},
        {IDC_TRIM_ZEROS, ROLE_SYSTEM_CHECKBUTTON, "Trim trailing zeros"},
        {IDOK, ROLE_SYSTEM_PUSHBUTTON, "OK"},
        {IDCANCEL, ROLE_SYSTEM_PUSHBUTTON, "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InfoOf(Item(c.id)).role, c.role);
        EXPECT_EQ(NameOf(Item(c.id)), c.name);
    }
    EXPECT_EQ(InfoOf(desktop.Dialog()).role, ROLE_SYSTEM_DIALOG);
    int groups = 0, labels = 0;
    for (HWND child = GetWindow(desktop.Dialog(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const DWORD role = InfoOf(child).role;
        groups += role == ROLE_SYSTEM_GROUPING;
        labels += role == ROLE_SYSTEM_STATICTEXT;
    }
    EXPECT_EQ(groups, 3);
    EXPECT_EQ(labels, 5);
}

TEST_F(AccessibleDialog, StatesFollowFocusChecksAndTheDefaultButton) {
    EXPECT_TRUE(InfoOf(Item(IDC_VALUE)).state & STATE_SYSTEM_FOCUSED);
    EXPECT_TRUE(InfoOf(Item(IDC_SPIN)).state & STATE_SYSTEM_FOCUSED);  // through its buddy
    EXPECT_TRUE(InfoOf(Item(IDOK)).state & STATE_SYSTEM_DEFAULT);
    EXPECT_FALSE(InfoOf(Item(IDCANCEL)).state & STATE_SYSTEM_DEFAULT);
    const bool trims = SendMessage(Item(IDC_TRIM_ZEROS), BM_GETCHECK, 0, 0) == BST_CHECKED;
    EXPECT_EQ((InfoOf(Item(IDC_TRIM_ZEROS)).state & STATE_SYSTEM_CHECKED) != 0, trims);
    desktop.Click(IDC_TRIM_ZEROS);
    EXPECT_EQ((InfoOf(Item(IDC_TRIM_ZEROS)).state & STATE_SYSTEM_CHECKED) != 0, !trims);
    EXPECT_FALSE(InfoOf(Item(IDC_VALUE)).state & STATE_SYSTEM_FOCUSED);
    // The option buttons enable one of the two edits beside them.
    desktop.Click(IDC_USE_FORMAT);
    EXPECT_FALSE(InfoOf(Item(IDC_PRINT_FORMAT)).state & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_TRUE(InfoOf(Item(IDC_DECIMALS)).state & STATE_SYSTEM_UNAVAILABLE);
}

TEST_F(AccessibleDialog, TheSpinButtonTellsItsRealValueAndRangeAndSteps) {
    UDRANGEVALUE range;
    ASSERT_TRUE(SendMessage(Item(IDC_SPIN), UDM_GETRANGEVALUE, 0, reinterpret_cast<LPARAM>(&range)));
    EXPECT_DOUBLE_EQ(range.value, 0.5);
    EXPECT_DOUBLE_EQ(range.minimum, 0.1);
    EXPECT_DOUBLE_EQ(range.maximum, 1.0);
    EXPECT_DOUBLE_EQ(range.step, 0.05);
    SendMessage(Item(IDC_SPIN), UDM_STEP, 1, 0);  // as the up arrow, through UDN_DELTAPOS
    EXPECT_EQ(desktop.WindowText(IDC_VALUE), "0.550");
    // Typed text is the value, as the control reads it.
    desktop.Type(IDC_VALUE, "0.7");
    SendMessage(Item(IDC_SPIN), UDM_GETRANGEVALUE, 0, reinterpret_cast<LPARAM>(&range));
    EXPECT_DOUBLE_EQ(range.value, 0.7);
    // A value set from outside stays within the range.
    for (const auto& [asked, shown] : {std::pair{0.25, "0.250"}, {7.0, "1.000"}, {-3.0, "0.100"}}) {
        const double value = asked;
        EXPECT_TRUE(SendMessage(Item(IDC_SPIN), UDM_SETRANGEVALUE, 0, reinterpret_cast<LPARAM>(&value)));
        EXPECT_EQ(desktop.WindowText(IDC_VALUE), shown);
    }
}

TEST_F(AccessibleDialog, EventsComeInTheOrderThingsHappen) {
    g_heard.clear();
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, nullptr, Hear, 0,
                                               0, WINEVENT_INCONTEXT);
    desktop.Key(VK_UP);   // in the value's edit: its text changes, the caret goes to 0
    desktop.Key(VK_TAB);  // to the minimum
    desktop.Keys("5");    // over its selected text
    desktop.Click(IDC_TRIM_ZEROS);
    UnhookWinEvent(hook);
    desktop.Key(VK_TAB);  // heard by nobody
    const std::vector<std::pair<DWORD, HWND>> expected = {
        {EVENT_OBJECT_VALUECHANGE, Item(IDC_VALUE)},
        {EVENT_OBJECT_FOCUS, Item(IDC_LOWER)},
        {EVENT_OBJECT_VALUECHANGE, Item(IDC_LOWER)},
        {EVENT_OBJECT_FOCUS, Item(IDC_TRIM_ZEROS)},
        {EVENT_OBJECT_STATECHANGE, Item(IDC_TRIM_ZEROS)},
        {EVENT_OBJECT_VALUECHANGE, Item(IDC_VALUE)},  // the value written again, trimmed
    };
    std::vector<std::pair<DWORD, HWND>> heard;
    for (const Heard& h : g_heard)
        if (h.object == OBJID_CLIENT) heard.emplace_back(h.event, h.window);
    EXPECT_EQ(heard, expected);
    const bool caretHeard = std::any_of(g_heard.begin(), g_heard.end(), [&](const Heard& h) {
        return h.event == EVENT_OBJECT_LOCATIONCHANGE && h.object == OBJID_CARET &&
               h.window == Item(IDC_LOWER);
    });
    EXPECT_TRUE(caretHeard);
}

}  // namespace

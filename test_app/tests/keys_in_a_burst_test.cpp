// Keys that come faster than the dialog takes them (a fast typist, a terminal's paste, a tool
// sending keys) do what the same keys do pressed one at a time: each with its own modifiers,
// each to the control that has the focus when its turn comes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "test_app/spin_test_dlg.h"
#include "testing/headless_desktop.h"

namespace {

// What a person sees after the keys: every edit's text and selection, where the focus is, and
// what the clipboard holds.
std::string Outcome(HeadlessDesktop& desktop) {
    std::string seen;
    for (UINT id :
         {IDC_VALUE, IDC_LOWER, IDC_UPPER, IDC_STEP, IDC_POSITION, IDC_PRINT_FORMAT, IDC_DECIMALS}) {
        DWORD start = 0, end = 0;
        SendMessage(desktop.Item(id), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                    reinterpret_cast<LPARAM>(&end));
        seen += std::to_string(id) + "=" + desktop.WindowText(id) + "[" + std::to_string(start) + "," +
                std::to_string(end) + "] ";
    }
    return seen + "focus=" + std::to_string(GetDlgCtrlID(GetFocus())) +
           " clipboard=" + desktop.Backend().ClipboardText();
}

struct Case {
    const char* what;
    std::function<void(HeadlessDesktop&)> keys;  // from the dialog as it opens: the value has the focus
    UINT focusAfter;
    UINT changed;  // the edit whose text the keys change
    const char* text;
};

void Control(HeadlessDesktop& desktop, UINT key) {
    desktop.HoldModifiers(MOD_CONTROL);
    desktop.Key(key);
    desktop.ReleaseModifiers(MOD_CONTROL);
}

const Case CASES[] = {
    {"Ctrl+A, then typing over the value",
     [](HeadlessDesktop& d) {
         d.Key(VK_END);
         Control(d, 'A');
         d.Keys("0.25");
     },
     IDC_VALUE, IDC_VALUE, "0.25"},
    {"Ctrl+C, Tab, Ctrl+V: the value copied into the minimum",
     [](HeadlessDesktop& d) {
         Control(d, 'C');
         d.Key(VK_TAB);
         Control(d, 'V');
     },
     IDC_LOWER, IDC_LOWER, "0.500"},
    {"Shift+Tab back to the last control, then typing there",
     [](HeadlessDesktop& d) {
         d.HoldModifiers(MOD_SHIFT);
         d.Key(VK_TAB);
         d.ReleaseModifiers(MOD_SHIFT);
         d.Keys("4");
     },
     IDC_STEP, IDC_STEP, "4"},
    {"Shift+Home selects back to the start, then typing over it",
     [](HeadlessDesktop& d) {
         d.Key(VK_END);
         d.Key(VK_LEFT);
         d.Key(VK_HOME, MOD_SHIFT);
         d.Keys("9");
     },
     IDC_VALUE, IDC_VALUE, "90"},
};

TEST(KeysInABurst, DoWhatTheSameKeysDoOneAtATime) {
    for (const Case& burst : CASES) {
        SCOPED_TRACE(burst.what);
        std::string oneByOne, together;
        {
            HeadlessDesktop desktop;
            desktop.Open<CSpinTestDlg>();
            burst.keys(desktop);
            oneByOne = Outcome(desktop);
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), static_cast<int>(burst.focusAfter));
            EXPECT_EQ(desktop.WindowText(burst.changed), burst.text);
        }
        {
            HeadlessDesktop desktop;
            desktop.Open<CSpinTestDlg>();
            desktop.Burst([&] { burst.keys(desktop); });
            together = Outcome(desktop);
        }
        EXPECT_EQ(together, oneByOne);
    }
}

}  // namespace

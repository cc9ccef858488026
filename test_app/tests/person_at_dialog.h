// The test dialog opened on the test desktop (ours in memory, or the platform's under Wine), with what a
// person does to it (clicks, typing keystroke by keystroke over an edit's text) and what they can see or the
// dialog holds.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "test_app/spin_test_dlg.h"

#include "testing/dialog_desktop.h"

class PersonAtDialog : public ::testing::Test {
protected:
    DialogDesktop desktop;
    void SetUp() override { desktop.Open<CSpinTestDlg>(); }

    std::string Text(UINT id) const { return desktop.WindowText(id); }
    std::string Value() const { return Text(IDC_VALUE); }
    bool Enabled(UINT id) const { return IsWindowEnabled(desktop.Item(id)) != FALSE; }
    bool Checked(UINT id) const { return IsDlgButtonChecked(desktop.Dialog(), id) == BST_CHECKED; }

    // The up-down control's integer range and position, as "0..18@8".
    std::string Mapping() const {
        int lower = -1, upper = -1;
        SendMessage(desktop.Item(IDC_SPIN), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                    reinterpret_cast<LPARAM>(&upper));
        const LRESULT position = SendMessage(desktop.Item(IDC_SPIN), UDM_GETPOS, 0, 0);
        return std::to_string(lower) + ".." + std::to_string(upper) + "@" +
               std::to_string(static_cast<short>(LOWORD(static_cast<UINT_PTR>(position))));
    }

    // Clicks on the arrows: 'u' up, 'd' down.
    void Arrows(std::string_view clicks) {
        for (char click : clicks) desktop.ClickArrow(IDC_SPIN, click == 'u' ? Arrow::Up : Arrow::Down);
    }

    // Clicks into the edit, selects its whole text and types over it, one keystroke at a time
    // ('\b' is Backspace); after each keystroke, what look sees.
    std::vector<std::string> TypeOver(UINT id, std::string_view keystrokes,
                                      const std::function<std::string()>& look) {
        desktop.Click(id);
        desktop.SelectAll();
        std::vector<std::string> seen;
        for (char key : keystrokes) {
            if (key == '\b')
                desktop.Key(VK_BACK);
            else
                desktop.Keys(std::string_view(&key, 1));
            seen.push_back(look());
        }
        return seen;
    }
    std::vector<std::string> TypeOver(UINT id, std::string_view keystrokes) {
        return TypeOver(id, keystrokes, [this] { return Value(); });
    }
};

// What an edit shows and tells as the keyboard comes and goes: its selection only while it has the
// keyboard (unless ES_NOHIDESEL), and its notifications to the window it was made with, an owned
// edit's owner included.
#include <gtest/gtest.h>

#include <vector>

#include "controls/standard_controls.h"
#include "painted_controls.h"
#include "testing/message_recorder.h"
#include "window_system/control_device.h"

namespace {

class EditKeyboard : public ::testing::Test {
protected:
    InputDriver driver{ControlScreen(240, 80)};
    HWND parent = nullptr;

    void SetUp() override {
        RegisterStandardControls();
        parent = CreateTestParent("EditKeyboardParent", MessageRecorder::HearingProcedure, 240, 80);
        driver.SetActive(true);
    }
    HWND Make(DWORD style, int y) {
        return CreateWindowEx(0, "EDIT", "selected", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, y, 100,
                              21, parent, nullptr, nullptr, nullptr);
    }
    // The selection's band, as many pixels of it as the edit shows.
    int Band(HWND edit) {
        driver.Settle();
        RECT client;
        GetClientRect(edit, &client);
        return CountOf(driver.Backend(), edit, ToPaintRect(client), Classic(paint::ColorRole::Selection));
    }
};

TEST_F(EditKeyboard, TheSelectionShowsOnlyWithTheKeyboardUnlessNoHideSel) {
    const HWND hiding = Make(0, 10), keeping = Make(ES_NOHIDESEL, 40);
    for (HWND edit : {hiding, keeping}) SendMessage(edit, EM_SETSEL, 0, 4);
    struct Step {
        const char* name;
        HWND focus;
        bool active;
        bool hidingShows, keepingShows;
    };
    const Step steps[] = {
        {"hiding focused", hiding, true, true, true},
        {"window without the keyboard", hiding, false, false, true},
        {"back", hiding, true, true, true},
        {"the other focused", keeping, true, false, true},
        {"none focused", nullptr, true, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        SetFocus(step.focus);
        driver.SetActive(step.active);
        EXPECT_EQ(Band(hiding) > 0, step.hidingShows);
        EXPECT_EQ(Band(keeping) > 0, step.keepingShows);
    }
    // The style given later counts from then on.
    SetWindowLong(hiding, GWL_STYLE, GetWindowLong(hiding, GWL_STYLE) | ES_NOHIDESEL);
    EXPECT_GT(Band(hiding), 0);
}

// An edit made with a parent window but neither WS_CHILD nor WS_POPUP is an owned window, which
// GetParent rightly does not return, yet its notifications go to that window.
TEST_F(EditKeyboard, AnOwnedEditNotifiesTheWindowItWasMadeWith) {
    MessageRecorder recorder;
    const HWND owned = CreateWindowEx(0, "EDIT", "", WS_OVERLAPPED | WS_VISIBLE | WS_BORDER, 10, 10, 100, 21,
                                      parent, nullptr, nullptr, nullptr);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(GetParent(owned), nullptr);
    SendMessage(owned, EM_LIMITTEXT, 2, 0);
    SetFocus(owned);
    recorder.Clear();
    driver.Keys("123");
    SetWindowText(owned, "x");
    std::vector<WORD> codes;
    for (const HeardMessage& heard : recorder.Of({WM_COMMAND})) {
        EXPECT_EQ(heard.window, parent);
        EXPECT_EQ(reinterpret_cast<HWND>(heard.lParam), owned);
        codes.push_back(HIWORD(heard.wParam));
    }
    EXPECT_EQ(codes, (std::vector<WORD>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_MAXTEXT, EN_UPDATE,
                                        EN_CHANGE}));
}

}  // namespace

// Buttons driven through their messages: clicks and checks, option groups, Space, disabled input.
#include "controls/button.h"

#include <gtest/gtest.h>

#include <vector>

#include "window_system/desktop.h"
#include "window_system/win_api.h"

namespace {

struct Command {
    int id;
    UINT code;
    HWND from;
};
std::vector<Command> commands;

LRESULT RecordingParentProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
    return DefWindowProc(self, message, wParam, lParam);
}

constexpr int WIDTH = 80, HEIGHT = 20;

class ButtonTest : public ::testing::Test {
protected:
    HWND parent = nullptr;

    void SetUp() override {
        ResetWindowSystem();
        ASSERT_TRUE(RegisterButtonClass());
        WNDCLASS parentClass;
        parentClass.lpfnWndProc = RecordingParentProc;
        parentClass.lpszClassName = "ButtonTestParent";
        RegisterClass(&parentClass);
        parent = CreateWindowEx(0, "ButtonTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        commands.clear();
    }
    void TearDown() override { ResetWindowSystem(); }

    HWND Add(DWORD style, int id, LPCSTR text = "Button") {
        const int y = 10 + 25 * (id % 10);
        return CreateWindowEx(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, 10, y, WIDTH, HEIGHT, parent,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    }
    static void Mouse(HWND button, UINT message, int x, int y) {
        SendMessage(button, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                    MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }
    static void Click(HWND button) {
        Mouse(button, WM_LBUTTONDOWN, 5, 5);
        Mouse(button, WM_LBUTTONUP, 5, 5);
    }
    static void Key(HWND button, UINT message, UINT key) { SendMessage(button, message, key, 0); }
    static UINT CheckOf(HWND button) { return static_cast<UINT>(SendMessage(button, BM_GETCHECK, 0, 0)); }
    static bool IsPushed(HWND button) { return (SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }
    static DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }
    // The ids that raised BN_CLICKED, in order.
    static std::vector<int> Clicked() {
        std::vector<int> ids;
        for (const Command& c : commands)
            if (c.code == BN_CLICKED) ids.push_back(c.id);
        return ids;
    }
};

TEST_F(ButtonTest, SettingTheCheckIsSilentWhileEveryWayOfClickingNotifiesOnce) {
    struct Case { DWORD type; const char* name; };
    const Case cases[] = {{BS_PUSHBUTTON, "push"},        {BS_DEFPUSHBUTTON, "default"}, {BS_CHECKBOX, "check"},
                          {BS_AUTOCHECKBOX, "auto check"}, {BS_RADIOBUTTON, "radio"},    {BS_AUTORADIOBUTTON, "auto radio"}};
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND button = Add(c.type | WS_GROUP, ++id);
        commands.clear();
        SendMessage(button, BM_SETCHECK, BST_CHECKED, 0);
        SendMessage(button, BM_SETCHECK, BST_UNCHECKED, 0);
        EXPECT_TRUE(commands.empty());

        Click(button);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].id, id);
        EXPECT_EQ(commands[0].code, BN_CLICKED);
        EXPECT_EQ(commands[0].from, button);
        Mouse(button, WM_LBUTTONDBLCLK, 5, 5);  // the second press of a double click clicks again
        Mouse(button, WM_LBUTTONUP, 5, 5);
        SendMessage(button, BM_CLICK, 0, 0);
        Key(button, WM_KEYDOWN, VK_SPACE);
        Key(button, WM_KEYUP, VK_SPACE);
        EXPECT_EQ(Clicked(), std::vector<int>(4, id));
    }
}

TEST_F(ButtonTest, OnlyAutomaticKindsChangeTheirCheckWhenClicked) {
    struct Case { DWORD type; UINT afterOne, afterTwo; };
    const Case cases[] = {{BS_AUTOCHECKBOX, BST_CHECKED, BST_UNCHECKED}, {BS_CHECKBOX, BST_UNCHECKED, BST_UNCHECKED},
                          {BS_AUTORADIOBUTTON, BST_CHECKED, BST_CHECKED}, {BS_RADIOBUTTON, BST_UNCHECKED, BST_UNCHECKED},
                          {BS_PUSHBUTTON, BST_UNCHECKED, BST_UNCHECKED}};
    int id = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        HWND button = Add(c.type | WS_GROUP, ++id);
        Click(button);
        EXPECT_EQ(CheckOf(button), c.afterOne);
        Click(button);
        EXPECT_EQ(CheckOf(button), c.afterTwo);
    }
}

TEST_F(ButtonTest, CheckValuesOutsideTheKindsStatesAreReadSensibly) {
    HWND check = Add(BS_AUTOCHECKBOX, 1);
    SendMessage(check, BM_SETCHECK, 77, 0);
    EXPECT_EQ(CheckOf(check), BST_CHECKED);
    SendMessage(check, BM_SETCHECK, BST_INDETERMINATE, 0);  // a two-state box has no third state
    EXPECT_EQ(CheckOf(check), BST_CHECKED);
    HWND push = Add(BS_PUSHBUTTON, 2);
    SendMessage(push, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(CheckOf(push), BST_UNCHECKED);
}

// Two groups of option buttons, as a dialog's template lays them out; the first starts at the
// first sibling without WS_GROUP, and holds a check box and a disabled option button.
TEST_F(ButtonTest, AnAutomaticOptionButtonClearsTheOthersOfItsGroupOnly) {
    HWND a1 = Add(BS_AUTORADIOBUTTON | WS_TABSTOP, 1);
    HWND a2 = Add(BS_AUTORADIOBUTTON, 2);
    HWND box = Add(BS_AUTOCHECKBOX, 3);
    HWND a3 = Add(BS_AUTORADIOBUTTON, 4);
    HWND b1 = Add(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5);
    HWND b2 = Add(BS_AUTORADIOBUTTON, 6);
    for (HWND checked : {a1, a2, box, b1}) SendMessage(checked, BM_SETCHECK, BST_CHECKED, 0);
    EnableWindow(a2, FALSE);
    commands.clear();

    Click(a3);
    EXPECT_EQ(CheckOf(a1), BST_UNCHECKED);
    EXPECT_EQ(CheckOf(a2), BST_UNCHECKED);  // disabled, but still of the group
    EXPECT_EQ(CheckOf(a3), BST_CHECKED);
    EXPECT_EQ(CheckOf(box), BST_CHECKED);   // not an option button
    EXPECT_EQ(CheckOf(b1), BST_CHECKED);    // another group
    EXPECT_EQ(Clicked(), std::vector<int>{4});  // clearing the others raised nothing
    // Tab into the group lands on its checked button.
    EXPECT_NE(StyleOf(a3) & WS_TABSTOP, 0u);
    EXPECT_EQ(StyleOf(a1) & WS_TABSTOP, 0u);

    Click(b2);
    EXPECT_EQ(CheckOf(b1), BST_UNCHECKED);
    EXPECT_EQ(CheckOf(a3), BST_CHECKED);
}

TEST_F(ButtonTest, ReleasingOutsideOrLosingTheCaptureClicksNothing) {
    HWND box = Add(BS_AUTOCHECKBOX, 1);
    Mouse(box, WM_LBUTTONDOWN, 5, 5);
    EXPECT_EQ(GetFocus(), box);
    EXPECT_EQ(GetCapture(), box);
    EXPECT_TRUE(IsPushed(box));
    Mouse(box, WM_MOUSEMOVE, WIDTH + 10, 5);
    EXPECT_FALSE(IsPushed(box));
    Mouse(box, WM_MOUSEMOVE, WIDTH - 1, HEIGHT - 1);
    EXPECT_TRUE(IsPushed(box));
    Mouse(box, WM_LBUTTONUP, WIDTH, 5);  // the right edge is outside
    EXPECT_FALSE(IsPushed(box));
    EXPECT_EQ(GetCapture(), nullptr);

    Mouse(box, WM_LBUTTONDOWN, 5, 5);
    ReleaseCapture();  // someone else took the mouse
    Mouse(box, WM_LBUTTONUP, 5, 5);
    EXPECT_FALSE(IsPushed(box));
    EXPECT_EQ(CheckOf(box), BST_UNCHECKED);
    EXPECT_TRUE(commands.empty());
}

TEST_F(ButtonTest, SpaceClicksOnItsReleaseAndItsAutoRepeatIsOnePress) {
    HWND box = Add(BS_AUTOCHECKBOX, 1);
    Key(box, WM_KEYDOWN, VK_SPACE);
    Key(box, WM_KEYDOWN, VK_SPACE);
    EXPECT_TRUE(IsPushed(box));
    EXPECT_TRUE(commands.empty());
    Key(box, WM_KEYUP, VK_SPACE);
    EXPECT_FALSE(IsPushed(box));
    EXPECT_EQ(CheckOf(box), BST_CHECKED);
    EXPECT_EQ(Clicked(), std::vector<int>{1});

    Key(box, WM_KEYUP, VK_SPACE);  // a release without its press
    Key(box, WM_KEYDOWN, VK_RETURN);
    Key(box, WM_KEYUP, VK_RETURN);
    Key(box, WM_KEYDOWN, VK_SPACE);
    SendMessage(box, WM_KILLFOCUS, 0, 0);  // the press ends with the focus
    Key(box, WM_KEYUP, VK_SPACE);
    EXPECT_EQ(Clicked(), std::vector<int>{1});
}

TEST_F(ButtonTest, ADisabledButtonTakesNoInputButTheProgramStillSetsItsCheck) {
    HWND box = Add(BS_AUTOCHECKBOX, 1);
    Mouse(box, WM_LBUTTONDOWN, 5, 5);
    EnableWindow(box, FALSE);  // disabled while held: the press is over
    EXPECT_EQ(GetCapture(), nullptr);
    Mouse(box, WM_LBUTTONUP, 5, 5);
    Click(box);
    Key(box, WM_KEYDOWN, VK_SPACE);
    Key(box, WM_KEYUP, VK_SPACE);
    SendMessage(box, BM_CLICK, 0, 0);
    EXPECT_FALSE(IsPushed(box));
    EXPECT_EQ(CheckOf(box), BST_UNCHECKED);
    EXPECT_TRUE(commands.empty());

    SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(CheckOf(box), BST_CHECKED);
    EnableWindow(box, TRUE);
    Click(box);
    EXPECT_EQ(CheckOf(box), BST_UNCHECKED);
}

TEST_F(ButtonTest, SetStyleMovesTheDefaultRingAndKeepsTheOtherStyleBits) {
    HWND ok = Add(BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, "OK");
    EXPECT_EQ(SendMessage(ok, WM_GETDLGCODE, 0, 0), LRESULT{DLGC_BUTTON | DLGC_DEFPUSHBUTTON});
    SendMessage(ok, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(StyleOf(ok), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
    EXPECT_EQ(SendMessage(ok, WM_GETDLGCODE, 0, 0), LRESULT{DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON});
    SendMessage(ok, BM_SETSTYLE, WS_DISABLED | BS_DEFPUSHBUTTON, TRUE);  // only the type is taken
    EXPECT_EQ(StyleOf(ok), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
}

TEST_F(ButtonTest, DialogCodesTellTheDialogManagerWhatEachKindIs) {
    struct Case { DWORD type; UINT code; };
    const Case cases[] = {{BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
                          {BS_AUTOCHECKBOX, DLGC_BUTTON},
                          {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
                          {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
                          {BS_GROUPBOX, DLGC_STATIC}};
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(SendMessage(Add(c.type, ++id), WM_GETDLGCODE, 0, 0), LRESULT{c.code});
    }
}

TEST_F(ButtonTest, AGroupBoxIsTransparentToTheMouseAndNeverClickedOrFocused) {
    HWND group = Add(BS_GROUPBOX | WS_GROUP, 1, "Group");
    HWND push = Add(BS_PUSHBUTTON, 2);
    EXPECT_EQ(SendMessage(group, WM_NCHITTEST, 0, MAKELPARAM(15, 15)), HTTRANSPARENT);
    EXPECT_EQ(SendMessage(push, WM_NCHITTEST, 0, MAKELPARAM(15, 40)), HTCLIENT);
    Click(group);
    SendMessage(group, BM_CLICK, 0, 0);
    Key(group, WM_KEYDOWN, VK_SPACE);
    Key(group, WM_KEYUP, VK_SPACE);
    EXPECT_NE(GetFocus(), group);
    EXPECT_TRUE(commands.empty());
}

TEST_F(ButtonTest, StateReportsPushedAndFocusBesideTheCheck) {
    HWND radio = Add(BS_AUTORADIOBUTTON, 1);
    SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
    SetFocus(radio);
    SendMessage(radio, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(SendMessage(radio, BM_GETSTATE, 0, 0), LRESULT{BST_CHECKED | BST_PUSHED | BST_FOCUS});
    SendMessage(radio, BM_SETSTATE, FALSE, 0);
    SetFocus(parent);
    EXPECT_EQ(SendMessage(radio, BM_GETSTATE, 0, 0), LRESULT{BST_CHECKED});
    EXPECT_TRUE(commands.empty());  // drawing pushed is no click
}

}  // namespace

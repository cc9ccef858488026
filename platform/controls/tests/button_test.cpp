// Buttons driven through their messages: clicks and checks, option groups, Space, disabled input.
#include "controls/button.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/tests/painted_controls.h"
#include "testing/message_recorder.h"
#include "window_system/control_device.h"
#include "window_system/dialog_template.h"
#include "window_system/win_api.h"

namespace {

constexpr int WIDTH = 80, HEIGHT = 20;
constexpr std::uint32_t UNTOUCHED = 0x123456;  // where nobody painted

class ButtonTest : public ::testing::Test {
protected:
    InputDriver driver{ControlScreen(400, 300, UNTOUCHED)};
    MessageRecorder recorder;
    HWND parent = nullptr;

    void SetUp() override {
        ASSERT_TRUE(RegisterButtonClass());
        parent = CreateTestParent("ButtonTestParent", MessageRecorder::HearingProcedure, 400, 300);
        recorder.Name(parent, "parent");
        ASSERT_NE(parent, nullptr);
        driver.SetActive(true);  // focus rectangles show only in the window that has the keyboard
        recorder.Clear();
    }

    HWND Add(DWORD style, int id, LPCSTR text = "Button") {
        const int y = 10 + 25 * (id % 10);
        return CreateWindowEx(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, 10, y, WIDTH, HEIGHT, parent,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    }
    // The mouse at a point of the button's client area.
    void Press(HWND button, int x, int y, int clickCount = 1) {
        driver.Press(ScreenPoint(button, x, y), MouseButton::Left, clickCount);
    }
    void MoveTo(HWND button, int x, int y) { driver.MoveTo(ScreenPoint(button, x, y)); }
    void Release(HWND button, int x, int y) { driver.Release(ScreenPoint(button, x, y)); }
    void Click(HWND button) { driver.Click(ScreenPoint(button, 5, 5)); }
    // Keys go to the window with the focus.
    void KeyDown(HWND button, UINT key) {
        if (GetFocus() != button) SetFocus(button);
        driver.KeyDown(key);
    }
    void KeyUp(HWND button, UINT key) {
        if (GetFocus() != button) SetFocus(button);
        driver.KeyUp(key);
    }
    static UINT CheckOf(HWND button) { return static_cast<UINT>(SendMessage(button, BM_GETCHECK, 0, 0)); }
    static bool IsPushed(HWND button) { return (SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }
    std::vector<HeardMessage> Commands() const { return recorder.Of({WM_COMMAND}); }
    // The ids that raised BN_CLICKED, in order.
    std::vector<int> Clicked() const {
        std::vector<int> ids;
        for (const HeardMessage& command : Commands())
            if (command.Code() == BN_CLICKED) ids.push_back(LOWORD(command.wParam));
        return ids;
    }
};

TEST_F(ButtonTest, SettingTheCheckIsSilentWhileEveryWayOfClickingNotifiesOnce) {
    struct Case {
        DWORD type;
        const char* name;
    };
    const Case cases[] = {{BS_PUSHBUTTON, "push"},   {BS_DEFPUSHBUTTON, "default"},
                          {BS_CHECKBOX, "check"},    {BS_AUTOCHECKBOX, "auto check"},
                          {BS_RADIOBUTTON, "radio"}, {BS_AUTORADIOBUTTON, "auto radio"}};
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND button = Add(c.type | WS_GROUP, ++id);
        recorder.Clear();
        SendMessage(button, BM_SETCHECK, BST_CHECKED, 0);
        SendMessage(button, BM_SETCHECK, BST_UNCHECKED, 0);
        EXPECT_TRUE(Commands().empty());

        Click(button);
        EXPECT_SEQUENCE(
            recorder,
            {Sent(parent, WM_COMMAND)
                 .Params(MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button))},
            Commands());
        Press(button, 5, 5, 2);  // the second press of a double click clicks again
        Release(button, 5, 5);
        SendMessage(button, BM_CLICK, 0, 0);
        KeyDown(button, VK_SPACE);
        KeyUp(button, VK_SPACE);
        EXPECT_EQ(Clicked(), std::vector<int>(4, id));
    }
}

TEST_F(ButtonTest, OnlyAutomaticKindsChangeTheirCheckWhenClicked) {
    struct Case {
        DWORD type;
        UINT afterOne, afterTwo;
    };
    const Case cases[] = {{BS_AUTOCHECKBOX, BST_CHECKED, BST_UNCHECKED},
                          {BS_CHECKBOX, BST_UNCHECKED, BST_UNCHECKED},
                          {BS_AUTORADIOBUTTON, BST_CHECKED, BST_CHECKED},
                          {BS_RADIOBUTTON, BST_UNCHECKED, BST_UNCHECKED},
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
    HWND a1 = Add(BS_AUTORADIOBUTTON, 1);
    HWND a2 = Add(BS_AUTORADIOBUTTON, 2);
    HWND box = Add(BS_AUTOCHECKBOX, 3);
    HWND a3 = Add(BS_AUTORADIOBUTTON, 4);
    HWND b1 = Add(BS_AUTORADIOBUTTON | WS_GROUP, 5);
    HWND b2 = Add(BS_AUTORADIOBUTTON, 6);
    for (HWND checked : {a1, a2, box, b1}) SendMessage(checked, BM_SETCHECK, BST_CHECKED, 0);
    EnableWindow(a2, FALSE);
    recorder.Clear();

    Click(a3);
    EXPECT_EQ(CheckOf(a1), BST_UNCHECKED);
    EXPECT_EQ(CheckOf(a2), BST_UNCHECKED);  // disabled, but still of the group
    EXPECT_EQ(CheckOf(a3), BST_CHECKED);
    EXPECT_EQ(CheckOf(box), BST_CHECKED);       // not an option button
    EXPECT_EQ(CheckOf(b1), BST_CHECKED);        // another group
    EXPECT_EQ(Clicked(), std::vector<int>{4});  // clearing the others raised nothing

    Click(b2);
    EXPECT_EQ(CheckOf(b1), BST_UNCHECKED);
    EXPECT_EQ(CheckOf(a3), BST_CHECKED);
}

TEST_F(ButtonTest, ReleasingOutsideOrLosingTheCaptureClicksNothing) {
    HWND box = Add(BS_AUTOCHECKBOX, 1);
    Press(box, 5, 5);
    EXPECT_EQ(GetFocus(), box);
    EXPECT_EQ(GetCapture(), box);
    EXPECT_TRUE(IsPushed(box));
    MoveTo(box, WIDTH + 10, 5);
    EXPECT_FALSE(IsPushed(box));
    MoveTo(box, WIDTH - 1, HEIGHT - 1);
    EXPECT_TRUE(IsPushed(box));
    Release(box, WIDTH, 5);  // the right edge is outside
    EXPECT_FALSE(IsPushed(box));
    EXPECT_EQ(GetCapture(), nullptr);

    Press(box, 5, 5);
    ReleaseCapture();  // someone else took the mouse
    Release(box, 5, 5);
    EXPECT_FALSE(IsPushed(box));
    EXPECT_EQ(CheckOf(box), BST_UNCHECKED);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ButtonTest, SpaceClicksOnItsReleaseAndItsAutoRepeatIsOnePress) {
    HWND box = Add(BS_AUTOCHECKBOX, 1);
    KeyDown(box, VK_SPACE);
    KeyDown(box, VK_SPACE);
    EXPECT_TRUE(IsPushed(box));
    EXPECT_TRUE(Commands().empty());
    KeyUp(box, VK_SPACE);
    EXPECT_FALSE(IsPushed(box));
    EXPECT_EQ(CheckOf(box), BST_CHECKED);
    EXPECT_EQ(Clicked(), std::vector<int>{1});

    KeyUp(box, VK_SPACE);  // a release without its press
    KeyDown(box, VK_RETURN);
    KeyUp(box, VK_RETURN);
    KeyDown(box, VK_SPACE);
    SendMessage(box, WM_KILLFOCUS, 0, 0);  // the press ends with the focus
    KeyUp(box, VK_SPACE);
    EXPECT_EQ(Clicked(), std::vector<int>{1});
}

TEST_F(ButtonTest, ADisabledButtonTakesNoInputButTheProgramStillSetsItsCheck) {
    HWND box = Add(BS_AUTOCHECKBOX, 1);
    Press(box, 5, 5);
    EnableWindow(box, FALSE);  // disabled while held: the press is over
    EXPECT_EQ(GetCapture(), nullptr);
    Release(box, 5, 5);
    Click(box);
    KeyDown(box, VK_SPACE);
    KeyUp(box, VK_SPACE);
    SendMessage(box, BM_CLICK, 0, 0);
    EXPECT_FALSE(IsPushed(box));
    EXPECT_EQ(CheckOf(box), BST_UNCHECKED);
    EXPECT_TRUE(Commands().empty());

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
    EXPECT_EQ(GetWindowStyle(ok), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
    EXPECT_EQ(SendMessage(ok, WM_GETDLGCODE, 0, 0), LRESULT{DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON});
    SendMessage(ok, BM_SETSTYLE, WS_DISABLED | BS_DEFPUSHBUTTON, TRUE);  // only the type is taken
    EXPECT_EQ(GetWindowStyle(ok), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
}

// What each kind answers to WM_GETDLGCODE is what the dialog manager acts on: a group box takes
// no focus, option buttons of a group are one tab stop that the arrows move and check within,
// a check box is a tab stop of its own, and a push button is the default while it has the focus.
TEST_F(ButtonTest, TheDialogManagerMovesOverEachKindByItsCode) {
    DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_VISIBLE;
    dialog.cx = 200;
    dialog.cy = 120;
    const auto item = [&](int id, DWORD style, short y) {
        DialogItemTemplate made;
        made.id = static_cast<DWORD>(id);
        made.windowClass = "BUTTON";
        made.text = "Item";
        made.style = WS_VISIBLE | style;
        made.x = 10;
        made.y = y;
        made.cx = 80;
        made.cy = 12;
        dialog.items.push_back(made);
    };
    item(1, BS_GROUPBOX | WS_GROUP | WS_TABSTOP, 5);  // a tab stop, yet no place for the focus
    item(2, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 20);
    item(3, BS_AUTORADIOBUTTON, 35);
    item(4, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 50);
    item(5, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 65);
    const HWND window = CreateDialogIndirectParam(
        nullptr, &dialog, nullptr, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return TRUE; }, 0);
    ASSERT_NE(window, nullptr);
    driver.Settle();
    const auto focusId = [] { return GetDlgCtrlID(GetFocus()); };
    EXPECT_EQ(focusId(), 2) << "the group box was given the focus";
    driver.Key(VK_DOWN);
    EXPECT_EQ(focusId(), 3);
    EXPECT_EQ(CheckOf(GetDlgItem(window, 3)), BST_CHECKED) << "the arrow checks the option it moves to";
    driver.Key(VK_TAB);
    EXPECT_EQ(focusId(), 4);
    driver.Key(VK_TAB);
    EXPECT_EQ(focusId(), 5);
    EXPECT_EQ(GetWindowStyle(GetDlgItem(window, 5)) & BS_TYPEMASK, DWORD{BS_DEFPUSHBUTTON});
    driver.Key(VK_TAB);
    EXPECT_EQ(focusId(), 3) << "the option group is entered at its checked button";
    EXPECT_EQ(GetWindowStyle(GetDlgItem(window, 5)) & BS_TYPEMASK, DWORD{BS_PUSHBUTTON});
}

TEST_F(ButtonTest, AGroupBoxIsTransparentToTheMouseAndNeverClickedOrFocused) {
    HWND group = Add(BS_GROUPBOX | WS_GROUP, 1, "Group");
    HWND push = Add(BS_PUSHBUTTON, 2);
    EXPECT_EQ(SendMessage(group, WM_NCHITTEST, 0, MAKELPARAM(15, 15)), HTTRANSPARENT);
    RECT pushAt;
    GetWindowRect(push, &pushAt);
    EXPECT_EQ(SendMessage(push, WM_NCHITTEST, 0,
                          MAKELPARAM(static_cast<WORD>(pushAt.left + 5), static_cast<WORD>(pushAt.top + 5))),
              HTCLIENT);
    Click(group);
    SendMessage(group, BM_CLICK, 0, 0);
    driver.Key(VK_SPACE);  // to whatever has the keyboard: the click gave the group nothing
    EXPECT_NE(GetFocus(), group);
    EXPECT_TRUE(Commands().empty());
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
    EXPECT_TRUE(Commands().empty());  // drawing pushed is no click
}

// --- What they draw. ---

using paint::ColorRole;

class ButtonPixels : public ButtonTest {
protected:
    const HeadlessBackend* screen = &driver.Backend();

    // The first painting of everything; later ones paint only what the controls invalidated.
    void PaintAll() {
        InvalidateRect(parent, nullptr, TRUE);
        driver.Settle();
    }
    std::uint32_t At(HWND window, int x, int y) const { return PixelOf(*screen, window, x, y); }
    int Count(HWND window, paint::Rect area, ColorRole role) const {
        return CountOf(*screen, window, area, Classic(role));
    }
};

TEST_F(ButtonPixels, APushButtonShowsTheDefaultRingThePushAndTheFocusAsTheyChange) {
    HWND ok = Add(BS_PUSHBUTTON, 1, "OK");
    PaintAll();
    EXPECT_EQ(At(ok, 0, 0), Classic(ColorRole::Highlight3D));
    EXPECT_EQ(At(ok, 3, 3), Classic(ColorRole::Face));

    SendMessage(ok, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    driver.Settle();
    EXPECT_EQ(At(ok, 0, 0), Classic(ColorRole::WindowFrame));
    EXPECT_EQ(At(ok, 1, 1), Classic(ColorRole::Highlight3D));

    SetFocus(ok);
    driver.Settle();
    EXPECT_EQ(At(ok, 4, 4), Classic(ColorRole::WindowText));  // the focus rectangle, inside the frame
    driver.SetActive(false);  // another window has the keyboard: the button keeps the focus, unmarked
    EXPECT_EQ(GetFocus(), ok);
    EXPECT_EQ(At(ok, 4, 4), Classic(ColorRole::Face));
    driver.SetActive(true);
    EXPECT_EQ(At(ok, 4, 4), Classic(ColorRole::WindowText));
    Press(ok, 5, 5);
    driver.Settle();
    EXPECT_EQ(At(ok, 1, 1), Classic(ColorRole::Shadow3D));
    Release(ok, 5, 5);
    SetFocus(parent);
    driver.Settle();
    EXPECT_EQ(At(ok, 1, 1), Classic(ColorRole::Highlight3D));
    EXPECT_EQ(At(ok, 4, 4), Classic(ColorRole::Face));
}

// The check box's square is 13 pixels, vertically centred: in a 20-pixel button its white
// inside spans x 2..10 and y 5..13; the option button's round field of 12 has its dot's
// middle at (6, 10). The text starts at 17, its focus rectangle one pixel before.
TEST_F(ButtonPixels, CheckAndOptionFieldsShowTheCheckThePushAndTheFocus) {
    HWND box = Add(BS_AUTOCHECKBOX, 1, "Trim");
    HWND radio = Add(BS_AUTORADIOBUTTON | WS_GROUP, 2, "Use");
    const paint::Rect inside{2, 5, 11, 14};
    const paint::Rect focusColumn{16, 0, 17, HEIGHT};
    PaintAll();
    EXPECT_EQ(Count(box, inside, ColorRole::Window), inside.Width() * inside.Height());
    EXPECT_EQ(At(radio, 6, 10), Classic(ColorRole::Window));
    EXPECT_EQ(Count(box, focusColumn, ColorRole::WindowText), 0);

    Click(box);
    Click(radio);
    driver.Settle();
    EXPECT_GT(Count(box, inside, ColorRole::WindowText), 10);
    EXPECT_EQ(At(radio, 6, 10), Classic(ColorRole::WindowText));
    EXPECT_GT(Count(radio, {15, 0, 16, HEIGHT}, ColorRole::WindowText), 0);

    Press(box, 5, 5);  // held down, the field turns grey
    driver.Settle();
    EXPECT_EQ(At(box, 2, 5), Classic(ColorRole::Face));
    EXPECT_GT(Count(box, focusColumn, ColorRole::WindowText), 0);
}

TEST_F(ButtonPixels, DisabledButtonsAreGreyWithEmbossedText) {
    HWND box = Add(BS_AUTOCHECKBOX, 1, "Trim trailing zeros");
    SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
    PaintAll();
    const paint::Rect text{17, 0, WIDTH, HEIGHT};
    ASSERT_GT(CountDark(*screen, box, text), 0);
    EnableWindow(box, FALSE);
    driver.Settle();
    EXPECT_EQ(At(box, 2, 5), Classic(ColorRole::Face));
    EXPECT_EQ(CountDark(*screen, box, {2, 5, 11, 14}), 0);  // the mark is grey
    EXPECT_EQ(CountDark(*screen, box, text), 0);
    // Embossed: grey ink over a light copy, one lighter than the face and one darker.
    const int face = Brightness(Classic(ColorRole::Face));
    EXPECT_GT(
        CountWhere(*screen, box, text, [face](std::uint32_t pixel) { return Brightness(pixel) > face; }), 0);
    EXPECT_GT(
        CountWhere(*screen, box, text, [face](std::uint32_t pixel) { return Brightness(pixel) < face; }), 0);
}

TEST_F(ButtonPixels, AGroupBoxDrawsItsEtchedLineAndCaptionButNotItsInside) {
    HWND group = CreateWindowEx(0, "BUTTON", "Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 10, 160, 80,
                                parent, nullptr, nullptr, nullptr);
    PaintAll();
    const int middle = MeasuringDevice(group)->Metrics().height / 2;
    EXPECT_EQ(At(group, 2, middle), Classic(ColorRole::Shadow3D));
    EXPECT_EQ(At(group, 2, middle + 1), Classic(ColorRole::Highlight3D));
    EXPECT_EQ(At(group, 9, middle), Classic(ColorRole::Face));  // the caption's gap in the line
    EXPECT_EQ(At(group, 150, middle), Classic(ColorRole::Shadow3D));
    EXPECT_EQ(At(group, 150, 1), UNTOUCHED);  // above the line, past the caption
    EXPECT_EQ(At(group, 80, 40), UNTOUCHED);  // the inside is the parent's
    EXPECT_EQ(At(group, 2, 78), Classic(ColorRole::Shadow3D));
    EXPECT_EQ(At(group, 2, 79), Classic(ColorRole::Highlight3D));
}

}  // namespace

// What the edit and the up-down do around the control that a person sees, stated once and held
// on both window systems: ours, and the platform's (under Wine in the tests). Where the two
// differed, the platform's public documentation, or failing that its behaviour, decided.
#include "spin_fixture.h"

namespace {

// A suite for each fact, on the same stage.
using AlignedRight = SpinStage;
using NewBuddyText = SpinStage;
using ArrowPress = SpinStage;

RECT RectIn(HWND parent, HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// UDS_ALIGNRIGHT: "the width of the buddy window is decreased to accommodate the width of the
// up-down control", which sits at the buddy's right end, as high as it. Where exactly within the
// old right end is each one's own look (the platform's overlaps the buddy's border by 2 pixels).
TEST_F(AlignedRight, TheUpDownTakesTheBuddysRightEnd) {
    Make(Getting::Attach, UDS_ALIGNRIGHT);  // the buddy at 10, 10, 80 x 20; the up-down 16 wide
    const RECT buddyRect = RectIn(parent, buddy), upDown = RectIn(parent, spin);
    EXPECT_EQ(buddyRect.left, 10);
    EXPECT_EQ(buddyRect.right - buddyRect.left, 80 - 16);
    EXPECT_EQ(upDown.right - upDown.left, 16);
    EXPECT_GE(upDown.left, buddyRect.right - 2);
    EXPECT_LE(upDown.right, 90);
    EXPECT_EQ(upDown.top, buddyRect.top);
    EXPECT_EQ(upDown.bottom, buddyRect.bottom);
}

// Whatever was selected, new text leaves the caret at its start with nothing selected.
TEST_F(NewBuddyText, PutsTheCaretAtTheStart) {
    Make(Getting::Attach, 0, "12345");
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "focused" : "not focused");
        if (focused) SetFocus(buddy);
        SendMessage(buddy, EM_SETSEL, 2, 4);
        spin.SetValue(7);
        DWORD start = 99, end = 99;
        SendMessage(buddy, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, 0u);
    }
}

// A press on an arrow gives the keyboard to an edit buddy: the pair is one control to the person.
TEST_F(ArrowPress, FocusesAnEditBuddy) {
    Make(Getting::Attach);
    SetFocus(parent);
    RECT client{};
    GetClientRect(spin, &client);
    const LPARAM upperHalf =
        MAKELPARAM(static_cast<WORD>(client.right / 2), static_cast<WORD>(client.bottom / 4));
    SendMessage(spin, WM_LBUTTONDOWN, MK_LBUTTON, upperHalf);
    SendMessage(spin, WM_LBUTTONUP, 0, upperHalf);
    EXPECT_EQ(GetFocus(), buddy);
    EXPECT_EQ(Steps().size(), 1u);
}

}  // namespace

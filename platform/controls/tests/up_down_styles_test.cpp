// The up-down control's styles as the control is made and its buddy is set: UDS_SETBUDDYINT fixed
// at creation, UDS_ARROWKEYS taking the buddy's procedure when the buddy is set, what the buddy is
// told of a position, and a buddy set again.
#include <algorithm>
#include <array>

#include "testing/message_recorder.h"
#include "up_down_pair.h"

namespace {

class UpDownStyles : public UpDownPair {
protected:
    std::array<LONG, 4> PlaceOf(HWND window) {
        RECT r;
        GetWindowRect(window, &r);  // the parent stands at the screen's origin
        return {r.left, r.top, r.right, r.bottom};
    }
};

// UDS_SETBUDDYINT counts as the control was made with it: added later, the buddy is neither
// written nor read; taken away later, it still is both.
TEST_F(UpDownStyles, SetBuddyIntIsFixedWhenTheControlIsMade) {
    Make(UDS_AUTOBUDDY);
    Range(0, 20);
    SetStyle(upDown, Style(upDown) | UDS_SETBUDDYINT);
    SetPosition(7);
    EXPECT_EQ(GetWindowTextString(buddy), "");
    SetWindowText(buddy, "9");
    EXPECT_EQ(SendMessage(upDown, UDM_GETPOS, 0, 0), MAKELRESULT(7, 1));

    Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT);
    Range(0, 20);
    SetStyle(upDown, Style(upDown) & ~UDS_SETBUDDYINT);
    SetPosition(10);
    EXPECT_EQ(GetWindowTextString(buddy), "10");
    SetWindowText(buddy, "11");
    EXPECT_EQ(SendMessage(upDown, UDM_GETPOS, 0, 0), MAKELRESULT(11, 0));
    SetWindowText(buddy, "21st");
    EXPECT_EQ(SendMessage(upDown, UDM_GETPOS, 0, 0), MAKELRESULT(11, 1));
}

// Setting a position reads the buddy once, and writes it only when the position moves from
// where the buddy stood.
TEST_F(UpDownStyles, TheBuddyIsWrittenOnlyWhenThePositionChanges) {
    Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT);
    Range(0, 100);
    SetPosition(5);
    recorder.Watch(buddy);
    recorder.Clear();
    EXPECT_EQ(SendMessage(upDown, UDM_SETPOS, 0, MAKELPARAM(5, 0)), 5);
    EXPECT_SEQUENCE(recorder, {Sent(buddy, WM_GETTEXT)}, recorder.To(buddy));
    recorder.Clear();
    EXPECT_EQ(SendMessage(upDown, UDM_SETPOS32, 0, 6), 5);
    EXPECT_SEQUENCE(recorder, {Sent(buddy, WM_GETTEXT), Sent(buddy, WM_SETTEXT)},
                    recorder.Of({WM_GETTEXT, WM_GETTEXTLENGTH, WM_SETTEXT}));
    EXPECT_EQ(GetWindowTextString(buddy), "6");
    // Typed into the buddy, the position is already there: nothing to write.
    SetWindowText(buddy, "8");
    recorder.Clear();
    EXPECT_EQ(SendMessage(upDown, UDM_SETPOS32, 0, 8), 8);
    EXPECT_SEQUENCE(recorder, {Sent(buddy, WM_GETTEXT)}, recorder.To(buddy));
    // Without the style the buddy hears nothing.
    Make(UDS_AUTOBUDDY);
    recorder.Watch(buddy);
    SetPosition(3);
    EXPECT_SEQUENCE(recorder, {}, recorder.To(buddy));
}

WNDPROC EditProcedure() {
    WNDCLASS edit;
    GetClassInfo(nullptr, "EDIT", &edit);
    return edit.lpfnWndProc;
}
WNDPROC ProcedureOf(HWND window) { return reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC)); }

// Only UDS_ARROWKEYS takes the buddy's procedure, and only when the buddy is set: the style
// added later leaves it alone, and the buddy's Up key then is the buddy's.
TEST_F(UpDownStyles, OnlyArrowKeysTakeTheBuddysProcedureWhenItIsSet) {
    Make(UDS_AUTOBUDDY | UDS_ARROWKEYS);
    EXPECT_NE(ProcedureOf(buddy), EditProcedure());
    Make(UDS_AUTOBUDDY);
    EXPECT_EQ(ProcedureOf(buddy), EditProcedure());
    SetStyle(upDown, Style(upDown) | UDS_ARROWKEYS);
    EXPECT_EQ(ProcedureOf(buddy), EditProcedure());
    Range(0, 10);
    SetFocus(buddy);
    driver.Key(VK_UP);
    EXPECT_TRUE(Heard().empty());
    // Set anew, the buddy is taken now that the style is there.
    SendMessage(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    EXPECT_NE(ProcedureOf(buddy), EditProcedure());
    driver.Key(VK_UP);
    EXPECT_EQ(Deltas(), std::vector<int>{1});
}

// Without UDS_ARROWKEYS the buddy keeps its own wheel, which steps nothing; the arrows still take
// the wheel while the pair has the keyboard.
TEST_F(UpDownStyles, WithoutArrowKeysOnlyTheArrowsTakeTheWheel) {
    Make(UDS_AUTOBUDDY);
    Range(0, 10);
    SetFocus(buddy);
    driver.Wheel(ScreenPoint(buddy, 10, 10), 1);
    EXPECT_TRUE(Heard().empty());
    driver.Wheel(Arrow(UpDownArrow::Up), 1);
    EXPECT_EQ(Deltas(), std::vector<int>{1});
}

// Each UDM_SETBUDDY aligns: the same buddy set again is narrowed again, through the messages of
// any move, and the control moves to its new right end.
TEST_F(UpDownStyles, TheSameBuddySetAgainIsAlignedAgain) {
    Make(UDS_AUTOBUDDY | UDS_ALIGNRIGHT);  // bordered: the control covers the buddy's 2 px edge
    EXPECT_EQ(PlaceOf(buddy), (std::array<LONG, 4>{40, 20, 126, 42}));
    EXPECT_EQ(PlaceOf(upDown), (std::array<LONG, 4>{124, 20, 140, 42}));
    recorder.Watch(buddy);
    recorder.Clear();
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0)),
              buddy);
    EXPECT_EQ(PlaceOf(buddy), (std::array<LONG, 4>{40, 20, 112, 42}));
    EXPECT_EQ(PlaceOf(upDown), (std::array<LONG, 4>{110, 20, 126, 42}));
    EXPECT_SEQUENCE(recorder,
                    {Sent(buddy, WM_WINDOWPOSCHANGING), Sent(buddy, WM_NCCALCSIZE),
                     Sent(buddy, WM_WINDOWPOSCHANGED), Sent(buddy, WM_SIZE).WParam(SIZE_RESTORED)},
                    recorder.Of({WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}));
}

}  // namespace

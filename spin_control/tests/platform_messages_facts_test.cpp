// Messages of the up-down, the edit and SetWindowLong as the platform's reference pages state
// them, held on both window systems (ours, and the platform's under Wine in the tests): the base
// of a buddy's number, the acceleration table, a range that takes the position in, the password
// character, and the style words told before and after.
#include "spin_fixture.h"

namespace {

// A window that hears its style words change, and turns on every 0x0010 proposed to it.
std::vector<STYLESTRUCT> told;
LRESULT CALLBACK StyledProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_STYLECHANGING || message == WM_STYLECHANGED) {
        auto* change = reinterpret_cast<STYLESTRUCT*>(lParam);
        if (wParam == static_cast<WPARAM>(GWL_STYLE)) told.push_back(*change);
        if (message == WM_STYLECHANGING) change->styleNew |= 0x0010;
        return 0;
    }
    return DefWindowProc(self, message, wParam, lParam);
}

TEST_F(SpinStage, TheBuddysNumberInBase16) {
    Make(Getting::Attach, UDS_SETBUDDYINT);
    spin.SendMessage(UDM_SETRANGE32, 0, 1000);
    EXPECT_EQ(spin.SendMessage(UDM_SETBASE, 16), 10);
    EXPECT_EQ(spin.SendMessage(UDM_SETBASE, 8), 0);  // refused
    EXPECT_EQ(spin.SendMessage(UDM_GETBASE), 16);
    spin.SendMessage(UDM_SETPOS32, 0, 10);
    EXPECT_STREQ(BuddyText(), "0x000A");
    Type("0x00ff");
    EXPECT_EQ(spin.SendMessage(UDM_GETPOS32), 255);
}

TEST_F(SpinStage, ANewRangeTakesThePositionIn) {
    Make(Getting::Attach);
    spin.SendMessage(UDM_SETRANGE32, 0, 100);
    spin.SendMessage(UDM_SETPOS32, 0, 50);
    spin.SendMessage(UDM_SETRANGE32, 60, 100);
    EXPECT_EQ(spin.SendMessage(UDM_GETPOS32), 60);
}

TEST_F(SpinStage, TheAccelerationTableIsReadBackAsSet) {
    Make(Getting::Attach);
    UDACCEL given[2];
    given[0].nSec = 0;
    given[0].nInc = 2;
    given[1].nSec = 1;
    given[1].nInc = 10;
    EXPECT_TRUE(spin.SendMessage(UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(given)));
    UDACCEL read[3] = {};
    EXPECT_EQ(spin.SendMessage(UDM_GETACCEL, 3, reinterpret_cast<LPARAM>(read)), 2);
    EXPECT_EQ(read[0].nInc, 2u);
    EXPECT_EQ(read[1].nSec, 1u);
    EXPECT_EQ(read[1].nInc, 10u);
}

// ES_PASSWORD starts with '*'; 0 shows the text and takes the style away.
TEST_F(SpinStage, ThePasswordCharacterIsSetAndTakenAway) {
    const HWND edit = ::CreateWindowEx(0, "EDIT", "secret", WS_CHILD | ES_PASSWORD | ES_AUTOHSCROLL, 10, 40,
                                       80, 20, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(::SendMessage(edit, EM_GETPASSWORDCHAR, 0, 0), '*');
    ::SendMessage(edit, EM_SETPASSWORDCHAR, '#', 0);
    EXPECT_EQ(::SendMessage(edit, EM_GETPASSWORDCHAR, 0, 0), '#');
    ::SendMessage(edit, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_EQ(::SendMessage(edit, EM_GETPASSWORDCHAR, 0, 0), 0);
    EXPECT_EQ(::GetWindowLong(edit, GWL_STYLE) & ES_PASSWORD, 0);
    ::DestroyWindow(edit);
}

// The window hears the old and the proposed word, may change the proposal, and hears what was
// stored.
TEST_F(SpinStage, StyleWordsAreToldBeforeAndAfter) {
    WNDCLASS styled{};
    styled.lpfnWndProc = StyledProc;
    styled.hInstance = GetModuleHandle(nullptr);
    styled.lpszClassName = "VelmorinStyledWindow";
    RegisterClass(&styled);
    const HWND window = ::CreateWindowEx(0, "VelmorinStyledWindow", "", WS_CHILD | 0x0001, 0, 0, 10, 10,
                                         parent, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    told.clear();
    ::SetWindowLong(window, GWL_STYLE, static_cast<LONG>(WS_CHILD | 0x0002));
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].styleOld, WS_CHILD | 0x0001);
    EXPECT_EQ(told[0].styleNew, WS_CHILD | 0x0002);
    EXPECT_EQ(told[1].styleNew, WS_CHILD | 0x0012);
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLong(window, GWL_STYLE)), WS_CHILD | 0x0012);
    ::DestroyWindow(window);
}

}  // namespace

namespace {

int WidthOf(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return r.right - r.left;
}

// Each UDM_SETBUDDY aligns: the same buddy set again is narrowed again.
TEST_F(SpinStage, TheSameBuddySetAgainIsNarrowedAgain) {
    Make(Getting::Attach, UDS_ALIGNRIGHT);
    const int once = WidthOf(buddy), upDown = WidthOf(spin);
    spin.SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy));
    EXPECT_EQ(WidthOf(buddy), once - upDown) << "once " << once << ", up-down " << upDown;
}

// UDS_SETBUDDYINT counts as the control was made: taken away later, the buddy is still written.
TEST_F(SpinStage, SetBuddyIntIsFixedWhenTheControlIsMade) {
    Make(Getting::Attach, UDS_SETBUDDYINT);
    spin.SendMessage(UDM_SETRANGE32, 0, 20);
    ::SetWindowLong(spin, GWL_STYLE, ::GetWindowLong(spin, GWL_STYLE) & ~UDS_SETBUDDYINT);
    spin.SendMessage(UDM_SETPOS32, 0, 10);
    EXPECT_STREQ(BuddyText(), "10");
    Type("11");
    EXPECT_EQ(spin.SendMessage(UDM_GETPOS), MAKELRESULT(11, 0));
}

// Setting the position the buddy already shows reads it and writes nothing.
TEST_F(SpinStage, TheSamePositionWritesNothingToTheBuddy) {
    Make(Getting::Attach, UDS_SETBUDDYINT);
    spin.SendMessage(UDM_SETRANGE32, 0, 20);
    spin.SendMessage(UDM_SETPOS32, 0, 5);
    MessageRecorder heard;
    heard.Watch(buddy);
    spin.SendMessage(UDM_SETPOS32, 0, 5);
    EXPECT_SEQUENCE(heard, {Sent(buddy, WM_GETTEXT)}, heard.Of({WM_GETTEXT, WM_GETTEXTLENGTH, WM_SETTEXT}));
}

}  // namespace

namespace {

LONG_PTR ProcedureOf(HWND window) { return ::GetWindowLongPtr(window, GWLP_WNDPROC); }

// Only UDS_ARROWKEYS, as the buddy is set, takes the buddy's procedure.
TEST_F(SpinStage, OnlyArrowKeysTakeTheBuddysProcedure) {
    const HWND plainEdit =
        ::CreateWindowEx(0, "EDIT", "", WS_CHILD, 10, 40, 80, 20, parent, nullptr, nullptr, nullptr);
    const LONG_PTR editProcedure = ProcedureOf(plainEdit);
    ::DestroyWindow(plainEdit);
    Make(Getting::Attach);
    EXPECT_EQ(ProcedureOf(buddy), editProcedure);
    ::DestroyWindow(buddy);
    spin.DestroyWindow();
    Make(Getting::Attach, UDS_ARROWKEYS);
    EXPECT_NE(ProcedureOf(buddy), editProcedure);
}

// An edit with neither WS_CHILD nor WS_POPUP tells the window it was made with, which GetParent
// does not return.
TEST_F(SpinStage, AnOwnedEditTellsTheWindowItWasMadeWith) {
    const HWND owned =
        ::CreateWindowEx(0, "EDIT", "", WS_OVERLAPPED, 10, 40, 80, 20, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(::GetParent(owned), nullptr);
    recorder.Watch(parent);
    recorder.Clear();
    ::SetWindowText(owned, "1");
    int changes = 0;
    for (const HeardMessage& command : recorder.Of({WM_COMMAND}))
        changes += command.Code() == EN_CHANGE && reinterpret_cast<HWND>(command.lParam) == owned;
    EXPECT_EQ(changes, 1);
    ::DestroyWindow(owned);
}

}  // namespace

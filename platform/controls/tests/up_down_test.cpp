// The up-down control on the headless window system: range and position, the buddy, stepping
// at the ends, the held arrow on a clock the test moves, the buddy's arrow keys, and how it looks.
#include "controls/up_down.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "painted_controls.h"
#include "testing/message_recorder.h"
#include "window_system/control_device.h"
#include "window_system/desktop.h"
#include "window_system/win_api.h"

namespace {

constexpr int UPDOWN_ID = 42;
constexpr int BUDDY_EDGE = 2;  // the width of a bordered buddy's sunken edge

LRESULT parentAnswer = 0;  // nonzero refuses every step

// The parent, heard by the recorder, answers each UDN_DELTAPOS.
LRESULT ParentProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageRecorder::Hear(self, message, wParam, lParam);
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UDN_DELTAPOS) return parentAnswer;
    return DefWindowProc(self, message, wParam, lParam);
}

// A buddy, heard by the recorder, that asks its dialog for characters.
LRESULT BuddyProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageRecorder::Hear(self, message, wParam, lParam);
    if (message == WM_GETDLGCODE) return DLGC_WANTCHARS;
    return DefWindowProc(self, message, wParam, lParam);
}

void RegisterOnce(LPCSTR name, WNDPROC procedure) {
    WNDCLASS known;
    if (GetClassInfo(nullptr, name, &known)) return;
    WNDCLASS made;
    made.lpfnWndProc = procedure;
    made.lpszClassName = name;
    RegisterClass(&made);
}

RECT RectInParent(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ScreenToClient(GetParent(window), &corners[0]);
    ScreenToClient(GetParent(window), &corners[1]);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

std::array<LONG, 4> Edges(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

class UpDown : public ::testing::Test {
protected:
    InputDriver driver{ControlScreen(320, 200)};
    MessageRecorder recorder;
    HWND parent = nullptr;
    HWND buddy = nullptr;
    HWND upDown = nullptr;

    void SetUp() override {
        parentAnswer = 0;
        // With each UDN_DELTAPOS, the position the up-down has while its parent hears of the step.
        recorder.NoteWith([](HWND, UINT message, WPARAM, LPARAM lParam) {
            if (message != WM_NOTIFY || reinterpret_cast<NMHDR*>(lParam)->code != UDN_DELTAPOS)
                return std::string();
            return std::to_string(
                SendMessage(reinterpret_cast<NMHDR*>(lParam)->hwndFrom, UDM_GETPOS32, 0, 0));
        });
        ASSERT_TRUE(RegisterUpDownClass());
        RegisterOnce("UpDownTestParent", ParentProc);
        RegisterOnce("UpDownTestBuddy", BuddyProc);
        parent = CreateWindowEx(0, "UpDownTestParent", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 320, 200,
                                nullptr, nullptr, nullptr, nullptr);
        driver.SetActive(true);
        recorder.Name(parent, "parent");
    }

    // A buddy at (40, 20), 100 x 22, then the up-down control after it at (150, 20), 16 x 30,
    // in place of the pair the last case of a table made.
    void Make(DWORD style, DWORD buddyStyle = WS_BORDER) {
        if (IsWindow(upDown)) DestroyWindow(upDown);
        if (IsWindow(buddy)) DestroyWindow(buddy);
        buddy = CreateWindowEx(0, "UpDownTestBuddy", "", WS_CHILD | WS_VISIBLE | buddyStyle, 40, 20, 100, 22,
                               parent, nullptr, nullptr, nullptr);
        upDown =
            CreateWindowEx(0, "msctls_updown32", "", WS_CHILD | WS_VISIBLE | style, 150, 20, 16, 30, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(UPDOWN_ID)), nullptr, nullptr);
        ASSERT_NE(upDown, nullptr);
    }
    void Range(int lower, int upper, int position) {
        SendMessage(upDown, UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
        SendMessage(upDown, UDM_SETPOS32, 0, position);
        recorder.Clear();
    }
    int Position() { return static_cast<int>(SendMessage(upDown, UDM_GETPOS32, 0, 0)); }

    POINT Centre(UpDownArrow arrow) {
        const RECT half = UpDownArrowRect(upDown, arrow);
        return {(half.left + half.right) / 2, (half.top + half.bottom) / 2};
    }
    // The mouse at a point of the control's client area.
    Milliseconds Press(UpDownArrow arrow) {
        const POINT at = Centre(arrow);
        pointer = ScreenPoint(upDown, at.x, at.y);
        driver.Press(pointer);
        return CurrentClock().Now();
    }
    void MoveTo(POINT at) {
        pointer = ScreenPoint(upDown, at.x, at.y);
        driver.MoveTo(pointer);
    }
    void Release() { driver.Release(pointer); }
    // Keys go to the window with the focus: here the buddy.
    void KeyDown(UINT key, bool repeat = false) {
        if (GetFocus() != buddy) SetFocus(buddy);
        driver.KeyDown(key, 0, repeat);
    }
    void KeyUp(UINT key) { driver.KeyUp(key); }
    // In small steps, as a running program would see the time pass.
    void Hold(Milliseconds duration) {
        for (Milliseconds passed = 0; passed < duration; passed += 10) driver.Advance(10);
    }
    paint::Point pointer;  // where the mouse is, on the screen

    // What the parent heard of each step: UDN_DELTAPOS, the position then, and when.
    struct Notice {
        int iPos, iDelta, positionThen;
        UINT_PTR idFrom;
        Milliseconds at;
    };
    std::vector<Notice> Notices() const {
        std::vector<Notice> notices;
        for (const HeardMessage& heard : recorder.Of({WM_NOTIFY}))
            if (heard.Code() == static_cast<UINT>(UDN_DELTAPOS)) {
                const auto note = heard.CopiedAs<NMUPDOWN>();
                notices.push_back(
                    {note.iPos, note.iDelta, std::stoi(heard.state), note.hdr.idFrom, heard.at});
            }
        return notices;
    }
    std::vector<int> Deltas() const {
        std::vector<int> deltas;
        for (const Notice& notice : Notices()) deltas.push_back(notice.iDelta);
        return deltas;
    }
    // The keys that reached the buddy's own procedure.
    std::vector<UINT> KeysAtBuddy() const {
        std::vector<UINT> keys;
        for (const HeardMessage& heard : recorder.To(buddy))
            if (heard.message == WM_KEYDOWN) keys.push_back(static_cast<UINT>(heard.wParam));
        return keys;
    }
};

TEST_F(UpDown, RangeAndPositionMessages) {
    Make(0);
    SendMessage(upDown, UDM_SETRANGE, 0, MAKELPARAM(50, static_cast<WORD>(-10)));  // (upper, lower)
    int lower = 0, upper = 0;
    SendMessage(upDown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, -10);
    EXPECT_EQ(upper, 50);
    EXPECT_EQ(SendMessage(upDown, UDM_GETRANGE, 0, 0), MAKELRESULT(50, static_cast<WORD>(-10)));

    // UDM_SETPOS reads a signed 16-bit position from the low half of lParam only, and clamps it.
    struct Case {
        int lower, upper;
        LPARAM lParam;
        int position;
    };
    const Case cases[] = {
        {0, 100, MAKELPARAM(7, 0), 7},
        {-100, 100, MAKELPARAM(static_cast<WORD>(-7), 0x1234), -7},
        {0, 40000, MAKELPARAM(0x8000, 0), 0},  // -32768, below the range
        {0, 10, MAKELPARAM(11, 0), 10},
        {10, 0, MAKELPARAM(3, 0), 3},  // a range given upside down holds the same positions
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        SendMessage(upDown, UDM_SETRANGE32, static_cast<WPARAM>(c.lower), c.upper);
        SendMessage(upDown, UDM_SETPOS, 0, c.lParam);
        EXPECT_EQ(Position(), c.position);
        // Without UDS_SETBUDDYINT the position is not read from a buddy, and the high word says so.
        EXPECT_EQ(SendMessage(upDown, UDM_GETPOS, 0, 0), MAKELRESULT(static_cast<WORD>(c.position), 1));
    }
    EXPECT_TRUE(Notices().empty());
}

TEST_F(UpDown, ThePositionIsReadFromTheBuddyOnlyWithSetBuddyInt) {
    struct Case {
        const char* name;
        DWORD style;
        const char* buddyText;
        int position;  // after the read; the position was 5
        bool failed;
    };
    const Case cases[] = {
        {"no buddy int", UDS_AUTOBUDDY, "7", 5, true},
        {"no buddy", UDS_SETBUDDYINT, "7", 5, true},
        {"read", UDS_AUTOBUDDY | UDS_SETBUDDYINT, "7", 7, false},
        {"grouped, blanks", UDS_AUTOBUDDY | UDS_SETBUDDYINT, " -1,234 ", -1234, false},
        {"not a number", UDS_AUTOBUDDY | UDS_SETBUDDYINT, "7x", 5, true},
        {"empty", UDS_AUTOBUDDY | UDS_SETBUDDYINT, "", 5, true},
        {"out of range", UDS_AUTOBUDDY | UDS_SETBUDDYINT, "20000", 5, true},
        {"beyond 32 bits", UDS_AUTOBUDDY | UDS_SETBUDDYINT, "99999999999", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.style);
        Range(-10000, 10000, 5);
        SetWindowText(buddy, c.buddyText);
        BOOL failed = !c.failed;
        EXPECT_EQ(SendMessage(upDown, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)), c.position);
        EXPECT_EQ(failed, c.failed ? TRUE : FALSE);
        const auto result = static_cast<std::uintptr_t>(SendMessage(upDown, UDM_GETPOS, 0, 0));
        EXPECT_EQ(static_cast<short>(LOWORD(result)), c.position);
        EXPECT_EQ(HIWORD(result) != 0, c.failed);
    }
}

TEST_F(UpDown, WithSetBuddyIntTheBuddyShowsEachNewPosition) {
    Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT);
    Range(-5000, 5000, 1234);
    EXPECT_EQ(GetWindowTextString(buddy), "1,234");
    UpDownStep(upDown, -1235);
    EXPECT_EQ(GetWindowTextString(buddy), "-1");
    Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_NOTHOUSANDS);
    Range(-5000, 5000, -4321);
    EXPECT_EQ(GetWindowTextString(buddy), "-4321");
}

// A maximum below the minimum is a valid range: the up arrow moves towards the maximum, so
// it lowers the position, and the parent hears the signed change.
TEST_F(UpDown, AMaximumBelowTheMinimumTurnsTheArrowsRound) {
    struct Case {
        const char* name;
        int lower, upper, from;
        UpDownArrow arrow;
        int delta, to;
    };
    const Case cases[] = {
        {"reversed, up", 10, 0, 5, UpDownArrow::Up, -1, 4},
        {"reversed, down", 10, 0, 5, UpDownArrow::Down, 1, 6},
        {"reversed, up at the maximum", 10, 0, 0, UpDownArrow::Up, -1, 0},
        {"upright, up", 0, 10, 5, UpDownArrow::Up, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(UDS_AUTOBUDDY | UDS_ARROWKEYS);
        Range(c.lower, c.upper, c.from);
        Press(c.arrow);
        Release();
        ASSERT_EQ(Notices().size(), 1u);
        EXPECT_EQ(Notices()[0].iDelta, c.delta);
        EXPECT_EQ(Position(), c.to);
        // The buddy's arrow keys go the same way.
        Range(c.lower, c.upper, c.from);
        KeyDown(c.arrow == UpDownArrow::Up ? VK_UP : VK_DOWN);
        EXPECT_EQ(Position(), c.to);
    }
    Make(0);
    SendMessage(upDown, UDM_SETRANGE, 0, MAKELPARAM(0, 10));  // (maximum, minimum)
    SendMessage(upDown, UDM_SETPOS32, 0, 5);
    UpDownStep(upDown, 1);
    EXPECT_EQ(Position(), 4);
}

// As every common control, it asks its parent when it is made in which form WM_NOTIFY's
// structures should come, and asks again when the parent wants it to.
std::vector<LPARAM> notifyFormatQueries;
LRESULT AskedParentProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFYFORMAT) notifyFormatQueries.push_back(lParam);
    return DefWindowProc(self, message, wParam, lParam);
}

TEST_F(UpDown, AsksItsParentForTheNotifyFormat) {
    notifyFormatQueries.clear();
    RegisterOnce("UpDownAskedParent", AskedParentProc);
    const HWND asked = CreateWindowEx(0, "UpDownAskedParent", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                                      nullptr, nullptr, nullptr);
    upDown =
        CreateWindowEx(0, "msctls_updown32", "", WS_CHILD, 0, 0, 16, 20, asked, nullptr, nullptr, nullptr);
    EXPECT_EQ(notifyFormatQueries, std::vector<LPARAM>{NF_QUERY});
    EXPECT_EQ(SendMessage(upDown, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(asked), NF_REQUERY), NFR_ANSI);
    EXPECT_EQ(notifyFormatQueries, (std::vector<LPARAM>{NF_QUERY, NF_QUERY}));
}

// A vertical up-down control takes the platform's default width whatever width it is made
// with, and a buddy it aligns with is narrowed by that width.
TEST_F(UpDown, TakesTheDefaultWidth) {
    int widths[3] = {};
    for (const int given : {0, 2, 100}) {
        SCOPED_TRACE(given);
        if (IsWindow(upDown)) DestroyWindow(upDown);
        upDown = CreateWindowEx(0, "msctls_updown32", "", WS_CHILD | WS_VISIBLE, 150, 20, given, 30, parent,
                                nullptr, nullptr, nullptr);
        RECT client;
        GetClientRect(upDown, &client);
        EXPECT_GT(client.right, 0);
        EXPECT_LT(client.right, 100);
        EXPECT_EQ(client.bottom, 30);
        EXPECT_EQ(client.right, GetSystemMetrics(SM_CXVSCROLL));
        widths[given == 0 ? 0 : given == 2 ? 1 : 2] = client.right;
    }
    EXPECT_EQ(widths[0], widths[1]);
    EXPECT_EQ(widths[1], widths[2]);

    for (const DWORD align : {UDS_ALIGNRIGHT, UDS_ALIGNLEFT}) {
        SCOPED_TRACE(align == UDS_ALIGNRIGHT ? "right" : "left");
        DestroyWindow(upDown);
        if (IsWindow(buddy)) DestroyWindow(buddy);
        buddy = CreateWindowEx(0, "UpDownTestBuddy", "", WS_CHILD | WS_VISIBLE, 40, 20, 100, 22, parent,
                               nullptr, nullptr, nullptr);
        upDown = CreateWindowEx(0, "msctls_updown32", "", WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | align, 0, 0,
                                100, 30, parent, nullptr, nullptr, nullptr);
        EXPECT_EQ(RectInParent(buddy).right - RectInParent(buddy).left, 100 - widths[0]);
        EXPECT_EQ(RectInParent(upDown).right - RectInParent(upDown).left, widths[0]);
    }
}

TEST_F(UpDown, TakesItsBuddyAndItsPlace) {
    // The buddy is bordered unless the case says otherwise; with a border the control covers
    // the buddy's right edge (2 px), which it draws on round itself.
    struct Case {
        const char* name;
        DWORD style, buddyStyle;
        bool buddied;
        RECT buddyAt, upDownAt;
    };
    const Case cases[] = {
        {"none", 0, WS_BORDER, false, {40, 20, 140, 42}, {150, 20, 166, 50}},
        {"buddy only", UDS_AUTOBUDDY, WS_BORDER, true, {40, 20, 140, 42}, {150, 20, 166, 50}},
        {"align without auto", UDS_ALIGNRIGHT, WS_BORDER, false, {40, 20, 140, 42}, {150, 20, 166, 50}},
        {"right, bordered",
         UDS_AUTOBUDDY | UDS_ALIGNRIGHT,
         WS_BORDER,
         true,
         {40, 20, 126, 42},
         {124, 20, 140, 42}},
        {"right, plain", UDS_AUTOBUDDY | UDS_ALIGNRIGHT, 0, true, {40, 20, 124, 42}, {124, 20, 140, 42}},
        {"left, bordered",
         UDS_AUTOBUDDY | UDS_ALIGNLEFT,
         WS_BORDER,
         true,
         {54, 20, 140, 42},
         {40, 20, 56, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.style, c.buddyStyle);
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(upDown, UDM_GETBUDDY, 0, 0)),
                  c.buddied ? buddy : nullptr);
        EXPECT_EQ(Edges(RectInParent(buddy)), Edges(c.buddyAt));
        EXPECT_EQ(Edges(RectInParent(upDown)), Edges(c.upDownAt));
    }
}

TEST_F(UpDown, TheBuddyCanBeTakenAwayOrGo) {
    Make(UDS_AUTOBUDDY | UDS_ALIGNRIGHT);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(upDown, UDM_SETBUDDY, 0, 0)), buddy);
    EXPECT_EQ(SendMessage(upDown, UDM_GETBUDDY, 0, 0), 0);
    // The first child has no window before it, and a destroyed buddy is no buddy.
    DestroyWindow(upDown);
    DestroyWindow(buddy);
    upDown = CreateWindowEx(0, "msctls_updown32", "", WS_CHILD | UDS_AUTOBUDDY | UDS_ALIGNRIGHT, 0, 0, 16, 20,
                            parent, nullptr, nullptr, nullptr);
    EXPECT_EQ(SendMessage(upDown, UDM_GETBUDDY, 0, 0), 0);
    Make(UDS_AUTOBUDDY);
    DestroyWindow(buddy);
    EXPECT_EQ(SendMessage(upDown, UDM_GETBUDDY, 0, 0), 0);
}

TEST_F(UpDown, TheParentHearsBeforeTheMoveAndMayRefuse) {
    Make(0);
    Range(0, 10, 4);
    UpDownStep(upDown, 3);
    // Sent while the position is still 4.
    EXPECT_SEQUENCE(recorder, {Sent(parent, WM_NOTIFY).WParam(UPDOWN_ID).Code(UDN_DELTAPOS).State("4")},
                    recorder.Of({WM_NOTIFY}));
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0].iPos, 4);
    EXPECT_EQ(Notices()[0].iDelta, 3);
    EXPECT_EQ(Notices()[0].idFrom, static_cast<UINT_PTR>(UPDOWN_ID));
    EXPECT_EQ(Position(), 7);

    parentAnswer = 1;
    UpDownStep(upDown, -2);
    EXPECT_EQ(Notices().size(), 2u);
    EXPECT_EQ(Position(), 7);

    UpDownStep(parent, 1);  // not an up-down control
    EXPECT_EQ(Notices().size(), 2u);
}

TEST_F(UpDown, StopsOrWrapsAtTheEnds) {
    struct Case {
        int lower, upper, from, delta;
        bool wrap;
        int to;
    };
    const Case cases[] = {
        {0, 10, 9, 1, false, 10},
        {0, 10, 10, 1, false, 10},
        {0, 10, 10, 1, true, 0},
        {0, 10, 8, 5, false, 10},
        {0, 10, 8, 5, true, 0},
        {0, 10, 5, -5, true, 0},
        {0, 10, 0, -1, false, 0},
        {0, 10, 0, -1, true, 10},
        {0, 10, 2, -20, true, 10},
        {-5, 5, 5, 1, true, -5},
        {0, 0, 0, 1, false, 0},
        {0, 0, 0, -1, true, 0},
        {0, INT_MAX, INT_MAX - 1, 20, false, INT_MAX},
        {INT_MIN, 0, INT_MIN, -20, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.from << (c.delta < 0 ? "" : "+") << c.delta << (c.wrap ? " wrap" : ""));
        Make(c.wrap ? UDS_WRAP : 0);
        Range(c.lower, c.upper, c.from);
        UpDownStep(upDown, c.delta);
        EXPECT_EQ(Notices().size(), 1u);  // also at an end
        EXPECT_EQ(Position(), c.to);
    }
}

TEST_F(UpDown, HeldArrowRepeatsAndAccelerates) {
    Make(0);
    Range(0, 1000, 0);
    const Milliseconds pressed = Press(UpDownArrow::Up);
    Hold(5300);
    Release();
    Hold(1000);

    const std::vector<Notice> notices = Notices();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.front().at, pressed);
    EXPECT_EQ(notices[1].at - pressed, UPDOWN_REPEAT_DELAY_MS);
    EXPECT_EQ(notices.back().at - pressed, 5300u);
    for (size_t i = 2; i < notices.size(); ++i)
        EXPECT_EQ(notices[i].at - notices[i - 1].at, UPDOWN_REPEAT_INTERVAL_MS);
    // The press and the repeats at 400..1900 ms step 1, those at 2000..4900 step 5, then 20.
    const std::vector<int> deltas = Deltas();
    EXPECT_EQ(std::count(deltas.begin(), deltas.end(), 1), 17);
    EXPECT_EQ(std::count(deltas.begin(), deltas.end(), 5), 30);
    EXPECT_EQ(std::count(deltas.begin(), deltas.end(), 20), 4);
    EXPECT_EQ(deltas.size(), 51u);
    EXPECT_EQ(Position(), 17 + 150 + 80);
    EXPECT_NE(GetCapture(), upDown);
}

TEST_F(UpDown, HeldArrowAtTheEnds) {
    // A second's hold: the press and seven repeats, each telling the parent, even at an end.
    struct Case {
        UpDownArrow arrow;
        bool wrap;
        int from, to;
    };
    const Case cases[] = {
        {UpDownArrow::Up, false, 8, 10},
        {UpDownArrow::Up, true, 8, 5},  // 9, 10, 0, 1, ...
        {UpDownArrow::Down, false, 2, 0},
        {UpDownArrow::Down, true, 2, 5},  // 1, 0, 10, 9, ...
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        Make(c.wrap ? UDS_WRAP : 0);
        Range(0, 10, c.from);
        Press(c.arrow);
        Hold(1000);
        Release();
        EXPECT_EQ(Deltas(), std::vector<int>(8, c.arrow == UpDownArrow::Up ? 1 : -1));
        EXPECT_EQ(Position(), c.to);
    }
}

// A program stalled while the arrow is held steps once when it comes back, not once for each
// repeat it missed.
TEST_F(UpDown, HeldArrowAfterAStallStepsOnce) {
    Make(0);
    Range(0, 1000, 0);
    Press(UpDownArrow::Up);
    Hold(1000);
    ASSERT_EQ(Notices().size(), 8u);
    driver.Backend().ManualTime().Advance(1000);
    driver.Settle();
    EXPECT_EQ(Notices().size(), 9u);
    Release();
}

TEST_F(UpDown, HeldArrowPausesWhileThePointerIsAway) {
    Make(0);
    Range(0, 1000, 0);
    Press(UpDownArrow::Up);
    Hold(1000);  // the press and repeats at 400..1000 ms
    ASSERT_EQ(Notices().size(), 8u);
    MoveTo(Centre(UpDownArrow::Down));  // the other arrow is away too
    Hold(3000);
    EXPECT_EQ(Notices().size(), 8u);
    MoveTo(Centre(UpDownArrow::Up));
    const Milliseconds back = CurrentClock().Now();
    Hold(1000);
    // Time away did not count: back at 1000 ms held, 5 units come at 2000 ms held.
    ASSERT_EQ(Notices().size(), 18u);
    EXPECT_EQ(Notices()[8].at - back, UPDOWN_REPEAT_INTERVAL_MS);
    const std::vector<int> deltas = Deltas();
    EXPECT_EQ(std::vector<int>(deltas.begin() + 8, deltas.end()),
              (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 5}));
}

TEST_F(UpDown, PointerAwayBeforeTheFirstRepeatKeepsWhatItWaited) {
    Make(0);
    Range(0, 1000, 0);
    Press(UpDownArrow::Down);
    Hold(300);
    MoveTo({-5, -5});
    Hold(1000);
    MoveTo(Centre(UpDownArrow::Down));
    const Milliseconds back = CurrentClock().Now();
    Hold(150);
    ASSERT_EQ(Notices().size(), 2u);
    EXPECT_EQ(Notices()[1].at - back, UPDOWN_REPEAT_DELAY_MS - 300);
}

TEST_F(UpDown, HoldEndsOnReleaseLostCaptureOrDisabling) {
    Make(0);
    HWND other =
        CreateWindowEx(0, "UpDownTestBuddy", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    struct Case {
        const char* name;
        void (*end)(HWND upDown, HWND other);
    };
    const Case cases[] = {
        {"release", [](HWND u, HWND) { SendMessage(u, WM_LBUTTONUP, 0, 0); }},
        {"capture taken", [](HWND, HWND o) { SetCapture(o); }},
        {"capture released", [](HWND, HWND) { ReleaseCapture(); }},
        {"disabled", [](HWND u, HWND) { EnableWindow(u, FALSE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnableWindow(upDown, TRUE);
        ReleaseCapture();
        Range(0, 100, 50);
        Press(UpDownArrow::Up);
        EXPECT_EQ(GetCapture(), upDown);
        Hold(200);
        c.end(upDown, other);
        Hold(2000);
        EXPECT_EQ(Notices().size(), 1u);
        EXPECT_EQ(Position(), 51);
    }
}

TEST_F(UpDown, ArrowKeysInTheBuddyStep) {
    Make(UDS_AUTOBUDDY | UDS_ARROWKEYS);
    Range(0, 10, 5);
    EXPECT_EQ(SendMessage(buddy, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_WANTARROWS);
    KeyDown(VK_UP);
    KeyDown(VK_UP, true);  // the keyboard's own repeats
    KeyDown(VK_UP, true);
    KeyUp(VK_UP);
    KeyDown(VK_DOWN);
    KeyDown(VK_LEFT);
    EXPECT_EQ(Deltas(), (std::vector<int>{1, 1, 1, -1}));
    EXPECT_EQ(Position(), 7);
    EXPECT_EQ(KeysAtBuddy(), std::vector<UINT>{VK_LEFT});  // the arrows stayed with the up-down control

    // Gone, the up-down control gives the buddy back its own procedure.
    DestroyWindow(upDown);
    EXPECT_EQ(GetWindowLongPtr(buddy, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&BuddyProc));
    KeyDown(VK_UP);
    EXPECT_EQ(Notices().size(), 4u);
}

TEST_F(UpDown, WithoutArrowKeysTheBuddyKeepsItsKeys) {
    Make(UDS_AUTOBUDDY);
    EXPECT_EQ(SendMessage(buddy, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS);
    KeyDown(VK_UP);
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(KeysAtBuddy(), std::vector<UINT>{VK_UP});
}

// A wheel over the buddy or the arrows steps only while the pair has the keyboard; parts of a
// notch from a high-resolution wheel add up, and turning back starts the count again.
TEST_F(UpDown, TheWheelStepsOnlyTheFocusedControl) {
    Make(UDS_AUTOBUDDY | UDS_ARROWKEYS);
    Range(0, 10, 5);
    const auto wheel = [](HWND over, int distance) {
        SendMessage(over, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(distance)), 0);
    };
    wheel(buddy, WHEEL_DELTA);
    wheel(upDown, -WHEEL_DELTA);
    EXPECT_TRUE(Notices().empty()) << "a wheel turned past an unfocused control moved it";

    SetFocus(buddy);
    wheel(buddy, WHEEL_DELTA);
    wheel(upDown, 2 * WHEEL_DELTA);  // a fast turn: two notches, each a step
    EXPECT_EQ(Deltas(), (std::vector<int>{1, 1, 1}));
    recorder.Clear();
    for (int part = 0; part < 5; ++part) wheel(buddy, -WHEEL_DELTA / 4);
    EXPECT_EQ(Deltas(), std::vector<int>{-1}) << "five quarters of a notch make one step";
    recorder.Clear();
    wheel(buddy, WHEEL_DELTA / 2);  // the quarter left over going down does not count going up
    EXPECT_TRUE(Notices().empty());
    wheel(buddy, WHEEL_DELTA / 2);
    EXPECT_EQ(Deltas(), std::vector<int>{1});

    parentAnswer = 1;  // the control's rules apply: a refused step stays refused
    wheel(buddy, WHEEL_DELTA);
    EXPECT_EQ(Position(), 8);
    parentAnswer = 0;
    EnableWindow(upDown, FALSE);
    recorder.Clear();
    wheel(buddy, WHEEL_DELTA);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(UpDown, DisabledIgnoresMouseAndKeysAndNeverTakesTheFocus) {
    Make(UDS_AUTOBUDDY | UDS_ARROWKEYS);
    Range(0, 10, 5);
    SetFocus(buddy);
    Press(UpDownArrow::Up);
    Release();
    EXPECT_EQ(GetFocus(), buddy);
    ASSERT_EQ(Notices().size(), 1u);

    EnableWindow(upDown, FALSE);
    Press(UpDownArrow::Up);
    EXPECT_NE(GetCapture(), upDown);
    Hold(1000);
    Release();
    KeyDown(VK_DOWN);
    EXPECT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Position(), 6);
    EXPECT_EQ(KeysAtBuddy(), std::vector<UINT>{VK_DOWN});  // the buddy gets the key instead
}

class PaintedUpDown : public UpDown {
protected:
    const HeadlessBackend* screen = &driver.Backend();
    // The colour at a point of the control's client area, after everything due is painted.
    std::uint32_t At(int x, int y) {
        driver.Settle();
        return PixelOf(*screen, upDown, x, y);
    }
    // Inside the button's edges, where only the arrow is drawn.
    int CountInArrow(RECT button, paint::ColorRole role) {
        driver.Settle();
        return CountOf(*screen, upDown, ToPaintRect(button).Inflate(-2, -2), Classic(role));
    }
};

using paint::ColorRole;

TEST_F(PaintedUpDown, TheHeldArrowLooksPushedWhileThePointerIsOverIt) {
    Make(0);
    const RECT up = UpDownArrowRect(upDown, UpDownArrow::Up),
               down = UpDownArrowRect(upDown, UpDownArrow::Down);
    EXPECT_EQ(At(up.left, up.top), Classic(ColorRole::Light3D));  // raised
    Press(UpDownArrow::Up);
    EXPECT_EQ(At(up.left, up.top), Classic(ColorRole::Shadow3D));  // pushed
    EXPECT_EQ(At(down.left, down.top), Classic(ColorRole::Light3D));
    MoveTo({-5, -5});
    EXPECT_EQ(At(up.left, up.top), Classic(ColorRole::Light3D));
    MoveTo(Centre(UpDownArrow::Up));
    EXPECT_EQ(At(up.left, up.top), Classic(ColorRole::Shadow3D));
    Release();
    EXPECT_EQ(At(up.left, up.top), Classic(ColorRole::Light3D));
}

TEST_F(PaintedUpDown, DisabledArrowsAreGrey) {
    Make(0);
    const RECT up = UpDownArrowRect(upDown, UpDownArrow::Up);
    EXPECT_GT(CountInArrow(up, ColorRole::WindowText), 0);
    EnableWindow(upDown, FALSE);
    EXPECT_EQ(CountInArrow(up, ColorRole::WindowText), 0);
    EXPECT_GT(CountInArrow(up, ColorRole::GrayText), 0);
}

TEST_F(PaintedUpDown, BesideABorderedBuddyItContinuesTheBuddysEdge) {
    Make(UDS_AUTOBUDDY | UDS_ALIGNRIGHT);
    RECT client;
    GetClientRect(upDown, &client);
    // The sunken edge's outer ring over and to the right of the buttons, which sit inside it.
    EXPECT_EQ(At(0, 0), Classic(ColorRole::Shadow3D));
    EXPECT_EQ(At(client.right - 1, client.bottom / 2), Classic(ColorRole::Highlight3D));
    EXPECT_EQ(At(0, BUDDY_EDGE), Classic(ColorRole::Light3D));
    // The buddy's own WS_BORDER is the window system's one-pixel line, outside its client area.
    const RECT buddyAt = RectInParent(buddy);
    EXPECT_EQ(PixelOf(*screen, parent, buddyAt.left, buddyAt.top + 5), Classic(ColorRole::WindowFrame));
    EXPECT_EQ(PixelOf(*screen, parent, buddyAt.left + 10, buddyAt.bottom - 1),
              Classic(ColorRole::WindowFrame));
}

}  // namespace

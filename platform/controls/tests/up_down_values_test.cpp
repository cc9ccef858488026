// The up-down control's numbers: steps at the far ends of an int, a new range and the position
// in it, the base the buddy's number is in, and the held arrow's acceleration table.
#include <climits>
#include <string>

#include "controls/up_down.h"
#include "up_down_pair.h"
#include "window_system/range_value.h"

namespace {

class UpDownValues : public UpDownPair {};

// A step of any int, on a range either way up, is told with a delta the parent can add without
// overflow, and stops at the end it goes towards.
TEST_F(UpDownValues, AStepOfAnyIntStopsAtTheEndItGoesTowards) {
    struct Case {
        int lower, upper, from, units;
        int delta, to;
    };
    const Case cases[] = {
        {10, 0, 0, INT_MIN, INT_MAX, 10},  // turned round, INT_MIN has no negative
        {10, 0, 0, INT_MIN + 1, INT_MAX, 10}, {10, 0, 5, INT_MAX, -INT_MAX, 0},
        {0, 10, 5, INT_MIN, INT_MIN, 0},      {INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MIN, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.lower << ".." << c.upper << " from " << c.from << " by " << c.units);
        for (const bool bySending : {false, true}) {
            Make(0);
            Range(c.lower, c.upper);
            SetPosition(c.from);
            if (bySending)
                SendMessage(upDown, UDM_STEP, static_cast<WPARAM>(static_cast<INT_PTR>(c.units)), 0);
            else
                UpDownStep(upDown, c.units);
            ASSERT_EQ(Heard().size(), 1u);
            EXPECT_EQ(Heard()[0].iDelta, c.delta);
            EXPECT_EQ(Position(), c.to);
        }
    }
}

// The position comes into a new range at once. A buddy that shows it (UDS_SETBUDDYINT) is not
// told, so until the next set it reads back as a failure, and the previous position is the one
// the range made.
TEST_F(UpDownValues, ANewRangeBringsThePositionIntoIt) {
    Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT);
    Range(0, 100);
    SetPosition(50);
    SendMessage(upDown, UDM_SETRANGE, 0, MAKELPARAM(1, 40));  // (maximum, minimum)
    EXPECT_EQ(SendMessage(upDown, UDM_GETPOS, 0, 0), MAKELRESULT(40, 1));
    EXPECT_EQ(GetWindowTextString(buddy), "50");
    EXPECT_EQ(SendMessage(upDown, UDM_SETPOS, 0, MAKELPARAM(0, 0)), 40);
    EXPECT_EQ(Position(), 1);
    EXPECT_EQ(GetWindowTextString(buddy), "1");

    struct Case {
        int from, lower, upper, to;
    };
    const Case cases[] = {
        {50, 60, 100, 60}, {50, -10, 20, 20}, {50, 30, 10, 30}, {50, 0, 100, 50}, {-5, INT_MIN, INT_MAX, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " into " << c.lower << ".." << c.upper);
        Make(0);
        Range(INT_MIN, INT_MAX);
        SetPosition(c.from);
        Range(c.lower, c.upper);
        EXPECT_EQ(Position(), c.to);
    }
}

// Base 10 is signed and grouped, base 16 unsigned with "0x"; each reads back what it writes, and
// nothing in the other's form.
TEST_F(UpDownValues, TheBuddysNumberInEitherBase) {
    Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT);
    Range(INT_MIN, INT_MAX);
    EXPECT_EQ(SendMessage(upDown, UDM_GETBASE, 0, 0), 10);
    struct Case {
        int base, position;
        const char* shown;
    };
    const Case cases[] = {
        {10, 1234, "1,234"},    {10, -7, "-7"},         {16, 10, "0x000A"},          {16, 0, "0x0000"},
        {16, 74565, "0x12345"}, {16, -1, "0xFFFFFFFF"}, {16, INT_MIN, "0x80000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        SendMessage(upDown, UDM_SETBASE, static_cast<WPARAM>(c.base), 0);
        SetPosition(c.position == 0 ? 1 : 0);
        SetPosition(c.position);
        EXPECT_EQ(GetWindowTextString(buddy), c.shown);
        SetPosition(c.position == 0 ? 1 : 0);
        SetWindowText(buddy, c.shown);
        BOOL failed = TRUE;
        EXPECT_EQ(SendMessage(upDown, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)), c.position);
        EXPECT_FALSE(failed);
    }
    // Typed text: hexadecimal with or without "0x", either case; nothing signed or decimal-grouped.
    const struct {
        int base;
        const char* typed;
        bool read;
        int position;
    } typed[] = {{16, " ff ", true, 255}, {16, "0Xa", true, 10},   {16, "-1", false, 0},
                 {16, "0x", false, 0},    {16, "1,000", false, 0}, {16, "100000000", false, 0},
                 {10, "0x10", false, 0},  {10, "12", true, 12}};
    for (const auto& t : typed) {
        SCOPED_TRACE(t.typed);
        SendMessage(upDown, UDM_SETBASE, static_cast<WPARAM>(t.base), 0);
        SetPosition(0);
        SetWindowText(buddy, t.typed);
        BOOL failed = FALSE;
        EXPECT_EQ(SendMessage(upDown, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)), t.position);
        EXPECT_EQ(failed == FALSE, t.read);
    }
    // Only 10 and 16: any other base is refused with 0 and changes nothing.
    EXPECT_EQ(SendMessage(upDown, UDM_SETBASE, 16, 0), 10);
    for (const WPARAM refused : {WPARAM{0}, WPARAM{2}, WPARAM{8}, WPARAM{36}})
        EXPECT_EQ(SendMessage(upDown, UDM_SETBASE, refused, 0), 0);
    EXPECT_EQ(SendMessage(upDown, UDM_GETBASE, 0, 0), 16);
}

// The held arrow steps by the table: the press by its first stage, each repeat by the stage
// whose second has come. The table is read back as it was set, sorted by its seconds.
TEST_F(UpDownValues, TheHeldArrowFollowsTheAccelerationTable) {
    Make(0);
    Range(0, 100000);
    UDACCEL table[4] = {};
    ASSERT_EQ(SendMessage(upDown, UDM_GETACCEL, 4, reinterpret_cast<LPARAM>(table)), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(table[i].nSec, UPDOWN_DEFAULT_ACCELERATIONS[i].nSec);
        EXPECT_EQ(table[i].nInc, UPDOWN_DEFAULT_ACCELERATIONS[i].nInc);
    }

    const UDACCEL given[] = {{1, 10}, {0, 2}};
    EXPECT_EQ(SendMessage(upDown, UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(given)), TRUE);
    UDACCEL first[1] = {};
    EXPECT_EQ(SendMessage(upDown, UDM_GETACCEL, 1, reinterpret_cast<LPARAM>(first)), 2);
    EXPECT_EQ(first[0].nSec, 0u);
    EXPECT_EQ(first[0].nInc, 2u);
    // A table of nothing is refused and the one set stays.
    EXPECT_EQ(SendMessage(upDown, UDM_SETACCEL, 0, reinterpret_cast<LPARAM>(given)), FALSE);
    EXPECT_EQ(SendMessage(upDown, UDM_SETACCEL, 2, 0), FALSE);
    EXPECT_EQ(SendMessage(upDown, UDM_GETACCEL, 0, 0), 2);

    HoldArrow(UpDownArrow::Up, 1300);  // the press, repeats at 400..900 ms, then 1000..1300 ms
    EXPECT_EQ(Deltas(), (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 10, 10, 10, 10}));
    EXPECT_EQ(Position(), 54);
}

}  // namespace

// The up-down control's numbers: steps at the far ends of an int, a new range and the position
// in it, what the buddy is told of a position, the base it is shown in, the held arrow's table.
#include <climits>

#include "controls/up_down.h"
#include "up_down_pair.h"
#include "window_system/range_value.h"

namespace {

using up_down_pair::heard;

// A step of any int, on a range either way up, is told with a delta the parent can add without
// overflow, and stops at the end it goes towards.
TEST_F(UpDownPair, AStepOfAnyIntStopsAtTheEndItGoesTowards) {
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
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_EQ(heard[0].iDelta, c.delta);
            EXPECT_EQ(Position(), c.to);
        }
    }
}

}  // namespace

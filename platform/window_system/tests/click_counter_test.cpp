// The double-click rule: the same button, soon, close by; a third click starts over.
#include "window_system/click_counter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ClickCounter, DoubleClickBySoonCloseAndSameButton) {
    struct Press {
        MouseButton button;
        paint::Point point;
        std::uint32_t time;
        int count;
    };
    struct Case {
        const char* name;
        std::vector<Press> presses;
    };
    const MouseButton L = MouseButton::Left, R = MouseButton::Right;
    const Case cases[] = {
        {"within time and distance", {{L, {10, 10}, 1000, 1}, {L, {14, 6}, 1500, 2}}},
        {"too late", {{L, {10, 10}, 1000, 1}, {L, {10, 10}, 1501, 1}}},
        {"too far across", {{L, {10, 10}, 1000, 1}, {L, {15, 10}, 1100, 1}}},
        {"too far down", {{L, {10, 10}, 1000, 1}, {L, {10, 5}, 1100, 1}}},
        {"another button", {{L, {10, 10}, 1000, 1}, {R, {10, 10}, 1100, 1}}},
        {"a third click starts over",
         {{L, {1, 1}, 0, 1}, {L, {1, 1}, 100, 2}, {L, {1, 1}, 200, 1}, {L, {1, 1}, 300, 2}}},
        {"across the clock's wrap", {{L, {0, 0}, 0xFFFFFF00u, 1}, {L, {0, 0}, 0x40u, 2}}},
        {"a late second press pairs with a third",
         {{L, {0, 0}, 0, 1}, {L, {0, 0}, 900, 1}, {L, {0, 0}, 1000, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClickCounter counter;
        for (const Press& press : c.presses)
            EXPECT_EQ(counter.Press(press.button, press.point, press.time), press.count);
    }
}

TEST(ClickCounter, ForgettingEndsTheSeries) {
    ClickCounter counter;
    counter.Press(MouseButton::Left, {5, 5}, 100);
    counter.Forget();
    EXPECT_EQ(counter.Press(MouseButton::Left, {5, 5}, 150), 1);
}

TEST(ClickCounter, InCellsOnlyTheSameCellCounts) {
    ClickCounter counter(0);
    EXPECT_EQ(counter.Press(MouseButton::Left, {5, 5}, 100), 1);
    EXPECT_EQ(counter.Press(MouseButton::Left, {6, 5}, 150), 1);
    EXPECT_EQ(counter.Press(MouseButton::Left, {6, 5}, 200), 2);
}

}  // namespace

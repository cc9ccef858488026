// The events' queue keeps its order however it is used: drained each time, or never empty for
// long (where it drops what it has taken as it goes).
#include <gtest/gtest.h>

#include <string>

#include "window_system/event_queue.h"

namespace {

TEST(EventQueue, ComesOutInTheOrderItWentIn) {
    struct Case {
        const char* what;
        int pushedEachTurn, takenEachTurn, turns;
    };
    const Case cases[] = {
        {"drained each turn", 3, 3, 50},
        {"one behind, never empty", 2, 1, 300},
        {"one at a time", 1, 1, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventQueue<std::string> queue;
        int pushed = 0, taken = 0;
        for (int turn = 0; turn < c.turns; ++turn) {
            for (int i = 0; i < c.pushedEachTurn; ++i) queue.push_back(std::to_string(pushed++));
            for (int i = 0; i < c.takenEachTurn && !queue.empty(); ++i) {
                ASSERT_EQ(queue.front(), std::to_string(taken++));
                queue.pop_front();
            }
            ASSERT_EQ(queue.size(), static_cast<std::size_t>(pushed - taken));
        }
        while (!queue.empty()) {
            ASSERT_EQ(queue.front(), std::to_string(taken++));
            queue.pop_front();
        }
        EXPECT_EQ(taken, pushed);
        queue.push_back("again");
        queue.clear();
        EXPECT_TRUE(queue.empty());
    }
}

}  // namespace

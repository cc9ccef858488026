// The events' queue keeps its order however it is used: drained each time, or never empty for
// long (where it drops what it has taken as it goes).
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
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

// The window system's posted messages also come in at the front, leave from the middle and go
// by a window at once: each of those against a deque, with the slots taken before reused.
TEST(EventQueue, ChangedAnywhereHoldsWhatADequeHolds) {
    std::mt19937 random(5);
    EventQueue<int> queue;
    std::deque<int> expected;
    for (int step = 0; step < 5000; ++step) {
        const int value = step;
        switch (random() % 8) {
            case 0: queue.push_front(value), expected.push_front(value); break;
            case 1:
                if (!expected.empty()) {
                    const auto at = static_cast<std::ptrdiff_t>(random() % expected.size());
                    queue.erase(queue.begin() + at), expected.erase(expected.begin() + at);
                }
                break;
            case 2: {
                const int odd = static_cast<int>(random() % 2);
                const auto drop = [&](int v) { return v % 2 == odd; };
                queue.remove_if(drop);
                std::erase_if(expected, drop);
                break;
            }
            case 3:
            case 4:
                if (!expected.empty()) queue.pop_front(), expected.pop_front();
                break;
            default: queue.push_back(value), expected.push_back(value);
        }
        ASSERT_EQ(queue.size(), expected.size()) << step;
        ASSERT_TRUE(std::equal(queue.begin(), queue.end(), expected.begin(), expected.end())) << step;
    }
}

}  // namespace

// The system's double-click rule, for backends: a second press of the same button, soon and
// close by. Part of the seam: each backend counts its own presses by it.
#pragma once

#include <cstdint>

#include "backend.h"

constexpr std::uint32_t DOUBLE_CLICK_MS = 500;  // the longest time between the two presses
constexpr int DOUBLE_CLICK_DISTANCE = 4;        // device units either way, on each axis

// Counts presses by the double-click rule. After a double click the next press starts over,
// so three quick clicks are a double click and then a single one.
class ClickCounter {
public:
    // distance: how far apart the presses may be (a terminal's cells: 0, the same cell).
    explicit ClickCounter(int distance = DOUBLE_CLICK_DISTANCE) : distance_(distance) {}
    // time: a millisecond timestamp of the press, which may wrap around.
    // A press: 2 when it completes a double click, else 1.
    int Press(MouseButton button, paint::Point point, std::uint32_t time);
    void Forget() { count_ = 0; }  // the next press is a first one (the window lost the mouse)

private:
    int distance_;
    int count_ = 0;
    MouseButton button_ = MouseButton::Left;
    paint::Point point_;
    std::uint32_t time_ = 0;
};

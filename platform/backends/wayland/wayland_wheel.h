// A wheel's steps within the pointer's frames summed into notches: the discrete and
// high-resolution steps (a notch is 120) where the compositor sends them, else the plain axis
// (a touchpad's, 10 surface units a notch). Whole notches go on at the frame's end; a part stays
// for the next, so a fine wheel's parts make notches as a plain one's do.
#pragma once

#include <cmath>

#include "window_system/backend.h"

namespace wayland {

class WheelSteps {
public:
    // The plain axis, in surface units, positive towards the user.
    void Plain(double units) {
        if (!fine_) frame_ += static_cast<int>(std::lround(units / UNITS_PER_NOTCH * WHEEL_NOTCH));
    }
    // Discrete or high-resolution steps, 120 a notch: they replace the plain axis of the frame.
    void Fine(int value120) {
        if (!fine_) frame_ = 0;
        fine_ = true;
        frame_ += value120;
    }
    // The frame's end: the whole notches, WHEEL_NOTCH each and positive away from the user, as
    // InputEvent::wheel has them; 0 for none.
    int EndFrame() {
        const int total = rest_ + frame_;
        frame_ = 0;
        fine_ = false;
        const int notches = total / WHEEL_NOTCH;
        rest_ = total - notches * WHEEL_NOTCH;
        return -notches * WHEEL_NOTCH;
    }
    // The pointer left: a part turned before does not count after.
    void Forget() {
        frame_ = rest_ = 0;
        fine_ = false;
    }

private:
    static constexpr double UNITS_PER_NOTCH = 10.0;
    int frame_ = 0, rest_ = 0;
    bool fine_ = false;
};

}  // namespace wayland

// The wheel's steps summed into notches as a compositor sends them: per frame, discrete or
// high-resolution steps in place of the plain axis, parts carried into the next frame.
#include <gtest/gtest.h>

#include <vector>

#include "backends/wayland/wayland_wheel.h"

namespace wayland {
namespace {

// One pointer frame: its plain axis values and its fine (120 a notch) steps, in that order.
struct Frame {
    std::vector<double> plain;
    std::vector<int> fine;
};

TEST(WheelSteps, SumsEachFrameIntoWholeNotches) {
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        std::vector<int> notches;  // EndFrame's answer after each frame
    } cases[] = {
        {"a notch towards the user", {{{10.0}, {120}}}, {-WHEEL_NOTCH}},
        {"a notch away", {{{-10.0}, {-120}}}, {WHEEL_NOTCH}},
        {"the plain axis of a frame with fine steps does not count twice",
         {{{10.0, 10.0}, {120}}},
         {-WHEEL_NOTCH}},
        {"two notches in one frame", {{{}, {120, 120}}}, {-2 * WHEEL_NOTCH}},
        {"a fine wheel's halves make a notch at the second", {{{}, {60}}, {{}, {60}}}, {0, -WHEEL_NOTCH}},
        {"a part turned back is no notch", {{{}, {60}}, {{}, {-60}}, {{}, {60}}}, {0, 0, 0}},
        {"a touchpad's plain axis, 10 units a notch",
         {{{4.0}, {}}, {{6.0}, {}}, {{-25.0}, {}}},
         {0, -WHEEL_NOTCH, 2 * WHEEL_NOTCH}},
        {"a frame without the wheel", {{{}, {}}}, {0}},
    };
    for (const Case& c : cases) {
        WheelSteps steps;
        std::vector<int> got;
        for (const Frame& frame : c.frames) {
            for (double units : frame.plain) steps.Plain(units);
            for (int value120 : frame.fine) steps.Fine(value120);
            got.push_back(steps.EndFrame());
        }
        EXPECT_EQ(got, c.notches) << c.what;
    }
}

TEST(WheelSteps, APartTurnedBeforeThePointerLeftDoesNotCountAfter) {
    WheelSteps steps;
    steps.Fine(90);
    EXPECT_EQ(steps.EndFrame(), 0);
    steps.Forget();
    steps.Fine(60);
    EXPECT_EQ(steps.EndFrame(), 0);
}

}  // namespace
}  // namespace wayland

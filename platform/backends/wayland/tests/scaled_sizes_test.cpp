// A dialog's pixels on a surface at integer and fractional scales: whole units that hold every
// pixel, buffers of those units as the protocol rounds them, the density laid out at, and the
// pixel a pointer's position falls on.
#include <gtest/gtest.h>

#include "backends/wayland/wayland_scale.h"

namespace wayland {
namespace {

TEST(ScaledSizes, UnitsHoldTheContentAndTheBufferIsThoseUnitsRounded) {
    struct Case {
        int scale;  // in 120ths
        paint::Size content, units, buffer;
    } cases[] = {
        {120, {320, 346}, {320, 346}, {320, 346}},
        {240, {634, 686}, {317, 343}, {634, 686}},
        {240, {633, 685}, {317, 343}, {634, 686}},  // an odd side: one transparent pixel more
        {360, {950, 1000}, {317, 334}, {951, 1002}},
        {180, {476, 502}, {318, 335}, {477, 503}},  // 1.5: 317.3 units hold 476 pixels
        {150, {400, 433}, {320, 347}, {400, 434}},  // 1.25
        {144, {1, 1}, {1, 1}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " " + std::to_string(c.content.width));
        const ScaledSizes sizes = SizesFor(c.content, c.scale);
        EXPECT_EQ(sizes.units, c.units);
        EXPECT_EQ(sizes.buffer, c.buffer);
        EXPECT_GE(sizes.buffer.width, c.content.width);
        EXPECT_GE(sizes.buffer.height, c.content.height);
    }
}

TEST(ScaledSizes, DensityAndPointerFollowTheScale) {
    EXPECT_EQ(DotsPerInchAt(120), 96);
    EXPECT_EQ(DotsPerInchAt(180), 144);
    EXPECT_EQ(DotsPerInchAt(240), 192);
    EXPECT_EQ(DotsPerInchAt(150), 120);
    // The pixel under a position: the last pixel of a unit at 1.5 is the unit's second.
    EXPECT_EQ(PixelAt(0.0, 180), 0);
    EXPECT_EQ(PixelAt(1.0, 180), 1);
    EXPECT_EQ(PixelAt(1.99, 180), 2);
    EXPECT_EQ(PixelAt(316.9, 240), 633);
    EXPECT_EQ(PixelAt(-0.5, 240), -1) << "left of the surface stays left of it";
    // A compositor's nonsense stays a screen's scale: no division by zero, no 100-fold window.
    EXPECT_EQ(ClampedScale(0), 60);
    EXPECT_EQ(ClampedScale(120000), 960);
    EXPECT_EQ(ClampedScale(180), 180);
}

}  // namespace
}  // namespace wayland

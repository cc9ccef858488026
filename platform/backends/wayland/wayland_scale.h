// The window's density on a Wayland compositor, as a scale in 120ths (wp_fractional_scale_v1's
// unit; an output's integer scale n is 120 n), and what follows from it: the dots per inch the
// dialog is laid out at, the surface's size in units and its buffer's in pixels, and where a
// pointer's position falls. Plain arithmetic, tested alone.
#pragma once

#include <cmath>

#include "paint/geometry.h"

namespace wayland {

constexpr int SCALE_UNIT = 120;  // a scale of 1

// A compositor's scale kept to what a screen can be: a half to eight.
inline int ClampedScale(long scale) {
    return static_cast<int>(scale < SCALE_UNIT / 2   ? SCALE_UNIT / 2
                            : scale > 8 * SCALE_UNIT ? 8 * SCALE_UNIT
                                                     : scale);
}

// The sizes of a surface whose content is that many pixels: the units hold every pixel, and the
// buffer is those units at the scale, rounded half away from zero as the protocol has it. So
// the buffer is whole units and never smaller than the content; the rest is left transparent.
struct ScaledSizes {
    paint::Size units;
    paint::Size buffer;
};

inline int UnitsHolding(int pixels, int scale) { return (pixels * SCALE_UNIT + scale - 1) / scale; }
inline int PixelsOfUnits(int units, int scale) { return (units * scale + SCALE_UNIT / 2) / SCALE_UNIT; }

inline ScaledSizes SizesFor(paint::Size content, int scale) {
    const paint::Size units{UnitsHolding(content.width, scale), UnitsHolding(content.height, scale)};
    return {units, {PixelsOfUnits(units.width, scale), PixelsOfUnits(units.height, scale)}};
}

// The classic 96 dpi at a scale of 1, as the X11 window at the same text scaling.
inline int DotsPerInchAt(int scale) { return (96 * scale + SCALE_UNIT / 2) / SCALE_UNIT; }

// The pixel under a position in surface units.
inline int PixelAt(double units, int scale) {
    return static_cast<int>(std::floor(units * scale / SCALE_UNIT));
}

}  // namespace wayland

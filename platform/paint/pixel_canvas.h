// Clipped pixel writes onto a surface: the one place that checks bounds, for the look, text and icons.
#pragma once

#include <cstdint>

#include "paint/geometry.h"
#include "paint/surface.h"

namespace paint {

// Coordinates given to a canvas are local (relative to its origin); the clip is in device
// coordinates and is always cut to the surface, so no write can land outside the pixels.
class PixelCanvas {
public:
    // Writes into the surface, which must outlive it; no clip but the surface at first.
    explicit PixelCanvas(Surface& surface) : surface_(surface) {}

    // Later coordinates relative to origin; nothing outside clip (device coordinates) is written.
    void SetViewport(Point origin, Rect clip) {
        origin_ = origin;
        clip_ = clip;
    }
    Point Origin() const { return origin_; }  // the viewport's origin, in device coordinates
    // What may be written, in device coordinates, today: the surface may have been resized.
    Rect DeviceClip() const { return clip_.Intersect(Rect{0, 0, surface_.Width(), surface_.Height()}); }
    // A local rectangle in device coordinates, saturated so that wild inputs cannot overflow.
    Rect ToDevice(Rect local) const;

    void Fill(Rect local, std::uint32_t colour);    // the rectangle, within the clip
    void Plot(int x, int y, std::uint32_t colour);  // one pixel, if within the clip
    // colour over the pixel at coverage alpha (0..255).
    void Blend(int x, int y, std::uint32_t colour, unsigned alpha);
    // An 8-bit coverage bitmap with its top-left at (x, y) local, additionally clipped to limit
    // (device coordinates).
    void BlendMask(int x, int y, const std::uint8_t* coverage, int width, int height, std::uint32_t colour,
                   Rect limit);
    // Straight-alpha ARGB pixels, rows top to bottom.
    void BlendImage(int x, int y, const std::uint32_t* argb, int width, int height);

private:
    Surface& surface_;
    Point origin_;
    Rect clip_{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
};

// One channel-wise mix of colour over destination at alpha 0..255.
std::uint32_t BlendPixel(std::uint32_t destination, std::uint32_t colour, unsigned alpha);

}  // namespace paint

// Clipped pixel writes onto a surface.
#include "paint/pixel_canvas.h"

#include <algorithm>

namespace paint {

namespace {

constexpr long long COORDINATE_LIMIT = 1 << 30;

int Saturate(long long value) {
    return static_cast<int>(std::clamp(value, -COORDINATE_LIMIT, COORDINATE_LIMIT));
}

// A box at device position (left, top); the source index is computed from the unsaturated
// position, so saturating here only ever empties the intersection.
Rect Placed(long long left, long long top, int width, int height) {
    return {Saturate(left), Saturate(top), Saturate(left + width), Saturate(top + height)};
}

}  // namespace

std::uint32_t BlendPixel(std::uint32_t destination, std::uint32_t colour, unsigned alpha) {
    if (alpha >= 255) return colour & 0xFFFFFFu;
    if (alpha == 0) return destination;
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned d = (destination >> shift) & 0xFFu;
        const unsigned s = (colour >> shift) & 0xFFu;
        // Rounded (d * (255 - a) + s * a) / 255.
        const unsigned mixed = (d * (255 - alpha) + s * alpha + 127) / 255;
        result |= mixed << shift;
    }
    return result;
}

Rect PixelCanvas::ToDevice(Rect local) const {
    return {Saturate(static_cast<long long>(local.left) + origin_.x),
            Saturate(static_cast<long long>(local.top) + origin_.y),
            Saturate(static_cast<long long>(local.right) + origin_.x),
            Saturate(static_cast<long long>(local.bottom) + origin_.y)};
}

void PixelCanvas::Fill(Rect local, std::uint32_t colour) {
    const Rect area = ToDevice(local).Intersect(DeviceClip());
    for (int y = area.top; y < area.bottom; ++y)
        std::fill(surface_.Row(y) + area.left, surface_.Row(y) + area.right, colour);
}

void PixelCanvas::Plot(int x, int y, std::uint32_t colour) { Fill({x, y, x + 1, y + 1}, colour); }

void PixelCanvas::Blend(int x, int y, std::uint32_t colour, unsigned alpha) {
    const Rect area = ToDevice({x, y, x + 1, y + 1}).Intersect(DeviceClip());
    if (area.IsEmpty()) return;
    std::uint32_t& pixel = surface_.Row(area.top)[area.left];
    pixel = BlendPixel(pixel, colour, alpha);
}

void PixelCanvas::BlendMask(int x, int y, const std::uint8_t* coverage, int width, int height,
                            std::uint32_t colour, Rect limit) {
    const long long left = static_cast<long long>(x) + origin_.x, top = static_cast<long long>(y) + origin_.y;
    const Rect area = Placed(left, top, width, height).Intersect(DeviceClip()).Intersect(limit);
    for (int row = area.top; row < area.bottom; ++row) {
        const std::uint8_t* source = coverage + static_cast<std::size_t>(row - top) * width;
        std::uint32_t* target = surface_.Row(row);
        for (int column = area.left; column < area.right; ++column) {
            const unsigned alpha = source[column - left];
            if (alpha != 0) target[column] = BlendPixel(target[column], colour, alpha);
        }
    }
}

void PixelCanvas::BlendImage(int x, int y, const std::uint32_t* argb, int width, int height) {
    const long long left = static_cast<long long>(x) + origin_.x, top = static_cast<long long>(y) + origin_.y;
    const Rect area = Placed(left, top, width, height).Intersect(DeviceClip());
    for (int row = area.top; row < area.bottom; ++row) {
        const std::uint32_t* source = argb + static_cast<std::size_t>(row - top) * width;
        std::uint32_t* target = surface_.Row(row);
        for (int column = area.left; column < area.right; ++column) {
            const std::uint32_t pixel = source[column - left];
            target[column] = BlendPixel(target[column], pixel, pixel >> 24);
        }
    }
}

}  // namespace paint

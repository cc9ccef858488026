// A rectangle of pixels in memory: what the pixel device paints on and what backends present.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry.h"

namespace paint {

// Pixels are 0x00RRGGBB, rows top to bottom, no padding: the layout of a 24-bit X image.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height) { Resize(width, height); }

    void Resize(int width, int height) {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Size Extent() const { return {width_, height_}; }
    std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint32_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    std::uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
    std::uint32_t* Data() { return pixels_.data(); }
    const std::uint32_t* Data() const { return pixels_.data(); }

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace paint

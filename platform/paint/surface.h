// A rectangle of pixels in memory: what the pixel device paints on and what backends present.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry.h"

namespace paint {

// Pixels are 0x00RRGGBB, rows top to bottom, no padding: the layout of a 24-bit X image.
class Surface {
public:
    Surface() = default;                                       // no pixels
    Surface(int width, int height) { Resize(width, height); }  // that many, black

    // Makes it width by height (a negative measure counts as 0), every pixel black.
    void Resize(int width, int height) {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
    }
    int Width() const { return width_; }               // in pixels
    int Height() const { return height_; }             // in pixels
    Size Extent() const { return {width_, height_}; }  // the width and height
    // The first pixel of row y; y must be inside.
    std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    // The first pixel of row y, to read; y must be inside.
    const std::uint32_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    // The pixel at x, y, which must be inside.
    std::uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
    std::uint32_t* Data() { return pixels_.data(); }              // every row, one after the other
    const std::uint32_t* Data() const { return pixels_.data(); }  // the same, to read

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace paint

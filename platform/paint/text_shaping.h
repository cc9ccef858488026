// Lines that need it (paint::NeedsShaping) shaped by HarfBuzz, their runs ordered by FriBidi's
// bidirectional algorithm in a left-to-right line; or only ordered, for a device of cells. Both libraries are
// opened the first time a line needs them, and never for one that does not: a program that shows only Latin,
// digits and punctuation loads neither. For the pixel device, which draws what this places.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "paint/text_layout.h"

namespace paint {

class Font;

// One glyph, in 1/64 pixel from the line's start on its baseline (y upward), by the index of
// the font's face it comes from (Font::FaceNumberFor) and its index there.
struct PlacedGlyph {
    int face = 0;
    unsigned index = 0;
    long long x = 0, y = 0;
    std::size_t cluster = 0, clusterEnd = 0;  // the bytes of the cluster it draws
};

struct ShapedLine {
    LineLayout layout;
    std::vector<PlacedGlyph> glyphs;  // left to right
};

// The characters of a line, each with the marks after it, in FriBidi's visual order for a
// left-to-right line, with their bytes and directions (left and right are left at 0): the order a
// device that draws characters as they come (a terminal's cells) puts them in. Empty when FriBidi
// cannot be opened.
std::vector<TextCluster> VisualOrder(std::string_view utf8);

// The line shaped with the font's faces, remembered for the next few asks; null when the
// libraries cannot be opened (the line is then laid out one character after the other).
const ShapedLine* Shape(Font& font, std::string_view utf8);

}  // namespace paint

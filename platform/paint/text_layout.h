// A line of text as it is shown: its clusters (a letter with its marks, a ligature, an Indic
// syllable) from left to right, right-to-left runs in their visual order, and the caret, the
// selection and the mouse through it in the text's logical order. What a device measures and
// draws with (Device::LayOutLine), so the three agree: the pixel device shapes a line that
// needs it (paint/text_shaping.h); any other line is its characters one after the other.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace paint {

// Whether a text needs the bidirectional algorithm or shaping to be shown right: a character of
// a right-to-left or joining script, of a script whose letters combine into clusters, or a
// directional control. Latin, digits, punctuation and the like take the plain path.
bool NeedsShaping(std::string_view utf8);

// The bytes [start, end) of the text, drawn between left and right.
struct TextCluster {
    int left = 0;              // its left edge, in device units from the line's start
    int right = 0;             // its right edge
    std::size_t start = 0;     // its first byte in the text
    std::size_t end = 0;       // one past its last
    bool rightToLeft = false;  // part of a right-to-left run
};

// A line laid out: what Device::LayOutLine gives.
struct LineLayout {
    std::vector<TextCluster> clusters;  // left to right
    int width = 0;                      // the whole line's, in device units

    // Where the caret stands at a boundary: at the edge its next character starts from (the
    // right edge of a right-to-left one), at the end after the last character; a boundary inside
    // a cluster is shared out along it.
    int CaretX(std::size_t boundary) const;
    // The boundary a click at x goes to: the nearer edge of the cluster under it; past either
    // end of the line, the boundary that end shows.
    std::size_t BoundaryAt(int x) const;
    // The spans, left to right, of the clusters in [start, end): several when the range crosses
    // a change of direction.
    std::vector<std::pair<int, int>> Spans(std::size_t start, std::size_t end) const;
};

}  // namespace paint

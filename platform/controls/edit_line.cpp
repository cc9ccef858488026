// The edit's shown line laid out by its device, and boundaries of the text mapped through it.
#include "controls/edit_line.h"

#include <algorithm>

namespace controls {

// The shown characters are made displayable all at once: the same bytes as one character at a
// time, since a character is whole sequences.
ShownLine::ShownLine(std::string_view text, std::size_t first, std::size_t end, const TextMetrics& metrics)
    : metrics_(metrics),
      shown_(text.substr(first, end - first)),
      first_(first),
      drawn_(metrics.Shown(shown_)) {}

// Built on the first call and kept: pairs of a byte position in the text and its offset in drawn_,
// both ascending. With a three-byte mask, "ab" at first_ 5 gives (5,0), (6,3), (7,6).
const std::vector<std::pair<std::size_t, std::size_t>>& ShownLine::Boundaries() const {
    if (boundaries_) return *boundaries_;
    boundaries_.emplace();
    std::size_t drawn = 0;
    for (std::size_t position = 0; position < shown_.size(); position = NextCharacter(shown_, position)) {
        boundaries_->emplace_back(first_ + position, drawn);
        drawn += metrics_.Shown(shown_.substr(position, NextCharacter(shown_, position) - position)).size();
    }
    // The end is a boundary too, for a caret after the last character; it also keeps the list from
    // being empty, which FromDrawn needs.
    boundaries_->emplace_back(first_ + shown_.size(), drawn);
    return *boundaries_;
}

const paint::LineLayout& ShownLine::Layout() const {
    if (!layout_) layout_ = metrics_.Layout(drawn_);
    return *layout_;
}

// A position inside a character maps to the next boundary, one before first_ to 0, and one past
// the shown end to the end of drawn_.
std::size_t ShownLine::ToDrawn(std::size_t position) const {
    const auto& boundaries = Boundaries();
    const auto at = std::lower_bound(boundaries.begin(), boundaries.end(), position,
                                     [](const auto& boundary, std::size_t p) { return boundary.first < p; });
    return at == boundaries.end() ? drawn_.size() : at->second;
}

// The last boundary at or before the offset: in the example of Boundaries, offset 4 gives position
// 6.
std::size_t ShownLine::FromDrawn(std::size_t offset) const {
    const auto& boundaries = Boundaries();
    const auto after =
        std::upper_bound(boundaries.begin(), boundaries.end(), offset,
                         [](std::size_t o, const auto& boundary) { return o < boundary.second; });
    return after == boundaries.begin() ? boundaries.front().first : std::prev(after)->first;
}

int ShownLine::CaretOffset(std::size_t position) const { return Layout().CaretX(ToDrawn(position)); }

std::size_t ShownLine::PositionAt(int offset) const { return FromDrawn(Layout().BoundaryAt(offset)); }

// ToDrawn clamps both ends, so a selection reaching beyond the shown part is cut off at its edges.
std::vector<std::pair<int, int>> ShownLine::Spans(ByteRange selected) const {
    return Layout().Spans(ToDrawn(selected.start), ToDrawn(selected.end));
}

// Beyond 1024 bytes only the part that ShownEnd gives is examined, so a long text is not scanned
// to its end.
bool ShownShapes(std::string_view text, std::size_t first, int width, const TextMetrics& metrics) {
    constexpr std::size_t SCANNED_WHOLE_BYTES = 1024;
    const std::string_view rest = text.substr(first);
    if (rest.size() <= SCANNED_WHOLE_BYTES) return metrics.Shapes(rest);
    return metrics.Shapes(rest.substr(0, ShownEnd(text, first, width, metrics) - first));
}

// Callers make sure that position is not before first: the subtraction below would wrap and
// measure the whole rest.
int CaretOffset(std::string_view text, std::size_t first, std::size_t position, int width,
                const TextMetrics& metrics) {
    if (!ShownShapes(text, first, width, metrics)) return metrics.Width(text.substr(first, position - first));
    return ShownLine(text, first, ShownEnd(text, first, width, metrics), metrics).CaretOffset(position);
}

}  // namespace controls

// The edit's shown line laid out by its device, and boundaries of the text mapped through it.
#include "controls/edit_line.h"

#include <algorithm>

namespace controls {

ShownLine::ShownLine(std::string_view text, std::size_t first, std::size_t end, const TextMetrics& metrics)
    : metrics_(metrics) {
    for (std::size_t position = first; position < end; position = NextCharacter(text, position)) {
        boundaries_.emplace_back(position, drawn_.size());
        drawn_ += metrics.Shown(text.substr(position, NextCharacter(text, position) - position));
    }
    boundaries_.emplace_back(end, drawn_.size());
}

const paint::LineLayout& ShownLine::Layout() const {
    if (!layout_) layout_ = metrics_.Layout(drawn_);
    return *layout_;
}

std::size_t ShownLine::ToDrawn(std::size_t position) const {
    const auto at = std::lower_bound(boundaries_.begin(), boundaries_.end(), position,
                                     [](const auto& boundary, std::size_t p) { return boundary.first < p; });
    return at == boundaries_.end() ? drawn_.size() : at->second;
}

std::size_t ShownLine::FromDrawn(std::size_t offset) const {
    const auto after =
        std::upper_bound(boundaries_.begin(), boundaries_.end(), offset,
                         [](std::size_t o, const auto& boundary) { return o < boundary.second; });
    return after == boundaries_.begin() ? boundaries_.front().first : std::prev(after)->first;
}

int ShownLine::CaretOffset(std::size_t position) const { return Layout().CaretX(ToDrawn(position)); }

std::size_t ShownLine::PositionAt(int offset) const { return FromDrawn(Layout().BoundaryAt(offset)); }

std::vector<std::pair<int, int>> ShownLine::Spans(ByteRange selected) const {
    return Layout().Spans(ToDrawn(selected.start), ToDrawn(selected.end));
}

bool ShownShapes(std::string_view text, std::size_t first, int width, const TextMetrics& metrics) {
    constexpr std::size_t SCANNED_WHOLE_BYTES = 1024;
    const std::string_view rest = text.substr(first);
    if (rest.size() <= SCANNED_WHOLE_BYTES) return metrics.Shapes(rest);
    return metrics.Shapes(rest.substr(0, ShownEnd(text, first, width, metrics) - first));
}

int CaretOffset(std::string_view text, std::size_t first, std::size_t position, int width,
                const TextMetrics& metrics) {
    if (!ShownShapes(text, first, width, metrics)) return metrics.Width(text.substr(first, position - first));
    return ShownLine(text, first, ShownEnd(text, first, width, metrics), metrics).CaretOffset(position);
}

}  // namespace controls

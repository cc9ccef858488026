// The line an edit shows, as its device lays it out: right-to-left runs in their visual order,
// joined and clustered letters whole, and the caret, a selection and the mouse through it in the
// text's logical order. Text that needs no shaping (paint::NeedsShaping) takes the plain path,
// where each boundary stands as far from the first character shown as the run up to it is wide.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/edit_text.h"
#include "controls/edit_view.h"
#include "paint/text_layout.h"

namespace controls {

class ShownLine {
public:
    // The characters [first, end) of the text, end as ShownEnd gives it.
    ShownLine(std::string_view text, std::size_t first, std::size_t end, const TextMetrics& metrics);

    // What the device draws: the shown characters made displayable.
    const std::string& Drawn() const { return drawn_; }
    // A boundary of the text (first <= position <= end) in Drawn(), and back.
    std::size_t ToDrawn(std::size_t position) const;
    std::size_t FromDrawn(std::size_t offset) const;

    // From the first character shown.
    int CaretOffset(std::size_t position) const;
    std::size_t PositionAt(int offset) const;
    // The spans of a selection, left to right: more than one where it crosses a change of direction.
    std::vector<std::pair<int, int>> Spans(ByteRange selected) const;

private:
    // Laid out, and the boundaries mapped, when first asked: a paint with nothing selected draws
    // the line without either.
    const paint::LineLayout& Layout() const;
    // (in the text, in Drawn()), rising: one a character, and the end.
    const std::vector<std::pair<std::size_t, std::size_t>>& Boundaries() const;

    TextMetrics metrics_;
    std::string_view shown_;  // the characters shown, in the text
    std::size_t first_;
    std::string drawn_;
    mutable std::optional<std::vector<std::pair<std::size_t, std::size_t>>> boundaries_;
    mutable std::optional<paint::LineLayout> layout_;
};

// Whether the characters shown from first, in a field of width, need the device to lay them out:
// what is drawn decides, so a long text is looked at only as far as it is shown (the plain path
// and the laid-out line agree on text that needs no shaping, so a short text is looked at whole,
// which costs less than finding where its shown part ends).
bool ShownShapes(std::string_view text, std::size_t first, int width, const TextMetrics& metrics);

// Where the caret at position stands from the first character shown: on the plain path a run's
// width, as always; else on the shown line laid out.
int CaretOffset(std::string_view text, std::size_t first, std::size_t position, int width,
                const TextMetrics& metrics);

}  // namespace controls

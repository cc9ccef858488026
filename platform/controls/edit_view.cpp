// The single-line edit's layout, horizontal scrolling, hit testing and painting.
#include "controls/edit_view.h"

#include "controls/edit_line.h"

#include <algorithm>
#include <string>
#include <vector>

namespace controls {

namespace {

std::string_view Slice(std::string_view text, std::size_t from, std::size_t to) {
    return text.substr(from, to - from);
}

// Character boundaries from an origin, forward or backward, walked only as far as a search
// asks, so a long text costs nothing beyond the part near the field.
class Walk {
public:
    Walk(std::string_view text, std::size_t origin, bool forward)
        : text_(text), forward_(forward), bounds_{origin} {}

    // The distance, at most this one, that the text still reaches.
    std::size_t Reach(std::size_t distance) {
        while (bounds_.size() <= distance) {
            const std::size_t last = bounds_.back();
            if (forward_ ? last >= text_.size() : last == 0) break;
            bounds_.push_back(forward_ ? NextCharacter(text_, last) : PreviousCharacter(text_, last));
        }
        return std::min(distance, bounds_.size() - 1);
    }
    std::size_t At(std::size_t distance) { return bounds_[Reach(distance)]; }

private:
    std::string_view text_;
    bool forward_;
    std::vector<std::size_t> bounds_;
};

// The boundary farthest along the walk where fits holds. It holds at the origin, and once it
// fails it fails all the way on: widths only grow as a run takes in more characters. So the
// search doubles its step, then halves it: O(log n) measurements of runs about as long as the
// field shows. (A shaped run is not as wide as its characters added up, so runs are measured
// whole, never summed from their characters here.)
template <class Fits>
std::size_t Farthest(Walk& walk, Fits fits) {
    std::size_t good = 0, bad = 0;
    for (std::size_t step = 1;; step *= 2) {
        const std::size_t probe = walk.Reach(good + step);
        if (probe == good) return walk.At(good);  // the text ends, and all of it fits
        if (!fits(walk.At(probe))) {
            bad = probe;
            break;
        }
        good = probe;
    }
    while (bad - good > 1) {
        const std::size_t middle = good + (bad - good) / 2;
        (fits(walk.At(middle)) ? good : bad) = middle;
    }
    return walk.At(good);
}

// The earliest boundary from which the run to `to` is at most limit wide.
std::size_t EarliestStart(std::string_view text, std::size_t to, int limit, const TextMetrics& metrics) {
    if (limit < 0) return to;
    Walk walk(text, to, false);
    return Farthest(walk, [&](std::size_t start) { return metrics.Width(Slice(text, start, to)) <= limit; });
}

// The latest boundary up to which the run from `from` is at most limit wide.
std::size_t LatestEnd(std::string_view text, std::size_t from, int limit, const TextMetrics& metrics) {
    if (limit < 0) return from;
    Walk walk(text, from, true);
    return Farthest(walk, [&](std::size_t end) { return metrics.Width(Slice(text, from, end)) <= limit; });
}

// Runs up to this long are measured whole where a search would measure several pieces of them.
constexpr std::size_t MEASURED_WHOLE_BYTES = 128;

// The same boundary as EarliestStart, found by stepping from one near it (the first character
// shown before a key moved it by a character or two): a few measurements of about a field's
// width, where the search from `to` makes many; from farther away the search takes over.
std::size_t EarliestStartFrom(std::string_view text, std::size_t to, int limit, std::size_t near,
                              const TextMetrics& metrics) {
    constexpr int MOST_STEPS = 4;
    if (limit < 0 || near > to || to - near > MEASURED_WHOLE_BYTES)
        return EarliestStart(text, to, limit, metrics);
    const auto fits = [&](std::size_t start) { return metrics.Width(Slice(text, start, to)) <= limit; };
    std::size_t at = near;
    if (fits(at)) {
        for (int step = 0; step < MOST_STEPS; ++step) {
            if (at == 0) return 0;
            const std::size_t before = PreviousCharacter(text, at);
            if (!fits(before)) return at;
            at = before;
        }
    } else {
        for (int step = 0; step < MOST_STEPS; ++step) {
            at = NextCharacter(text, at);
            if (fits(at)) return at;
        }
    }
    return EarliestStart(text, to, limit, metrics);
}

// Whether the run from `from` to `to` fits in limit: LatestEnd(from, limit) >= to. A short run is
// measured once, where the search would measure several; a long one is left to the search, which
// measures only about a field's width of it.
bool RunFits(std::string_view text, std::size_t from, std::size_t to, int limit, const TextMetrics& metrics) {
    if (to <= from) return true;
    if (to - from <= MEASURED_WHOLE_BYTES) return metrics.Width(Slice(text, from, to)) <= limit;
    return LatestEnd(text, from, limit, metrics) >= to;
}

bool IsAscii(std::string_view run) {
    return std::all_of(run.begin(), run.end(), [](char byte) { return (byte & 0x80) == 0; });
}

}  // namespace

int TextMetrics::Width(std::string_view run) const {
    // Plain ASCII is displayable as it is: measured without making a copy.
    if (device_ != nullptr && mask_.empty() && IsAscii(run)) return device_->TextWidth(run);
    if (device_ != nullptr) return device_->TextWidth(Shown(run));
    int characters = 0;
    for (std::size_t position = 0; position < run.size(); position = NextCharacter(run, position))
        ++characters;
    return characters;
}

std::string TextMetrics::Shown(std::string_view run) const {
    if (mask_.empty()) return Displayable(run);
    std::string shown;
    for (std::size_t position = 0; position < run.size(); position = NextCharacter(run, position))
        shown += mask_;
    return shown;
}

bool TextMetrics::Shapes(std::string_view run) const {
    return device_ != nullptr && paint::NeedsShaping(mask_.empty() ? run : mask_);
}

paint::LineLayout TextMetrics::Layout(std::string_view drawn) const {
    if (device_ != nullptr) return device_->LayOutLine(drawn);
    paint::LineLayout layout;
    for (std::size_t position = 0; position < drawn.size(); position = NextCharacter(drawn, position)) {
        layout.clusters.push_back(
            {layout.width, layout.width + 1, position, NextCharacter(drawn, position), false});
        ++layout.width;
    }
    return layout;
}

std::size_t ShownEnd(std::string_view text, std::size_t first, int width, const TextMetrics& metrics) {
    return NextCharacter(text, LatestEnd(text, first, width, metrics));
}

int TextMetrics::LineHeight() const {
    return device_ != nullptr ? std::max(1, device_->Metrics().height) : 1;
}

EditLayout LayoutOf(paint::Rect client, int lineHeight) {
    const int border = lineHeight > 1 ? EDIT_BORDER : 0;
    const int margin = lineHeight > 1 ? EDIT_MARGIN : 0;
    EditLayout layout;
    layout.textLeft = client.left + border + margin;
    layout.textRight = client.right - border - margin;
    layout.fieldTop = client.top + border;
    layout.fieldBottom = client.bottom - border;
    layout.lineHeight = lineHeight;
    layout.lineTop = layout.fieldTop + (layout.fieldBottom - layout.fieldTop - lineHeight) / 2;
    return layout;
}

std::size_t ScrolledFirst(std::string_view text, std::size_t first, std::size_t caret, int room,
                          const TextMetrics& metrics) {
    // A short text that fits whole is shown from its start, wherever the caret is: one
    // measurement then, where the searches below would make several. (A long one is not measured
    // whole: the searches measure only about a field's width of it.)
    constexpr std::size_t SHORT_TEXT_BYTES = 64;
    if (text.size() <= SHORT_TEXT_BYTES && metrics.Width(text) <= room) return 0;
    // Each step asks what the searches from the ends would, from where the field stood before:
    // a key moves it by a character or two, so a few measurements find where it goes now.
    first = CharacterStart(text, first);
    caret = CharacterStart(text, caret);
    if (caret < first) {
        first = EarliestStart(text, caret, room / 4, metrics);
    } else if (!RunFits(text, first, caret, room, metrics)) {
        first = EarliestStartFrom(text, caret, room, first, metrics);
        if (caret == text.size()) return first;  // the run to the end fits from there, and no earlier
    }
    if (RunFits(text, first, text.size(), room, metrics))
        first = EarliestStartFrom(text, text.size(), room, first, metrics);
    return first;
}

std::size_t PositionAt(std::string_view text, std::size_t first, int x, const EditLayout& layout,
                       const TextMetrics& metrics) {
    first = CharacterStart(text, first);
    if (x < layout.textLeft) return PreviousCharacter(text, first);
    const std::size_t lastShown = LatestEnd(text, first, layout.Room(), metrics);
    if (x >= layout.textRight) return NextCharacter(text, lastShown);
    const int target = x - layout.textLeft;
    if (ShownShapes(text, first, layout.textRight - layout.textLeft, metrics))
        return ShownLine(text, first, ShownEnd(text, first, layout.textRight - layout.textLeft, metrics),
                         metrics)
            .PositionAt(target);
    const std::size_t at = LatestEnd(text, first, target, metrics);
    if (at < lastShown) {
        const std::size_t next = NextCharacter(text, at);
        const int left = metrics.Width(Slice(text, first, at)),
                  right = metrics.Width(Slice(text, first, next));
        if (2 * (target - left) >= right - left) return next;
    }
    return at;
}

std::size_t FittingPrefix(std::string_view before, std::string_view inserted, std::string_view after,
                          int room, const TextMetrics& metrics) {
    const auto fits = [&](std::size_t end) {
        std::string candidate(before);
        candidate.append(inserted.substr(0, end)).append(after);
        return metrics.Width(candidate) <= room;
    };
    if (!fits(0)) return 0;
    Walk walk(inserted, 0, true);
    return Farthest(walk, fits);
}

void PaintEdit(paint::Device& device, paint::Rect client, std::string_view text, std::size_t first,
               ByteRange selected, EditLook look, std::string_view mask) {
    const TextMetrics metrics(&device, mask);
    const EditLayout layout = LayoutOf(client, metrics.LineHeight());
    device.Fill(client, look.background);
    if (layout.lineHeight > 1) device.DrawFrame(client, paint::Frame::SunkenField);

    // Only the characters that reach into the field are drawn: a long text costs no more.
    first = CharacterStart(text, first);
    const ShownLine shown(text, first, ShownEnd(text, first, layout.textRight - layout.textLeft, metrics),
                          metrics);
    const std::size_t selectionStart = std::clamp(selected.start, first, text.size());
    const std::size_t selectionEnd = std::clamp(selected.end, selectionStart, text.size());
    // The whole line first, then the selection's bands with its clusters again over them, each
    // whole and where the line has it: a glyph that reaches past its neighbour's edge (a j's
    // hook, a plus's bar, an accent) is drawn whole, and a band runs from where the caret stands
    // before its characters to where it stands after them (several bands where the selection
    // crosses a change of direction).
    const paint::Rect line{layout.textLeft, layout.fieldTop, layout.textRight, layout.fieldBottom};
    device.DrawText(line, shown.Drawn(), look.text, paint::TEXT_VCENTER);
    if (selectionStart == selectionEnd) return;
    std::vector<paint::Rect> bands;
    for (const auto& [left, right] : shown.Spans({selectionStart, selectionEnd})) {
        bands.push_back({layout.textLeft + left, layout.lineTop,
                         std::min(layout.textLeft + right, layout.textRight),
                         layout.lineTop + layout.lineHeight});
        device.Fill(bands.back(), paint::ColorRole::Selection);
    }
    for (const paint::Rect& band : bands)
        device.DrawTextPart(line, {band.left, layout.fieldTop, band.right, layout.fieldBottom}, shown.Drawn(),
                            paint::ColorRole::SelectionText, paint::TEXT_VCENTER,
                            shown.ToDrawn(selectionStart), shown.ToDrawn(selectionEnd));
}

}  // namespace controls

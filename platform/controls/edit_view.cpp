// The single-line edit's layout, horizontal scrolling, hit testing and painting.
#include "controls/edit_view.h"

#include <algorithm>
#include <string>
#include <vector>

namespace controls {

namespace {

std::string_view Slice(std::string_view text, std::size_t from, std::size_t to) { return text.substr(from, to - from); }

// Fonts place glyphs by unrounded advances, so a run's width is measured whole, never summed
// from its characters. Widths only grow as a run takes in more characters, so the searches
// for the widest run that fits double their step and then halve it: O(log n) measurements of
// runs about as long as the field shows.
//
// The index farthest from `from` toward `to` (both included) where fits holds; it holds at
// from, and once it fails it fails all the way on.
template <class Fits>
std::size_t Farthest(std::size_t from, std::size_t to, Fits fits) {
    const std::size_t span = from < to ? to - from : from - to;
    const auto at = [&](std::size_t distance) { return from < to ? from + distance : from - distance; };
    std::size_t good = 0, bad = span + 1;
    for (std::size_t step = 1; good < span; step *= 2) {
        const std::size_t probe = std::min(good + step, span);
        if (!fits(at(probe))) {
            bad = probe;
            break;
        }
        good = probe;
    }
    while (bad - good > 1) {
        const std::size_t middle = good + (bad - good) / 2;
        (fits(at(middle)) ? good : bad) = middle;
    }
    return at(good);
}

// The earliest boundary from which the run to bounds[last] is at most limit wide.
std::size_t EarliestStart(std::string_view text, const std::vector<std::size_t>& bounds, std::size_t last, int limit,
                          const TextMetrics& metrics) {
    if (limit < 0) return last;
    return Farthest(last, 0, [&](std::size_t i) { return metrics.Width(Slice(text, bounds[i], bounds[last])) <= limit; });
}

// The latest boundary up to which the run from bounds[first] is at most limit wide.
std::size_t LatestEnd(std::string_view text, const std::vector<std::size_t>& bounds, std::size_t first, int limit,
                      const TextMetrics& metrics) {
    if (limit < 0) return first;
    return Farthest(first, bounds.size() - 1,
                    [&](std::size_t i) { return metrics.Width(Slice(text, bounds[first], bounds[i])) <= limit; });
}

// Every character boundary of the text, its start and end included.
std::vector<std::size_t> BoundariesOf(std::string_view text) {
    std::vector<std::size_t> bounds{0};
    for (std::size_t position = 0; position < text.size();) bounds.push_back(position = NextCharacter(text, position));
    return bounds;
}

std::size_t IndexOf(const std::vector<std::size_t>& bounds, std::size_t position) {
    return static_cast<std::size_t>(std::lower_bound(bounds.begin(), bounds.end(), position) - bounds.begin());
}

}  // namespace

int TextMetrics::Width(std::string_view run) const {
    if (device_ != nullptr) return device_->TextWidth(Displayable(run));
    int characters = 0;
    for (std::size_t position = 0; position < run.size(); position = NextCharacter(run, position)) ++characters;
    return characters;
}

int TextMetrics::LineHeight() const { return device_ != nullptr ? std::max(1, device_->Metrics().height) : 1; }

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
    const std::vector<std::size_t> bounds = BoundariesOf(text);
    std::size_t shown = IndexOf(bounds, CharacterStart(text, first));
    const std::size_t at = IndexOf(bounds, CharacterStart(text, caret));
    if (at < shown) shown = EarliestStart(text, bounds, at, room / 4, metrics);
    else if (metrics.Width(Slice(text, bounds[shown], bounds[at])) > room) shown = EarliestStart(text, bounds, at, room, metrics);
    if (metrics.Width(text.substr(bounds[shown])) <= room) shown = EarliestStart(text, bounds, bounds.size() - 1, room, metrics);
    return bounds[shown];
}

std::size_t PositionAt(std::string_view text, std::size_t first, int x, const EditLayout& layout,
                       const TextMetrics& metrics) {
    const std::vector<std::size_t> bounds = BoundariesOf(text);
    const std::size_t shown = IndexOf(bounds, CharacterStart(text, first));
    if (x < layout.textLeft) return PreviousCharacter(text, bounds[shown]);
    const std::size_t lastShown = LatestEnd(text, bounds, shown, layout.Room(), metrics);
    if (x >= layout.textRight) return bounds[std::min(lastShown + 1, bounds.size() - 1)];
    const int target = x - layout.textLeft;
    std::size_t at = LatestEnd(text, bounds, shown, target, metrics);
    if (at < lastShown) {
        const int left = metrics.Width(Slice(text, bounds[shown], bounds[at]));
        const int right = metrics.Width(Slice(text, bounds[shown], bounds[at + 1]));
        if (2 * (target - left) >= right - left) ++at;
    }
    return bounds[at];
}

std::size_t FittingPrefix(std::string_view before, std::string_view inserted, std::string_view after, int room,
                          const TextMetrics& metrics) {
    const std::vector<std::size_t> bounds = BoundariesOf(inserted);
    const auto fits = [&](std::size_t i) {
        std::string candidate(before);
        candidate.append(inserted.substr(0, bounds[i])).append(after);
        return metrics.Width(candidate) <= room;
    };
    return fits(0) ? bounds[Farthest(0, bounds.size() - 1, fits)] : 0;
}

void PaintEdit(paint::Device& device, paint::Rect client, std::string_view text, std::size_t first,
               ByteRange selected, EditLook look) {
    const TextMetrics metrics(&device);
    const EditLayout layout = LayoutOf(client, metrics.LineHeight());
    device.Fill(client, look.background);
    if (layout.lineHeight > 1) device.DrawFrame(client, paint::Frame::SunkenField);

    first = std::min(first, text.size());
    const std::size_t selectionStart = std::clamp(selected.start, first, text.size());
    const std::size_t selectionEnd = std::clamp(selected.end, selectionStart, text.size());
    struct Run {
        std::size_t from, to;
        bool selected;
    };
    const Run runs[] = {{first, selectionStart, false}, {selectionStart, selectionEnd, true}, {selectionEnd, text.size(), false}};
    int x = layout.textLeft;
    for (const Run& run : runs) {
        if (run.from == run.to) continue;
        if (x >= layout.textRight) break;
        const std::string shown = Displayable(Slice(text, run.from, run.to));
        const int width = device.TextWidth(shown);
        if (run.selected) {
            const paint::Rect band{x, layout.lineTop, std::min(x + width, layout.textRight), layout.lineTop + layout.lineHeight};
            device.Fill(band, paint::ColorRole::Selection);
        }
        const paint::Rect box{x, layout.fieldTop, layout.textRight, layout.fieldBottom};
        device.DrawText(box, shown, run.selected ? paint::ColorRole::SelectionText : look.text, paint::TEXT_VCENTER);
        x += width;
    }
}

}  // namespace controls

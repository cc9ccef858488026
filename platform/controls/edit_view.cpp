// The single-line edit's layout, horizontal scrolling, hit testing and painting.
#include "controls/edit_view.h"

#include <algorithm>

namespace controls {

namespace {

std::string_view Slice(std::string_view text, std::size_t from, std::size_t to) { return text.substr(from, to - from); }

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

// Widths add up character by character (a run is as wide as its characters), so each loop
// measures every character once and the whole costs O(length).
std::size_t ScrolledFirst(std::string_view text, std::size_t first, std::size_t caret, int room,
                          const TextMetrics& metrics) {
    caret = CharacterStart(text, caret);
    first = CharacterStart(text, first);
    if (caret < first) {
        first = caret;
        for (int context = 0; first > 0;) {
            const std::size_t before = PreviousCharacter(text, first);
            context += metrics.Width(Slice(text, before, first));
            if (context > room / 4) break;
            first = before;
        }
    }
    for (int span = metrics.Width(Slice(text, first, caret)); span > room && first < caret;) {
        const std::size_t next = NextCharacter(text, first);
        span -= metrics.Width(Slice(text, first, next));
        first = next;
    }
    for (int shown = metrics.Width(text.substr(first)); first > 0;) {
        const std::size_t before = PreviousCharacter(text, first);
        shown += metrics.Width(Slice(text, before, first));
        if (shown > room) break;
        first = before;
    }
    return first;
}

std::size_t PositionAt(std::string_view text, std::size_t first, int x, const EditLayout& layout,
                       const TextMetrics& metrics) {
    first = CharacterStart(text, first);
    if (x < layout.textLeft) return PreviousCharacter(text, first);
    int left = layout.textLeft;
    for (std::size_t position = first; position < text.size();) {
        const std::size_t next = NextCharacter(text, position);
        const int width = metrics.Width(Slice(text, position, next));
        if (left + width > layout.textLeft + layout.Room()) return x >= layout.textRight ? next : position;
        if (2 * (x - left) < width) return position;
        left += width;
        position = next;
    }
    return text.size();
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

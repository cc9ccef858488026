// What a device does with a line of text unless it knows better: its characters one after the
// other, in logical order, or in FriBidi's visual order where the text needs it.
#include "paint/device.h"

#include "paint/text_shaping.h"

#include "text/combining.h"
#include "text/utf8.h"

namespace paint {

namespace {

// The end of the character at position with the marks that follow it.
std::size_t ClusterEnd(std::string_view utf8, std::size_t position) {
    text::DecodeAt(utf8, position);
    for (std::size_t next = position; next < utf8.size(); position = next)
        if (!text::IsCombiningMark(text::DecodeAt(utf8, next))) break;
    return position;
}

}  // namespace

LineLayout Device::LayOutLine(std::string_view utf8) {
    LineLayout layout;
    if (NeedsShaping(utf8)) layout.clusters = VisualOrder(utf8);
    if (!layout.clusters.empty()) {
        for (TextCluster& cluster : layout.clusters) {
            cluster.left = layout.width;
            layout.width += TextWidth(utf8.substr(cluster.start, cluster.end - cluster.start));
            cluster.right = layout.width;
        }
        return layout;
    }
    return LayOutInOrder(utf8);
}

LineLayout Device::LayOutInOrder(std::string_view utf8) {
    LineLayout layout;
    int left = 0;
    for (std::size_t start = 0; start < utf8.size();) {
        const std::size_t end = ClusterEnd(utf8, start);
        const int right = TextWidth(utf8.substr(0, end));
        layout.clusters.push_back({left, right, start, end, false});
        left = right;
        start = end;
    }
    layout.width = left;
    return layout;
}

void Device::DrawTextPart(Rect box, Rect clip, std::string_view utf8, ColorRole role, unsigned flags,
                          std::size_t start, std::size_t end) {
    if (start >= end || end > utf8.size()) return;
    flags &= ~(TEXT_CENTER | TEXT_RIGHT);
    if (NeedsShaping(utf8)) {
        // Each cluster of the range where the line has it, reordered or not.
        for (const TextCluster& c : LayOutLine(utf8).clusters)
            if (c.start >= start && c.end <= end)
                DrawText(Rect{box.left + c.left, box.top, box.right, box.bottom}.Intersect(clip),
                         utf8.substr(c.start, c.end - c.start), role, flags);
        return;
    }
    const int from = box.left + TextWidth(utf8.substr(0, start));
    DrawText(Rect{from, box.top, box.right, box.bottom}.Intersect(clip), utf8.substr(start, end - start),
             role, flags);
}

}  // namespace paint

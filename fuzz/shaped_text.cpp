// Any bytes as a line of text on the pixel device, shaped and ordered where they need it: the
// line draws without fault, and its layout holds together (clusters side by side from 0 to its
// width, their bytes each in one of them, every caret, click and selection inside the line).
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "paint/pixel_device.h"
#include "paint/surface.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static paint::Surface surface(64, 16);
    static paint::PixelDevice device(surface);
    const std::string_view line(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 512));
    device.DrawText({0, 0, 64, 16}, line, paint::ColorRole::WindowText, paint::TEXT_VCENTER);
    const paint::LineLayout layout = device.LayOutLine(line);
    Require(layout.width == device.TextWidth(line));
    std::vector<int> owners(line.size(), 0);
    int x = 0;
    for (const paint::TextCluster& c : layout.clusters) {
        Require(c.left == x && c.right >= c.left && c.start < c.end && c.end <= line.size());
        for (std::size_t b = c.start; b < c.end; ++b) ++owners[b];
        x = c.right;
    }
    Require(x == layout.width);
    for (int owner : owners) Require(owner == 1);
    for (std::size_t b = 0; b <= line.size(); ++b) {
        const int caret = layout.CaretX(b);
        Require(caret >= 0 && caret <= layout.width);
    }
    for (int at = -2; at <= layout.width + 2; ++at) Require(layout.BoundaryAt(at) <= line.size());
    for (const auto& [left, right] : layout.Spans(line.size() / 3, line.size()))
        Require(left >= 0 && left < right && right <= layout.width);
    device.DrawTextPart({0, 0, 64, 16}, {0, 0, 64, 16}, line, paint::ColorRole::SelectionText,
                        paint::TEXT_VCENTER, line.size() / 3, line.size());
    return 0;
}

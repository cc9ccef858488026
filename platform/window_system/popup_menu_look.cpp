// The popup menu's geometry and painting. Sizes follow the line height: at the classic 13
// pixels an item is 17 tall, a separator 8, with a 17-pixel column before the text (where a
// check mark would go) and as much after it.
#include "popup_menu_look.h"

#include <algorithm>

#include "text/utf8.h"

namespace menu_look {

namespace {

struct Geometry {
    int border, item, separator, column;
};

Geometry GeometryOf(paint::Device& device) {
    const paint::FontMetrics metrics = device.Metrics();
    if (paint::InCharacterCells(metrics)) return {1, 1, 1, 1};
    const int line = std::max(1, metrics.height);
    return {3, line + 4, (line + 4) / 2, line + 4};
}

int HeightOf(const Geometry& geometry, const MenuLine& line) {
    return line.separator ? geometry.separator : geometry.item;
}

}  // namespace

ShownText WithoutPrefixes(std::string_view text) {
    ShownText shown;
    bool marked = false;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '&' && at + 1 < text.size()) {
            ++at;
            if (text[at] != '&' && !marked) {
                marked = true;
                shown.mnemonicStart = shown.text.size();
                const std::size_t start = at;
                text::DecodeAt(text, at);
                shown.text.append(text.substr(start, at - start));
                shown.mnemonicEnd = shown.text.size();
                continue;
            }
        }
        shown.text.push_back(text[at++]);
    }
    return shown;
}

char32_t MnemonicOf(std::string_view text) {
    const ShownText shown = WithoutPrefixes(text);
    if (shown.mnemonicStart == shown.mnemonicEnd) return 0;
    std::size_t at = shown.mnemonicStart;
    const char32_t code = text::DecodeAt(shown.text, at);
    return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
}

paint::Size MenuSize(paint::Device& device, const std::vector<MenuLine>& lines) {
    const Geometry geometry = GeometryOf(device);
    int widest = 0, height = 0;
    for (const MenuLine& line : lines) {
        height += HeightOf(geometry, line);
        if (!line.separator) widest = std::max(widest, device.TextWidth(WithoutPrefixes(line.text).text));
    }
    return {2 * geometry.border + 2 * geometry.column + widest, 2 * geometry.border + height};
}

int LineAt(paint::Device& device, const std::vector<MenuLine>& lines, paint::Point point) {
    const Geometry geometry = GeometryOf(device);
    const paint::Size size = MenuSize(device, lines);
    if (point.x < geometry.border || point.x >= size.width - geometry.border) return -1;
    int top = geometry.border;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const int bottom = top + HeightOf(geometry, lines[index]);
        if (point.y >= top && point.y < bottom) return static_cast<int>(index);
        top = bottom;
    }
    return -1;
}

void PaintMenu(paint::Device& device, paint::Rect client, const std::vector<MenuLine>& lines, int hot,
               bool cues) {
    using paint::ColorRole;
    const Geometry geometry = GeometryOf(device);
    device.Fill(client, ColorRole::Face);
    device.DrawFrame(client, paint::Frame::PopupMenu);
    const int left = client.left + geometry.border, right = client.right - geometry.border;
    int top = client.top + geometry.border;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const MenuLine& line = lines[index];
        const paint::Rect band{left, top, right, top + HeightOf(geometry, line)};
        top = band.bottom;
        if (line.separator) {
            // An etched line across, between the text columns' edges; in cells a rule of its own
            // row that joins the menu's border.
            const int middle = (band.top + band.bottom) / 2 - 1;
            if (paint::InCharacterCells(device.Metrics()))
                device.DrawFrame({client.left, band.top, client.right, band.bottom}, paint::Frame::Etched);
            else
                device.DrawFrame({left + 1, middle, right - 1, middle + 2}, paint::Frame::Etched);
            continue;
        }
        const bool highlighted = static_cast<int>(index) == hot;
        if (highlighted) device.Fill(band, ColorRole::Selection);
        const ShownText shown = WithoutPrefixes(line.text);
        const paint::Rect box{left + geometry.column, band.top, right - geometry.column, band.bottom};
        // Disabled: embossed grey on the face; highlighted, plain grey on the navy.
        ColorRole role = highlighted ? ColorRole::SelectionText : ColorRole::WindowText;
        unsigned flags = paint::TEXT_LEFT | paint::TEXT_VCENTER;
        if (!line.enabled) {
            role = ColorRole::GrayText;
            if (!highlighted) flags |= paint::TEXT_DISABLED;
        }
        device.DrawText(box, shown.text, role, flags);
        if (cues && shown.mnemonicEnd > shown.mnemonicStart && !paint::InCharacterCells(device.Metrics())) {
            const paint::FontMetrics metrics = device.Metrics();
            const int baseline = box.top + (box.Height() - metrics.height) / 2 + metrics.ascent;
            const int from =
                box.left + device.TextWidth(std::string_view(shown.text).substr(0, shown.mnemonicStart));
            const int to =
                box.left + device.TextWidth(std::string_view(shown.text).substr(0, shown.mnemonicEnd));
            device.Fill({from, baseline + 1, to, baseline + 2}, role);
        }
    }
}

}  // namespace menu_look

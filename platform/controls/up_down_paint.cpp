// The up-down control's geometry and painting, from plain values.
#include "controls/up_down_paint.h"

#include <algorithm>

UpDownLayout LayoutUpDown(paint::Rect client, BuddySide buddy, bool inCells) {
    UpDownLayout layout;
    if (inCells) {
        const int middle = client.left + std::max(0, client.Width()) / 2;
        layout.upButton = layout.upHalf = {client.left, client.top, middle, client.bottom};
        layout.downButton = layout.downHalf = {middle, client.top, client.right, client.bottom};
        layout.pushedShift = 0;
        return layout;
    }
    paint::Rect inner = client;
    // Drawn from a rectangle that reaches under the buddy, the edge's side there falls outside
    // the client area and is clipped away, leaving its top, bottom and far side.
    if (buddy == BuddySide::Left) {
        layout.surround = {client.left - BUDDY_EDGE_PX, client.top, client.right, client.bottom};
        inner = {client.left, client.top + BUDDY_EDGE_PX, client.right - BUDDY_EDGE_PX,
                 client.bottom - BUDDY_EDGE_PX};
    } else if (buddy == BuddySide::Right) {
        layout.surround = {client.left, client.top, client.right + BUDDY_EDGE_PX, client.bottom};
        inner = {client.left + BUDDY_EDGE_PX, client.top + BUDDY_EDGE_PX, client.right,
                 client.bottom - BUDDY_EDGE_PX};
    }
    // The lower button takes the odd pixel row.
    const int middle = inner.top + std::max(0, inner.Height()) / 2;
    layout.upButton = {inner.left, inner.top, inner.right, middle};
    layout.downButton = {inner.left, middle, inner.right, inner.bottom};
    layout.upHalf = {client.left, client.top, client.right, middle};
    layout.downHalf = {client.left, middle, client.right, client.bottom};
    return layout;
}

namespace {

// The glyph moves one pixel down and right while its button is pushed, as if pressed in.
void PaintArrowButton(paint::Device& device, paint::Rect button, paint::Glyph arrow, bool pushed,
                      bool enabled, int pushedShift) {
    if (button.IsEmpty()) return;
    device.Fill(button, paint::ColorRole::Face);
    device.DrawFrame(button, pushed ? paint::Frame::PushedSmall : paint::Frame::RaisedSmall);
    device.DrawGlyph(pushed ? button.Offset(pushedShift, pushedShift) : button, arrow, enabled);
}

}  // namespace

void PaintUpDown(paint::Device& device, const UpDownLayout& layout, std::optional<UpDownArrow> pushed,
                 bool enabled) {
    if (!layout.surround.IsEmpty()) device.DrawFrame(layout.surround, paint::Frame::SunkenField);
    PaintArrowButton(device, layout.upButton, paint::Glyph::ArrowUp, pushed == UpDownArrow::Up, enabled,
                     layout.pushedShift);
    PaintArrowButton(device, layout.downButton, paint::Glyph::ArrowDown, pushed == UpDownArrow::Down, enabled,
                     layout.pushedShift);
}

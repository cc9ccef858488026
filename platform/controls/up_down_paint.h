// Where the up-down control's two arrow buttons lie, and how they are drawn.
#pragma once

#include <optional>

#include "controls/up_down.h"
#include "paint/device.h"

// The side on which a bordered buddy meets the control, whose sunken edge the control
// continues round itself so that both read as one field.
enum class BuddySide { None, Left, Right };

// The buddy's sunken edge is this wide; the control covers the buddy's edge on that side.
constexpr int BUDDY_EDGE_PX = 2;

struct UpDownLayout {
    paint::Rect surround;  // the buddy's edge continued; empty without an embedding buddy
    paint::Rect upButton, downButton;
    paint::Rect upHalf, downHalf;  // where a press steps: the whole client area, split where the buttons meet
    int pushedShift = 1;           // how far a held arrow's glyph moves, as if pressed in
};

// In character cells the arrows stand side by side, up on the left, one row tall.
UpDownLayout LayoutUpDown(paint::Rect client, BuddySide buddy, bool inCells = false);

// The pushed arrow is drawn pressed; disabled, both glyphs are grey.
void PaintUpDown(paint::Device& device, const UpDownLayout& layout, std::optional<UpDownArrow> pushed,
                 bool enabled);

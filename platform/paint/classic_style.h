// The classic 3D look in pixels: its palette, each edge as rings of palette roles, its glyphs.
#pragma once

#include <cstdint>
#include <span>

#include "paint/device.h"
#include "paint/pixel_canvas.h"

namespace paint {

// 0x00RRGGBB of a role in the classic grey palette.
std::uint32_t ClassicColor(ColorRole role);

// One ring of a 3D edge: the top and left sides in one role, the bottom and right in another.
// The bottom-right colour takes the top-right and bottom-left corners, as the look draws them.
struct EdgeRing {
    ColorRole topLeft;
    ColorRole bottomRight;
};

// The rings of a frame, from the outside in; each is one pixel wide.
std::span<const EdgeRing> RingsOf(Frame frame);

void DrawClassicFrame(PixelCanvas& canvas, Rect area, Frame frame);
// The glyph centred in area.
void DrawClassicGlyph(PixelCanvas& canvas, Rect area, Glyph glyph, bool enabled);
// Every other pixel of the rectangle's outline, starting at its top-left corner.
void DrawClassicFocusRect(PixelCanvas& canvas, Rect area);

}  // namespace paint

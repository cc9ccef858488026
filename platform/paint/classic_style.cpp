// The classic 3D look in pixels: palette, edges as data, and the glyphs' pixel patterns.
#include "paint/classic_style.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace paint {

namespace {

using enum ColorRole;

constexpr EdgeRing SUNKEN_FIELD[] = {{Shadow3D, Highlight3D}, {DarkShadow3D, Light3D}};
constexpr EdgeRing RAISED_BUTTON[] = {{Highlight3D, DarkShadow3D}, {Light3D, Shadow3D}};
constexpr EdgeRing PUSHED_BUTTON[] = {{DarkShadow3D, DarkShadow3D}, {Shadow3D, Shadow3D}};
constexpr EdgeRing DEFAULT_BUTTON[] = {
    {WindowFrame, WindowFrame}, {Highlight3D, DarkShadow3D}, {Light3D, Shadow3D}};
constexpr EdgeRing DEFAULT_PUSHED[] = {{WindowFrame, WindowFrame}, {Shadow3D, Shadow3D}};
// The up-down's arrow buttons are drawn like a scroll bar's: the light ring outside, so the
// small button reads as raised without a white line against the edit beside it.
constexpr EdgeRing RAISED_SMALL[] = {{Light3D, DarkShadow3D}, {Highlight3D, Shadow3D}};
// Held down, a flat shadow ring; the face inside stays, and the arrow moves by one pixel
// (the control passes the shifted rectangle).
constexpr EdgeRing PUSHED_SMALL[] = {{Shadow3D, Shadow3D}, {Face, Face}};
// A shadow rectangle with a light one one pixel down and right of it.
constexpr EdgeRing ETCHED[] = {{Shadow3D, Highlight3D}, {Highlight3D, Shadow3D}};
constexpr EdgeRing DIALOG_FRAME[] = {{Light3D, DarkShadow3D}, {Highlight3D, Shadow3D}, {Face, Face}};

void DrawRing(PixelCanvas& canvas, Rect r, EdgeRing ring) {
    if (r.IsEmpty()) return;
    const std::uint32_t topLeft = ClassicColor(ring.topLeft), bottomRight = ClassicColor(ring.bottomRight);
    canvas.Fill({r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    canvas.Fill({r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    canvas.Fill({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    canvas.Fill({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

// A small picture as rows of bits, the leftmost pixel in the highest used bit.
struct Pattern {
    int width, height;
    std::array<std::uint16_t, 12> rows;
    bool At(int x, int y) const { return (rows[y] >> (width - 1 - x)) & 1u; }
};

constexpr Pattern CHECK_MARK = {
    7, 7, {0b0000001, 0b0000011, 0b1000111, 0b1101110, 0b1111100, 0b0111000, 0b0010000}};
constexpr Pattern CLOSE_CROSS = {
    8, 7, {0b11000011, 0b01100110, 0b00111100, 0b00011000, 0b00111100, 0b01100110, 0b11000011}};
constexpr Pattern RADIO_DOT = {4, 4, {0b0110, 0b1111, 0b1111, 0b0110}};
// The round field of an option button, 12 x 12: its outer outline, the outline just inside
// it, and the inside.
constexpr Pattern RADIO_OUTER = {
    12,
    12,
    {0b000011110000, 0b001100001100, 0b010000000010, 0b010000000010, 0b100000000001, 0b100000000001,
     0b100000000001, 0b100000000001, 0b010000000010, 0b010000000010, 0b001100001100, 0b000011110000}};
constexpr Pattern RADIO_INNER = {
    12,
    12,
    {0b000000000000, 0b000011110000, 0b001100001100, 0b001000000100, 0b010000000010, 0b010000000010,
     0b010000000010, 0b010000000010, 0b001000000100, 0b001100001100, 0b000011110000, 0b000000000000}};
constexpr Pattern RADIO_INSIDE = {
    12,
    12,
    {0b000000000000, 0b000000000000, 0b000011110000, 0b000111111000, 0b001111111100, 0b001111111100,
     0b001111111100, 0b001111111100, 0b000111111000, 0b000011110000, 0b000000000000, 0b000000000000}};
constexpr int RADIO_SIZE = 12;
// The areas the glyphs are drawn in at 96 dpi: a check box's field, and the inside of the
// caption's close box.
constexpr int CHECK_FIELD_SIZE = 13;
constexpr int CLOSE_AREA_HEIGHT = 8;

Point CentredOrigin(Rect area, int width, int height) {
    return {area.left + (area.Width() - width) / 2, area.top + (area.Height() - height) / 2};
}

void DrawPattern(PixelCanvas& canvas, Point at, const Pattern& pattern, std::uint32_t colour) {
    for (int y = 0; y < pattern.height; ++y)
        for (int x = 0; x < pattern.width; ++x)
            if (pattern.At(x, y)) canvas.Plot(at.x + x, at.y + y, colour);
}

// Glyph sizes follow the area they are drawn in, whose size at the classic 96 dpi is reference
// pixels high: a larger area (a display that scales its text) draws the picture larger, each
// of its pixels a block of the new size, as near a whole number of pixels as it falls.
int ScaledSize(int pixels, Rect area, int reference) {
    return std::max(1, (2 * pixels * std::max(area.Height(), 1) + reference) / (2 * reference));
}

void DrawScaledPattern(PixelCanvas& canvas, Rect area, int reference, const Pattern& pattern, Point shift,
                       std::uint32_t colour) {
    const int width = ScaledSize(pattern.width, area, reference),
              height = ScaledSize(pattern.height, area, reference);
    const Point at = CentredOrigin(area, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pattern.At(x * pattern.width / width, y * pattern.height / height))
                canvas.Plot(at.x + shift.x + x, at.y + shift.y + y, colour);
}

// The top-left arcs are in shade and the bottom-right ones in light; a pixel on the diagonal
// between them goes to the side it leans to.
bool OnLitSide(int x, int y) {
    const int sum = x + y;
    return sum > RADIO_SIZE - 1 || (sum == RADIO_SIZE - 1 && y > x);
}

// The field at another size: rings of whole pixels (as many as the scale, at least one) around
// a round inside, by each pixel's distance from the centre.
void DrawLargeRadioField(PixelCanvas& canvas, Point at, int size, bool enabled) {
    const int ring = std::max(1, (size + RADIO_SIZE / 2) / RADIO_SIZE);
    const double centre = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
            const double distance = centre - std::sqrt(dx * dx + dy * dy);  // in from the edge
            if (distance < 0) continue;
            const bool lit = x + y > size - 1 || (x + y == size - 1 && y > x);
            ColorRole role;
            if (distance < ring)
                role = lit ? Highlight3D : Shadow3D;
            else if (distance < 2 * ring)
                role = lit ? Light3D : DarkShadow3D;
            else
                role = enabled ? Window : Face;
            canvas.Plot(at.x + x, at.y + y, ClassicColor(role));
        }
    }
}

void DrawRadioDot(PixelCanvas& canvas, Point at, int size, std::uint32_t colour) {
    if (size == RADIO_SIZE) {
        DrawPattern(canvas, {at.x + 4, at.y + 4}, RADIO_DOT, colour);
        return;
    }
    const double centre = size / 2.0, radius = size / 6.0 + 0.25;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
            if (dx * dx + dy * dy <= radius * radius) canvas.Plot(at.x + x, at.y + y, colour);
        }
}

void DrawRadioField(PixelCanvas& canvas, Point at, int size, bool enabled) {
    if (size != RADIO_SIZE) {
        DrawLargeRadioField(canvas, at, size, enabled);
        return;
    }
    for (int y = 0; y < RADIO_SIZE; ++y) {
        for (int x = 0; x < RADIO_SIZE; ++x) {
            const bool lit = OnLitSide(x, y);
            ColorRole role;
            if (RADIO_OUTER.At(x, y))
                role = lit ? Highlight3D : Shadow3D;
            else if (RADIO_INNER.At(x, y))
                role = lit ? Light3D : DarkShadow3D;
            else if (RADIO_INSIDE.At(x, y))
                role = enabled ? Window : Face;
            else
                continue;
            canvas.Plot(at.x + x, at.y + y, ClassicColor(role));
        }
    }
}

// The largest arrow whose base fits across and whose height fits along the area, leaving
// room for the button's edges; never wider than a glyph needs to be.
constexpr int ARROW_MAX_HEIGHT = 64;

void DrawTriangle(PixelCanvas& canvas, Rect area, Glyph direction, std::uint32_t colour) {
    const bool vertical = direction == Glyph::ArrowUp || direction == Glyph::ArrowDown;
    const int across = vertical ? area.Width() : area.Height();
    const int along = vertical ? area.Height() : area.Width();
    const int height = std::clamp(std::min((across + 1) / 4, (along - 3) / 2), 1, ARROW_MAX_HEIGHT);
    const int base = 2 * height - 1;
    const Point at = vertical ? CentredOrigin(area, base, height) : CentredOrigin(area, height, base);
    for (int step = 0; step < height; ++step) {
        // step 0 is the tip; each step further widens by one pixel on both sides.
        const int from = height - 1 - step, to = height + step;
        switch (direction) {
            case Glyph::ArrowUp:
                canvas.Fill({at.x + from, at.y + step, at.x + to, at.y + step + 1}, colour);
                break;
            case Glyph::ArrowDown:
                canvas.Fill({at.x + from, at.y + height - 1 - step, at.x + to, at.y + height - step}, colour);
                break;
            case Glyph::ArrowLeft:
                canvas.Fill({at.x + step, at.y + from, at.x + step + 1, at.y + to}, colour);
                break;
            default:
                canvas.Fill({at.x + height - 1 - step, at.y + from, at.x + height - step, at.y + to}, colour);
                break;
        }
    }
}

// Disabled glyphs are embossed: a light copy one pixel down and right, the grey one on top.
template <typename DrawIn>
void DrawEmbossable(bool enabled, DrawIn draw) {
    if (enabled) {
        draw(Point{0, 0}, ClassicColor(WindowText));
        return;
    }
    draw(Point{1, 1}, ClassicColor(Highlight3D));
    draw(Point{0, 0}, ClassicColor(GrayText));
}

}  // namespace

std::uint32_t ClassicColor(ColorRole role) {
    switch (role) {
        case Face: return 0xC0C0C0;
        case Highlight3D: return 0xFFFFFF;
        case Light3D: return 0xDFDFDF;
        case Shadow3D: return 0x808080;
        case DarkShadow3D: return 0x000000;
        case Window: return 0xFFFFFF;
        case WindowText: return 0x000000;
        case GrayText: return 0x808080;
        case Selection: return 0x000080;
        case SelectionText: return 0xFFFFFF;
        case Caption: return 0x000080;
        case CaptionText: return 0xFFFFFF;
        case InactiveCaption: return 0x808080;
        case InactiveCaptionText: return 0xC0C0C0;
        case WindowFrame: return 0x000000;
    }
    return 0x000000;
}

std::span<const EdgeRing> RingsOf(Frame frame) {
    switch (frame) {
        case Frame::SunkenField: return SUNKEN_FIELD;
        case Frame::RaisedButton: return RAISED_BUTTON;
        case Frame::PushedButton: return PUSHED_BUTTON;
        case Frame::DefaultButton: return DEFAULT_BUTTON;
        case Frame::DefaultPushed: return DEFAULT_PUSHED;
        case Frame::RaisedSmall: return RAISED_SMALL;
        case Frame::PushedSmall: return PUSHED_SMALL;
        case Frame::Etched: return ETCHED;
        case Frame::DialogFrame: return DIALOG_FRAME;
        case Frame::PopupMenu: return RAISED_SMALL;  // lit outside, as the arrow buttons
    }
    return {};
}

void DrawClassicFrame(PixelCanvas& canvas, Rect area, Frame frame) {
    for (const EdgeRing& ring : RingsOf(frame)) {
        DrawRing(canvas, area, ring);
        area = area.Inflate(-1, -1);
    }
}

void DrawClassicGlyph(PixelCanvas& canvas, Rect area, Glyph glyph, bool enabled) {
    switch (glyph) {
        case Glyph::ArrowUp:
        case Glyph::ArrowDown:
        case Glyph::ArrowLeft:
        case Glyph::ArrowRight:
            DrawEmbossable(enabled, [&](Point shift, std::uint32_t colour) {
                DrawTriangle(canvas, area.Offset(shift.x, shift.y), glyph, colour);
            });
            return;
        case Glyph::Close:
            DrawEmbossable(enabled, [&](Point shift, std::uint32_t colour) {
                DrawScaledPattern(canvas, area, CLOSE_AREA_HEIGHT, CLOSE_CROSS, shift, colour);
            });
            return;
        // A disabled check or dot is simply grey, on the grey face of its disabled field.
        case Glyph::CheckMark:
            DrawScaledPattern(canvas, area, CHECK_FIELD_SIZE, CHECK_MARK, {0, 0},
                              ClassicColor(enabled ? WindowText : GrayText));
            return;
        case Glyph::RadioButton: {
            const int size = ScaledSize(RADIO_SIZE, area, RADIO_SIZE);
            DrawRadioField(canvas, CentredOrigin(area, size, size), size, enabled);
            return;
        }
        case Glyph::RadioDot: {
            // Placed from the field's own corner, so the dot sits in the field drawn in the same area.
            const int size = ScaledSize(RADIO_SIZE, area, RADIO_SIZE);
            DrawRadioDot(canvas, CentredOrigin(area, size, size), size,
                         ClassicColor(enabled ? WindowText : GrayText));
            return;
        }
    }
}

void DrawClassicFocusRect(PixelCanvas& canvas, Rect area) {
    if (area.IsEmpty()) return;
    // Only the part of the outline inside the clip is walked, so a huge rectangle costs no more
    // than the pixels it can touch.
    const Rect clip = canvas.DeviceClip();
    const Point origin = canvas.Origin();
    const Rect visible = canvas.ToDevice(area).Intersect(clip).Offset(-origin.x, -origin.y);
    if (visible.IsEmpty()) return;
    const std::uint32_t colour = ClassicColor(WindowText);
    auto dot = [&](int x, int y) {
        if (((x - area.left) + (y - area.top)) % 2 == 0) canvas.Plot(x, y, colour);
    };
    for (int x = visible.left; x < visible.right; ++x) {
        dot(x, area.top);
        dot(x, area.bottom - 1);
    }
    for (int y = visible.top; y < visible.bottom; ++y) {
        dot(area.left, y);
        dot(area.right - 1, y);
    }
}

}  // namespace paint

// The pixel device: clipped, viewport-relative painting of the classic look, text and icons.
#include "paint/pixel_device.h"

#include <algorithm>

#include "paint/classic_style.h"
#include "paint/font.h"
#include "paint/text_shaping.h"
#include "text/combining.h"
#include "text/utf8.h"

namespace paint {

namespace {

// Far beyond any surface, and small enough that widths and offsets of such a rectangle cannot
// overflow.
constexpr int COORDINATE_BOUND = 1 << 28;

int Bounded(int value) { return std::clamp(value, -COORDINATE_BOUND, COORDINATE_BOUND); }

Rect Bounded(Rect r) { return {Bounded(r.left), Bounded(r.top), Bounded(r.right), Bounded(r.bottom)}; }

}  // namespace

PixelDevice::PixelDevice(Surface& surface, int dotsPerInch)
    : surface_(surface), canvas_(surface), dotsPerInch_(dotsPerInch) {}

void PixelDevice::SetDotsPerInch(int dotsPerInch) {
    if (dotsPerInch == dotsPerInch_ || dotsPerInch <= 0) return;
    dotsPerInch_ = dotsPerInch;
    regular_ = bold_ = nullptr;
}

Size PixelDevice::Extent() const { return surface_.Extent(); }

void PixelDevice::SetViewport(Point origin, Rect clip) {
    canvas_.SetViewport({Bounded(origin.x), Bounded(origin.y)}, Bounded(clip));
}

void PixelDevice::SetFont(std::string_view face, int pointSize) {
    if (face == face_ && pointSize == pointSize_) return;
    face_ = face;
    pointSize_ = pointSize;
    regular_ = bold_ = nullptr;
}

Font& PixelDevice::Regular() {
    if (regular_ == nullptr) regular_ = Font::Get(face_, pointSize_, false, dotsPerInch_);
    return *regular_;
}

Font& PixelDevice::Bold() {
    if (bold_ == nullptr) bold_ = Font::Get(face_, pointSize_, true, dotsPerInch_);
    return *bold_;
}

FontMetrics PixelDevice::Metrics() { return Regular().Metrics(); }

int PixelDevice::TextWidth(std::string_view utf8) {
    if (NeedsShaping(utf8))
        if (const ShapedLine* shaped = Shape(Regular(), utf8)) return shaped->layout.width;
    return Regular().TextWidth(utf8);
}

LineLayout PixelDevice::LayOutLine(std::string_view utf8) {
    if (NeedsShaping(utf8))
        if (const ShapedLine* shaped = Shape(Regular(), utf8)) return shaped->layout;
    return LayOutInOrder(utf8);  // as DrawText draws it then
}

void PixelDevice::Fill(Rect area, ColorRole role) { canvas_.Fill(Bounded(area), ClassicColor(role)); }

void PixelDevice::DrawFrame(Rect area, Frame frame) { DrawClassicFrame(canvas_, Bounded(area), frame); }

void PixelDevice::DrawGlyph(Rect area, Glyph glyph, bool enabled) {
    DrawClassicGlyph(canvas_, Bounded(area), glyph, enabled);
}

void PixelDevice::DrawFocusRect(Rect area) { DrawClassicFocusRect(canvas_, Bounded(area)); }

void PixelDevice::DrawRun(Font& font, Point start, std::string_view utf8, std::uint32_t colour, Rect limit) {
    const int rightEdge = limit.right - canvas_.Origin().x;
    PenPosition pen;
    for (std::size_t position = 0; position < utf8.size();) {
        const int x = start.x + pen.Pixels();
        const char32_t codePoint = text::DecodeAt(utf8, position);
        // A mark at the edge belongs to the letter before it, which stands inside: a selection
        // that ends after an accented letter draws the accent too.
        if (x >= rightEdge && !text::IsCombiningMark(codePoint)) break;
        const GlyphImage& glyph = font.Glyph(codePoint);
        if (!glyph.coverage.empty())
            canvas_.BlendMask(x + glyph.left, start.y - glyph.top, glyph.coverage.data(), glyph.width,
                              glyph.height, colour, limit);
        pen.Advance(glyph.advanceIn64ths);
    }
}

void PixelDevice::DrawShaped(Font& font, Point pen, const ShapedLine& line, std::uint32_t colour, Rect limit,
                             std::size_t start, std::size_t end) {
    const long long origin = static_cast<long long>(pen.x) * 64;
    for (const PlacedGlyph& placed : line.glyphs) {
        if (placed.clusterEnd <= start || placed.cluster >= end) continue;  // a ligature's part is clipped
        const GlyphImage& glyph = font.GlyphAt(placed.face, placed.index);
        if (glyph.coverage.empty()) continue;
        const int x = static_cast<int>((origin + placed.x + 32) >> 6),
                  y = static_cast<int>(pen.y - ((placed.y + 32) >> 6));
        canvas_.BlendMask(x + glyph.left, y - glyph.top, glyph.coverage.data(), glyph.width, glyph.height,
                          colour, limit);
    }
}

Point PixelDevice::LineStart(Font& font, Rect box, int width, unsigned flags) const {
    Point pen{box.left, box.top + font.Metrics().ascent};
    if ((flags & TEXT_CENTER) != 0)
        pen.x = box.left + (box.Width() - width) / 2;
    else if ((flags & TEXT_RIGHT) != 0)
        pen.x = box.right - width;
    if ((flags & TEXT_VCENTER) != 0) pen.y += (box.Height() - font.Metrics().height) / 2;
    return pen;
}

void PixelDevice::DrawText(Rect box, std::string_view utf8, ColorRole role, unsigned flags) {
    box = Bounded(box);
    const Rect limit = canvas_.ToDevice(box).Intersect(canvas_.DeviceClip());
    if (limit.IsEmpty() || utf8.empty()) return;
    Font& font = (flags & TEXT_BOLD) != 0 ? Bold() : Regular();
    const ShapedLine* shaped = NeedsShaping(utf8) ? Shape(font, utf8) : nullptr;
    // Only a line centred or put at the right needs its width first.
    const bool aligned = (flags & (TEXT_CENTER | TEXT_RIGHT)) != 0;
    const int width = !aligned ? 0 : shaped ? shaped->layout.width : font.TextWidth(utf8);
    const Point pen = LineStart(font, box, width, flags);
    const auto draw = [&](Point at, ColorRole ink) {
        if (shaped != nullptr)
            DrawShaped(font, at, *shaped, ClassicColor(ink), limit, 0, utf8.size());
        else
            DrawRun(font, at, utf8, ClassicColor(ink), limit);
    };
    if ((flags & TEXT_DISABLED) != 0) {
        draw({pen.x + 1, pen.y + 1}, ColorRole::Highlight3D);
        draw(pen, ColorRole::GrayText);
        return;
    }
    draw(pen, role);
}

void PixelDevice::DrawTextPart(Rect box, Rect clip, std::string_view utf8, ColorRole role, unsigned flags,
                               std::size_t start, std::size_t end) {
    Font& font = (flags & TEXT_BOLD) != 0 ? Bold() : Regular();
    const ShapedLine* shaped = NeedsShaping(utf8) ? Shape(font, utf8) : nullptr;
    if (shaped == nullptr) return Device::DrawTextPart(box, clip, utf8, role, flags, start, end);
    box = Bounded(box);
    const Rect limit = canvas_.ToDevice(box.Intersect(Bounded(clip))).Intersect(canvas_.DeviceClip());
    if (limit.IsEmpty()) return;
    DrawShaped(font, LineStart(font, box, shaped->layout.width, flags & ~(TEXT_CENTER | TEXT_RIGHT)), *shaped,
               ClassicColor(role), limit, start, end);
}

void PixelDevice::DrawIcon(Point topLeft, const IconImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.argb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return;
    canvas_.BlendImage(Bounded(topLeft.x), Bounded(topLeft.y), image.argb.data(), image.width, image.height);
}

}  // namespace paint

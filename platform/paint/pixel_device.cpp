// The pixel device: clipped, viewport-relative painting of the classic look, text and icons.
#include "paint/pixel_device.h"

#include <algorithm>

#include "paint/classic_style.h"
#include "paint/font.h"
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

int PixelDevice::TextWidth(std::string_view utf8) { return Regular().TextWidth(utf8); }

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

void PixelDevice::DrawText(Rect box, std::string_view utf8, ColorRole role, unsigned flags) {
    box = Bounded(box);
    const Rect limit = canvas_.ToDevice(box).Intersect(canvas_.DeviceClip());
    if (limit.IsEmpty() || utf8.empty()) return;
    Font& font = (flags & TEXT_BOLD) != 0 ? Bold() : Regular();
    const int width = font.TextWidth(utf8);
    Point pen{box.left, box.top + font.Metrics().ascent};
    if ((flags & TEXT_CENTER) != 0)
        pen.x = box.left + (box.Width() - width) / 2;
    else if ((flags & TEXT_RIGHT) != 0)
        pen.x = box.right - width;
    if ((flags & TEXT_VCENTER) != 0) pen.y += (box.Height() - font.Metrics().height) / 2;
    if ((flags & TEXT_DISABLED) != 0) {
        DrawRun(font, {pen.x + 1, pen.y + 1}, utf8, ClassicColor(ColorRole::Highlight3D), limit);
        DrawRun(font, pen, utf8, ClassicColor(ColorRole::GrayText), limit);
        return;
    }
    DrawRun(font, pen, utf8, ClassicColor(role), limit);
}

void PixelDevice::DrawIcon(Point topLeft, const IconImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.argb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return;
    canvas_.BlendImage(Bounded(topLeft.x), Bounded(topLeft.y), image.argb.data(), image.width, image.height);
}

}  // namespace paint

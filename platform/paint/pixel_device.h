// The device that paints pixels into a surface, in the classic 3D look.
#pragma once

#include <memory>
#include <string>

#include "paint/device.h"
#include "paint/pixel_canvas.h"
#include "paint/surface.h"

namespace paint {

class Font;

// What the headless and X11 backends paint on: text through FreeType, the look drawn in pixels.
class PixelDevice final : public Device {
public:
    // dotsPerInch scales point sizes; 96 unless the display says otherwise.
    explicit PixelDevice(Surface& surface, int dotsPerInch = 96);

    // Measures and paints at another density from now on (the window went to another screen).
    void SetDotsPerInch(int dotsPerInch);
    // The density it measures and paints at.
    int DotsPerInch() const { return dotsPerInch_; }

    Size Extent() const override;
    void SetViewport(Point origin, Rect clip) override;

    void SetFont(std::string_view face, int pointSize) override;
    FontMetrics Metrics() override;
    int TextWidth(std::string_view utf8) override;

    void Fill(Rect area, ColorRole role) override;
    void DrawFrame(Rect area, Frame frame) override;
    void DrawGlyph(Rect area, Glyph glyph, bool enabled) override;
    void DrawFocusRect(Rect area) override;
    void DrawText(Rect box, std::string_view utf8, ColorRole role, unsigned flags) override;
    LineLayout LayOutLine(std::string_view utf8) override;
    void DrawTextPart(Rect box, Rect clip, std::string_view utf8, ColorRole role, unsigned flags,
                      std::size_t start, std::size_t end) override;
    void DrawIcon(Point topLeft, const IconImage& image) override;

private:
    Font& Regular();
    Font& Bold();
    void DrawRun(Font& font, Point pen, std::string_view utf8, std::uint32_t colour, Rect limit);
    // Where a line drawn in box starts, on its baseline, and how wide it is.
    Point LineStart(Font& font, Rect box, int width, unsigned flags) const;
    // The glyphs of a shaped line whose clusters lie in [start, end).
    void DrawShaped(Font& font, Point pen, const struct ShapedLine& line, std::uint32_t colour, Rect limit,
                    std::size_t start, std::size_t end);

    Surface& surface_;
    PixelCanvas canvas_;
    int dotsPerInch_;
    std::string face_ = "MS Sans Serif";  // until a template sets its own, as a dialog's default
    int pointSize_ = 8;
    // Opened on first use, so a device that draws no text loads no font.
    std::shared_ptr<Font> regular_;
    std::shared_ptr<Font> bold_;
};

}  // namespace paint

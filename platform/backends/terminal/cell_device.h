// The device of the terminal: one unit is a character cell, and each part of the classic look
// is drawn as a terminal draws it: box lines for frames, brackets round buttons and check
// boxes, arrows as characters, the focus in the selection's colours, the caret as the
// terminal's own cursor. It paints on a grid in memory and needs no terminal.
#pragma once

#include <optional>

#include "backends/terminal/cell_grid.h"
#include "paint/device.h"

namespace terminal {

// Where characters come from: Unicode box drawing and arrows in a UTF-8 locale, ASCII otherwise.
enum class Charset {
    Unicode,  // box drawing, arrows, check marks
    Ascii,    // +, -, |, ^, v, x
};

// How many cells a code point takes: 2 for wide ones, 0 for combining marks; what the C
// library's wcwidth says in the current locale (so what the terminal library assumes too).
// In ASCII, every character takes one cell.
int CellWidth(char32_t codePoint, Charset charset);

// The look in character cells, painted on a CellGrid.
class CellDevice final : public paint::Device {
public:
    // Paints on the grid, which must outlive it, with the charset's characters.
    CellDevice(CellGrid& grid, Charset charset);

    // The part of the grid this device covers: its (0, 0) is the area's top-left cell.
    void SetArea(paint::Rect area);
    paint::Rect Area() const { return area_; }  // that part, in grid cells
    // Where the terminal's cursor stands, in grid cells, so that a terminal's screen reader
    // reads the focused control: the caret where it was last drawn, else the first character
    // of the label last drawn with the focus; each until something is painted over it.
    std::optional<paint::Point> Cursor() const { return cursor_ ? cursor_ : focusLabel_; }
    Charset CharacterSet() const { return charset_; }  // the characters it draws with

    paint::Size Extent() const override { return {area_.Width(), area_.Height()}; }
    void SetViewport(paint::Point origin, paint::Rect clip) override;
    void SetFont(std::string_view, int) override {}  // every font is the terminal's
    paint::FontMetrics Metrics() override { return {1, 1, 1}; }
    int TextWidth(std::string_view utf8) override;
    void Fill(paint::Rect area, paint::ColorRole role) override;
    void DrawFrame(paint::Rect area, paint::Frame frame) override;
    void DrawGlyph(paint::Rect area, paint::Glyph glyph, bool enabled) override;
    void DrawFocusRect(paint::Rect area) override;
    void DrawText(paint::Rect box, std::string_view utf8, paint::ColorRole role, unsigned flags) override;
    void DrawIcon(paint::Point, const paint::IconImage&) override {}  // a terminal shows no icons
    void DrawCaret(paint::Rect area) override;
    bool CaretBlinksItself() const override { return true; }

private:
    paint::Rect ToGrid(paint::Rect area) const;  // device coordinates to grid cells, unclipped
    // A character over what is there: its background and highlight stay.
    void PutCharacter(int x, int y, char32_t c, paint::ColorRole foreground, unsigned attributes = 0);
    void BoxLines(paint::Rect cells);
    void Highlight(paint::Rect cells);

    CellGrid& grid_;
    Charset charset_;
    paint::Rect area_;
    paint::Point origin_;  // in grid cells
    paint::Rect clip_;     // in grid cells, within the area
    std::optional<paint::Point> cursor_;
    std::optional<paint::Point> focusLabel_;
};

}  // namespace terminal

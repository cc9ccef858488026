// The dialog as character cells in memory: what the cell device paints on, and what the
// terminal screen copies out. Each cell keeps the look's colour roles; the screen maps them to
// what the terminal has.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "paint/device.h"

namespace terminal {

// How a cell's character is shown, besides its colours.
enum CellAttribute : unsigned {
    CELL_BOLD = 1,       // bold, as the caption is
    CELL_HIGHLIGHT = 2,  // the focus, or a button held down: shown in the selection's colours
};

// One character cell.
struct Cell {
    // A character and up to two combining marks after it; all 0 in the right half of a wide one.
    std::array<char32_t, 3> text{U' ', 0, 0};
    paint::ColorRole foreground = paint::ColorRole::WindowText;  // the character's colour
    paint::ColorRole background = paint::ColorRole::Face;        // the cell's
    unsigned attributes = 0;                                     // CellAttribute bits
    bool IsRightHalf() const { return text[0] == 0; }  // whether a wide character covers it from the left
    friend bool operator==(const Cell&, const Cell&) = default;  // every field
};

// A rectangle of cells, row by row.
class CellGrid {
public:
    void Resize(int width, int height);     // every cell blank on the face
    int Width() const { return width_; }    // in cells
    int Height() const { return height_; }  // in cells
    // Whether x, y is a cell of the grid.
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // The cell at x, y, which must be inside.
    const Cell& At(int x, int y) const { return cells_[Index(x, y)]; }
    // The cell at x, y, to change; it must be inside. Put keeps wide characters whole, this not.
    Cell& At(int x, int y) { return cells_[Index(x, y)]; }

    // Places a character one or two cells wide at x, y. A wide character is never left in half:
    // writing over either half blanks the other, and one that would not fit is not placed.
    void Put(int x, int y, const Cell& cell, int width = 1);

    // The row as UTF-8, each wide character once: what a person reads there.
    std::string RowText(int y) const;

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    void Unlink(int x, int y);

    int width_ = 0;
    int height_ = 0;
    std::vector<Cell> cells_;
};

}  // namespace terminal

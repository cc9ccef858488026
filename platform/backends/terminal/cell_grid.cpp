// Character cells in memory, with wide characters kept whole.
#include "backends/terminal/cell_grid.h"

#include "text/utf8.h"

namespace terminal {

void CellGrid::Resize(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    cells_.assign(static_cast<std::size_t>(width_) * height_, Cell{});
}

void CellGrid::Unlink(int x, int y) {
    if (At(x, y).IsRightHalf()) {
        if (x > 0) At(x - 1, y).text = {U' ', 0, 0};
    } else if (x + 1 < width_ && At(x + 1, y).IsRightHalf()) {
        At(x + 1, y).text = {U' ', 0, 0};
    }
}

void CellGrid::Put(int x, int y, const Cell& cell, int width) {
    if (!Contains(x, y) || (width == 2 && !Contains(x + 1, y))) return;
    Unlink(x, y);
    if (width == 2) Unlink(x + 1, y);
    At(x, y) = cell;
    if (width == 2) {
        Cell right = cell;
        right.text = {0, 0, 0};
        At(x + 1, y) = right;
    }
}

std::string CellGrid::RowText(int y) const {
    std::string row;
    if (y < 0 || y >= height_) return row;
    for (int x = 0; x < width_; ++x)
        for (char32_t c : At(x, y).text)
            if (c != 0) text::AppendUtf8(row, c);
    return row;
}

}  // namespace terminal

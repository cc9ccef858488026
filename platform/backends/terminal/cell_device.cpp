// The look's parts in character cells.
#include "backends/terminal/cell_device.h"

#include "paint/text_shaping.h"

#include <cwchar>

#include "text/utf8.h"

namespace terminal {

using paint::ColorRole;
using paint::Rect;

namespace {

// The characters of each part, in Unicode and in ASCII.
struct Characters {
    char32_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight, leftJoin, rightJoin;
    char32_t arrowUp, arrowDown, arrowLeft, arrowRight, close, unknown;
};
constexpr Characters UNICODE_CHARACTERS{U'─', U'│', U'┌', U'┐', U'└', U'┘', U'├',
                                        U'┤', U'▲', U'▼', U'◄', U'►', U'×', text::REPLACEMENT_CHARACTER};
constexpr Characters ASCII_CHARACTERS{U'-', U'|', U'+', U'+', U'+', U'+', U'+',
                                      U'+', U'^', U'v', U'<', U'>', U'x', U'?'};

const Characters& CharactersOf(Charset charset) {
    return charset == Charset::Unicode ? UNICODE_CHARACTERS : ASCII_CHARACTERS;
}

}  // namespace

int CellWidth(char32_t codePoint, Charset charset) {
    if (charset == Charset::Ascii || codePoint < 0x80) return 1;
    const int width = wcwidth(static_cast<wchar_t>(codePoint));
    return width < 0 ? 1 : width;  // what cannot be shown takes one cell as the replacement
}

CellDevice::CellDevice(CellGrid& grid, Charset charset) : grid_(grid), charset_(charset) {
    SetArea({0, 0, grid.Width(), grid.Height()});
}

void CellDevice::SetArea(Rect area) {
    area_ = area;
    SetViewport({0, 0}, {0, 0, area.Width(), area.Height()});
}

void CellDevice::SetViewport(paint::Point origin, Rect clip) {
    origin_ = {area_.left + origin.x, area_.top + origin.y};
    clip_ =
        clip.Offset(area_.left, area_.top).Intersect(area_).Intersect({0, 0, grid_.Width(), grid_.Height()});
}

Rect CellDevice::ToGrid(Rect area) const { return area.Offset(origin_.x, origin_.y); }

int CellDevice::TextWidth(std::string_view utf8) {
    int width = 0;
    for (std::size_t at = 0; at < utf8.size();) width += CellWidth(text::DecodeAt(utf8, at), charset_);
    return width;
}

void CellDevice::Fill(Rect area, ColorRole role) {
    const Rect cells = ToGrid(area).Intersect(clip_);
    if (cursor_ && cells.Contains(*cursor_)) cursor_.reset();
    if (focusLabel_ && cells.Contains(*focusLabel_)) focusLabel_.reset();
    Cell blank;
    blank.background = role;
    for (int y = cells.top; y < cells.bottom; ++y)
        for (int x = cells.left; x < cells.right; ++x) grid_.Put(x, y, blank);
}

void CellDevice::PutCharacter(int x, int y, char32_t c, ColorRole foreground, unsigned attributes) {
    if (!clip_.Contains({x, y})) return;
    Cell cell = grid_.At(x, y);
    cell.text = {c, 0, 0};
    cell.foreground = foreground;
    cell.attributes = (cell.attributes & CELL_HIGHLIGHT) | attributes;
    grid_.Put(x, y, cell);
}

// A frame one row tall is a rule across, its ends joining the lines it meets (a menu's
// separator).
void CellDevice::BoxLines(Rect cells) {
    if (cells.IsEmpty()) return;
    const Characters& c = CharactersOf(charset_);
    const int right = cells.right - 1, bottom = cells.bottom - 1;
    if (cells.Height() == 1) {
        for (int x = cells.left + 1; x < right; ++x)
            PutCharacter(x, cells.top, c.horizontal, ColorRole::Shadow3D);
        PutCharacter(cells.left, cells.top, c.leftJoin, ColorRole::Shadow3D);
        if (right > cells.left) PutCharacter(right, cells.top, c.rightJoin, ColorRole::Shadow3D);
        return;
    }
    for (int x = cells.left + 1; x < right; ++x) {
        PutCharacter(x, cells.top, c.horizontal, ColorRole::Shadow3D);
        PutCharacter(x, bottom, c.horizontal, ColorRole::Shadow3D);
    }
    for (int y = cells.top + 1; y < bottom; ++y) {
        PutCharacter(cells.left, y, c.vertical, ColorRole::Shadow3D);
        PutCharacter(right, y, c.vertical, ColorRole::Shadow3D);
    }
    PutCharacter(cells.left, cells.top, c.topLeft, ColorRole::Shadow3D);
    PutCharacter(right, cells.top, c.topRight, ColorRole::Shadow3D);
    PutCharacter(cells.left, bottom, c.bottomLeft, ColorRole::Shadow3D);
    PutCharacter(right, bottom, c.bottomRight, ColorRole::Shadow3D);
}

void CellDevice::Highlight(Rect cells) {
    cells = cells.Intersect(clip_);
    for (int y = cells.top; y < cells.bottom; ++y)
        for (int x = cells.left; x < cells.right; ++x) grid_.At(x, y).attributes |= CELL_HIGHLIGHT;
}

// Frames one row tall are brackets at the ends; taller ones are box lines. A held button shows
// in the highlight, as the focus does.
void CellDevice::DrawFrame(Rect area, paint::Frame frame) {
    using paint::Frame;
    const Rect cells = ToGrid(area);
    if (cells.IsEmpty()) return;
    char32_t open = U'[', close = U']';
    switch (frame) {
        case Frame::Etched:
        case Frame::DialogFrame:
        case Frame::PopupMenu: BoxLines(cells); return;
        case Frame::SunkenField:
            if (cells.Height() > 1) {
                BoxLines(cells);
                return;
            }
            break;
        case Frame::RaisedSmall: return;
        case Frame::PushedSmall: Highlight(cells); return;
        case Frame::DefaultButton:
        case Frame::DefaultPushed:
            open = U'<';
            close = U'>';
            break;
        case Frame::RaisedButton:
        case Frame::PushedButton: break;
    }
    if (frame == Frame::PushedButton || frame == Frame::DefaultPushed) Highlight(cells);
    const int y = cells.top + (cells.Height() - 1) / 2;
    PutCharacter(cells.left, y, open, ColorRole::WindowText);
    if (cells.Width() > 1) PutCharacter(cells.right - 1, y, close, ColorRole::WindowText);
}

void CellDevice::DrawGlyph(Rect area, paint::Glyph glyph, bool enabled) {
    using paint::Glyph;
    const Rect cells = ToGrid(area);
    if (cells.IsEmpty()) return;
    const Characters& c = CharactersOf(charset_);
    const ColorRole ink = enabled ? ColorRole::WindowText : ColorRole::GrayText;
    const int x = cells.left + (cells.Width() - 1) / 2, y = cells.top + (cells.Height() - 1) / 2;
    switch (glyph) {
        case Glyph::ArrowUp: PutCharacter(x, y, c.arrowUp, ink); return;
        case Glyph::ArrowDown: PutCharacter(x, y, c.arrowDown, ink); return;
        case Glyph::ArrowLeft: PutCharacter(x, y, c.arrowLeft, ink); return;
        case Glyph::ArrowRight: PutCharacter(x, y, c.arrowRight, ink); return;
        case Glyph::CheckMark: PutCharacter(x, y, U'x', ink); return;
        case Glyph::RadioDot: PutCharacter(x, y, U'*', ink); return;
        case Glyph::Close: PutCharacter(x, y, c.close, ink); return;
        case Glyph::RadioButton:
            PutCharacter(cells.left, y, U'(', ink);
            if (cells.Width() > 1) PutCharacter(cells.right - 1, y, U')', ink);
            return;
    }
}

// The label is drawn before its focus: the mark goes on its first character in the middle row.
void CellDevice::DrawFocusRect(Rect area) {
    const Rect cells = ToGrid(area).Intersect(clip_);
    Highlight(cells);
    if (cells.IsEmpty()) return;
    const int y = cells.top + (cells.Height() - 1) / 2;
    int x = cells.left;
    while (x + 1 < cells.right && grid_.At(x, y).text[0] == U' ') ++x;
    focusLabel_ = paint::Point{x, y};
}

void CellDevice::DrawText(Rect box, std::string_view utf8, ColorRole role, unsigned flags) {
    // Right-to-left runs go into the cells in their visual order (the terminal is asked not to
    // reorder them again); joined scripts are left to the terminal, as it shows their letters.
    std::string visual;
    if (paint::NeedsShaping(utf8)) {
        for (const paint::TextCluster& c : paint::VisualOrder(utf8))
            visual += utf8.substr(c.start, c.end - c.start);
        if (!visual.empty()) utf8 = visual;
    }
    const Rect cells = ToGrid(box);
    const Rect limit = cells.Intersect(clip_);
    if (limit.IsEmpty() || utf8.empty()) return;
    int x = cells.left;
    if ((flags & paint::TEXT_CENTER) != 0)
        x += (cells.Width() - TextWidth(utf8)) / 2;
    else if ((flags & paint::TEXT_RIGHT) != 0)
        x = cells.right - TextWidth(utf8);
    const int y = (flags & paint::TEXT_VCENTER) != 0 ? cells.top + (cells.Height() - 1) / 2 : cells.top;
    if (y < limit.top || y >= limit.bottom) return;
    const ColorRole ink = (flags & paint::TEXT_DISABLED) != 0 ? ColorRole::GrayText : role;
    const unsigned bold = (flags & paint::TEXT_BOLD) != 0 ? CELL_BOLD : 0u;
    const char32_t unknown = CharactersOf(charset_).unknown;
    std::optional<paint::Point> previous;  // the last character placed, which takes combining marks
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = text::DecodeAt(utf8, at);
        const int width = CellWidth(c, charset_);
        if (width == 0) {
            if (previous) {
                auto& marks = grid_.At(previous->x, previous->y).text;
                if (marks[1] == 0)
                    marks[1] = c;
                else if (marks[2] == 0)
                    marks[2] = c;
            }
            continue;
        }
        if (charset_ == Charset::Ascii ? c >= 0x80 : wcwidth(static_cast<wchar_t>(c)) < 0) c = unknown;
        if (c < 0x20 || c == 0x7F) c = unknown;
        previous.reset();
        if (x >= limit.left && x + width <= limit.right) {
            Cell cell = grid_.At(x, y);
            cell.text = {c, 0, 0};
            cell.foreground = ink;
            cell.attributes = (cell.attributes & CELL_HIGHLIGHT) | bold;
            grid_.Put(x, y, cell, width);
            previous = paint::Point{x, y};
        }
        x += width;
        if (x >= limit.right) break;
    }
}

void CellDevice::DrawCaret(Rect area) {
    const Rect cells = ToGrid(area);
    if (clip_.Contains({cells.left, cells.top})) cursor_ = paint::Point{cells.left, cells.top};
}

}  // namespace terminal

// How the single-line edit shows its text: where the field and the characters stand, which part
// is scrolled into view, which character a point falls on, and the painting itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "controls/edit_text.h"
#include "paint/device.h"

namespace controls {

constexpr int EDIT_BORDER = 2;  // the sunken field's two rings
constexpr int EDIT_MARGIN = 1;  // between the border and the first character
constexpr int CARET_WIDTH = 1;

// Widths of runs of the edit's text on the device it is shown on; without a device, one unit a
// character and a line one unit tall, so the edit behaves the same with no backend at all. A
// run's width is where a glyph after it would be drawn, so boundaries are measured from the
// first character shown, as the painting draws them. With a mask (a password's character, as
// UTF-8) every character is shown, and measured, as the mask.
class TextMetrics {
public:
    explicit TextMetrics(paint::Device* device, std::string_view mask = {}) : device_(device), mask_(mask) {}
    int Width(std::string_view run) const;
    int LineHeight() const;
    // Whether a run, as shown, needs the device to shape it (paint::NeedsShaping); never without a
    // device.
    bool Shapes(std::string_view run) const;
    // A displayable line as the device lays it out; without one, a unit a character.
    paint::LineLayout Layout(std::string_view drawn) const;
    // The run as it is drawn: displayable, or masked.
    std::string Shown(std::string_view run) const;

private:
    paint::Device* device_;
    std::string_view mask_;
};

// In client coordinates. Characters stand from textLeft; the caret may go up to textRight - 1.
struct EditLayout {
    int textLeft = 0, textRight = 0;
    int fieldTop = 0, fieldBottom = 0;  // the box a line centres in
    int lineTop = 0, lineHeight = 0;
    int Room() const { return textRight - textLeft - CARET_WIDTH; }  // widest run before the caret
};
// A device whose line is one unit tall works in character cells and draws the frame around the
// field, so there the text starts at the edge.
EditLayout LayoutOf(paint::Rect client, int lineHeight);

// The first character to show so that the caret is in view: moving left shows a quarter of the
// field before it, and no room is left empty at the right while text is hidden at the left.
std::size_t ScrolledFirst(std::string_view text, std::size_t first, std::size_t caret, int room,
                          const TextMetrics& metrics);
// The character boundary nearest x. Left of the text it is the character before the first shown,
// right of it the one after the last shown, so a drag there scrolls one character at a time.
std::size_t PositionAt(std::string_view text, std::size_t first, int x, const EditLayout& layout,
                       const TextMetrics& metrics);

// The end of the characters from first that reach into a field of width: what is drawn.
std::size_t ShownEnd(std::string_view text, std::size_t first, int width, const TextMetrics& metrics);

// How many bytes of inserted, cut at a whole character, fit between before and after in room.
std::size_t FittingPrefix(std::string_view before, std::string_view inserted, std::string_view after,
                          int room, const TextMetrics& metrics);

struct EditLook {
    paint::ColorRole background = paint::ColorRole::Window;
    paint::ColorRole text = paint::ColorRole::WindowText;
};
// The field, and the text from first on (each character as the mask, if there is one); selected
// is empty when no selection is shown.
void PaintEdit(paint::Device& device, paint::Rect client, std::string_view text, std::size_t first,
               ByteRange selected, EditLook look, std::string_view mask = {});

}  // namespace controls

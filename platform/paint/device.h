// What every painting surface offers: the classic look's parts, text and icons, drawn in
// the device's own way (pixels, or character cells for the terminal).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry.h"
#include "paint/text_layout.h"

namespace paint {

// The palette of the classic 3D look, by role; a device maps roles to its own colours.
enum class ColorRole {
    Face,           // dialog and button face (grey)
    Highlight3D,    // the lit outer edge (white)
    Light3D,        // the lit inner edge
    Shadow3D,       // the shaded inner edge (dark grey)
    DarkShadow3D,   // the shaded outer edge (black)
    Window,         // an edit field's background (white)
    WindowText,     // text on Window or Face (black)
    GrayText,       // disabled text
    Selection,      // selected text's background
    SelectionText,  // selected text
    Caption,        // the active caption bar
    CaptionText,
    WindowFrame,  // the one-pixel black ring of a default push button, focus and caret
};

// The 3D edges of the look: each is a set of rings drawn from the outside in.
enum class Frame {
    SunkenField,    // edit box, check box square: two rings, shadow over light
    RaisedButton,   // push button at rest
    PushedButton,   // push button held down: flat shadow ring
    DefaultButton,  // the default push button: a black ring around a raised button
    DefaultPushed,  // the default push button held down
    RaisedSmall,    // one arrow button of an up-down control, at rest
    PushedSmall,    // the same, held down
    Etched,         // a group box's line: shadow then light, one pixel each
    DialogFrame,    // the border of a dialog window
    PopupMenu,      // the raised border of a popup menu
};

enum class Glyph {
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    CheckMark,    // inside a check box's field
    RadioButton,  // the round field of an option button, empty
    RadioDot,     // the dot of a selected option button
    Close,        // the caption's close box cross
};

enum TextFlags : unsigned {
    TEXT_LEFT = 0,
    TEXT_CENTER = 1,
    TEXT_RIGHT = 2,
    TEXT_VCENTER = 4,   // centre the line vertically in the box, else at its top
    TEXT_DISABLED = 8,  // embossed grey, as the classic look draws disabled text
    TEXT_BOLD = 16,     // the caption's weight
};

struct FontMetrics {
    int averageCharWidth = 0;  // the dialog's horizontal base unit
    int height = 0;            // the line height, the vertical base unit
    int ascent = 0;
};

// A device whose line is one unit tall works in character cells (a terminal's): there the
// look's edges take no room, and each part is drawn as the terminal draws it.
constexpr bool InCharacterCells(const FontMetrics& metrics) { return metrics.height == 1; }

// One image of an icon, 32-bit ARGB with straight alpha, rows top to bottom.
struct IconImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};

class Device {
public:
    virtual ~Device() = default;

    virtual Size Extent() const = 0;
    // Painting a window: later calls are in coordinates relative to origin, and nothing outside
    // clip (in device coordinates) is touched.
    virtual void SetViewport(Point origin, Rect clip) = 0;

    // The font every later text uses: the face and size a dialog template asks for.
    virtual void SetFont(std::string_view face, int pointSize) = 0;
    virtual FontMetrics Metrics() = 0;
    // Width of a run of UTF-8 text in device units; what the edit control places its caret by.
    virtual int TextWidth(std::string_view utf8) = 0;

    virtual void Fill(Rect area, ColorRole role) = 0;
    virtual void DrawFrame(Rect area, Frame frame) = 0;
    virtual void DrawGlyph(Rect area, Glyph glyph, bool enabled) = 0;
    virtual void DrawFocusRect(Rect area) = 0;
    // One line of text in a box, clipped to the box.
    virtual void DrawText(Rect box, std::string_view utf8, ColorRole role, unsigned flags) = 0;
    // The line as DrawText shows it left-aligned, where the caret, a selection and the mouse
    // are placed. By default each character (with the marks after it) in logical order, as wide
    // as TextWidth says of the text up to it; the pixel device shapes what needs it.
    virtual LineLayout LayOutLine(std::string_view utf8);
    // Of a line drawn left-aligned in box, only the clusters of the bytes [start, end), each
    // whole and where DrawText puts it, clipped to clip: a selection's text over its band.
    virtual void DrawTextPart(Rect box, Rect clip, std::string_view utf8, ColorRole role, unsigned flags,
                              std::size_t start, std::size_t end);
    virtual void DrawIcon(Point topLeft, const IconImage& image) = 0;

    // The caret over its owner's painting, in its on phase. A terminal puts its own cursor
    // there instead, which blinks by itself: the window system then leaves it steady.
    virtual void DrawCaret(Rect area) { Fill(area, ColorRole::WindowText); }
    virtual bool CaretBlinksItself() const { return false; }
};

}  // namespace paint

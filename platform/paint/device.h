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
    Face,                 // dialog and button face (grey)
    Highlight3D,          // the lit outer edge (white)
    Light3D,              // the lit inner edge
    Shadow3D,             // the shaded inner edge (dark grey)
    DarkShadow3D,         // the shaded outer edge (black)
    Window,               // an edit field's background (white)
    WindowText,           // text on Window or Face (black)
    GrayText,             // disabled text
    Selection,            // selected text's background
    SelectionText,        // selected text
    Caption,              // the active caption bar
    CaptionText,          // the caption's text
    InactiveCaption,      // the caption bar of a window without the keyboard
    InactiveCaptionText,  // its text
    WindowFrame,          // the one-pixel black ring of a default push button, focus and caret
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

// The small pictures of the look, drawn to fit a box.
enum class Glyph {
    ArrowUp,      // an up-down's up arrow
    ArrowDown,    // its down arrow
    ArrowLeft,    // a UDS_HORZ up-down's left arrow
    ArrowRight,   // and its right one
    CheckMark,    // inside a check box's field
    RadioButton,  // the round field of an option button, empty
    RadioDot,     // the dot of a selected option button
    Close,        // the caption's close box cross
};

// How DrawText places and draws its line.
enum TextFlags : unsigned {
    TEXT_LEFT = 0,      // at the box's left
    TEXT_CENTER = 1,    // centred across it
    TEXT_RIGHT = 2,     // at its right
    TEXT_VCENTER = 4,   // centre the line vertically in the box, else at its top
    TEXT_DISABLED = 8,  // embossed grey, as the classic look draws disabled text
    TEXT_BOLD = 16,     // the caption's weight
};

// The current font's measures, in device units.
struct FontMetrics {
    int averageCharWidth = 0;  // the dialog's horizontal base unit
    int height = 0;            // the line height, the vertical base unit
    int ascent = 0;            // from the line's top to the baseline
};

// A device whose line is one unit tall works in character cells (a terminal's): there the
// look's edges take no room, and each part is drawn as the terminal draws it.
constexpr bool InCharacterCells(const FontMetrics& metrics) { return metrics.height == 1; }

// One image of an icon, 32-bit ARGB with straight alpha, rows top to bottom.
struct IconImage {
    int width = 0;                    // in pixels
    int height = 0;                   // in pixels
    std::vector<std::uint32_t> argb;  // width * height pixels
};

// A surface to paint on, in its own units: pixels, or character cells (InCharacterCells). The
// window system paints each window through it; a control asks it to draw the look's parts.
class Device {
public:
    virtual ~Device() = default;

    // The whole surface: what the top-level window covers.
    virtual Size Extent() const = 0;
    // Painting a window: later calls are in coordinates relative to origin, and nothing outside
    // clip (in device coordinates) is touched.
    virtual void SetViewport(Point origin, Rect clip) = 0;

    // The font every later text uses: the face and size a dialog template asks for.
    virtual void SetFont(std::string_view face, int pointSize) = 0;
    virtual FontMetrics Metrics() = 0;  // the current font's measures
    // Width of a run of UTF-8 text in device units; what the edit control places its caret by.
    virtual int TextWidth(std::string_view utf8) = 0;

    // Fills the area with the role's colour.
    virtual void Fill(Rect area, ColorRole role) = 0;
    // Draws the frame's rings just inside the area's edges; the inside is left as it is.
    virtual void DrawFrame(Rect area, Frame frame) = 0;
    // Draws the glyph centred in the area, embossed grey when not enabled.
    virtual void DrawGlyph(Rect area, Glyph glyph, bool enabled) = 0;
    // The dotted focus rectangle along the area's inside edge.
    virtual void DrawFocusRect(Rect area) = 0;
    // One line of text in a box, clipped to the box.
    virtual void DrawText(Rect box, std::string_view utf8, ColorRole role, unsigned flags) = 0;
    // The line as DrawText shows it left-aligned, where the caret, a selection and the mouse
    // are placed. By default its characters (each with the marks after it) as TextWidth measures
    // them, in FriBidi's visual order where the text needs it (paint::VisualOrder), else in
    // logical order; the pixel device shapes what needs it.
    virtual LineLayout LayOutLine(std::string_view utf8);
    // Of a line drawn left-aligned in box, only the clusters of the bytes [start, end), each
    // whole and where DrawText puts it, clipped to clip: a selection's text over its band.
    virtual void DrawTextPart(Rect box, Rect clip, std::string_view utf8, ColorRole role, unsigned flags,
                              std::size_t start, std::size_t end);
    // The image at its own size, blended by its alpha.
    virtual void DrawIcon(Point topLeft, const IconImage& image) = 0;

    // The caret over its owner's painting, in its on phase. A terminal puts its own cursor
    // there instead, which blinks by itself: the window system then leaves it steady.
    virtual void DrawCaret(Rect area) { Fill(area, ColorRole::WindowText); }
    virtual bool CaretBlinksItself() const { return false; }  // whether the device's caret blinks on its own

protected:
    // Each character with the marks after it in logical order, as wide as TextWidth says of the
    // text up to it: how a line stands that is drawn as it comes.
    LineLayout LayOutInOrder(std::string_view utf8);
};

}  // namespace paint

// The classic look of buttons: raised and default push buttons, sunken check squares, round
// option fields, and group boxes' etched frames with their captions on a gap of face.
#include "controls/button_paint.h"

#include <algorithm>

using paint::ColorRole;
using paint::Rect;

namespace {

// The look's measures: in pixels, and in character cells, where "[x] " and "( ) " stand for the
// squares and their gap, and a push button's frame is a bracket at each end.
struct ButtonMeasures {
    int checkBoxSize, radioSize, glyphTextGap;
    int groupTextIndent;   // where the caption's gap in the top line starts
    int groupTextPadding;  // face left either side of the caption in that gap
    int pushFrameX, pushFrameY, defaultFrameX, defaultFrameY;  // a push button's rings, the default one's
    int pushedShift;                                           // how far a held button's text moves
};
constexpr ButtonMeasures PIXEL_MEASURES{13, 12, 4, 8, 2, 2, 2, 3, 3, 1};
constexpr ButtonMeasures CELL_MEASURES{3, 3, 1, 1, 1, 1, 0, 1, 0, 0};

constexpr int CLASSIC_LINE_HEIGHT = 13;  // the dialog font's line at 96 dpi, which the pixels are for

// The squares, the rounds and the gaps grow with the text when a display scales it; the
// edges stay whole rings of one pixel.
ButtonMeasures MeasuresFor(int lineHeight) {
    if (lineHeight == 1) return CELL_MEASURES;
    ButtonMeasures measures = PIXEL_MEASURES;
    const auto scaled = [lineHeight](int pixels) {
        return std::max(1, (2 * pixels * lineHeight + CLASSIC_LINE_HEIGHT) / (2 * CLASSIC_LINE_HEIGHT));
    };
    if (lineHeight != CLASSIC_LINE_HEIGHT) {
        measures.checkBoxSize = scaled(measures.checkBoxSize);
        measures.radioSize = scaled(measures.radioSize);
        measures.glyphTextGap = scaled(measures.glyphTextGap);
        measures.groupTextIndent = scaled(measures.groupTextIndent);
        measures.groupTextPadding = scaled(measures.groupTextPadding);
    }
    return measures;
}

unsigned Greyed(bool enabled) { return enabled ? 0u : paint::TEXT_DISABLED; }

void PaintPushButton(paint::Device& device, Rect client, const ButtonLook& look) {
    using paint::Frame;
    const int lineHeight = device.Metrics().height;
    const ButtonMeasures measures = MeasuresFor(lineHeight);
    const bool isDefault = IsDefaultPush(look.style);
    device.Fill(client, ColorRole::Face);
    if (isDefault)
        device.DrawFrame(client, look.pushed ? Frame::DefaultPushed : Frame::DefaultButton);
    else
        device.DrawFrame(client, look.pushed ? Frame::PushedButton : Frame::RaisedButton);
    Rect textBox = ButtonTextArea(look.style, client, lineHeight);
    if (look.pushed) textBox = textBox.Offset(measures.pushedShift, measures.pushedShift);
    device.DrawText(textBox, look.text, ColorRole::WindowText,
                    paint::TEXT_CENTER | paint::TEXT_VCENTER | Greyed(look.enabled));
    // The dotted ring lies a pixel inside the frame; in cells it marks the label between the brackets.
    const int focusInset = measures.pushedShift;
    if (look.focused)
        device.DrawFocusRect(
            ButtonTextArea(look.style, client, lineHeight).Inflate(-focusInset, -focusInset));
}

void PaintCheckOrRadio(paint::Device& device, Rect client, const ButtonLook& look) {
    device.Fill(client, ColorRole::Face);
    const int lineHeight = device.Metrics().height;
    const ButtonMeasures measures = MeasuresFor(lineHeight);
    const bool radio = ButtonKindOf(look.style) == ButtonKind::Radio;
    const int size = radio ? measures.radioSize : measures.checkBoxSize;
    const int height = lineHeight == 1 ? 1 : size;
    const Rect field = Rect::FromSize(client.left, client.top + (client.Height() - height) / 2, size, height);
    const bool fieldLit = look.enabled && !look.pushed;  // held down or disabled, the field turns grey
    if (radio) {
        device.DrawGlyph(field, paint::Glyph::RadioButton, fieldLit);
        if (look.check != BST_UNCHECKED) device.DrawGlyph(field, paint::Glyph::RadioDot, look.enabled);
    } else {
        device.DrawFrame(field, paint::Frame::SunkenField);
        device.Fill(field.Inflate(-2, -2), fieldLit ? ColorRole::Window : ColorRole::Face);
        // An indeterminate check is a grey mark.
        if (look.check != BST_UNCHECKED)
            device.DrawGlyph(field, paint::Glyph::CheckMark, look.enabled && look.check == BST_CHECKED);
    }
    const Rect textBox = ButtonTextArea(look.style, client, lineHeight);
    device.DrawText(textBox, look.text, ColorRole::WindowText,
                    paint::TEXT_LEFT | paint::TEXT_VCENTER | Greyed(look.enabled));
    if (!look.focused) return;
    const int top = textBox.top + (textBox.Height() - lineHeight) / 2;
    const int margin = measures.pushedShift;  // the ring's pixel either side of the text
    const int right = std::min(textBox.left + device.TextWidth(look.text) + margin, textBox.right);
    device.DrawFocusRect(Rect{textBox.left - margin, top, right, top + lineHeight}.Intersect(client));
}

// Only the frame and the caption: the interior is the parent's, and the controls inside show through.
void PaintGroupBox(paint::Device& device, Rect client, const ButtonLook& look) {
    const int lineHeight = device.Metrics().height;
    const int padding = MeasuresFor(lineHeight).groupTextPadding;
    device.DrawFrame({client.left, client.top + lineHeight / 2, client.right, client.bottom},
                     paint::Frame::Etched);
    if (look.text.empty()) return;
    const Rect textBox = ButtonTextArea(look.style, client, lineHeight);
    const int textWidth = std::min(device.TextWidth(look.text), textBox.Width());
    device.Fill({textBox.left - padding, textBox.top, textBox.left + textWidth + padding, textBox.bottom},
                ColorRole::Face);
    device.DrawText(textBox, look.text, ColorRole::WindowText, paint::TEXT_LEFT | Greyed(look.enabled));
}

}  // namespace

ButtonKind ButtonKindOf(DWORD style) {
    switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return ButtonKind::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return ButtonKind::Radio;
        case BS_GROUPBOX: return ButtonKind::GroupBox;
    }
    return ButtonKind::Push;
}

void PaintButton(paint::Device& device, Rect client, const ButtonLook& look) {
    switch (ButtonKindOf(look.style)) {
        case ButtonKind::Push: PaintPushButton(device, client, look); return;
        case ButtonKind::CheckBox:
        case ButtonKind::Radio: PaintCheckOrRadio(device, client, look); return;
        case ButtonKind::GroupBox: PaintGroupBox(device, client, look); return;
    }
}

Rect ButtonTextArea(DWORD style, Rect client, int lineHeight) {
    const ButtonMeasures measures = MeasuresFor(lineHeight);
    switch (ButtonKindOf(style)) {
        case ButtonKind::Push:
            return IsDefaultPush(style) ? client.Inflate(-measures.defaultFrameX, -measures.defaultFrameY)
                                        : client.Inflate(-measures.pushFrameX, -measures.pushFrameY);
        case ButtonKind::CheckBox:
            return {client.left + measures.checkBoxSize + measures.glyphTextGap, client.top, client.right,
                    client.bottom};
        case ButtonKind::Radio:
            return {client.left + measures.radioSize + measures.glyphTextGap, client.top, client.right,
                    client.bottom};
        case ButtonKind::GroupBox: break;
    }
    const int inset = measures.groupTextIndent + measures.groupTextPadding;
    return {client.left + inset, client.top, std::max(client.left + inset, client.right - inset),
            std::min(client.top + lineHeight, client.bottom)};
}

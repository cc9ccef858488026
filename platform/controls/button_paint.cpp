// The classic look of buttons: raised and default push buttons, sunken check squares, round
// option fields, and group boxes' etched frames with their captions on a gap of face.
#include "controls/button_paint.h"

#include <algorithm>

using paint::ColorRole;
using paint::Rect;

namespace {

constexpr int CHECK_BOX_SIZE = 13;
constexpr int RADIO_SIZE = 12;
constexpr int GLYPH_TEXT_GAP = 4;
constexpr int GROUP_TEXT_INDENT = 8;                   // where the caption's gap in the top line starts
constexpr int GROUP_TEXT_PADDING = 2;                  // face left either side of the caption in that gap
constexpr int PUSH_FRAME = 2, DEFAULT_PUSH_FRAME = 3;  // rings of the raised and the default frame

unsigned Greyed(bool enabled) { return enabled ? 0u : paint::TEXT_DISABLED; }

void PaintPushButton(paint::Device& device, Rect client, const ButtonLook& look) {
    using paint::Frame;
    const bool isDefault = IsDefaultPush(look.style);
    device.Fill(client, ColorRole::Face);
    if (isDefault)
        device.DrawFrame(client, look.pushed ? Frame::DefaultPushed : Frame::DefaultButton);
    else
        device.DrawFrame(client, look.pushed ? Frame::PushedButton : Frame::RaisedButton);
    Rect textBox = ButtonTextArea(look.style, client, 0);
    if (look.pushed) textBox = textBox.Offset(1, 1);
    device.DrawText(textBox, look.text, ColorRole::WindowText,
                    paint::TEXT_CENTER | paint::TEXT_VCENTER | Greyed(look.enabled));
    const int focusInset = (isDefault ? DEFAULT_PUSH_FRAME : PUSH_FRAME) + 1;
    if (look.focused) device.DrawFocusRect(client.Inflate(-focusInset, -focusInset));
}

void PaintCheckOrRadio(paint::Device& device, Rect client, const ButtonLook& look) {
    device.Fill(client, ColorRole::Face);
    const bool radio = ButtonKindOf(look.style) == ButtonKind::Radio;
    const int size = radio ? RADIO_SIZE : CHECK_BOX_SIZE;
    const Rect field = Rect::FromSize(client.left, client.top + (client.Height() - size) / 2, size, size);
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
    const Rect textBox = ButtonTextArea(look.style, client, 0);
    device.DrawText(textBox, look.text, ColorRole::WindowText,
                    paint::TEXT_LEFT | paint::TEXT_VCENTER | Greyed(look.enabled));
    if (!look.focused) return;
    const int lineHeight = device.Metrics().height;
    const int top = textBox.top + (textBox.Height() - lineHeight) / 2;
    const int right = std::min(textBox.left + device.TextWidth(look.text) + 1, textBox.right);
    device.DrawFocusRect(Rect{textBox.left - 1, top, right, top + lineHeight}.Intersect(client));
}

// Only the frame and the caption: the interior is the parent's, and the controls inside show through.
void PaintGroupBox(paint::Device& device, Rect client, const ButtonLook& look) {
    const int lineHeight = device.Metrics().height;
    device.DrawFrame({client.left, client.top + lineHeight / 2, client.right, client.bottom},
                     paint::Frame::Etched);
    if (look.text.empty()) return;
    const Rect textBox = ButtonTextArea(look.style, client, lineHeight);
    const int textWidth = std::min(device.TextWidth(look.text), textBox.Width());
    device.Fill({textBox.left - GROUP_TEXT_PADDING, textBox.top,
                 textBox.left + textWidth + GROUP_TEXT_PADDING, textBox.bottom},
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
    switch (ButtonKindOf(style)) {
        case ButtonKind::Push: {
            const int frame = IsDefaultPush(style) ? DEFAULT_PUSH_FRAME : PUSH_FRAME;
            return client.Inflate(-frame, -frame);
        }
        case ButtonKind::CheckBox:
            return {client.left + CHECK_BOX_SIZE + GLYPH_TEXT_GAP, client.top, client.right, client.bottom};
        case ButtonKind::Radio:
            return {client.left + RADIO_SIZE + GLYPH_TEXT_GAP, client.top, client.right, client.bottom};
        case ButtonKind::GroupBox: break;
    }
    const int inset = GROUP_TEXT_INDENT + GROUP_TEXT_PADDING;
    return {client.left + inset, client.top, std::max(client.left + inset, client.right - inset),
            std::min(client.top + lineHeight, client.bottom)};
}

// How a button looks in the classic style, drawn from plain values: push button, check box,
// option button and group box.
#pragma once

#include <string>

#include "paint/device.h"
#include "window_system/win_messages.h"

enum class ButtonKind { Push, CheckBox, Radio, GroupBox };

// BS_PUSHBUTTON, BS_DEFPUSHBUTTON and the types we draw no other way are push buttons.
ButtonKind ButtonKindOf(DWORD style);
inline bool IsDefaultPush(DWORD style) { return (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON; }

// What painting a button reads, gathered once by its paint handler.
struct ButtonLook {
    DWORD style = 0;
    std::string text;  // as shown: mnemonic prefixes already taken out
    UINT check = BST_UNCHECKED;
    bool pushed = false, focused = false, enabled = true;
};

void PaintButton(paint::Device& device, paint::Rect client, const ButtonLook& look);

// Where a button of this style draws its text within its client area (before a push button's
// one-pixel shift while held): what a test of clipped texts measures against. lineHeight is
// the font's; a group box's caption is one line at its top.
paint::Rect ButtonTextArea(DWORD style, paint::Rect client, int lineHeight);

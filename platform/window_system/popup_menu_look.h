// How a popup menu looks, from plain values: its size, which line a point falls on, and its
// painting in the classic look (raised border, navy highlight, embossed grey when disabled).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "paint/device.h"

namespace menu_look {

struct MenuLine {
    std::string text;  // with '&' before the mnemonic, "&&" for an ampersand
    bool separator = false;
    bool enabled = true;
};

// The text as shown, and the byte range of the mnemonic character in it (empty if none).
struct ShownText {
    std::string text;
    std::size_t mnemonicStart = 0, mnemonicEnd = 0;
};
ShownText WithoutPrefixes(std::string_view text);
// The mnemonic's character, folded to upper case for ASCII; 0 when the text has none.
char32_t MnemonicOf(std::string_view text);

// All in pixels from the font's line height, so the menu scales with the text; in character
// cells every line is one row and the border takes one cell.
paint::Size MenuSize(paint::Device& device, const std::vector<MenuLine>& lines);
// The line at a point of the menu's client area, or -1 (the border, a point outside).
int LineAt(paint::Device& device, const std::vector<MenuLine>& lines, paint::Point point);
// hot: the highlighted line, or -1. cues: underline the mnemonics (opened by the keyboard).
void PaintMenu(paint::Device& device, paint::Rect client, const std::vector<MenuLine>& lines, int hot,
               bool cues);

}  // namespace menu_look

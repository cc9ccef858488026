// A dialog template in the form the dialog manager builds from, and its decoder from the binary form.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "window_system/win_types.h"

constexpr BYTE DEFAULT_CHARSET = 1;

// Names that the binary form gives as numbers (a menu, a class atom, an item's picture) read
// "#n", as numeric resource names are written; the predefined control classes read by name.
struct DialogItemTemplate {
    DWORD helpId = 0, exStyle = 0, style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    DWORD id = 0;
    std::string windowClass;  // "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX", or a name
    std::string text;         // UTF-8
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    DWORD helpId = 0, exStyle = 0, style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;      // dialog units
    std::string menu, windowClass, caption;  // empty: none, the default dialog class, none
    // Present with DS_SETFONT; otherwise zero and empty, and the dialog takes the system font.
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0, charset = 0;
    std::string typeface;
    std::vector<DialogItemTemplate> items;  // in creation and tab order
};

// Decodes an extended template (DLGTEMPLATEEX and DLGITEMTEMPLATEEX items) or a plain one
// (DLGTEMPLATE). False, with `out` unspecified, for truncated or malformed bytes; trailing bytes
// past the last item are allowed. Reads only inside `bytes` and keeps no more than they hold.
bool DecodeDialogTemplate(std::span<const BYTE> bytes, DialogTemplate& out);

// A dialog template in the form the dialog manager builds from, and its decoder from the binary form.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "window_system/win_types.h"

constexpr BYTE DEFAULT_CHARSET = 1;  // a template font's character set: the system's

// One control of a template. Names that the binary form gives as numbers (a menu, a class atom,
// an item's picture) read "#n", as numeric resource names are written; the predefined control
// classes read by name.
struct DialogItemTemplate {
    DWORD helpId = 0;   // the help context, 0 for none
    DWORD exStyle = 0;  // WS_EX_ styles
    DWORD style = 0;    // WS_ and the class's styles
    // The control's place and size, in dialog units.
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    DWORD id = 0;             // the control id
    std::string windowClass;  // "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX", or a name
    std::string text;         // UTF-8
    std::vector<BYTE> creationData;  // bytes for the control's WM_CREATE, usually none
};

// A dialog's template, decoded.
struct DialogTemplate {
    DWORD helpId = 0;   // the help context, 0 for none
    DWORD exStyle = 0;  // WS_EX_ styles
    DWORD style = 0;    // WS_ and DS_ styles
    // The dialog's place and size, in dialog units.
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    std::string menu;         // empty: none
    std::string windowClass;  // empty: the dialog class
    std::string caption;      // empty: none
    // Present with DS_SETFONT; otherwise zero and empty, and the dialog takes the system font.
    WORD pointSize = 0;
    WORD weight = 0;                        // 400 regular, 700 bold
    BYTE italic = 0;                        // nonzero: italic
    BYTE charset = 0;                       // DEFAULT_CHARSET
    std::string typeface;                   // the face, "MS Shell Dlg" and the like
    std::vector<DialogItemTemplate> items;  // in creation and tab order
};

// Decodes an extended template (DLGTEMPLATEEX and DLGITEMTEMPLATEEX items) or a plain one
// (DLGTEMPLATE). False, with `out` unspecified, for truncated or malformed bytes; trailing bytes
// past the last item are allowed. Reads only inside `bytes` and keeps no more than they hold.
bool DecodeDialogTemplate(std::span<const BYTE> bytes, DialogTemplate& out);

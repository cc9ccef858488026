// How X input becomes the window system's input: virtual keys, modifiers, text.
#include "x11_input.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>

#include "text/utf8.h"

namespace x11 {

unsigned VirtualKeyFromKeysym(unsigned long keysym) {
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<unsigned>(keysym - XK_a + 'A');
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<unsigned>(keysym);
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<unsigned>(keysym);
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<unsigned>(keysym - XK_KP_0 + '0');
    if (keysym >= XK_F1 && keysym <= XK_F12) return static_cast<unsigned>(VK_F1 + (keysym - XK_F1));
    switch (keysym) {
        case XK_BackSpace: return VK_BACK;
        case XK_Menu: return VK_APPS;
        case XK_Tab:
        case XK_ISO_Left_Tab:
        case XK_KP_Tab: return VK_TAB;
        case XK_Return:
        case XK_KP_Enter: return VK_RETURN;
        case XK_Escape: return VK_ESCAPE;
        case XK_space:
        case XK_KP_Space: return VK_SPACE;
        case XK_Home:
        case XK_KP_Home: return VK_HOME;
        case XK_End:
        case XK_KP_End: return VK_END;
        case XK_Left:
        case XK_KP_Left: return VK_LEFT;
        case XK_Right:
        case XK_KP_Right: return VK_RIGHT;
        case XK_Up:
        case XK_KP_Up: return VK_UP;
        case XK_Down:
        case XK_KP_Down: return VK_DOWN;
        case XK_Prior:
        case XK_KP_Prior: return VK_PRIOR;
        case XK_Next:
        case XK_KP_Next: return VK_NEXT;
        case XK_Insert:
        case XK_KP_Insert: return VK_INSERT;
        case XK_Delete:
        case XK_KP_Delete: return VK_DELETE;
        case XK_Shift_L:
        case XK_Shift_R: return VK_SHIFT;
        case XK_Control_L:
        case XK_Control_R: return VK_CONTROL;
        case XK_Alt_L:
        case XK_Alt_R:
        case XK_Meta_L:
        case XK_Meta_R: return VK_MENU;
    }
    return 0;
}

unsigned ModifiersFromState(unsigned state) {
    unsigned modifiers = 0;
    if (state & ShiftMask) modifiers |= MOD_SHIFT;
    if (state & ControlMask) modifiers |= MOD_CONTROL;
    if (state & Mod1Mask) modifiers |= MOD_ALT;
    return modifiers;
}

std::string Latin1ToUtf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (char c : latin1) text::AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::string KeyText(unsigned long keysym, std::string_view lookedUp) {
    if (!lookedUp.empty() &&
        std::all_of(lookedUp.begin(), lookedUp.end(), [](char c) { return (c & 0x80) == 0; }))
        return std::string(lookedUp);
    char32_t code = 0;
    if (keysym >= 0xA0 && keysym <= 0xFF)
        code = static_cast<char32_t>(keysym);  // Latin-1's keysyms are its code points
    else if (keysym >= 0x20A0 && keysym <= XK_EuroSign)
        code = static_cast<char32_t>(keysym);  // so are the currency signs'
    else if (keysym >= 0x01000100 && keysym <= 0x0110FFFF)
        code = static_cast<char32_t>(keysym - 0x01000000);
    else
        return {};  // an older set's letter: only the input method's table knows it
    std::string out;
    text::AppendUtf8(out, code);
    return out;
}

std::string Utf8ToLatin1(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t code = text::DecodeAt(utf8, at);
        out += code <= 0xFF ? static_cast<char>(code) : '?';
    }
    return out;
}

}  // namespace x11

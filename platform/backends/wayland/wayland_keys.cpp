// xkbcommon's keysyms are X's numbers; the table names them by xkbcommon's own names.
#include "wayland_keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <utility>

#include "text/utf8.h"
#include "window_system/virtual_keys.h"

namespace wayland {

namespace {

// Keys that are not letters, digits or function keys; the keypad's go as the main keys.
constexpr std::pair<xkb_keysym_t, unsigned> NAMED_KEYS[] = {
    {XKB_KEY_BackSpace, VK_BACK},
    {XKB_KEY_Menu, VK_APPS},
    {XKB_KEY_Tab, VK_TAB},
    {XKB_KEY_ISO_Left_Tab, VK_TAB},
    {XKB_KEY_KP_Tab, VK_TAB},
    {XKB_KEY_Return, VK_RETURN},
    {XKB_KEY_KP_Enter, VK_RETURN},
    {XKB_KEY_Escape, VK_ESCAPE},
    {XKB_KEY_space, VK_SPACE},
    {XKB_KEY_KP_Space, VK_SPACE},
    {XKB_KEY_Home, VK_HOME},
    {XKB_KEY_KP_Home, VK_HOME},
    {XKB_KEY_End, VK_END},
    {XKB_KEY_KP_End, VK_END},
    {XKB_KEY_Left, VK_LEFT},
    {XKB_KEY_KP_Left, VK_LEFT},
    {XKB_KEY_Right, VK_RIGHT},
    {XKB_KEY_KP_Right, VK_RIGHT},
    {XKB_KEY_Up, VK_UP},
    {XKB_KEY_KP_Up, VK_UP},
    {XKB_KEY_Down, VK_DOWN},
    {XKB_KEY_KP_Down, VK_DOWN},
    {XKB_KEY_Prior, VK_PRIOR},
    {XKB_KEY_KP_Prior, VK_PRIOR},
    {XKB_KEY_Next, VK_NEXT},
    {XKB_KEY_KP_Next, VK_NEXT},
    {XKB_KEY_Insert, VK_INSERT},
    {XKB_KEY_KP_Insert, VK_INSERT},
    {XKB_KEY_Delete, VK_DELETE},
    {XKB_KEY_KP_Delete, VK_DELETE},
    {XKB_KEY_Shift_L, VK_SHIFT},
    {XKB_KEY_Shift_R, VK_SHIFT},
    {XKB_KEY_Control_L, VK_CONTROL},
    {XKB_KEY_Control_R, VK_CONTROL},
    {XKB_KEY_Alt_L, VK_MENU},
    {XKB_KEY_Alt_R, VK_MENU},
    {XKB_KEY_Meta_L, VK_MENU},
    {XKB_KEY_Meta_R, VK_MENU},
};

// The call returns -1 for a modifier the keymap lacks, which counts as not active. Effective takes
// in held, latched and locked modifiers, so Caps Lock counts while it is on.
bool Active(xkb_state* state, const char* modifier) {
    return xkb_state_mod_name_is_active(state, modifier, XKB_STATE_MODS_EFFECTIVE) > 0;
}

}  // namespace

// Latin letters and digits have their ASCII codes as keysyms, so 'c' gives 'C' and keypad 7 gives
// '7'. F5 is VK_F1 + 4, which needs the VK_F codes to be consecutive. What the ranges leave is
// looked up in the table.
unsigned VirtualKeyFromKeysym(xkb_keysym_t keysym) {
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) return keysym - XKB_KEY_a + 'A';
    if ((keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) || (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9))
        return keysym;
    if (keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9) return keysym - XKB_KEY_KP_0 + '0';
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F12) return VK_F1 + (keysym - XKB_KEY_F1);
    for (const auto& [symbol, virtualKey] : NAMED_KEYS)
        if (symbol == keysym) return virtualKey;
    return 0;
}

// For Shift+1 the held symbol '!' has no virtual key, so the plain level is tried and gives '1'.
// On a French layout '&' fails at the plain level too, and the shifted level gives '1'.
unsigned VirtualKeyOf(xkb_keymap* keymap, xkb_state* state, xkb_keycode_t key, xkb_keysym_t held) {
    if (unsigned virtualKey = VirtualKeyFromKeysym(held)) return virtualKey;
    const xkb_layout_index_t layout = xkb_state_key_get_layout(state, key);
    for (xkb_level_index_t level = 0; level < 2; ++level) {
        const xkb_keysym_t* symbols = nullptr;
        // A level with no symbol or with several is passed over. The symbols belong to the keymap
        // and are not freed here.
        if (xkb_keymap_key_get_syms_by_level(keymap, key, layout, level, &symbols) == 1)
            if (unsigned virtualKey = VirtualKeyFromKeysym(symbols[0])) return virtualKey;
    }
    return 0;
}

// Caps Lock is left out, so it does not change which shortcut a key matches by these bits.
unsigned ModifiersOf(xkb_state* state) {
    unsigned modifiers = 0;
    if (Active(state, XKB_MOD_NAME_SHIFT)) modifiers |= MOD_SHIFT;
    if (Active(state, XKB_MOD_NAME_CTRL)) modifiers |= MOD_CONTROL;
    if (Active(state, XKB_MOD_NAME_ALT)) modifiers |= MOD_ALT;
    return modifiers;
}

// Unlike ModifiersOf this includes Caps Lock: Shift with Ctrl gives 5, Caps Lock with Alt gives
// 10.
unsigned CoreStateOf(xkb_state* state) {
    return (Active(state, XKB_MOD_NAME_SHIFT) ? 1u : 0u) | (Active(state, XKB_MOD_NAME_CAPS) ? 2u : 0u) |
           (Active(state, XKB_MOD_NAME_CTRL) ? 4u : 0u) | (Active(state, XKB_MOD_NAME_ALT) ? 8u : 0u);
}

// Takes the bits of ModifiersOf. Shift alone does not stop the text, as its effect is already in
// the characters.
std::string TypedText(const std::string& utf8, unsigned modifiers) {
    if ((modifiers & (MOD_CONTROL | MOD_ALT)) || !text::IsPrintable(utf8)) return {};
    return utf8;  // xkbcommon's text is valid UTF-8
}

}  // namespace wayland

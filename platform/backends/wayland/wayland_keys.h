// How xkbcommon's keys become the window system's: virtual keys, modifiers, typed text.
#pragma once

#include <string>

#include <xkbcommon/xkbcommon.h>

namespace wayland {

// The virtual key of a keysym, or 0 when the window system has none for it.
unsigned VirtualKeyFromKeysym(xkb_keysym_t keysym);

// The virtual key of a key: by the symbol it gives with the modifiers held, else by its plain
// or shifted one ('!' goes as '1', a layout's punctuation digits by their shifted digits).
unsigned VirtualKeyOf(xkb_keymap* keymap, xkb_state* state, xkb_keycode_t key, xkb_keysym_t held);

// The MOD_ bits held in that state.
unsigned ModifiersOf(xkb_state* state);

// The modifiers as an X key event's state has them (Shift 1, Lock 2, Control 4, Mod1 8), by
// which a screen reader matches its commands.
unsigned CoreStateOf(xkb_state* state);

// What a key types, for the window system: printable text only, none with Ctrl or Alt held.
std::string TypedText(const std::string& utf8, unsigned modifiers);

}  // namespace wayland

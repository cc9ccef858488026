// How X input becomes the window system's input: virtual keys, modifiers, text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "paint/geometry.h"
#include "text/utf8.h"
#include "window_system/backend.h"
#include "window_system/click_counter.h"

namespace x11 {

// The virtual key of a keysym, or 0 when the window system has none for it.
unsigned VirtualKeyFromKeysym(unsigned long keysym);

// The MOD_ bits of an X key or button state.
unsigned ModifiersFromState(unsigned state);

// Whether a lookup's text is something typed; text for the window system is UTF-8, invalid
// sequences becoming '?'.
using text::IsPrintable;
using text::ValidUtf8;
std::string Latin1ToUtf8(std::string_view latin1);
// The text of a key looked up by XLookupString alone, in UTF-8. Its bytes are in the encoding of
// the locale Xlib saw at its first look-up, whatever LC_CTYPE is now, so only ASCII is taken from
// them; beyond ASCII the keysym names the character (Latin-1's, the currency signs', Unicode's).
std::string KeyText(unsigned long keysym, std::string_view lookedUp);
// The STRING encoding of selections and WM_NAME: characters beyond Latin-1 become '?'.
std::string Utf8ToLatin1(std::string_view utf8);

}  // namespace x11

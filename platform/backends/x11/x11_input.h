// How X input becomes the window system's input: virtual keys, modifiers, click counts, text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "paint/geometry.h"
#include "window_system/backend.h"

namespace x11 {

// The system's double-click rule: a second press of the same button, soon and close by.
constexpr std::uint32_t DOUBLE_CLICK_MS = 500;
constexpr int DOUBLE_CLICK_DISTANCE = 4;  // pixels either way, on each axis

// Counts presses by the double-click rule. After a double click the next press starts over,
// so three quick clicks are a double click and then a single one.
class ClickCounter {
public:
    // time: the server's millisecond timestamp of the press, which wraps around.
    int Press(MouseButton button, paint::Point point, std::uint32_t time);
    void Forget() { count_ = 0; }

private:
    int count_ = 0;
    MouseButton button_ = MouseButton::Left;
    paint::Point point_;
    std::uint32_t time_ = 0;
};

// The virtual key of a keysym, or 0 when the window system has none for it.
unsigned VirtualKeyFromKeysym(unsigned long keysym);

// The MOD_ bits of an X key or button state.
unsigned ModifiersFromState(unsigned state);

// Whether a lookup's text is something typed: no control characters.
bool IsPrintable(std::string_view utf8);

// Text for the window system is UTF-8: invalid sequences become '?'.
std::string ValidUtf8(std::string_view bytes);
std::string Latin1ToUtf8(std::string_view latin1);
// The STRING encoding of selections and WM_NAME: characters beyond Latin-1 become '?'.
std::string Utf8ToLatin1(std::string_view utf8);

}  // namespace x11

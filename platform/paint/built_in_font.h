// The font of last resort, carried by the program: the printable ASCII characters of the
// dialog's substitute face at its size, rendered when the program was built. It draws when
// fontconfig finds no font at all (an empty configuration, the fonts removed), so the dialog
// shows its texts rather than blank controls.
#pragma once

#include <cstdint>

#include "paint/device.h"

namespace paint {

constexpr char32_t FIRST_BUILT_IN = U' ', LAST_BUILT_IN = U'~';

struct BuiltInGlyph {
    std::int16_t left, top, width, height;
    std::int32_t advanceIn64ths;
    std::uint32_t offset;  // of its coverage rows in BuiltInFont::coverage
};

struct BuiltInFont {
    const char* family;
    int pixelSize;
    FontMetrics metrics;
    const BuiltInGlyph* glyphs;  // FIRST_BUILT_IN to LAST_BUILT_IN
    const std::uint8_t* coverage;
};

// The compiled font registers itself from a static initialiser of its library.
void RegisterBuiltInFont(const BuiltInFont& font);
const BuiltInFont* RegisteredBuiltInFont();  // null when the program carries none

}  // namespace paint

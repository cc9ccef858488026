// Fonts: what CreateFontIndirect makes, and selecting one into a device, which measures and
// draws it in its own way.
#include <algorithm>
#include <cstdlib>

#include "system_state.h"

// The font of a window that was given none, as the classic dialogs' system font.
constexpr const char* SYSTEM_FONT_FACE = "MS Sans Serif";
constexpr int SYSTEM_FONT_POINTS = 8;

HFONT CreateFontIndirect(const LOGFONT* font) {
    if (font == nullptr) return nullptr;
    auto record = std::make_unique<FontRecord>();
    const char* face = font->lfFaceName;
    record->face.assign(face, std::find(face, face + LF_FACESIZE, '\0'));
    if (record->face.empty()) record->face = SYSTEM_FONT_FACE;
    // Back from pixels at the logical resolution to points, which is what devices are asked for
    // (a whole point size makes the same point size again).
    const long long pixels = std::min<long long>(std::llabs(static_cast<long long>(font->lfHeight)), 1 << 16);
    record->pointSize =
        pixels == 0 ? SYSTEM_FONT_POINTS
                    : static_cast<int>((pixels * 72 + LOGICAL_DOTS_PER_INCH / 2) / LOGICAL_DOTS_PER_INCH);
    const HFONT handle = reinterpret_cast<HFONT>(record.get());
    System().fonts.push_back(std::move(record));
    return handle;
}

static const FontRecord* FindFont(HFONT font) {
    for (const auto& record : System().fonts)
        if (reinterpret_cast<HFONT>(record.get()) == font) return record.get();
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
    auto& fonts = System().fonts;
    const auto found = std::find_if(fonts.begin(), fonts.end(),
                                    [object](const auto& record) { return record.get() == object; });
    if (found == fonts.end()) return FALSE;
    fonts.erase(found);
    return TRUE;
}

void SelectFont(paint::Device& device, HFONT font) {
    if (const FontRecord* record = FindFont(font))
        device.SetFont(record->face, record->pointSize);
    else
        device.SetFont(SYSTEM_FONT_FACE, SYSTEM_FONT_POINTS);
}

// The remembered glyphs from any bytes: what is read holds each glyph's whole coverage, and
// writes back as the very bytes it was read from.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "paint/font_glyph_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<paint::RememberedGlyphs> read = paint::RememberedGlyphs::FromFileBytes(bytes);
    if (!read) return 0;
    for (const paint::RememberedFace& face : read->faces)
        for (const auto& [codePoint, glyph] : face.glyphs)
            if (glyph->coverage.size() != static_cast<std::size_t>(glyph->width) * glyph->height)
                std::abort();
    if (read->FileBytes() != bytes) std::abort();
    return 0;
}

// A build-time tool: renders the printable ASCII of a face at a size through the pixel
// device's own fonts, and writes them as a C++ source of the built-in font.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "paint/built_in_font.h"
#include "paint/font.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_built_in_font face points out.cpp\n");
        return 1;
    }
    const std::string family = argv[1];
    const auto font = paint::Font::Get(family, std::atoi(argv[2]), false);
    if (!font->IsLoaded()) {
        std::fprintf(stderr, "render_built_in_font: no font for \"%s\"\n", family.c_str());
        return 1;
    }
    std::ofstream out(argv[3]);
    out << "// The built-in font, rendered from " << family << " at build time by render_built_in_font.\n"
        << "#include \"paint/built_in_font.h\"\n\nnamespace {\n\nconst std::uint8_t COVERAGE[] = {";
    std::string glyphs;
    std::size_t offset = 0;
    for (char32_t c = paint::FIRST_BUILT_IN; c <= paint::LAST_BUILT_IN; ++c) {
        const paint::GlyphImage& glyph = font->Glyph(c);
        glyphs += "    {" + std::to_string(glyph.left) + ", " + std::to_string(glyph.top) + ", " +
                  std::to_string(glyph.width) + ", " + std::to_string(glyph.height) + ", " +
                  std::to_string(glyph.advanceIn64ths) + ", " + std::to_string(offset) + "},\n";
        for (std::uint8_t value : glyph.coverage)
            out << (offset++ % 24 == 0 ? "\n    " : " ") << int{value} << ",";
    }
    const paint::FontMetrics& metrics = font->Metrics();
    out << " 0};\n\nconst paint::BuiltInGlyph GLYPHS[] = {\n"
        << glyphs << "};\n\nconst paint::BuiltInFont FONT{\"" << family << "\", " << font->PixelSize()
        << ", {" << metrics.averageCharWidth << ", " << metrics.height << ", " << metrics.ascent
        << "}, GLYPHS, COVERAGE};\n\n}  // namespace\n\n"
        << "// Nothing names the font; the linker keeps it by this symbol.\n"
        << "extern \"C\" const bool velmorin_built_in_font = (paint::RegisterBuiltInFont(FONT), true);\n";
    return out ? 0 : 1;
}

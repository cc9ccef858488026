// FreeType and fontconfig, opened at their first call: a run that draws no pixels (the
// terminal) maps neither, nor the libraries they bring (libpng, zlib, brotli, expat), and a
// window whose remembered matches hold maps no fontconfig. Only the files of paint's fonts call
// them, through these tables.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <string>

namespace paint {

// The calls the fonts make, each by its name without the library's prefix (FT_Open_Face is
// FreeType().Open_Face).
// clang-format off
#define PAINT_FREETYPE_CALLS(CALL)                                                                  \
    CALL(Init_FreeType) CALL(Open_Face) CALL(Done_Face) CALL(Set_Pixel_Sizes) CALL(Get_Sfnt_Table)  \
    CALL(Get_Char_Index) CALL(Load_Glyph) CALL(Render_Glyph)
#define PAINT_FONTCONFIG_CALLS(CALL)                                                                \
    CALL(GetVersion) CALL(InitLoadConfigAndFonts) CALL(ConfigDestroy) CALL(ConfigSubstitute)       \
    CALL(ConfigGetConfigFiles) CALL(ConfigGetConfigDirs) CALL(ConfigGetFontDirs)                   \
    CALL(DefaultSubstitute) CALL(FontMatch) CALL(FontSort) CALL(FontSetDestroy) CALL(PatternCreate)\
    CALL(PatternDestroy) CALL(PatternAddString) CALL(PatternAddInteger) CALL(PatternAddBool)       \
    CALL(PatternGetString) CALL(PatternGetInteger) CALL(PatternGetBool) CALL(PatternGetCharSet)    \
    CALL(CharSetHasChar) CALL(StrCmpIgnoreCase) CALL(StrListNext) CALL(StrListDone)
// clang-format on

#define PAINT_FREETYPE_CALL(name) decltype(&FT_##name) name;
#define PAINT_FONTCONFIG_CALL(name) decltype(&Fc##name) name;
struct FreeTypeCalls {
    PAINT_FREETYPE_CALLS(PAINT_FREETYPE_CALL)
};
struct FontconfigCalls {
    PAINT_FONTCONFIG_CALLS(PAINT_FONTCONFIG_CALL)
};
#undef PAINT_FREETYPE_CALL
#undef PAINT_FONTCONFIG_CALL

// The library, opened at the first call from any thread and kept to the end. Without it (a
// broken installation: the program's package depends on both) the program says which is
// missing and ends with status 1, as the dynamic loader would have refused to start it.
const FreeTypeCalls& FreeType();
const FontconfigCalls& Fontconfig();
// The file each was opened from (opening it first), empty when the system does not say.
std::string FontconfigFile();
std::string FreeTypeFile();

}  // namespace paint

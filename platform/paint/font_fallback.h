// What fontconfig knows of faces beyond the one matched: the pattern a face is asked for by,
// and the files that have the characters a face lacks. For the pixel device's fonts only.
#pragma once

#include <fontconfig/fontconfig.h>

#include <optional>
#include <string>
#include <string_view>

namespace paint {

// The face asked for, then our substitute, at the weight, upright and scalable, with the
// configuration's and the defaults' substitutions done. Null when fontconfig has no memory.
FcPattern* FacePattern(FcConfig* config, std::string_view face, bool bold);

struct FallbackFile {
    std::string file;
    int index = 0;  // the face within a collection file
};
// The first file of fontconfig's list for the face, best match first, whose characters include
// the code point; nothing when no installed font has it. The list is made on the first call
// (which loads fontconfig's configuration and keeps it while the program runs: what a text
// without any missing characters never pays).
std::optional<FallbackFile> FallbackFor(std::string_view face, bool bold, char32_t codePoint);

}  // namespace paint

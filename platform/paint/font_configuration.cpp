// Fontconfig's configuration, loaded and given back, and its match for a face.
#include "paint/font_configuration.h"

#include <string>

#include "paint/font_fallback.h"
#include "paint/font_libraries.h"

namespace paint {

namespace {

bool HasFamily(FcPattern* pattern, std::string_view family) {
    const std::string wanted(family);
    FcChar8* name = nullptr;
    for (int n = 0; Fontconfig().PatternGetString(pattern, FC_FAMILY, n, &name) == FcResultMatch; ++n)
        if (Fontconfig().StrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(wanted.c_str())) == 0)
            return true;
    return false;
}

}  // namespace

FontConfiguration FontConfiguration::Load() {
    return FontConfiguration(Fontconfig().InitLoadConfigAndFonts());
}

FontConfiguration& FontConfiguration::operator=(FontConfiguration&& other) noexcept {
    if (this != &other) {
        if (config_ != nullptr) Fontconfig().ConfigDestroy(config_);
        config_ = other.config_;
        other.config_ = nullptr;
    }
    return *this;
}

FontConfiguration::~FontConfiguration() {
    if (config_ != nullptr) Fontconfig().ConfigDestroy(config_);
}

ResolvedFont FontConfiguration::Match(std::string_view face, bool bold) const {
    ResolvedFont resolved;
    if (config_ == nullptr) return resolved;
    FcPattern* pattern = FacePattern(config_, face, bold);
    if (pattern == nullptr) return resolved;
    FcResult result = FcResultNoMatch;
    FcPattern* match = Fontconfig().FontMatch(config_, pattern, &result);
    Fontconfig().PatternDestroy(pattern);
    if (match == nullptr) return resolved;
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    int index = 0;
    if (Fontconfig().PatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        resolved.file = reinterpret_cast<const char*>(file);
    if (Fontconfig().PatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) resolved.index = index;
    if (Fontconfig().PatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch)
        resolved.family = reinterpret_cast<const char*>(matchedFamily);
    resolved.substituted = !HasFamily(match, face);
    Fontconfig().PatternDestroy(match);
    return resolved;
}

}  // namespace paint

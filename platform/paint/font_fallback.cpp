// Fallback files through fontconfig's sorted list of fonts for a face, searched by character set.
#include "paint/font_fallback.h"

#include <map>
#include <tuple>

#include "paint/font_libraries.h"
#include "paint/font_start.h"

namespace paint {

namespace {

// The template asks for "MS Sans Serif", which no free system ships. Measured with each
// candidate at 8 points on 96 dpi, laid out in the template's dialog units: fontconfig's default
// stand-in, DejaVu Sans, and the Arial-metric faces (Liberation Sans, Arimo) all overflow
// "Increment:", "Value:" and "Number of decimal places (-1 for none):"; the narrow faces
// (Liberation Sans Narrow, DejaVu Sans Condensed) shrink the base units with them and overflow
// too. Carlito (Debian's fonts-crosextra-carlito, Calibri's metrics) is narrow in its lower
// case but not in its alphabet average, so its base units stay 6 x 13, as the template's face,
// and every text fits. It is asked for right after the requested face, so an installed face of
// that name, or an alias the local configuration gives it, still wins.
constexpr const char* SUBSTITUTE_FAMILY = "Carlito";
constexpr std::size_t MAX_FALLBACK_LISTS = 8;  // faces whose list is kept

// Fontconfig's configuration, loaded once fallbacks are needed, and the sorted lists, which
// refer to it; given back when the program ends.
struct Fallbacks {
    FcConfig* config = nullptr;
    bool loaded = false;
    std::map<std::tuple<std::string, bool>, FcFontSet*, std::less<>> lists;
    ~Fallbacks() {
        Forget();
        if (config != nullptr) Fontconfig().ConfigDestroy(config);
    }
    void Forget() {
        for (auto& [name, set] : lists)
            if (set != nullptr) Fontconfig().FontSetDestroy(set);
        lists.clear();
    }
};

Fallbacks& LoadedFallbacks() {
    static Fallbacks known;
    if (!known.loaded) {
        known.loaded = true;
        AwaitPreparedFonts();  // loading races with nothing else then
        known.config = Fontconfig().InitLoadConfigAndFonts();
    }
    return known;
}

FcFontSet* SortedFor(std::string_view face, bool bold) {
    Fallbacks& known = LoadedFallbacks();
    const auto key = std::make_tuple(std::string(face), bold);
    if (auto found = known.lists.find(key); found != known.lists.end()) return found->second;
    if (known.config == nullptr) return nullptr;
    if (known.lists.size() >= MAX_FALLBACK_LISTS) known.Forget();
    FcFontSet* sorted = nullptr;
    if (FcPattern* pattern = FacePattern(known.config, face, bold)) {
        FcResult result = FcResultNoMatch;
        sorted = Fontconfig().FontSort(known.config, pattern, FcTrue, nullptr, &result);
        Fontconfig().PatternDestroy(pattern);
    }
    known.lists.emplace(key, sorted);
    return sorted;
}

}  // namespace

FcPattern* FacePattern(FcConfig* config, std::string_view face, bool bold) {
    const std::string family(face);
    FcPattern* pattern = Fontconfig().PatternCreate();
    if (pattern == nullptr) return nullptr;
    Fontconfig().PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    Fontconfig().PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(SUBSTITUTE_FAMILY));
    Fontconfig().PatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    Fontconfig().PatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    Fontconfig().PatternAddBool(pattern, FC_SCALABLE, FcTrue);
    Fontconfig().ConfigSubstitute(config, pattern, FcMatchPattern);
    Fontconfig().DefaultSubstitute(pattern);
    return pattern;
}

std::optional<FallbackFile> FallbackFor(std::string_view face, bool bold, char32_t codePoint) {
    FcFontSet* sorted = SortedFor(face, bold);
    if (sorted == nullptr) return std::nullopt;
    for (int n = 0; n < sorted->nfont; ++n) {
        FcPattern* font = sorted->fonts[n];
        FcCharSet* characters = nullptr;
        FcChar8* file = nullptr;
        FcBool scalable = FcTrue;
        // Bitmap faces (colour emoji among them) draw at their own sizes only: not ours.
        if (Fontconfig().PatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable)
            continue;
        if (Fontconfig().PatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch ||
            !Fontconfig().CharSetHasChar(characters, codePoint) ||
            Fontconfig().PatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FallbackFile found{reinterpret_cast<const char*>(file), 0};
        Fontconfig().PatternGetInteger(font, FC_INDEX, 0, &found.index);
        return found;
    }
    return std::nullopt;
}

}  // namespace paint

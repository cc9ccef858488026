// Fontconfig's configuration as a value that owns it, and the files it matches for a face.
#pragma once

#include <fontconfig/fontconfig.h>

#include <string_view>

#include "paint/font.h"

namespace paint {

// Both weights of a face, as a dialog uses them.
struct FaceWeights {
    ResolvedFont regular, bold;
};

// A loaded configuration, given back when the value goes (which returns most of what loading
// took; bench/font_start_bench.cpp measures both).
class FontConfiguration {
public:
    // Fontconfig's configuration and fonts as the system and the user set them; empty when
    // fontconfig cannot load them.
    static FontConfiguration Load();

    FontConfiguration() = default;
    FontConfiguration(FontConfiguration&& other) noexcept : config_(other.config_) {
        other.config_ = nullptr;
    }
    FontConfiguration& operator=(FontConfiguration&& other) noexcept;
    ~FontConfiguration();

    bool IsLoaded() const { return config_ != nullptr; }
    FcConfig* Config() const { return config_; }
    // The file the face leads to at the weight, with our substitute in place of fontconfig's
    // default; an empty file when nothing is loaded or nothing matches.
    ResolvedFont Match(std::string_view face, bool bold) const;
    FaceWeights MatchBoth(std::string_view face) const { return {Match(face, false), Match(face, true)}; }

private:
    explicit FontConfiguration(FcConfig* config) : config_(config) {}
    FcConfig* config_ = nullptr;
};

}  // namespace paint

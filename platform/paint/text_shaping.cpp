// HarfBuzz and FriBidi opened when first needed, and a line's runs shaped and ordered with them.
#include "paint/text_shaping.h"

#include <dlfcn.h>
#include <fribidi.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdio>
#include <list>
#include <memory>
#include <string>
#include <utility>

#include "paint/font.h"
#include "text/combining.h"
#include "text/utf8.h"

namespace paint {

namespace {

// The calls of the two libraries that shaping takes, found in them by name.
struct Libraries {
    void* harfBuzz = nullptr;
    void* friBidi = nullptr;
    decltype(&hb_ft_font_create) fontCreate;
    decltype(&hb_ft_font_set_load_flags) setLoadFlags;
    decltype(&hb_font_destroy) fontDestroy;
    decltype(&hb_buffer_create) bufferCreate;
    decltype(&hb_buffer_destroy) bufferDestroy;
    decltype(&hb_buffer_reset) bufferReset;
    decltype(&hb_buffer_add_utf8) addUtf8;
    decltype(&hb_buffer_set_direction) setDirection;
    decltype(&hb_buffer_guess_segment_properties) guessProperties;
    decltype(&hb_shape) shape;
    decltype(&hb_buffer_get_glyph_infos) glyphInfos;
    decltype(&hb_buffer_get_glyph_positions) glyphPositions;
    decltype(&fribidi_get_bidi_types) bidiTypes;
    decltype(&fribidi_get_bracket_types) bracketTypes;
    decltype(&fribidi_get_par_embedding_levels_ex) embeddingLevels;

    bool Load() {
        harfBuzz = dlopen("libharfbuzz.so.0", RTLD_NOW | RTLD_LOCAL);
        friBidi = dlopen("libfribidi.so.0", RTLD_NOW | RTLD_LOCAL);
        if (harfBuzz == nullptr || friBidi == nullptr) return false;
        return Find(harfBuzz, fontCreate, "hb_ft_font_create") &&
               Find(harfBuzz, setLoadFlags, "hb_ft_font_set_load_flags") &&
               Find(harfBuzz, fontDestroy, "hb_font_destroy") &&
               Find(harfBuzz, bufferCreate, "hb_buffer_create") &&
               Find(harfBuzz, bufferDestroy, "hb_buffer_destroy") &&
               Find(harfBuzz, bufferReset, "hb_buffer_reset") &&
               Find(harfBuzz, addUtf8, "hb_buffer_add_utf8") &&
               Find(harfBuzz, setDirection, "hb_buffer_set_direction") &&
               Find(harfBuzz, guessProperties, "hb_buffer_guess_segment_properties") &&
               Find(harfBuzz, shape, "hb_shape") && Find(harfBuzz, glyphInfos, "hb_buffer_get_glyph_infos") &&
               Find(harfBuzz, glyphPositions, "hb_buffer_get_glyph_positions") &&
               Find(friBidi, bidiTypes, "fribidi_get_bidi_types") &&
               Find(friBidi, bracketTypes, "fribidi_get_bracket_types") &&
               Find(friBidi, embeddingLevels, "fribidi_get_par_embedding_levels_ex");
    }
    template <class Function>
    static bool Find(void* library, Function& function, const char* name) {
        function = reinterpret_cast<Function>(dlsym(library, name));
        return function != nullptr;
    }
};

// Opened once, at the first line that needs them; null when either is missing, said once.
const Libraries* Opened() {
    static const Libraries* opened = []() -> const Libraries* {
        static Libraries libraries;
        if (libraries.Load()) return &libraries;
        std::fprintf(stderr,
                     "velmorin: right-to-left and joined scripts need libharfbuzz0b and libfribidi0; "
                     "until then they are shown a character at a time\n");
        return nullptr;
    }();
    return opened;
}

// Glyphs hinted as the font draws them (paint/font.cpp), so the shaper's advances are the
// drawn ones.
constexpr int LOAD_FLAGS = FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT;
constexpr std::size_t REMEMBERED_LINES = 32;  // the edit measures a few runs of its text over and over
// Longer lines (no field shows one) are not remembered beside them, only the last, so memory
// stays bounded whatever a program draws.
constexpr std::size_t REMEMBERED_LINE_BYTES = 1024;

// What a font keeps for shaping: HarfBuzz's font over each of its faces, and the lines shaped
// last.
struct FontShaping {
    const Libraries* calls = nullptr;
    std::vector<hb_font_t*> fonts;  // by face number, made on first use
    std::list<std::pair<std::string, ShapedLine>> recent;
    ShapedLine longLine;
    ~FontShaping() {
        for (hb_font_t* font : fonts)
            if (font != nullptr) calls->fontDestroy(font);
    }
    hb_font_t* FontFor(Font& font, int face) {
        if (static_cast<std::size_t>(face) >= fonts.size()) fonts.resize(static_cast<std::size_t>(face) + 1);
        if (fonts[face] == nullptr) {
            fonts[face] = calls->fontCreate(font.FreeTypeFace(face), nullptr);
            calls->setLoadFlags(fonts[face], LOAD_FLAGS);
        }
        return fonts[face];
    }
};

// A character that goes with the one before it, in its face: a mark, a joiner, a selector, a
// directional control; and spaces and punctuation, which need not break a run where that
// face has them too.
bool StaysInFace(char32_t c) {
    return text::IsCombiningMark(c) || c == 0x200C || c == 0x200D || (c >= 0x200E && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}
bool IsPunctuation(char32_t c) {
    return c < 0x80 && !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
}

struct Run {
    std::size_t first, last;  // characters [first, last)
    FriBidiLevel level;
    int face;
};

// The characters of the line with their bytes, levels and faces, cut into runs of one level in
// one face.
struct Itemized {
    std::vector<FriBidiChar> characters;
    std::vector<std::size_t> bytes;  // where each character starts, and the end
    std::vector<FriBidiLevel> levels;
    std::vector<Run> runs;
};

// The characters with their bytes and FriBidi's levels.
bool Levels(const Libraries& calls, std::string_view utf8, Itemized& line) {
    for (std::size_t position = 0; position < utf8.size();) {
        line.bytes.push_back(position);
        line.characters.push_back(text::DecodeAt(utf8, position));
    }
    line.bytes.push_back(utf8.size());
    const auto count = static_cast<FriBidiStrIndex>(line.characters.size());
    std::vector<FriBidiCharType> types(line.characters.size());
    std::vector<FriBidiBracketType> brackets(line.characters.size());
    line.levels.resize(line.characters.size());
    calls.bidiTypes(line.characters.data(), count, types.data());
    calls.bracketTypes(line.characters.data(), count, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_LTR;  // the edit's field runs left to right
    return calls.embeddingLevels(types.data(), brackets.data(), count, &direction, line.levels.data()) != 0;
}

bool Itemize(const Libraries& calls, Font& font, std::string_view utf8, Itemized& line) {
    if (!Levels(calls, utf8, line)) return false;
    int previous = -1;
    for (std::size_t n = 0; n < line.characters.size(); ++n) {
        const char32_t c = line.characters[n];
        int face = previous;
        if (previous < 0 || !(StaysInFace(c) || (IsPunctuation(c) && font.FaceNumberFor(c) >= 0))) {
            face = font.FaceNumberFor(c);
            if (face < 0) face = previous >= 0 ? previous : 0;
        }
        previous = face;
        if (!line.runs.empty() && line.runs.back().level == line.levels[n] && line.runs.back().face == face)
            line.runs.back().last = n + 1;
        else
            line.runs.push_back({n, n + 1, line.levels[n], face});
    }
    return true;
}

// Runs (or clusters) from their logical order to their visual one: from the highest level down
// to the lowest odd one, each stretch at that level or above turns round.
template <class Item, class LevelOf>
void Reorder(std::vector<Item>& items, LevelOf levelOf) {
    int highest = 0, lowestOdd = FRIBIDI_BIDI_MAX_EXPLICIT_LEVEL + 2;
    for (const Item& item : items) {
        highest = std::max(highest, levelOf(item));
        if (levelOf(item) % 2 == 1) lowestOdd = std::min(lowestOdd, levelOf(item));
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level)
        for (auto from = items.begin(); from != items.end();) {
            if (levelOf(*from) < level) {
                ++from;
                continue;
            }
            auto to = std::find_if(from, items.end(), [&](const Item& i) { return levelOf(i) < level; });
            std::reverse(from, to);
            from = to;
        }
}

ShapedLine ShapeLine(const Libraries& calls, FontShaping& shaping, Font& font, std::string_view utf8) {
    ShapedLine shaped;
    Itemized line;
    if (!Itemize(calls, font, utf8, line)) return shaped;
    Reorder(line.runs, [](const Run& run) { return static_cast<int>(run.level); });
    hb_buffer_t* buffer = calls.bufferCreate();
    long long pen = 0;
    for (const Run& run : line.runs) {
        const bool rightToLeft = run.level % 2 == 1;
        const std::size_t runStart = line.bytes[run.first], runEnd = line.bytes[run.last];
        calls.addUtf8(buffer, utf8.data(), static_cast<int>(utf8.size()), static_cast<unsigned>(runStart),
                      static_cast<int>(runEnd - runStart));
        calls.setDirection(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        calls.guessProperties(buffer);
        calls.shape(shaping.FontFor(font, run.face), buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = calls.glyphInfos(buffer, &count);
        const hb_glyph_position_t* positions = calls.glyphPositions(buffer, nullptr);
        // A cluster's bytes run to the next cluster's start in the text's order.
        std::vector<std::size_t> starts;
        for (unsigned n = 0; n < count; ++n) starts.push_back(infos[n].cluster);
        starts.push_back(runEnd);
        std::sort(starts.begin(), starts.end());
        for (unsigned n = 0; n < count; ++n) {
            const std::size_t cluster = infos[n].cluster;
            const std::size_t end = *std::upper_bound(starts.begin(), starts.end(), cluster);
            if (n == 0 || infos[n - 1].cluster != cluster) {
                const int x = static_cast<int>((pen + 32) >> 6);
                shaped.layout.clusters.push_back({x, x, cluster, end, rightToLeft});
            }
            shaped.glyphs.push_back({run.face, infos[n].codepoint, pen + positions[n].x_offset,
                                     positions[n].y_offset, cluster, end});
            pen += (positions[n].x_advance + 32) & ~63LL;  // whole pixels, as unshaped text steps
            shaped.layout.clusters.back().right = static_cast<int>((pen + 32) >> 6);
        }
        calls.bufferReset(buffer);
    }
    calls.bufferDestroy(buffer);
    shaped.layout.width = static_cast<int>((pen + 32) >> 6);
    return shaped;
}

}  // namespace

std::vector<TextCluster> VisualOrder(std::string_view utf8) {
    std::vector<TextCluster> clusters;
    const Libraries* calls = Opened();
    Itemized line;
    if (calls == nullptr || !Levels(*calls, utf8, line)) return clusters;
    std::vector<std::pair<TextCluster, int>> leveled;  // each with its base character's level
    for (std::size_t n = 0; n < line.characters.size(); ++n) {
        const std::size_t start = line.bytes[n], end = line.bytes[n + 1];
        if (!leveled.empty() && text::IsCombiningMark(line.characters[n])) {
            leveled.back().first.end = end;
            continue;
        }
        leveled.push_back({{0, 0, start, end, line.levels[n] % 2 == 1}, line.levels[n]});
    }
    Reorder(leveled, [](const auto& item) { return item.second; });
    for (const auto& [cluster, level] : leveled) clusters.push_back(cluster);
    return clusters;
}

const ShapedLine* Shape(Font& font, std::string_view utf8) {
    const Libraries* calls = Opened();
    if (calls == nullptr || !font.IsLoaded()) return nullptr;
    if (font.shaping == nullptr) {
        auto made = std::make_shared<FontShaping>();
        made->calls = calls;
        font.shaping = made;
    }
    auto& shaping = *static_cast<FontShaping*>(font.shaping.get());
    if (utf8.size() > REMEMBERED_LINE_BYTES) {
        shaping.longLine = ShapeLine(*calls, shaping, font, utf8);
        return &shaping.longLine;
    }
    auto& recent = shaping.recent;
    const auto found =
        std::find_if(recent.begin(), recent.end(), [utf8](const auto& entry) { return entry.first == utf8; });
    if (found != recent.end()) {
        recent.splice(recent.begin(), recent, found);
        return &recent.front().second;
    }
    recent.emplace_front(std::string(utf8), ShapeLine(*calls, shaping, font, utf8));
    if (recent.size() > REMEMBERED_LINES) recent.pop_back();
    return &recent.front().second;
}

}  // namespace paint

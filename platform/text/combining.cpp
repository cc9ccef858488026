// The blocks of combining marks, as ranges sorted by their first code point.
#include "text/combining.h"

#include <algorithm>
#include <iterator>

namespace text {

namespace {

struct Range {
    char32_t first, last;
};

constexpr Range COMBINING[] = {
    {0x0300, 0x036F},  // combining diacritical marks
    {0x0483, 0x0489},  // Cyrillic
    {0x0591, 0x05BD},  // Hebrew points and accents
    {0x05BF, 0x05BF},   {0x05C1, 0x05C2}, {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A},  // Arabic
    {0x064B, 0x065F},   {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8},
    {0x06EA, 0x06ED},   {0x0900, 0x0902},  // Devanagari
    {0x093A, 0x093A},   {0x093C, 0x093C}, {0x0941, 0x0948}, {0x094D, 0x094D}, {0x0951, 0x0957},
    {0x0E31, 0x0E31},                                        // Thai
    {0x0E34, 0x0E3A},   {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF},  // combining diacritical marks extended
    {0x1DC0, 0x1DFF},                                        // supplement
    {0x200D, 0x200D},                                        // the zero-width joiner of emoji sequences
    {0x20D0, 0x20FF},                                        // for symbols
    {0x302A, 0x302F},                                        // ideographic tone marks
    {0x3099, 0x309A},                                        // kana voicing marks
    {0xFE00, 0xFE0F},                                        // variation selectors
    {0xFE20, 0xFE2F},                                        // half marks
    {0xE0100, 0xE01EF},                                      // variation selectors supplement
};

}  // namespace

bool IsCombiningMark(char32_t codePoint) {
    const auto after =
        std::upper_bound(std::begin(COMBINING), std::end(COMBINING), codePoint,
                         [](char32_t value, const Range& range) { return value < range.first; });
    return after != std::begin(COMBINING) && codePoint <= std::prev(after)->last;
}

}  // namespace text

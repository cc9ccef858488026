// Marks that combine with the character before them (accents, vowel points, variation
// selectors): drawn over it, and never a place for the caret of their own.
#pragma once

namespace text {

// Nonspacing and enclosing marks of the scripts a dialog may meet, and the variation
// selectors; not a whole Unicode table, but the blocks where such marks live.
bool IsCombiningMark(char32_t codePoint);

}  // namespace text

// The geometry of a laid-out line, and which texts need shaping to be laid out.
#include "paint/text_layout.h"

#include <algorithm>

#include "text/utf8.h"

namespace paint {

namespace {

// Blocks of the scripts that run right to left, join, or build clusters of their letters, and
// of the combining marks, by their first and last code points; and the directional marks,
// embeddings and isolates.
struct Block {
    char32_t first, last;
};
constexpr Block SHAPED[] = {
    {0x0300, 0x036F},    // combining marks, placed over their letter by the face's own rules
    {0x0590, 0x08FF},    // Hebrew, Arabic, Syriac, Thaana, NKo, Samaritan, Mandaic
    {0x0900, 0x0DFF},    // the Indic scripts, Devanagari to Sinhala
    {0x0F00, 0x109F},    // Tibetan, Myanmar
    {0x1780, 0x18AF},    // Khmer, Mongolian
    {0x1AB0, 0x1AFF},    // combining marks extended
    {0x1DC0, 0x1DFF},    // and their supplement
    {0x200E, 0x200F},    // left-to-right and right-to-left marks
    {0x202A, 0x202E},    // embeddings and overrides
    {0x2066, 0x2069},    // isolates
    {0x20D0, 0x20FF},    // combining marks for symbols
    {0xA8E0, 0xA8FF},    // Devanagari extended
    {0xFB1D, 0xFDFF},    // Hebrew and Arabic presentation forms
    {0xFE20, 0xFE2F},    // combining half marks
    {0xFE70, 0xFEFF},    // Arabic presentation forms B
    {0x10800, 0x10FFF},  // historic right-to-left scripts
    {0x1E800, 0x1EFFF},  // Adlam and Arabic mathematical letters
};

bool Shaped(char32_t codePoint) {
    return std::any_of(std::begin(SHAPED), std::end(SHAPED),
                       [codePoint](const Block& b) { return codePoint >= b.first && codePoint <= b.last; });
}

}  // namespace

bool NeedsShaping(std::string_view utf8) {
    // Every such character is encoded from the lead byte 0xCC (U+0300) on: a text without one
    // is told by a scan of its bytes.
    for (std::size_t position = 0; position < utf8.size();) {
        if (static_cast<unsigned char>(utf8[position]) < 0xCC) {
            ++position;
            continue;
        }
        if (Shaped(text::DecodeAt(utf8, position))) return true;
    }
    return false;
}

namespace {

// Where a boundary inside or at the edge of a cluster stands: shared out along it in the
// cluster's direction.
int Along(const TextCluster& c, std::size_t boundary) {
    const int from = c.rightToLeft ? c.right : c.left, to = c.rightToLeft ? c.left : c.right;
    const auto share = static_cast<long long>(boundary - c.start);
    return from + static_cast<int>((to - from) * share / static_cast<long long>(c.end - c.start));
}

}  // namespace

int LineLayout::CaretX(std::size_t boundary) const {
    for (const TextCluster& c : clusters)
        if (boundary >= c.start && boundary < c.end) return Along(c, boundary);
    // The end of the text, after its last character in logical order.
    const TextCluster* last = nullptr;
    for (const TextCluster& c : clusters)
        if (last == nullptr || c.end > last->end) last = &c;
    if (last == nullptr || boundary < last->end) return 0;
    return last->rightToLeft ? last->left : last->right;
}

std::size_t LineLayout::BoundaryAt(int x) const {
    if (clusters.empty()) return 0;
    const TextCluster* under = &clusters.front();
    bool rightHalf = false;
    if (x >= clusters.back().right) {
        under = &clusters.back();
        rightHalf = true;
    } else if (x >= clusters.front().left) {
        for (const TextCluster& c : clusters)
            if (x >= c.left && x < c.right) {
                under = &c;
                rightHalf = 2 * (x - c.left) >= c.right - c.left;
                break;
            }
    }
    return rightHalf != under->rightToLeft ? under->end : under->start;
}

std::vector<std::pair<int, int>> LineLayout::Spans(std::size_t start, std::size_t end) const {
    std::vector<std::pair<int, int>> spans;
    for (const TextCluster& c : clusters) {
        if (c.end <= start || c.start >= end) continue;
        // Part of a ligature where the range takes only some of its characters.
        const int one = Along(c, std::max(start, c.start)), other = Along(c, std::min(end, c.end));
        const int left = std::min(one, other), right = std::max(one, other);
        if (left == right) continue;
        if (!spans.empty() && spans.back().second == left)
            spans.back().second = right;
        else
            spans.emplace_back(left, right);
    }
    return spans;
}

}  // namespace paint

// A laid-out line's geometry: the caret, the mouse and a selection through a line whose middle
// runs right to left, on a layout made by hand (no fonts).
#include "paint/text_layout.h"

#include <gtest/gtest.h>

namespace paint {
namespace {

// "ab", then the right-to-left "XY" (two bytes each, X first in the text), then "c": shown as
// a b Y X c, each 10 units wide.
LineLayout MixedLine() {
    LineLayout line;
    line.clusters = {{0, 10, 0, 1, false},
                     {10, 20, 1, 2, false},
                     {20, 30, 4, 6, true},
                     {30, 40, 2, 4, true},
                     {40, 50, 6, 7, false}};
    line.width = 50;
    return line;
}

TEST(LineLayout, TheCaretStandsAtTheEdgeItsNextCharacterStartsFrom) {
    const LineLayout line = MixedLine();
    struct Case {
        std::size_t boundary;
        int x;
    };
    // Into the right-to-left run the caret jumps to its right end and walks left through it.
    for (const Case c : {Case{0, 0}, {1, 10}, {2, 40}, {4, 30}, {6, 40}, {7, 50}}) {
        SCOPED_TRACE(c.boundary);
        EXPECT_EQ(line.CaretX(c.boundary), c.x);
    }
}

TEST(LineLayout, AClickGoesToTheNearerEdgeOfTheClusterUnderIt) {
    const LineLayout line = MixedLine();
    struct Case {
        int x;
        std::size_t boundary;
    };
    for (const Case c :
         {Case{-5, 0}, {3, 0}, {7, 1}, {18, 2}, {22, 6}, {28, 4}, {32, 4}, {38, 2}, {45, 7}, {99, 7}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(line.BoundaryAt(c.x), c.boundary);
    }
}

TEST(LineLayout, ASelectionAcrossAChangeOfDirectionShowsInPieces) {
    const LineLayout line = MixedLine();
    using Spans = std::vector<std::pair<int, int>>;
    EXPECT_EQ(line.Spans(0, 4), (Spans{{0, 20}, {30, 40}}));  // a, b and X: Y between stays out
    EXPECT_EQ(line.Spans(2, 6), (Spans{{20, 40}}));
    EXPECT_EQ(line.Spans(1, 7), (Spans{{10, 50}}));
    EXPECT_EQ(line.Spans(3, 3), Spans{});

    // A right-to-left ligature of two characters: each takes its half, from the right.
    LineLayout ligature;
    ligature.clusters = {{60, 80, 0, 4, true}};
    ligature.width = 80;
    EXPECT_EQ(ligature.CaretX(2), 70);
    EXPECT_EQ(ligature.CaretX(4), 60);
    EXPECT_EQ(ligature.Spans(2, 4), (Spans{{60, 70}}));
}

TEST(NeedsShaping, OnlyScriptsThatRunRightToLeftJoinOrCombine) {
    for (const char* plain : {"", "0.500", "-1.5e+07", "Value: (x) 100%", "caf\xC3\xA9", "\xE2\x82\xAC 5",
                              "\xF0\x9F\x98\x80", "\xD0\x96"})
        EXPECT_FALSE(NeedsShaping(plain)) << plain;
    for (const char* shaped :
         {"a\xD7\xA9", "\xD8\xB3", "\xE0\xA4\xA8", "e\xCC\x81", "\xE2\x80\x8F", "\xEF\xBB\xBB"})
        EXPECT_TRUE(NeedsShaping(shaped)) << shaped;
}

}  // namespace
}  // namespace paint

// The edit's text block against a plain string: changes at either end and in the middle, growing
// past the room kept and shrinking again, always one terminated piece; and the model's undo over
// changes that moved the text.
#include "controls/edit_buffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "controls/edit_text.h"

namespace controls {
namespace {

// Each change is made to both, then they must hold the same bytes, the block a zero after them.
TEST(TextBuffer, ChangesAnywhereGiveWhatAStringGives) {
    const std::string pieces[] = {
        "a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", std::string(100, 'x'), std::string(700, 'y')};
    std::mt19937 random(11);
    const auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    TextBuffer buffer;
    std::string expected;
    for (int step = 0; step < 4000; ++step) {
        // The ends and the middle most of the time, as typing and Backspace there do.
        const std::size_t size = expected.size();
        const std::size_t places[] = {0, size, size / 2, pick(size + 1)};
        std::size_t from = places[pick(4)], to = from;
        if (pick(3) == 0) to = std::min(size, from + pick(3) * (1 + pick(40)));
        std::string with = pick(3) == 0 ? std::string() : pieces[pick(std::size(pieces))];
        if (size > 1000 && pick(2) == 0) with = std::string(3000, 'z');  // keep it from only growing
        if (size > 2000) to = std::min(size, from + pick(size));
        // Sometimes a part of the text itself, from anywhere in it, as the source.
        const std::size_t ownFrom = pick(size + 1), ownLength = pick(size - ownFrom + 1);
        const bool own = pick(6) == 0;
        if (own) with = expected.substr(ownFrom, ownLength);
        expected.replace(from, to - from, with);
        if (own)
            buffer.Replace(from, to, buffer.View().substr(ownFrom, ownLength));
        else
            buffer.Replace(from, to, with);
        ASSERT_EQ(buffer.View(), expected) << step;
        ASSERT_EQ(buffer.CString()[expected.size()], '\0') << step;
    }
    TextBuffer moved(std::move(buffer));
    EXPECT_EQ(moved.View(), expected);
    EXPECT_EQ(buffer.View(), "");  // NOLINT(bugprone-use-after-move): a text moved from is empty
    buffer.Replace(0, 0, "ok");
    EXPECT_EQ(buffer.View(), "ok");
}

// A text set whole reuses the block it has when it fits: growing past it, shrinking far below
// it, empty, and a part of the text itself as the new one must each give exactly that text,
// and changes at either end afterwards must still find room or move it correctly.
TEST(TextBuffer, TextsSetWholeOneAfterAnotherAreEachExactlyTheirOwn) {
    const std::string big(5000, 'b'), mid(300, 'm');
    TextBuffer buffer("0.500");
    const std::string_view texts[] = {"0.600", "", "1", mid, big, "0.7", mid, "0.500"};
    for (const std::string_view text : texts) {
        buffer.Assign(text);
        ASSERT_EQ(buffer.View(), text);
        ASSERT_EQ(buffer.CString()[text.size()], '\0');
        std::string expected(text);
        for (int key = 0; key < 70; ++key) {  // past the room kept at either end
            buffer.Replace(0, 0, "<");
            buffer.Replace(buffer.View().size(), buffer.View().size(), ">");
            expected = "<" + expected + ">";
        }
        ASSERT_EQ(buffer.View(), expected);
        const std::string_view inner = buffer.View().substr(3, buffer.View().size() - 5);
        const std::string own(inner);
        buffer.Assign(inner);  // a part of its own text, moved within its block
        ASSERT_EQ(buffer.View(), own);
        ASSERT_EQ(buffer.CString()[own.size()], '\0');
    }
    TextBuffer copy;
    copy = buffer;
    EXPECT_EQ(copy.View(), buffer.View());
}

// Typing at the start of a long text runs out of the room before it and moves the text into a
// new block; undo and redo must give back exactly what was there on either side of that move.
TEST(TextBuffer, UndoAcrossTheTextMovingGivesBackWhatWasThere) {
    std::string start;
    while (start.size() < 3000) start += "0.5 \xE2\x82\xAC\xC3\xA9 ";
    EditText model(start);
    model.Select(0, 0);
    std::string typed;
    for (int key = 0; key < 200; ++key) {  // past the room kept before the text, more than once
        model.Insert("\xF0\x9F\x98\x80", InsertKind::Typed);
        typed += "\xF0\x9F\x98\x80";
    }
    ASSERT_EQ(model.Text(), typed + start);
    model.Undo();
    EXPECT_EQ(model.Text(), start);
    model.Undo();
    EXPECT_EQ(model.Text(), typed + start);

    model.MoveCaret(Move::End, false);
    for (int key = 0; key < 200; ++key) model.DeleteBackward(false);  // the far end, shrinking
    std::string shortened = typed + start;
    for (int key = 0; key < 200; ++key) shortened.erase(PreviousCharacter(shortened, shortened.size()));
    ASSERT_EQ(model.Text(), shortened);
    model.Select(typed.size(), typed.size() + 9);  // across the edge of what was typed
    model.Insert("|", InsertKind::Pasted);
    model.Undo();
    EXPECT_EQ(model.Text(), shortened);
    model.Undo();
    EXPECT_EQ(model.Text(), shortened.substr(0, typed.size()) + "|" + shortened.substr(typed.size() + 9));
}

}  // namespace
}  // namespace controls

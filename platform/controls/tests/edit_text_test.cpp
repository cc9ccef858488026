// The edit's text model and view apart from any window: keys in, text and selection out.
#include "controls/edit_text.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "controls/edit_view.h"
#include "paint/classic_style.h"
#include "paint/pixel_device.h"

namespace controls {
namespace {

// A state written as its text with '|' at the caret and '^' at the anchor when something is selected.
EditText Parse(std::string_view marked) {
    std::string text;
    std::size_t caret = 0, anchor = std::string::npos;
    for (char c : marked) {
        if (c == '|')
            caret = text.size();
        else if (c == '^')
            anchor = text.size();
        else
            text += c;
    }
    EditText model(text);
    model.Select(anchor == std::string::npos ? caret : anchor, caret);
    return model;
}

std::string Marked(const EditText& model) {
    std::string text(model.Text());
    const std::size_t caret = model.Caret(), anchor = model.Anchor();
    if (anchor > caret) text.insert(anchor, "^");
    text.insert(caret, "|");
    if (anchor < caret) text.insert(anchor, "^");
    return text;
}

// Keys in angle brackets (<S-Left> extends, <C-Left> by words), anything else typed a character
// at a time. Result: how many of the keys changed the text.
int Press(EditText& model, std::string_view keys) {
    int changes = 0;
    for (std::size_t i = 0; i < keys.size();) {
        EditResult result;
        if (keys[i] == '<') {
            const std::size_t close = keys.find('>', i);
            const std::string_view key = keys.substr(i + 1, close - i - 1);
            i = close + 1;
            const bool extend = key.starts_with("S-");
            const std::string_view name = extend ? key.substr(2) : key;
            if (name == "Left")
                model.MoveCaret(Move::Left, extend);
            else if (name == "Right")
                model.MoveCaret(Move::Right, extend);
            else if (name == "C-Left")
                model.MoveCaret(Move::WordLeft, extend);
            else if (name == "C-Right")
                model.MoveCaret(Move::WordRight, extend);
            else if (name == "Home")
                model.MoveCaret(Move::Home, extend);
            else if (name == "End")
                model.MoveCaret(Move::End, extend);
            else if (name == "BS")
                result = model.DeleteBackward(false);
            else if (name == "C-BS")
                result = model.DeleteBackward(true);
            else if (name == "Del")
                result = model.DeleteForward(false);
            else if (name == "C-Del")
                result = model.DeleteForward(true);
            else if (name == "All")
                model.SelectAll();
            else if (name == "Undo")
                result.changed = model.Undo();
            else
                ADD_FAILURE() << "unknown key " << name;
        } else {
            const std::size_t next = NextCharacter(keys, i);
            result = model.Insert(keys.substr(i, next - i), InsertKind::Typed);
            i = next;
        }
        changes += result.changed ? 1 : 0;
    }
    return changes;
}

TEST(EditText, KeysOnTextAndSelection) {
    struct Case {
        const char* before;
        const char* keys;
        const char* after;
        int changes;
    };
    const Case cases[] = {
        // Typing, Backspace and Delete, and the places where they change nothing.
        {"|", "abc", "abc|", 3},
        {"ab^cd|e", "x", "abx|e", 1},
        {"|abc", "<BS>", "|abc", 0},
        {"abc|", "<Del>", "abc|", 0},
        {"ab|c", "<BS><Del>", "a|", 2},
        {"a^bc|d", "<BS>", "a|d", 1},
        {"^a|", "a", "a|", 0},  // a character typed over itself changes nothing
        // Caret moves: a selection collapses to its near end, Shift extends past the anchor.
        {"a^bc|d", "<Left>", "a|bcd", 0},
        {"a|bc^d", "<Right>", "abc|d", 0},
        {"ab|cd", "<S-Left><S-Left>", "|ab^cd", 0},
        {"ab|cd", "<S-Left><S-Right><S-Right>", "ab^c|d", 0},
        {"ab|c", "<S-Home>", "|ab^c", 0},
        {"ab|c", "<S-End><Home>", "|abc", 0},
        {"ab|c", "<All>", "^abc|", 0},
        // Words are runs of anything but blanks; Ctrl moves to a word's start.
        {"one two  three|", "<C-Left>", "one two  |three", 0},
        {"one two  three|", "<C-Left><C-Left>", "one |two  three", 0},
        {"|one two", "<C-Right>", "one |two", 0},
        {"o|ne  two", "<S-C-Right>", "o^ne  |two", 0},
        {"one two|", "<C-BS>", "one |", 1},
        {"one |two x", "<C-Del>", "one |x", 1},
        {"0.05|", "<C-Left>", "|0.05", 0},
        // Whole UTF-8 characters: two-, three- and four-byte ones, never split.
        {"a\xC3\xA9|b", "<Left>",
         "a|\xC3\xA9"
         "b",
         0},
        {"a|\xC3\xA9"
         "b",
         "<Right>", "a\xC3\xA9|b", 0},
        {"a\xE2\x82\xAC|", "<BS>", "a|", 1},
        {"x\xF0\x9F\x98\x80|", "<BS>", "x|", 1},
        {"|\xF0\x9F\x98\x80x", "<Del>", "|x", 1},
        {"x\xF0\x9F\x98\x80|", "<S-Left>", "x|\xF0\x9F\x98\x80^", 0},
        {"|", "\xC3\xA9\xE2\x82\xAC<Left><BS>", "|\xE2\x82\xAC", 3},
        // A letter and the marks over it are one character: e and U+0301, alef with a point.
        {"e\xCC\x81|x", "<Left>", "|e\xCC\x81x", 0},
        {"|e\xCC\x81\xCC\xA3x", "<Right>", "e\xCC\x81\xCC\xA3|x", 0},
        {"a\xD7\x90\xD6\xB8|", "<BS>", "a|", 1},
        {"|\xE2\x98\xBA\xEF\xB8\x8Fz", "<S-Right>", "^\xE2\x98\xBA\xEF\xB8\x8F|z",
         0},  // and a variation selector
        // Invalid bytes are one character each: a cut-short sequence, stray continuations.
        {"\xE2\x82|", "<Left>", "\xE2|\x82", 0},
        {"\xE2\x82|", "<BS>", "\xE2|", 1},
        {"|\x82\x82", "<Right>", "\x82|\x82", 0},
        {"\xC3\xA9\xFF|", "<Left><Left>", "|\xC3\xA9\xFF", 0},
        {"\xED\xA0\x80|", "<BS>", "\xED\xA0|", 1},  // an encoded surrogate is three bytes, not one character
        // Stray bytes that join into one character put the caret after it.
        {"\xE2|\xAC", "\x82", "\xE2\x82\xAC|", 1},
        {"\xE2"
         "a|\x82\xAC",
         "<BS>", "\xE2\x82\xAC|", 1},
        // One level of undo, which the next undo takes back; consecutive typing is one step.
        {"ab|", "cd<Undo>", "ab|", 3},
        {"ab|", "cd<Undo><Undo>", "abcd|", 4},
        {"|", "abc<BS><Undo>", "abc|", 5},
        {"|", "ab<Left>x<Undo>", "a|b", 4},
        {"^3|", "1<Undo>", "^3|", 2},
        {"ab|", "<Undo>", "ab|", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " " + c.keys);
        EditText model = Parse(c.before);
        EXPECT_EQ(Press(model, c.keys), c.changes);
        EXPECT_EQ(Marked(model), c.after);
    }
}

TEST(EditText, LimitCutsAtAWholeCharacter) {
    struct Case {
        const char* before;
        std::size_t limit;
        const char* inserted;
        const char* after;
        bool changed, truncated;
    };
    const Case cases[] = {
        {"abc|", 5, "def", "abcde|", true, true},
        {"ab|", 4, "\xC3\xA9\xE2\x82\xAC", "ab\xC3\xA9|", true, true},
        {"ab|", 4, "\xE2\x82\xAC", "ab|", false, true},  // nothing of it fits: nothing changes
        {"^abc|", 3, "xyz", "xyz|", true, false},        // the selection's bytes are room
        {"^ab|cd", 4, "xyz", "xy|cd", true, true},
        {"abcdef|", 3, "g", "abcdef|", false, true},  // a text over a lowered limit takes nothing
        {"ab|", 0, "", "ab|", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        EditText model = Parse(c.before);
        model.SetLimit(c.limit);
        const EditResult result = model.Insert(c.inserted, InsertKind::Pasted);
        EXPECT_EQ(Marked(model), c.after);
        EXPECT_EQ(result.changed, c.changed);
        EXPECT_EQ(result.truncated, c.truncated);
    }
}

TEST(EditText, SetTextForgetsSelectionAndUndo) {
    EditText model = Parse("ab|");
    Press(model, "c<S-Home>");
    model.SetText("xyz");
    EXPECT_EQ(Marked(model), "|xyz");
    EXPECT_FALSE(model.CanUndo());
    model.SetText(std::string(40000, 'a'));  // the program's text is not limited
    EXPECT_EQ(model.Text().size(), 40000u);
}

TEST(EditText, SelectSnapsIntoTheTextAndOntoCharacters) {
    EditText model(
        "a\xE2\x82\xAC"
        "b");
    model.Select(2, 99);
    EXPECT_EQ(Marked(model),
              "a^\xE2\x82\xAC"
              "b|");
    model.SelectWordAt(3);
    EXPECT_EQ(Marked(model),
              "^a\xE2\x82\xAC"
              "b|");
}

// A long random stream of edits over valid, cut-short and stray bytes never leaves the caret or
// the anchor inside a character or past the end; undo gives back a text, with its selection,
// that the stream had before (undo keeps only the span that changed, so a wrong span shows as a
// text that never was), and undo twice gives the text back.
TEST(EditText, RandomEditsKeepWholeCharacters) {
    const char* pieces[] = {"a",        " ",    "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                            "\xE2\x82", "\xFF", "\x80"};
    std::mt19937 random(7);
    const auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    EditText model;
    std::set<std::tuple<std::string, std::size_t, std::size_t>> seen;
    for (int step = 0; step < 5000; ++step) {
        seen.emplace(model.Text(), model.Anchor(), model.Caret());
        const bool extend = pick(2) == 1;
        switch (pick(9)) {
            case 0: model.MoveCaret(static_cast<Move>(pick(6)), extend); break;
            case 1:
            case 2:
                model.Insert(pieces[pick(std::size(pieces))],
                             pick(2) ? InsertKind::Typed : InsertKind::Pasted);
                break;
            case 3: model.DeleteBackward(extend); break;
            case 4: model.DeleteForward(extend); break;
            case 5: model.Select(pick(model.Text().size() + 3), pick(model.Text().size() + 3)); break;
            case 6: model.SelectWordAt(pick(model.Text().size() + 1)); break;
            case 7: model.SetLimit(pick(64)); break;
            case 8:
                if (model.CanUndo()) {
                    const std::string text(model.Text());
                    model.Undo();
                    ASSERT_TRUE(seen.count({std::string(model.Text()), model.Anchor(), model.Caret()}))
                        << step;
                    model.Undo();
                    ASSERT_EQ(model.Text(), text);
                }
                break;
        }
        const std::string_view text = model.Text();
        ASSERT_LE(model.Caret(), text.size());
        ASSERT_LE(model.Anchor(), text.size());
        ASSERT_EQ(CharacterStart(text, model.Caret()), model.Caret()) << step;
        ASSERT_EQ(CharacterStart(text, model.Anchor()), model.Anchor()) << step;
    }
}

TEST(EditTextCharacters, WordsTypingAndPasting) {
    EXPECT_EQ(WordAt("one  two", 1).end, 3u);
    EXPECT_EQ(WordAt("one  two", 4).start, 3u);  // on blanks: the run of blanks
    EXPECT_EQ(WordAt("one  two", 4).end, 5u);
    EXPECT_EQ(WordAt("one  two", 8).start, 5u);  // at the end: the last word
    EXPECT_EQ(WordAt("", 0).end, 0u);

    struct Typed {
        char32_t codePoint;
        const char* utf8;
    };
    const Typed typed[] = {{U'A', "A"},
                           {0xE9, "\xC3\xA9"},
                           {0x20AC, "\xE2\x82\xAC"},
                           {0x1F600, "\xF0\x9F\x98\x80"},
                           {0x09, ""},
                           {0x0D, ""},
                           {0x7F, ""},
                           {0x85, ""},
                           {0xD800, ""},
                           {0x110000, ""},
                           {0x10FFFF, "\xF4\x8F\xBF\xBF"}};
    for (const Typed& t : typed)
        EXPECT_EQ(TypedCharacter(t.codePoint), t.utf8) << std::hex << static_cast<unsigned>(t.codePoint);

    const std::pair<const char*, const char*> pasted[] = {
        {"one\ntwo", "one"},
        {"\r\nx", ""},
        {"a\tb\x01"
         "c\x7F",
         "abc"},
        {"a\xC2\x85"
         "b",
         "ab"},
        {"\xC3\xA9\xFF", "\xC3\xA9\xFF"},
    };
    for (const auto& [text, line] : pasted) EXPECT_EQ(SingleLine(text), line) << text;

    EXPECT_EQ(Displayable("a\xFF"
                          "b\xE2\x82"),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD");
}

// Without a device each character is one unit wide, so positions and widths read alike.
TEST(EditView, ScrollingKeepsTheCaretInView) {
    struct Case {
        const char* text;
        std::size_t first, caret;
        int room;
        std::size_t scrolled;
    };
    const Case cases[] = {
        {"abcdefghij", 0, 10, 4, 6},  // typing at the end shows the end
        {"abcdefghij", 6, 5, 4, 4},   // moving left of the view shows a quarter before the caret
        {"abcdefgh", 6, 8, 4, 4},     // after deleting at the end, no empty room stays
        {"abcdefghij", 3, 5, 4, 3},   // in view: nothing moves
        {"abc", 2, 3, 10, 0},        {"ab", 0, 2, -3, 2},  // a field too narrow for any character
    };
    const TextMetrics metrics(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ScrolledFirst(c.text, c.first, c.caret, c.room, metrics), c.scrolled);
    }
}

TEST(EditView, PointsFallOnTheNearestBoundary) {
    const TextMetrics metrics(nullptr);
    const EditLayout layout = LayoutOf(paint::Rect{0, 0, 5, 1}, metrics.LineHeight());  // room for 4
    const std::string_view text = "abcdefgh";
    EXPECT_EQ(PositionAt(text, 2, 0, layout, metrics), 2u);
    EXPECT_EQ(PositionAt(text, 2, 3, layout, metrics), 5u);
    EXPECT_EQ(PositionAt(text, 2, -1, layout, metrics), 1u);  // left of the field: one before
    EXPECT_EQ(PositionAt(text, 2, 9, layout, metrics), 7u);   // right of it: one past the last shown
    EXPECT_EQ(PositionAt("ab", 0, 4, layout, metrics), 2u);
}

TEST(EditView, SelectionAndDisabledColours) {
    paint::Surface surface(80, 20);
    paint::PixelDevice device(surface);
    const paint::Rect client{0, 0, 80, 20};
    PaintEdit(device, client, "abc def", 0, {0, 3}, {});
    const int lineTop = LayoutOf(client, device.Metrics().height).lineTop;
    EXPECT_EQ(surface.Pixel(EDIT_BORDER + EDIT_MARGIN, lineTop),
              paint::ClassicColor(paint::ColorRole::Selection));
    EXPECT_EQ(surface.Pixel(76, 10), paint::ClassicColor(paint::ColorRole::Window));
    EXPECT_EQ(surface.Pixel(0, 0), paint::ClassicColor(paint::ColorRole::Shadow3D));

    PaintEdit(device, client, "abc def", 0, {}, {paint::ColorRole::Face, paint::ColorRole::GrayText});
    EXPECT_EQ(surface.Pixel(EDIT_BORDER + EDIT_MARGIN, lineTop), paint::ClassicColor(paint::ColorRole::Face));
}

}  // namespace
}  // namespace controls

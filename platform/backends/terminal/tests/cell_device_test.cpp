// The cell device: text in cells with wide characters kept whole, clipping to the box and the
// viewport, the ASCII fallback, and the caret as a cursor that painting over it removes.
#include <gtest/gtest.h>

#include <clocale>

#include "backends/terminal/cell_device.h"

namespace {

using paint::ColorRole;
using paint::Rect;
using terminal::CellDevice;
using terminal::CellGrid;
using terminal::Charset;

class CellDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
        grid.Resize(12, 3);
    }
    std::string Row(int y) const { return grid.RowText(y); }
    CellGrid grid;
};

TEST_F(CellDeviceTest, TextTakesTheCellsItsCharactersNeed) {
    CellDevice device(grid, Charset::Unicode);
    struct Case {
        const char* text;
        int width;
        const char* row;
    };
    const Case cases[] = {
        {"abc", 3, "abc         "},
        {"日本", 4, "日本        "},                // two cells each
        {"e\xCC\x81x", 2, "e\xCC\x81x          "},  // the combining accent rides on the e
        {"\xFF"
         "a",
         2,
         "\xEF\xBF\xBD"
         "a          "},  // a stray byte shows as the replacement
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        device.Fill({0, 0, 12, 3}, ColorRole::Face);
        EXPECT_EQ(device.TextWidth(c.text), c.width);
        device.DrawText({0, 0, 12, 1}, c.text, ColorRole::WindowText, paint::TEXT_LEFT);
        EXPECT_EQ(Row(0), c.row);
    }
}

TEST_F(CellDeviceTest, AWideCharacterIsNeverCutInHalf) {
    CellDevice device(grid, Charset::Unicode);
    device.DrawText({0, 0, 3, 1}, "a日本", ColorRole::WindowText, paint::TEXT_LEFT);
    EXPECT_EQ(Row(0), "a日         ");             // the second does not fit the box's three cells
    device.Fill({2, 0, 3, 1}, ColorRole::Window);  // over the right half: the left goes too
    EXPECT_EQ(Row(0), "a           ");
    EXPECT_EQ(grid.At(1, 0).text[0], U' ');
}

TEST_F(CellDeviceTest, PaintingStaysInTheViewportsClip) {
    CellDevice device(grid, Charset::Unicode);
    device.SetArea({1, 1, 11, 3});  // inside a one-cell frame
    device.SetViewport({2, 0}, {2, 0, 6, 1});
    device.DrawText({0, 0, 20, 1}, "abcdefgh", ColorRole::WindowText, paint::TEXT_LEFT);
    EXPECT_EQ(Row(1), "   abcd     ");
    device.Fill({-5, -5, 50, 50}, ColorRole::Selection);
    EXPECT_EQ(grid.At(2, 1).background, ColorRole::Face);
    EXPECT_EQ(grid.At(3, 1).background, ColorRole::Selection);
    EXPECT_EQ(grid.At(7, 1).background, ColorRole::Face);
}

TEST_F(CellDeviceTest, FramesAndGlyphsInUnicodeAndAscii) {
    struct Case {
        Charset charset;
        const char* top;
        const char* middle;
    };
    const Case cases[] = {{Charset::Unicode, "┌──────────┐", "│▲▼(*)[x]<>│"},
                          {Charset::Ascii, "+----------+", "|^v(*)[x]<>|"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        CellDevice device(grid, c.charset);
        device.DrawFrame({0, 0, 12, 3}, paint::Frame::Etched);
        device.DrawGlyph({1, 1, 2, 2}, paint::Glyph::ArrowUp, true);
        device.DrawGlyph({2, 1, 3, 2}, paint::Glyph::ArrowDown, true);
        device.DrawGlyph({3, 1, 6, 2}, paint::Glyph::RadioButton, true);
        device.DrawGlyph({3, 1, 6, 2}, paint::Glyph::RadioDot, true);
        device.DrawFrame({6, 1, 9, 2}, paint::Frame::SunkenField);
        device.DrawGlyph({6, 1, 9, 2}, paint::Glyph::CheckMark, true);
        device.DrawFrame({9, 1, 11, 2}, paint::Frame::DefaultButton);
        EXPECT_EQ(Row(0), c.top);
        EXPECT_EQ(Row(1), c.middle);
    }
}

TEST_F(CellDeviceTest, AFrameOneRowTallIsARuleJoiningTheLinesItMeets) {
    CellDevice device(grid, Charset::Unicode);
    device.DrawFrame({0, 0, 6, 3}, paint::Frame::PopupMenu);
    device.DrawFrame({0, 1, 6, 2}, paint::Frame::Etched);  // a menu's separator
    EXPECT_EQ(Row(1), "├────┤      ");
}

TEST_F(CellDeviceTest, AsciiShowsWhatItCannotAsQuestionMarks) {
    CellDevice device(grid, Charset::Ascii);
    EXPECT_EQ(device.TextWidth("é日"), 2);
    device.DrawText({0, 0, 12, 1}, "aé日", ColorRole::WindowText, paint::TEXT_LEFT);
    EXPECT_EQ(Row(0), "a??         ");
}

TEST_F(CellDeviceTest, TheCaretIsACursorUntilPaintedOver) {
    CellDevice device(grid, Charset::Unicode);
    device.SetArea({1, 1, 11, 3});
    device.DrawCaret({3, 0, 4, 1});
    ASSERT_TRUE(device.Cursor().has_value());
    EXPECT_EQ(*device.Cursor(), (paint::Point{4, 1}));
    device.Fill({0, 0, 2, 1}, ColorRole::Window);  // elsewhere: it stays
    EXPECT_TRUE(device.Cursor().has_value());
    device.Fill({0, 0, 10, 1}, ColorRole::Window);
    EXPECT_FALSE(device.Cursor().has_value());
}

TEST_F(CellDeviceTest, FocusAndAHeldButtonHighlightWhatTheyCover) {
    CellDevice device(grid, Charset::Unicode);
    device.DrawFrame({0, 0, 6, 1}, paint::Frame::PushedButton);
    device.DrawText({1, 0, 5, 1}, "OK", ColorRole::WindowText, paint::TEXT_CENTER);
    EXPECT_EQ(Row(0), "[ OK ]      ");
    for (int x = 0; x < 6; ++x) EXPECT_TRUE(grid.At(x, 0).attributes & terminal::CELL_HIGHLIGHT) << x;
    device.DrawFocusRect({1, 1, 3, 2});
    EXPECT_FALSE(grid.At(0, 1).attributes & terminal::CELL_HIGHLIGHT);
    EXPECT_TRUE(grid.At(1, 1).attributes & terminal::CELL_HIGHLIGHT);
}

}  // namespace

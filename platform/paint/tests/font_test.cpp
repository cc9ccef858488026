// Fonts: UTF-8 decoding, which file a face resolves to, metrics, and that the dialog's texts fit.
#include "paint/font.h"

#include <gtest/gtest.h>

#include <string>

namespace paint {
namespace {

std::u32string Decode(std::string_view text) {
    std::u32string decoded;
    for (std::size_t position = 0; position < text.size();) decoded += NextCodePoint(text, position);
    return decoded;
}

TEST(NextCodePoint, ValidAndInvalidSequences) {
    constexpr char32_t X = REPLACEMENT_CHARACTER;
    struct Case {
        std::string bytes;
        std::u32string decoded;
    };
    const Case cases[] = {
        {"Min: 0.5", U"Min: 0.5"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
        {"\x80"
         "a",
         {X, 'a'}},  // a lone continuation byte
        {"\xC3"
         "a",
         {X, 'a'}},                          // a lead without its continuation
        {"\xE2\x82", {X}},                   // cut short at the end: one replacement
        {"\xC0\xAF", {X, X}},                // overlong
        {"\xED\xA0\x80", {X, X, X}},         // a surrogate
        {"\xF4\x90\x80\x80", {X, X, X, X}},  // past U+10FFFF
        {"\xFF\xFE", {X, X}},
        {std::string("a\0b", 3), {'a', 0, 'b'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(Decode(c.bytes), c.decoded);
    }
}

TEST(NextCodePoint, NeverReadsPastTheView) {
    const std::string buffer = "\xC3\xA9";
    std::size_t position = 0;
    // The view ends after the lead byte; the continuation behind it must not be used.
    EXPECT_EQ(NextCodePoint(std::string_view(buffer.data(), 1), position), REPLACEMENT_CHARACTER);
    EXPECT_EQ(position, 1u);
    EXPECT_EQ(NextCodePoint(std::string_view(buffer.data(), 1), position), REPLACEMENT_CHARACTER);
    EXPECT_EQ(position, 1u) << "at the end, nothing moves";
}

constexpr const char* TEMPLATE_FACE = "MS Sans Serif";
constexpr int TEMPLATE_POINTS = 8;

TEST(ResolveFont, TemplateFaceGetsTheNarrowSubstitute) {
    const ResolvedFont regular = ResolveFont(TEMPLATE_FACE, false);
    EXPECT_TRUE(regular.substituted);
    EXPECT_EQ(regular.family, "Carlito");
    EXPECT_NE(ResolvedFontFile(TEMPLATE_FACE, TEMPLATE_POINTS).find("Carlito-Regular."), std::string::npos);
    EXPECT_NE(ResolvedFontFile(TEMPLATE_FACE, TEMPLATE_POINTS, true).find("Carlito-Bold."),
              std::string::npos);

    // An installed face is used as it is.
    const ResolvedFont installed = ResolveFont("DejaVu Sans", false);
    EXPECT_FALSE(installed.substituted);
    EXPECT_NE(installed.file.find("DejaVuSans.ttf"), std::string::npos);
}

TEST(Font, TemplateFontHasTheDialogsBaseUnits) {
    Font& font = Font::Get(TEMPLATE_FACE, TEMPLATE_POINTS, false);
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_EQ(font.PixelSize(), 11);  // 8 points at 96 dpi
    EXPECT_EQ(font.Metrics().averageCharWidth, 6);
    EXPECT_EQ(font.Metrics().height, 13);
    EXPECT_LT(font.Metrics().ascent, font.Metrics().height);
    EXPECT_EQ(&font, &Font::Get(TEMPLATE_FACE, TEMPLATE_POINTS, false)) << "opened once";
}

TEST(Font, PrefixWidthsGrowWithTheText) {
    Font& font = Font::Get(TEMPLATE_FACE, TEMPLATE_POINTS, false);
    const std::string text = "-0.125e+3 Wij\xC3\xA9";
    int previous = 0;
    for (std::size_t position = 0; position < text.size();) {
        NextCodePoint(text, position);
        const int width = font.TextWidth(std::string_view(text).substr(0, position));
        EXPECT_GT(width, previous) << position;
        previous = width;
    }
    EXPECT_EQ(font.TextWidth(""), 0);
    EXPECT_EQ(font.TextWidth("\xFF"), font.TextWidth("\xEF\xBF\xBD")) << "invalid bytes measure as U+FFFD";
    EXPECT_EQ(font.TextWidth("\xFF\xFF"), font.TextWidth("\xEF\xBF\xBD\xEF\xBF\xBD"));
}

TEST(Font, UnusualSizesStaySensible) {
    for (int points : {0, -8, 1, 72, 1000000}) {
        SCOPED_TRACE(points);
        Font& font = Font::Get(TEMPLATE_FACE, points, false);
        EXPECT_GT(font.Metrics().averageCharWidth, 0);
        EXPECT_GT(font.Metrics().height, 0);
        EXPECT_LE(font.PixelSize(), 256);
        EXPECT_GE(font.TextWidth("Wide"), 0);
    }
}

TEST(Font, ManyDistinctCharactersAreServed) {
    // More distinct characters than the cache holds: each is still rendered when asked for.
    Font& font = Font::Get(TEMPLATE_FACE, TEMPLATE_POINTS, false);
    const int first = font.Glyph(U'\u00E9').advanceIn64ths;
    for (char32_t c = 0x100; c < 0x100 + 3000; ++c) font.Glyph(c);
    EXPECT_EQ(font.Glyph(U'\u00E9').advanceIn64ths, first);
    EXPECT_GT(first, 0);
}

// The dialog's texts in their controls' widths, in dialog units, laid out with the template
// font's base units as the dialog manager does.
TEST(Font, TemplateTextsFit) {
    Font& font = Font::Get(TEMPLATE_FACE, TEMPLATE_POINTS, false);
    const int baseX = font.Metrics().averageCharWidth;
    // Check and option boxes are 13 pixels with a gap before their text; a group box's title
    // sits about 8 pixels in; a push button's text is inside its three rings.
    constexpr int BOXED = 13 + 5, GROUP = 2 * 8, STATIC = 2, BUTTON = 2 * 3;
    struct Case {
        const char* text;
        int widthDialogUnits;
        int taken;
    };
    const Case cases[] = {
        {"Test Value", 195, GROUP},
        {"Range and Position", 195, GROUP},
        {"Formatting options", 195, GROUP},
        {"Value:", 21, STATIC},
        {"Minimum:", 41, STATIC},
        {"Maximum:", 41, STATIC},
        {"Position:", 34, STATIC},
        {"Increment:", 34, STATIC},
        {"Formatting string:", 69, BOXED},
        {"Number of decimal places (-1 for none):", 139, BOXED},
        {"Trim trailing zeros", 70, BOXED},
        {"OK", 50, BUTTON},
        {"Cancel", 50, BUTTON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int pixels = c.widthDialogUnits * baseX / 4;
        EXPECT_LE(font.TextWidth(c.text), pixels - c.taken);
    }
}

}  // namespace
}  // namespace paint

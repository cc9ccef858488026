// Fonts: which file a face resolves to, metrics, widths, and the glyph cache's bound.
#include "paint/font.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "testing/sanitizers.h"
#include "text/utf8.h"

// The address sanitizer holds freed memory back (256 MB by default) to catch late uses, which a
// measure of what the process keeps would count as kept.
#ifdef VELMORIN_ADDRESS_SANITIZER
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=8"; }
#endif

namespace paint {
namespace {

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
    Font& font = *Font::Get(TEMPLATE_FACE, TEMPLATE_POINTS, false);
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_EQ(font.PixelSize(), 11);  // 8 points at 96 dpi
    EXPECT_EQ(font.Metrics().averageCharWidth, 6);
    EXPECT_EQ(font.Metrics().height, 13);
    EXPECT_LT(font.Metrics().ascent, font.Metrics().height);
    EXPECT_EQ(&font, Font::Get(TEMPLATE_FACE, TEMPLATE_POINTS, false).get()) << "opened once";
}

TEST(Font, PrefixWidthsGrowWithTheText) {
    Font& font = *Font::Get(TEMPLATE_FACE, TEMPLATE_POINTS, false);
    const std::string text = "-0.125e+3 Wij\xC3\xA9";
    int previous = 0;
    for (std::size_t position = 0; position < text.size();) {
        text::DecodeAt(text, position);
        const int width = font.TextWidth(std::string_view(text).substr(0, position));
        EXPECT_GT(width, previous) << position;
        previous = width;
    }
    EXPECT_EQ(font.TextWidth(""), 0);
    EXPECT_EQ(font.TextWidth("\xFF"), font.TextWidth("\xEF\xBF\xBD")) << "invalid bytes measure as U+FFFD";
    EXPECT_EQ(font.TextWidth("\xFF\xFF"), font.TextWidth("\xEF\xBF\xBD\xEF\xBF\xBD"));
    // A sequence cut short is one U+FFFD a byte, as the edit shows it and moves its caret by.
    EXPECT_EQ(font.TextWidth("\xE2\x82"), font.TextWidth("\xEF\xBF\xBD\xEF\xBF\xBD"));
}

// ASCII is measured from the glyph table without decoding: a run measured before any of its
// glyphs was drawn, and again after, is as wide as the advances of its characters added up.
TEST(Font, ARunIsAsWideAsItsCharactersAdvance) {
    std::string printable;
    for (char c = ' '; c < 0x7F; ++c) printable += c;
    const std::string runs[] = {printable, "W\tiX\x01", "a\xC3\xA9-\xE2\x82\xAC 9"};
    for (const std::string& run : runs) {
        SCOPED_TRACE(run);
        Font& font = *Font::Get(TEMPLATE_FACE, 13, false);  // a size no other test measures
        const int first = font.TextWidth(run);
        long long advances = 0;
        for (std::size_t position = 0; position < run.size();)
            advances += font.Glyph(text::DecodeAt(run, position)).advanceIn64ths;
        EXPECT_EQ(first, (advances + 32) / 64);
        EXPECT_EQ(font.TextWidth(run), first);
    }
}

TEST(Font, UnusualSizesStaySensible) {
    for (int points : {0, -8, 1, 72, 1000000}) {
        SCOPED_TRACE(points);
        Font& font = *Font::Get(TEMPLATE_FACE, points, false);
        EXPECT_GT(font.Metrics().averageCharWidth, 0);
        EXPECT_GT(font.Metrics().height, 0);
        EXPECT_LE(font.PixelSize(), 256);
        EXPECT_GE(font.TextWidth("Wide"), 0);
    }
}

TEST(Font, ManyDistinctCharactersAreServed) {
    // More distinct characters than the cache holds: each is still rendered when asked for.
    Font& font = *Font::Get(TEMPLATE_FACE, TEMPLATE_POINTS, false);
    const int first = font.Glyph(U'\u00E9').advanceIn64ths;
    for (char32_t c = 0x100; c < 0x100 + 3000; ++c) font.Glyph(c);
    EXPECT_EQ(font.Glyph(U'\u00E9').advanceIn64ths, first);
    EXPECT_GT(first, 0);
}

// A font's file is read where FreeType asks, never mapped: a mapping keeps most of the file
// resident in the program once its letters are drawn.
TEST(Font, ItsFileIsReadNotMapped) {
    Font& font = *Font::Get(TEMPLATE_FACE, TEMPLATE_POINTS, false);
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_GT(font.TextWidth("Increment: 0123456789 \xC3\xA9"), 0);
    const std::string file = ResolvedFontFile(TEMPLATE_FACE, TEMPLATE_POINTS);
    ASSERT_FALSE(file.empty());
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) EXPECT_EQ(line.find(file), std::string::npos) << line;
}

// Fonts of one face at many sizes read its file through one descriptor: a descriptor each would
// run a program that keeps many sizes out of them.
TEST(Font, SizesOfOneFaceShareOneDescriptor) {
    auto descriptors = [] { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); };
    const auto before = descriptors();
    std::vector<std::shared_ptr<Font>> held;
    for (int points = 30; points < 60; ++points) held.push_back(Font::Get(TEMPLATE_FACE, points, false));
    for (const auto& font : held) ASSERT_TRUE(font->IsLoaded());
    EXPECT_LE(descriptors() - before, 1);
}

// What the dialog's face lacks comes from another installed face (a Chinese character, Hebrew,
// a symbol), not as the replacement character; what no face has shows as that.
TEST(Font, MissingCharactersComeFromOtherFaces) {
    Font& font = *Font::Get(TEMPLATE_FACE, TEMPLATE_POINTS, false);
    const GlyphImage replacement = font.Glyph(text::REPLACEMENT_CHARACTER);
    for (char32_t drawn : {U'\u4E2D', U'\u05D0', U'\u263A', U'\u00E9'}) {
        SCOPED_TRACE(static_cast<unsigned>(drawn));
        const GlyphImage& glyph = font.Glyph(drawn);
        EXPECT_GT(glyph.advanceIn64ths, 0);
        EXPECT_FALSE(glyph.coverage.empty());
        EXPECT_NE(glyph.coverage, replacement.coverage) << "shown as the replacement character";
    }
    EXPECT_EQ(font.Glyph(U'\U0010FFFD').coverage, replacement.coverage);  // a private use no face has
}

// A combining mark takes no room of its own and is drawn over the letter before it.
TEST(Font, CombiningMarksSitOnTheirBase) {
    Font& font = *Font::Get(TEMPLATE_FACE, TEMPLATE_POINTS, false);
    EXPECT_EQ(font.TextWidth("e\xCC\x81"), font.TextWidth("e"));                // e and U+0301
    EXPECT_EQ(font.TextWidth("\xD7\x90\xD6\xB8"), font.TextWidth("\xD7\x90"));  // alef, qamats
    const GlyphImage& e = font.Glyph(U'e');
    const GlyphImage& acute = font.Glyph(U'\u0301');
    ASSERT_FALSE(acute.coverage.empty());
    // Drawn at the pen after the e: its ink lies over the e's columns, and above its top.
    const int penAfterE = e.advanceIn64ths / 64;
    EXPECT_LT(penAfterE + acute.left, penAfterE);
    EXPECT_GT(penAfterE + acute.left + acute.width, e.left);
    EXPECT_GE(acute.top - acute.height, e.top - 1);
    EXPECT_TRUE(font.Glyph(U'\uFE0F').coverage.empty())
        << "a variation selector no face draws shows as nothing";
}

// The process's resident memory, in bytes, as the kernel counts it.
long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// A program may ask for any face at any size, and go on asking: what the fonts keep stays
// bounded. Each font draws its letters at every size, so each size holds glyphs.
TEST(Font, ThousandsOfFacesAndSizesKeepMemoryBounded) {
    const std::string letters = "The quick brown fox jumps over the lazy dog 0123456789 \xC3\xA9\xE2\x82\xAC";
    auto ask = [&](int face, int points) {
        Font& font = *Font::Get("Face " + std::to_string(face), points, face % 2 == 0);
        EXPECT_GT(font.TextWidth(letters), 0);
    };
    for (int points = 1; points <= 200; points += 8) ask(0, points);  // the allocator warmed up
    const long before = ResidentBytes();
    for (int face = 0; face < 10; ++face)
        for (int points = 1; points <= 200; ++points) ask(face, points);  // 2,000 fonts
    const long grown = ResidentBytes() - before;
    RecordProperty("ResidentGrowthKiB", static_cast<int>(grown / 1024));
    EXPECT_LT(grown, 64L << 20) << grown / (1 << 20) << " MB more";
}

}  // namespace
}  // namespace paint

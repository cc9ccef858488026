// The glyphs remembered between runs: a start from them draws and measures every pixel as
// FreeType does, a glyph they lack is rendered as before, and a memory that changed stamps or
// damaged bytes void is made again rather than trusted.
#include "paint/font_glyph_memory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "memory_folder.h"
#include "paint/font_libraries.h"
#include "paint/font_match_memory.h"
#include "paint/font_start.h"
#include "paint/pixel_device.h"

namespace paint {
namespace {

constexpr const char* FACE = "Carlito";
// Letters, digits, punctuation and two characters beyond ASCII.
constexpr std::string_view TEXT =
    "The quick brown fox jumps over the lazy dog: 0.125, -3.5e+7 (XYZ) #1 Déjà vu";
constexpr std::string_view LATER = " ~@$&{}ß";  // drawn only by the run that starts from memory
constexpr int WIDTH = 900, HEIGHT = 40;

struct Drawing {
    std::vector<std::uint32_t> pixels;
    FontMetrics metrics;
    std::vector<int> widths;  // of each prefix, by code point
};

Drawing Draw(std::string_view text, int points) {
    Surface surface(WIDTH, HEIGHT);
    PixelDevice device(surface);
    device.SetFont(FACE, points);
    device.Fill({0, 0, WIDTH, HEIGHT}, ColorRole::Window);
    device.DrawText({2, 2, WIDTH, HEIGHT}, text, ColorRole::WindowText, TEXT_LEFT);
    Drawing drawing{{surface.Data(), surface.Data() + WIDTH * HEIGHT}, device.Metrics(), {}};
    for (std::size_t end = 1; end <= text.size(); ++end)
        if (end == text.size() || (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80)
            drawing.widths.push_back(device.TextWidth(text.substr(0, end)));
    return drawing;
}

void ExpectSameDrawing(const Drawing& a, const Drawing& b) {
    EXPECT_EQ(a.metrics.averageCharWidth, b.metrics.averageCharWidth);
    EXPECT_EQ(a.metrics.height, b.metrics.height);
    EXPECT_EQ(a.metrics.ascent, b.metrics.ascent);
    EXPECT_EQ(a.widths, b.widths);
    std::size_t differing = 0;
    for (std::size_t n = 0; n < a.pixels.size(); ++n) differing += a.pixels[n] != b.pixels[n];
    EXPECT_EQ(differing, 0u) << "pixels of " << a.pixels.size();
}

// The process keeps the fonts asked for last: a face asked for again must be opened anew.
void LetGoOfOpenFonts() {
    for (int points = 40; points < 48; ++points) Font::Get("DejaVu Sans", points, false);
}

std::string Read(const std::string& file) {
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return bytes.str();
}

class GlyphMemoryTest : public MemoryFolder {
protected:
    void SetUp() override {
        MemoryFolder::SetUp();
        glyphs_ = folder_ + "/cache/velmorin/font-glyphs";
    }
    // A run of the program that draws text at the size: what it leaves behind.
    void RememberRun(std::string_view text, int points) {
        LetGoOfOpenFonts();
        {
            FontStart start(file_);
            start.Begin();
            Draw(text, points);
        }
        LetGoOfOpenFonts();
        FontGlyphMemory written;
        ASSERT_TRUE(written.Load(glyphs_)) << "remembered";
    }
    // What a run starting from the memory draws.
    Drawing DrawFromMemory(std::string_view text, int points) {
        FontStart start(file_);
        start.Begin();
        return Draw(text, points);
    }
    std::string glyphs_;
};

// At the dialog's size and a larger one; the reference is FreeType's alone, without a start.
TEST_F(GlyphMemoryTest, AStartFromThemDrawsAndMeasuresAsFreeTypeDoes) {
    for (const int points : {8, 15}) {
        SCOPED_TRACE(points);
        const std::string all = std::string(TEXT) + std::string(LATER);
        LetGoOfOpenFonts();
        const Drawing reference = Draw(all, points);
        RememberRun(TEXT, points);
        ExpectSameDrawing(DrawFromMemory(all, points), reference);
        LetGoOfOpenFonts();
        FontGlyphMemory again;
        ASSERT_TRUE(again.Load(glyphs_));
        const ResolvedFont carlito = ResolveFont(FACE, false);
        const std::optional<RememberedFace> face =
            again.Recall(carlito.file, carlito.index, (points * 96 + 36) / 72);
        ASSERT_TRUE(face);
        EXPECT_TRUE(face->glyphs.count(U'~') && face->glyphs.count(U'ß')) << "what was typed later";
    }
}

// The memory is what is drawn: a glyph or a measure changed in it shows.
TEST_F(GlyphMemoryTest, WhatIsDrawnAndMeasuredComesFromThem) {
    const int points = 11;
    LetGoOfOpenFonts();
    const Drawing reference = Draw("AVA", points);
    RememberRun("AVA", points);
    const std::string bytes = Read(glyphs_);
    struct Case {
        const char* change;
        std::function<void(RememberedFace&, GlyphImage&)> make;
        std::function<void(const Drawing&)> expect;
    };
    const Case cases[] = {
        {"a row of the A's coverage",
         [](RememberedFace&, GlyphImage& a) {
             for (int x = 0; x < a.width; ++x) a.coverage[static_cast<std::size_t>(x)] ^= 0xFF;
         },
         [&](const Drawing& drawn) {
             EXPECT_NE(drawn.pixels, reference.pixels);
             EXPECT_EQ(drawn.widths, reference.widths);
         }},
        {"the A's advance", [](RememberedFace&, GlyphImage& a) { a.advanceIn64ths += 64; },
         [&](const Drawing& drawn) { EXPECT_EQ(drawn.widths.back(), reference.widths.back() + 2); }},
        {"the base unit", [](RememberedFace& face, GlyphImage&) { ++face.metrics.averageCharWidth; },
         [&](const Drawing& drawn) {
             EXPECT_EQ(drawn.metrics.averageCharWidth, reference.metrics.averageCharWidth + 1);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        std::optional<RememberedGlyphs> changed = RememberedGlyphs::FromFileBytes(bytes);
        ASSERT_TRUE(changed);
        ASSERT_EQ(changed->faces.size(), 1u);
        RememberedFace& face = changed->faces.front();
        auto a = std::make_shared<GlyphImage>(*face.glyphs.at(U'A'));
        test.make(face, *a);
        face.glyphs[U'A'] = a;
        WriteMemoryFile(glyphs_, changed->FileBytes());
        LetGoOfOpenFonts();
        test.expect(DrawFromMemory("AVA", points));
    }
}

std::shared_ptr<const GlyphImage> SmallGlyph(std::uint8_t shade) {
    return std::make_shared<const GlyphImage>(GlyphImage{1, 7, 3, 2, 320, {shade, 0, shade, 255, 1, 2}});
}

// A memory of a face in the test's folder, written by the memory itself.
class GlyphFile : public GlyphMemoryTest {
protected:
    void SetUp() override {
        GlyphMemoryTest::SetUp();
        face_ = folder_ + "/face.ttf";
        std::ofstream(face_) << "a font";
    }
    void Remember(std::size_t glyphs = 3) {
        FontGlyphMemory memory;
        memory.Load(glyphs_);
        memory.NoteFace(face_, 0, 11, {6, 13, 11});
        for (std::size_t n = 0; n < glyphs; ++n)
            memory.NoteGlyph(face_, 0, 11, U'A' + static_cast<char32_t>(n),
                             SmallGlyph(static_cast<std::uint8_t>(n)));
    }
    bool Holds() const {
        FontGlyphMemory memory;
        return memory.Load(glyphs_);
    }
    void ChangeStamp(std::string_view key, std::string value) {
        std::optional<RememberedGlyphs> glyphs = RememberedGlyphs::FromFileBytes(Read(glyphs_));
        ASSERT_TRUE(glyphs);
        bool found = false;
        for (RememberedGlyphs::Stamp& stamp : glyphs->stamps)
            if (stamp.key == key) stamp.value = value, found = true;
        ASSERT_TRUE(found) << key;
        WriteMemoryFile(glyphs_, glyphs->FileBytes());
    }
    std::string face_;
};

TEST_F(GlyphFile, ChangedStampsVoidIt) {
    struct Case {
        const char* change;
        std::function<void()> make, undo;
    };
    const Case cases[] = {
        {"the font file", [&] { std::ofstream(face_, std::ios::app) << " grown"; }, [] {}},
        {"FreeType's library file", [&] { ChangeStamp("file:" + FreeTypeFile(), "f 1 2.000000000 3"); },
         [] {}},
        {"FreeType's environment", [] { setenv("FREETYPE_PROPERTIES", "autofitter:no-stem-darkening=0", 1); },
         [] { unsetenv("FREETYPE_PROPERTIES"); }},
        {"the program", [&] { ChangeStamp("program", "/elsewhere/velmorin f 1 2.000000000 3"); }, [] {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        Remember();
        ASSERT_TRUE(Holds());
        test.make();
        EXPECT_FALSE(Holds());
        FontGlyphMemory memory;
        memory.Load(glyphs_);
        EXPECT_FALSE(memory.Recall(face_, 0, 11)) << "nothing of it is taken";
        test.undo();
    }
    Remember();
    EXPECT_TRUE(Holds()) << "made again";
}

// Every shortening, every byte changed and anything after the end: refused, or (a byte that still
// makes sense) read within the bounds, never trusted for a size.
TEST_F(GlyphFile, DamagedBytesAreRefusedAndTheFileMadeAgain) {
    Remember();
    const std::string bytes = Read(glyphs_);
    ASSERT_TRUE(RememberedGlyphs::FromFileBytes(bytes));
    for (std::size_t size = 0; size < bytes.size(); ++size)
        ASSERT_FALSE(RememberedGlyphs::FromFileBytes(bytes.substr(0, size))) << size;
    EXPECT_FALSE(RememberedGlyphs::FromFileBytes(bytes + '\0'));
    for (std::size_t at = 0; at < bytes.size(); ++at)
        for (const char value : {'\xFF', '\x7F', '\x00'}) {
            std::string damaged = bytes;
            damaged[at] = value;
            const std::optional<RememberedGlyphs> read = RememberedGlyphs::FromFileBytes(damaged);
            for (const RememberedFace& face : read ? read->faces : std::vector<RememberedFace>())
                for (const auto& [codePoint, glyph] : face.glyphs)
                    ASSERT_EQ(glyph->coverage.size(), static_cast<std::size_t>(glyph->width) * glyph->height);
        }
    WriteMemoryFile(glyphs_, bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(Holds());
    Remember();
    EXPECT_TRUE(Holds()) << "made again";
}

TEST_F(GlyphFile, HoldsABoundedNumberOfGlyphsAndFaces) {
    Remember(FontGlyphMemory::MAX_GLYPHS_PER_FACE + 40);
    FontGlyphMemory memory;
    ASSERT_TRUE(memory.Load(glyphs_));
    EXPECT_EQ(memory.Recall(face_, 0, 11)->glyphs.size(), FontGlyphMemory::MAX_GLYPHS_PER_FACE);
    for (int size = 12; size < 20; ++size) memory.NoteFace(face_, 0, size, {6, 13, 11});
    EXPECT_TRUE(memory.Recall(face_, 0, 11 + static_cast<int>(FontGlyphMemory::MAX_FACES) - 1));
    EXPECT_FALSE(memory.Recall(face_, 0, 11 + static_cast<int>(FontGlyphMemory::MAX_FACES)));
}

// A run at other sizes (another density) is remembered in place of the faces it no longer asks
// for, so that a full memory does not keep the first sizes it saw for good; what this run uses
// stays. A file none of its faces is kept of any more is no longer stamped: it may go.
TEST_F(GlyphFile, NewSizesTakeThePlaceOfSizesNoLongerUsed) {
    constexpr int first = 11, last = first + static_cast<int>(FontGlyphMemory::MAX_FACES) - 1;
    const std::string other = folder_ + "/other.ttf";
    std::ofstream(other) << "another font";
    {
        FontGlyphMemory memory;
        memory.Load(glyphs_);
        memory.NoteFace(face_, 0, first, {6, 13, 11});
        for (int size = first + 1; size <= last; ++size) memory.NoteFace(other, 0, size, {6, 13, 11});
    }
    {
        FontGlyphMemory memory;
        ASSERT_TRUE(memory.Load(glyphs_));
        ASSERT_TRUE(memory.Recall(face_, 0, first));  // still asked for
        for (int size = 30; size < 30 + static_cast<int>(FontGlyphMemory::MAX_FACES); ++size)
            memory.NoteFace(face_, 0, size, {6, 13, 11});
    }
    std::remove(other.c_str());
    FontGlyphMemory read;
    ASSERT_TRUE(read.Load(glyphs_));
    EXPECT_TRUE(read.Recall(face_, 0, first));
    for (int size = first + 1; size <= last; ++size) EXPECT_FALSE(read.Recall(other, 0, size)) << size;
    for (int size = 30; size < 30 + static_cast<int>(FontGlyphMemory::MAX_FACES) - 1; ++size)
        EXPECT_TRUE(read.Recall(face_, 0, size)) << size;
    EXPECT_FALSE(read.Recall(face_, 0, 30 + static_cast<int>(FontGlyphMemory::MAX_FACES) - 1)) << "bounded";
}

// A program ended by a signal has no end to write at: the glyphs are written soon after they came.
TEST_F(GlyphFile, WrittenSoonAfterTheLastNewGlyph) {
    FontGlyphMemory memory(std::chrono::milliseconds(5));
    memory.Load(glyphs_);
    memory.NoteFace(face_, 0, 11, {6, 13, 11});
    memory.NoteGlyph(face_, 0, 11, U'A', SmallGlyph(9));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Holds() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    FontGlyphMemory read;
    ASSERT_TRUE(read.Load(glyphs_));
    EXPECT_EQ(read.Recall(face_, 0, 11)->glyphs.at(U'A')->coverage, SmallGlyph(9)->coverage);
}

}  // namespace
}  // namespace paint

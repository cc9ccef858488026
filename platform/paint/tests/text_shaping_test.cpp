// Lines that need shaping, as the pixel device draws and lays them out, against what HarfBuzz and
// FriBidi say of the same text when asked directly: which glyphs, in which order, where.
#include "paint/text_shaping.h"

#include <fribidi.h>
#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb.h>

#include <string>
#include <vector>

#include "paint/classic_style.h"
#include "paint/font.h"
#include "paint/pixel_canvas.h"
#include "paint/pixel_device.h"
#include "text/utf8.h"

namespace paint {
namespace {

constexpr const char* FACE = "MS Sans Serif";
constexpr int POINTS = 12;
constexpr int WIDTH = 160, HEIGHT = 32;

std::vector<char32_t> CodePoints(std::string_view utf8) {
    std::vector<char32_t> decoded;
    for (std::size_t position = 0; position < utf8.size();) decoded.push_back(text::DecodeAt(utf8, position));
    return decoded;
}

// FriBidi's levels for the text in a left-to-right paragraph.
std::vector<int> Levels(std::string_view utf8) {
    std::vector<FriBidiChar> characters;
    for (char32_t c : CodePoints(utf8)) characters.push_back(c);
    const auto count = static_cast<FriBidiStrIndex>(characters.size());
    std::vector<FriBidiCharType> types(characters.size());
    std::vector<FriBidiBracketType> brackets(characters.size());
    std::vector<FriBidiLevel> levels(characters.size());
    fribidi_get_bidi_types(characters.data(), count, types.data());
    fribidi_get_bracket_types(characters.data(), count, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_LTR;
    EXPECT_NE(
        fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), count, &direction, levels.data()),
        0);
    return {levels.begin(), levels.end()};
}

class ShapedText : public ::testing::Test {
protected:
    Surface drawn{WIDTH, HEIGHT};
    PixelDevice device{drawn};
    std::shared_ptr<Font> font = Font::Get(FACE, POINTS, false);

    void SetUp() override {
        device.SetFont(FACE, POINTS);
        ASSERT_TRUE(font->IsLoaded());
    }

    // The text as HarfBuzz shapes it alone, in the face that has its first character and in the
    // direction it guesses, each glyph put where HarfBuzz says (whole-pixel advances, as the
    // device's pen steps) with the font's own image of that glyph.
    Surface AsHarfBuzzPlacesIt(std::string_view utf8) {
        Surface expected{WIDTH, HEIGHT};
        PixelCanvas canvas(expected);
        canvas.Fill({0, 0, WIDTH, HEIGHT}, ClassicColor(ColorRole::Window));
        const int face = font->FaceNumberFor(CodePoints(utf8).front());
        if (face < 0) {
            ADD_FAILURE() << "no installed face has these letters (setup.sh test installs them)";
            return expected;
        }
        hb_font_t* shaper = hb_ft_font_create(font->FreeTypeFace(face), nullptr);
        hb_ft_font_set_load_flags(shaper, FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT);
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0, -1);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(shaper, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
        long long pen = 0;
        const int baseline = font->Metrics().ascent;
        for (unsigned n = 0; n < count; ++n) {
            const GlyphImage& glyph = font->GlyphAt(face, infos[n].codepoint);
            const int x = static_cast<int>((pen + positions[n].x_offset + 32) >> 6);
            const int y = baseline - static_cast<int>((positions[n].y_offset + 32) >> 6);
            canvas.BlendMask(x + glyph.left, y - glyph.top, glyph.coverage.data(), glyph.width, glyph.height,
                             ClassicColor(ColorRole::WindowText), {0, 0, WIDTH, HEIGHT});
            pen += (positions[n].x_advance + 32) & ~63LL;
        }
        hb_buffer_destroy(buffer);
        hb_font_destroy(shaper);
        return expected;
    }

    const Surface& Drawn(std::string_view utf8) {
        device.Fill({0, 0, WIDTH, HEIGHT}, ColorRole::Window);
        device.DrawText({0, 0, WIDTH, HEIGHT}, utf8, ColorRole::WindowText, TEXT_LEFT);
        return drawn;
    }
};

int Differences(const Surface& a, const Surface& b) {
    int count = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) count += a.Pixel(x, y) != b.Pixel(x, y);
    return count;
}

int Ink(const Surface& s) {
    int count = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) count += s.Pixel(x, y) != ClassicColor(ColorRole::Window);
    return count;
}

// Each text in one script and one face: the device's picture is HarfBuzz's, pixel for pixel, and
// FriBidi agrees on its direction.
TEST_F(ShapedText, EachScriptIsDrawnAsHarfBuzzShapesIt) {
    struct Case {
        const char* name;
        const char* utf8;
        bool rightToLeft;
    };
    const Case cases[] = {
        {"Hebrew", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", true},          // shalom
        {"Arabic, joined", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", true},  // salam, with its lam-alef
        {"Devanagari clusters", "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87",
         false},
        {"an accent on its letter", "xe\xCC\x81", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int level : Levels(c.utf8)) EXPECT_EQ(level % 2 == 1, c.rightToLeft);
        const Surface expected = AsHarfBuzzPlacesIt(c.utf8);
        EXPECT_GT(Ink(expected), 20);
        EXPECT_EQ(Differences(Drawn(c.utf8), expected), 0);
        EXPECT_EQ(device.TextWidth(c.utf8), device.LayOutLine(c.utf8).width);
    }
}

// A mixed run comes out in FriBidi's visual order, each character a cluster of its own, the
// clusters side by side from 0 to the line's width (measured whole as drawn).
TEST_F(ShapedText, AMixedRunIsOrderedAsTheBidirectionalAlgorithmSays) {
    const std::string utf8 = "abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 123";
    std::vector<FriBidiChar> characters;
    for (char32_t c : CodePoints(utf8)) characters.push_back(c);
    const auto count = static_cast<FriBidiStrIndex>(characters.size());
    std::vector<FriBidiChar> visual(characters.size());
    std::vector<FriBidiStrIndex> visualToLogical(characters.size());
    FriBidiParType direction = FRIBIDI_PAR_LTR;
    ASSERT_NE(fribidi_log2vis(characters.data(), count, &direction, visual.data(), nullptr,
                              visualToLogical.data(), nullptr),
              0);
    // The offsets of the characters, to name clusters by the character they start at.
    std::vector<std::size_t> starts;
    for (std::size_t position = 0; position < utf8.size(); text::DecodeAt(utf8, position))
        starts.push_back(position);

    const std::vector<int> levels = Levels(utf8);
    const LineLayout line = device.LayOutLine(utf8);
    ASSERT_EQ(line.clusters.size(), characters.size());
    int x = 0;
    for (std::size_t n = 0; n < line.clusters.size(); ++n) {
        SCOPED_TRACE(n);
        const TextCluster& cluster = line.clusters[n];
        EXPECT_EQ(cluster.start, starts[static_cast<std::size_t>(visualToLogical[n])]);
        EXPECT_EQ(cluster.left, x);
        EXPECT_EQ(cluster.rightToLeft, levels[static_cast<std::size_t>(visualToLogical[n])] % 2 == 1);
        x = cluster.right;
    }
    EXPECT_EQ(x, line.width);
    EXPECT_EQ(device.TextWidth(utf8), line.width);
}

}  // namespace
}  // namespace paint

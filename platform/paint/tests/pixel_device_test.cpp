// The pixel device: the look's edges and glyphs, clipping, text and icons, by telling pixels.
#include "paint/pixel_device.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "paint/classic_style.h"
#include "paint/font.h"
#include "text/utf8.h"

namespace paint {
namespace {

constexpr std::uint32_t UNTOUCHED = 0x123456;
constexpr std::uint32_t FACE = 0xC0C0C0, WHITE = 0xFFFFFF, LIGHT = 0xDFDFDF, SHADOW = 0x808080,
                        BLACK = 0x000000;

class PixelDeviceTest : public ::testing::Test {
protected:
    Surface surface{64, 48};
    PixelDevice device{surface};

    void SetUp() override { std::fill(surface.Data(), surface.Data() + 64 * 48, UNTOUCHED); }
    std::uint32_t At(int x, int y) const { return surface.Pixel(x, y); }

    // Pixels in area whose every channel is at most limit.
    int DarkPixels(Rect area, unsigned limit = 0x60) const {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const std::uint32_t p = At(x, y);
                if ((p >> 16 & 0xFF) <= limit && (p >> 8 & 0xFF) <= limit && (p & 0xFF) <= limit) ++count;
            }
        return count;
    }
    bool UntouchedOutside(Rect kept) const {
        for (int y = 0; y < surface.Height(); ++y)
            for (int x = 0; x < surface.Width(); ++x)
                if (!kept.Contains({x, y}) && At(x, y) != UNTOUCHED) return false;
        return true;
    }
    // Columns holding any pixel darker than the face, within area.
    std::pair<int, int> InkColumns(Rect area) const {
        int first = INT_MAX, last = INT_MIN;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if ((At(x, y) & 0xFF) < 0x80) first = std::min(first, x), last = std::max(last, x);
        return {first, last};
    }
};

TEST_F(PixelDeviceTest, FramesDrawTheirRingsOutsideIn) {
    // For each ring from the outside: the colours of its top, left, bottom and right sides, and
    // its top-right corner, which goes to the bottom-right colour.
    struct Side {
        std::uint32_t top, left, bottom, right, topRightCorner;
    };
    struct Case {
        Frame frame;
        std::vector<Side> rings;
    };
    const Case cases[] = {
        {Frame::SunkenField, {{SHADOW, SHADOW, WHITE, WHITE, WHITE}, {BLACK, BLACK, LIGHT, LIGHT, LIGHT}}},
        {Frame::RaisedButton, {{WHITE, WHITE, BLACK, BLACK, BLACK}, {LIGHT, LIGHT, SHADOW, SHADOW, SHADOW}}},
        {Frame::DefaultButton,
         {{BLACK, BLACK, BLACK, BLACK, BLACK},
          {WHITE, WHITE, BLACK, BLACK, BLACK},
          {LIGHT, LIGHT, SHADOW, SHADOW, SHADOW}}},
        {Frame::PushedButton,
         {{BLACK, BLACK, BLACK, BLACK, BLACK}, {SHADOW, SHADOW, SHADOW, SHADOW, SHADOW}}},
        {Frame::Etched, {{SHADOW, SHADOW, WHITE, WHITE, WHITE}, {WHITE, WHITE, SHADOW, SHADOW, SHADOW}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.frame));
        SetUp();
        const Rect area{4, 4, 30, 24};
        device.DrawFrame(area, c.frame);
        for (int k = 0; k < static_cast<int>(c.rings.size()); ++k) {
            SCOPED_TRACE(k);
            const Rect ring = area.Inflate(-k, -k);
            const Side& side = c.rings[k];
            EXPECT_EQ(At(15, ring.top), side.top);
            EXPECT_EQ(At(ring.left, 12), side.left);
            EXPECT_EQ(At(15, ring.bottom - 1), side.bottom);
            EXPECT_EQ(At(ring.right - 1, 12), side.right);
            EXPECT_EQ(At(ring.right - 1, ring.top), side.topRightCorner);
        }
        const int rings = static_cast<int>(c.rings.size());
        EXPECT_EQ(At(area.left + rings, area.top + rings), UNTOUCHED) << "a frame leaves its inside alone";
        EXPECT_TRUE(UntouchedOutside(area));
    }
}

TEST_F(PixelDeviceTest, ViewportMovesDrawingAndClipBoundsIt) {
    device.SetViewport({10, 8}, {12, 10, 30, 20});
    device.Fill({0, 0, 4, 4}, ColorRole::Face);
    EXPECT_EQ(At(12, 10), FACE);
    EXPECT_EQ(At(13, 11), FACE);
    EXPECT_EQ(At(11, 9), UNTOUCHED) << "inside the rectangle but outside the clip";
    EXPECT_EQ(At(14, 12), UNTOUCHED) << "past the rectangle";
}

TEST_F(PixelDeviceTest, NothingOutsideTheClipIsEverTouched) {
    IconImage icon{40, 40, std::vector<std::uint32_t>(1600, 0xFF000000u)};
    const Rect huge{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    const std::vector<std::function<void(Device&)>> operations = {
        [&](Device& d) { d.Fill(huge, ColorRole::Shadow3D); },
        [&](Device& d) {
            d.DrawFrame({-5, -5, 60, 60}, Frame::DialogFrame);
        },
        [&](Device& d) { d.DrawFrame(huge, Frame::DefaultButton); },
        [&](Device& d) {
            d.DrawGlyph({-20, -20, 80, 80}, Glyph::ArrowDown, false);
        },
        [&](Device& d) { d.DrawGlyph(huge, Glyph::ArrowLeft, true); },
        [&](Device& d) {
            d.DrawGlyph({0, 0, 30, 30}, Glyph::RadioButton, true);
        },
        [&](Device& d) {
            d.DrawGlyph({0, 0, 30, 30}, Glyph::Close, false);
        },
        [&](Device& d) {
            d.DrawFocusRect({-3, -3, 70, 50});
        },
        [&](Device& d) { d.DrawFocusRect(huge); },
        [&](Device& d) {
            d.DrawText({-40, -10, 100, 60}, "Number of decimal places", ColorRole::WindowText, TEXT_DISABLED);
        },
        [&](Device& d) {
            d.DrawText(huge, "Wide and tall", ColorRole::WindowText, TEXT_CENTER | TEXT_VCENTER);
        },
        [&](Device& d) {
            d.DrawIcon({-10, -10}, icon);
        },
        [&](Device& d) {
            d.DrawIcon({INT_MAX - 5, INT_MIN + 5}, icon);
        },
    };
    const Rect clip{12, 10, 30, 22};
    for (std::size_t n = 0; n < operations.size(); ++n) {
        SCOPED_TRACE(n);
        SetUp();
        device.SetViewport({5, 4}, clip);
        operations[n](device);
        EXPECT_TRUE(UntouchedOutside(clip));
        // A clip past the surface's edges and a far-away origin are cut to the surface.
        device.SetViewport({INT_MAX, INT_MIN}, {-100, -100, 1000, 1000});
        operations[n](device);
        device.SetViewport({-7, -7}, {-100, -100, 1000, 1000});
        operations[n](device);
    }
}

TEST_F(PixelDeviceTest, TextDrawsDarkInsideItsBoxOnly) {
    device.Fill({0, 0, 64, 48}, ColorRole::Face);
    const Rect box{4, 4, 60, 24};
    device.DrawText(box, "Cancel", ColorRole::WindowText, TEXT_CENTER | TEXT_VCENTER);
    EXPECT_GT(DarkPixels(box), 20);
    EXPECT_EQ(DarkPixels({0, 0, 64, 48}), DarkPixels(box));

    // Wider than its box: cut at the box's edges.
    const Rect narrow{10, 30, 20, 44};
    device.DrawText(narrow, "Minimum: Maximum:", ColorRole::WindowText, TEXT_LEFT);
    EXPECT_GT(DarkPixels(narrow), 5);
    for (int y = narrow.top; y < narrow.bottom; ++y) EXPECT_EQ(At(narrow.right, y), FACE) << y;
}

TEST_F(PixelDeviceTest, TextFollowsItsAlignment) {
    const Rect box{2, 4, 62, 24};
    const int width = device.TextWidth("OK");
    struct Case {
        unsigned flags;
        int expectedLeft;
    };
    const Case cases[] = {{TEXT_LEFT, box.left},
                          {TEXT_CENTER, box.left + (box.Width() - width) / 2},
                          {TEXT_RIGHT, box.right - width}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        device.Fill({0, 0, 64, 48}, ColorRole::Face);
        device.DrawText(box, "OK", ColorRole::WindowText, c.flags);
        const auto [first, last] = InkColumns(box);
        // Ink starts within the side bearing of where the text is placed.
        EXPECT_GE(first, c.expectedLeft);
        EXPECT_LE(first, c.expectedLeft + 2);
        EXPECT_LT(last, c.expectedLeft + width);
    }
}

// The edit control puts its caret, and draws a selection's text, at the width of the text
// before it: drawing character by character at those widths must give the same pixels, and
// the parts of a text are as wide as the whole. (A glyph whose ink reaches left of its pen,
// as a j's hook does, would be cut by a box that starts at the pen: this text has none.)
TEST_F(PixelDeviceTest, EachCharacterIsDrawnAtTheWidthOfTheTextBeforeIt) {
    const std::string overhanging = "-0.125e+3 Wij\xC3\xA9";
    const std::string_view all(overhanging);
    for (std::size_t cut = 0; cut < all.size(); text::DecodeAt(all, cut))
        EXPECT_EQ(device.TextWidth(all.substr(0, cut)) + device.TextWidth(all.substr(cut)),
                  device.TextWidth(all));
    const std::string text = "-0.125e3 Wi\xC3\xA9";
    const Rect box{2, 2, 62, 20};
    device.Fill({0, 0, 64, 48}, ColorRole::Window);
    device.DrawText(box, text, ColorRole::WindowText, TEXT_LEFT);
    const std::vector<std::uint32_t> whole(surface.Data(), surface.Data() + 64 * 48);

    device.Fill({0, 0, 64, 48}, ColorRole::Window);
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t start = position;
        text::DecodeAt(text, position);
        const int x = box.left + device.TextWidth(std::string_view(text).substr(0, start));
        device.DrawText({x, box.top, box.right, box.bottom},
                        std::string_view(text).substr(start, position - start), ColorRole::WindowText,
                        TEXT_LEFT);
    }
    EXPECT_TRUE(std::equal(whole.begin(), whole.end(), surface.Data()));
}

// Each run must measure as the font measures it, at every size and density the device is moved
// to, not at the one it measured first.
TEST_F(PixelDeviceTest, AsciiRunsMeasureAsTheFontDoesAtEachSize) {
    std::string printable;
    for (char c = ' '; c < 0x7F; ++c) printable += c;
    const std::string runs[] = {"",        "W",          "iiii",      "0.1234 5678 abcdefghij",
                                printable, "\t\x01\x7F", "Wi\xC3\xA9"};
    struct Case {
        int pointSize, dotsPerInch;
    };
    for (const Case c : {Case{8, 96}, Case{24, 96}, Case{8, 192}, Case{8, 96}}) {
        device.SetDotsPerInch(c.dotsPerInch);
        device.SetFont("MS Sans Serif", c.pointSize);
        const std::shared_ptr<Font> font = Font::Get("MS Sans Serif", c.pointSize, false, c.dotsPerInch);
        for (const std::string& run : runs) {
            SCOPED_TRACE(std::to_string(c.pointSize) + " pt at " + std::to_string(c.dotsPerInch) + ": " +
                         run);
            EXPECT_EQ(device.TextWidth(run), font->TextWidth(run));
        }
    }
}

TEST_F(PixelDeviceTest, VerticalCentringMovesTheLineDown) {
    const Rect box{2, 2, 62, 46};
    auto topInkRow = [&](unsigned flags) {
        device.Fill({0, 0, 64, 48}, ColorRole::Face);
        device.DrawText(box, "TTT", ColorRole::WindowText, flags);
        for (int y = 0; y < 48; ++y)
            if (DarkPixels({0, y, 64, y + 1}, 0x80) > 0) return y;
        return -1;
    };
    const int top = topInkRow(TEXT_LEFT), centred = topInkRow(TEXT_LEFT | TEXT_VCENTER);
    EXPECT_GE(top, box.top);
    EXPECT_EQ(centred - top, (box.Height() - device.Metrics().height) / 2);
}

TEST_F(PixelDeviceTest, DisabledTextIsEmbossedGrey) {
    device.Fill({0, 0, 64, 48}, ColorRole::Face);
    const Rect box{2, 2, 62, 22};
    device.DrawText(box, "Cancel", ColorRole::WindowText, TEXT_DISABLED);
    // Antialiased edges mix with the face, so count tones: darker than the face is the grey
    // text, lighter is its embossed copy.
    int darker = 0, lighter = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const unsigned blue = At(x, y) & 0xFF;
            darker += blue < 0xA0;
            lighter += blue > 0xE0;
        }
    EXPECT_EQ(DarkPixels(box, 0x7F), 0) << "nothing darker than the grey";
    EXPECT_GT(darker, 10);
    EXPECT_GT(lighter, 5);
}

TEST_F(PixelDeviceTest, BoldTextCarriesMoreInk) {
    const Rect box{0, 0, 64, 20};
    device.Fill(box, ColorRole::Face);
    device.DrawText(box, "Velmorin", ColorRole::WindowText, TEXT_LEFT);
    const int regular = DarkPixels(box);
    device.Fill(box, ColorRole::Face);
    device.DrawText(box, "Velmorin", ColorRole::WindowText, TEXT_LEFT | TEXT_BOLD);
    EXPECT_GT(DarkPixels(box), regular * 11 / 10);
}

TEST_F(PixelDeviceTest, ArrowsPointTheirWayAndEmbossWhenDisabled) {
    // The widest dark row of an up arrow is its last; of a down arrow, its first.
    auto rowWidths = [&](Glyph glyph, bool enabled) {
        device.Fill({0, 0, 64, 48}, ColorRole::Face);
        device.DrawGlyph({0, 0, 17, 11}, glyph, enabled);
        std::vector<int> widths;
        for (int y = 0; y < 11; ++y)
            if (int n = DarkPixels({0, y, 17, y + 1}, 0x80); n > 0) widths.push_back(n);
        return widths;
    };
    const std::vector<int> up = rowWidths(Glyph::ArrowUp, true), down = rowWidths(Glyph::ArrowDown, true);
    ASSERT_GE(up.size(), 2u);
    EXPECT_EQ(up.front(), 1);
    EXPECT_GT(up.back(), up.front());
    EXPECT_EQ(std::vector<int>(up.rbegin(), up.rend()), down);

    device.Fill({0, 0, 64, 48}, ColorRole::Face);
    device.DrawGlyph({0, 0, 17, 11}, Glyph::ArrowUp, false);
    int grey = 0, white = 0;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 17; ++x) grey += At(x, y) == SHADOW, white += At(x, y) == WHITE;
    EXPECT_EQ(DarkPixels({0, 0, 17, 11}, 0x10), 0);
    EXPECT_GT(grey, 0);
    EXPECT_GT(white, 0);
}

TEST_F(PixelDeviceTest, OptionButtonFieldIsSunkenRoundAndWhite) {
    const Rect box{0, 0, 12, 12};
    device.DrawGlyph(box, Glyph::RadioButton, true);
    EXPECT_EQ(At(5, 0), SHADOW);  // top of the outer arc
    EXPECT_EQ(At(5, 1), BLACK);   // the inner one, just below
    EXPECT_EQ(At(5, 11), WHITE);  // bottom of the outer arc
    EXPECT_EQ(At(5, 10), LIGHT);
    EXPECT_EQ(At(0, 0), UNTOUCHED) << "the corners stay as they were: the field is round";
    EXPECT_EQ(At(6, 6), WHITE);
    device.DrawGlyph(box, Glyph::RadioDot, true);
    EXPECT_EQ(At(6, 6), BLACK);
    EXPECT_EQ(At(3, 6), WHITE) << "the dot keeps inside the field";

    device.DrawGlyph(box, Glyph::RadioButton, false);
    EXPECT_EQ(At(6, 6), FACE);
}

TEST_F(PixelDeviceTest, CheckMarkSitsInsideACheckBox) {
    const Rect box{0, 0, 13, 13};
    device.DrawFrame(box, Frame::SunkenField);
    device.Fill(box.Inflate(-2, -2), ColorRole::Window);
    device.DrawGlyph(box, Glyph::CheckMark, true);
    const Rect inside = box.Inflate(-2, -2);
    EXPECT_EQ(DarkPixels(inside.Inflate(-1, -1), 0), DarkPixels(inside, 0))
        << "a margin of white around the tick";
    EXPECT_GT(DarkPixels(inside, 0), 12);
}

TEST_F(PixelDeviceTest, FocusRectangleIsDotted) {
    device.Fill({0, 0, 64, 48}, ColorRole::Face);
    device.DrawFocusRect({3, 3, 20, 11});
    EXPECT_EQ(At(3, 3), BLACK);
    EXPECT_EQ(At(4, 3), FACE);
    EXPECT_EQ(At(5, 3), BLACK);
    EXPECT_EQ(At(3, 4), FACE);
    EXPECT_EQ(At(3, 5), BLACK);
    EXPECT_EQ(At(10, 7), FACE) << "only the outline";
    EXPECT_EQ(DarkPixels({0, 0, 64, 48}, 0), DarkPixels({3, 3, 20, 11}, 0));
}

TEST_F(PixelDeviceTest, IconsBlendWithStraightAlpha) {
    device.Fill({0, 0, 64, 48}, ColorRole::Window);
    const IconImage icon{3, 1, {0xFF000000u, 0x80000000u, 0x00000000u}};
    device.DrawIcon({5, 6}, icon);
    EXPECT_EQ(At(5, 6), BLACK);
    EXPECT_EQ(At(6, 6), 0x7F7F7Fu);
    EXPECT_EQ(At(7, 6), WHITE);

    const IconImage inconsistent{4, 4, {0xFF000000u}};
    device.DrawIcon({0, 0}, inconsistent);
    EXPECT_EQ(At(0, 0), WHITE) << "an image whose pixels do not match its size draws nothing";
}

}  // namespace
}  // namespace paint

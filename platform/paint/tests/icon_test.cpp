// Icon decoding: hand-made images of each depth, .ico directories, and malformed input.
#include "paint/icon.h"

#include <gtest/gtest.h>

namespace paint {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int n = 0; n < 4; ++n) b[at + n] = static_cast<std::uint8_t>(v >> (8 * n));
}

// A DIB as an icon stores it; rows are given top to bottom and written bottom-up.
Bytes MakeDib(int width, int height, int bits, const std::vector<std::uint32_t>& palette,
              const std::vector<Bytes>& colourRows, const std::vector<Bytes>& maskRows) {
    Bytes b(40);
    Put32(b, 0, 40);
    Put32(b, 4, static_cast<std::uint32_t>(width));
    Put32(b, 8, static_cast<std::uint32_t>(2 * height));
    Put16(b, 12, 1);
    Put16(b, 14, static_cast<unsigned>(bits));
    Put32(b, 32, static_cast<std::uint32_t>(palette.size()));
    for (std::uint32_t rgb : palette) {
        b.push_back(static_cast<std::uint8_t>(rgb));
        b.push_back(static_cast<std::uint8_t>(rgb >> 8));
        b.push_back(static_cast<std::uint8_t>(rgb >> 16));
        b.push_back(0);
    }
    auto writeRows = [&](const std::vector<Bytes>& rows, int rowBits) {
        const std::size_t stride = (static_cast<std::size_t>(width) * rowBits + 31) / 32 * 4;
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            Bytes padded = *row;
            padded.resize(stride, 0);
            b.insert(b.end(), padded.begin(), padded.end());
        }
    };
    writeRows(colourRows, bits);
    writeRows(maskRows, 1);
    return b;
}

// 4 x 2 at 4 bits: palette index per pixel, one pixel masked out.
Bytes SmallFourBitDib() {
    return MakeDib(4, 2, 4, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF},
                   {{0x01, 0x23}, {0x32, 0x10}},  // top row: 0 1 2 3; bottom row: 3 2 1 0
                   {{0x00}, {0x10}});             // bottom row's last pixel is transparent
}

TEST(DecodeIconDib, FourBitPaletteBottomUpWithMask) {
    IconImage image;
    ASSERT_TRUE(DecodeIconDib(SmallFourBitDib(), image));
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 2);
    const std::vector<std::uint32_t> expected = {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                                 0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x00000000};
    EXPECT_EQ(image.argb, expected);
}

TEST(DecodeIconDib, OtherDepths) {
    struct Case {
        const char* name;
        Bytes dib;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        {"1 bit", MakeDib(2, 1, 1, {0x101010, 0xF0F0F0}, {{0x40}}, {{0x00}}), {0xFF101010, 0xFFF0F0F0}},
        {"8 bit",
         MakeDib(2, 1, 8, {0x111111, 0x222222, 0x333333}, {{2, 1}}, {{0x80}}),
         {0x00000000, 0xFF222222}},
        {"24 bit",
         MakeDib(2, 1, 24, {}, {{0x01, 0x02, 0x03, 0x0A, 0x0B, 0x0C}}, {{0x40}}),
         {0xFF030201, 0x00000000}},
        // Alpha from the image; the mask is then ignored.
        {"32 bit alpha",
         MakeDib(2, 1, 32, {}, {{1, 2, 3, 0x80, 4, 5, 6, 0}}, {{0x80}}),
         {0x80030201, 0x00060504}},
        // All alpha zero: an old writer's image, opaque where the mask says so.
        {"32 bit no alpha",
         MakeDib(2, 1, 32, {}, {{1, 2, 3, 0, 4, 5, 6, 0}}, {{0x40}}),
         {0xFF030201, 0x00000000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IconImage image;
        ASSERT_TRUE(DecodeIconDib(c.dib, image));
        EXPECT_EQ(image.argb, c.expected);
    }
}

TEST(DecodeIconDib, EveryTruncationIsRefused) {
    const Bytes dib = SmallFourBitDib();
    for (std::size_t size = 0; size < dib.size(); ++size) {
        SCOPED_TRACE(size);
        // A copy of exactly that size, so that reading past it is a fault a sanitizer sees.
        const Bytes cut(dib.begin(), dib.begin() + static_cast<std::ptrdiff_t>(size));
        IconImage image{7, 7, {1}};
        EXPECT_FALSE(DecodeIconDib(cut, image));
        EXPECT_EQ(image.width, 7) << "left untouched";
    }
}

TEST(DecodeIconDib, MalformedHeadersAreRefused) {
    struct Case {
        const char* name;
        std::size_t at;
        int bytes;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"header size too small", 0, 4, 12},
        {"header size past the data", 0, 4, 0xFFFFFFF0},
        {"zero width", 4, 4, 0},
        {"negative width", 4, 4, 0xFFFFFFFC},
        {"wider than 256", 4, 4, 257},
        {"odd height", 8, 4, 3},
        {"top-down height", 8, 4, 0xFFFFFFFC},
        {"taller than 256", 8, 4, 2 * 257},
        {"two planes", 12, 2, 2},
        {"3 bits", 14, 2, 3},
        {"compressed", 16, 4, 2},
        {"palette larger than the depth", 32, 4, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes dib = SmallFourBitDib();
        if (c.bytes == 2)
            Put16(dib, c.at, c.value);
        else
            Put32(dib, c.at, c.value);
        IconImage image;
        EXPECT_FALSE(DecodeIconDib(dib, image));
    }
}

TEST(DecodeIconDib, LargestSizeDecodesAndClaimsNoMoreThanItHolds) {
    // 256 x 256 at 1 bit is just over 16 KB; a header claiming that size over a few bytes fails
    // before anything is allocated for it.
    std::vector<Bytes> rows(256, Bytes(32, 0xAA)), mask(256, Bytes(32, 0));
    const Bytes dib = MakeDib(256, 256, 1, {0x000000, 0xFFFFFF}, rows, mask);
    IconImage image;
    ASSERT_TRUE(DecodeIconDib(dib, image));
    EXPECT_EQ(image.argb.size(), 256u * 256u);
    EXPECT_EQ(image.argb[0], 0xFFFFFFFFu);
    EXPECT_EQ(image.argb[1], 0xFF000000u);
}

Bytes MakeIco(const std::vector<Bytes>& images, std::uint32_t brokenOffset = 0) {
    const std::size_t count = images.size() + (brokenOffset != 0 ? 1 : 0);
    Bytes file(6 + 16 * count, 0);
    Put16(file, 2, 1);
    Put16(file, 4, static_cast<unsigned>(count));
    for (std::size_t n = 0; n < images.size(); ++n) {
        const std::size_t entry = 6 + 16 * n;
        file[entry] = 4;
        file[entry + 1] = 2;
        Put32(file, entry + 8, static_cast<std::uint32_t>(images[n].size()));
        Put32(file, entry + 12, static_cast<std::uint32_t>(file.size()));
        file.insert(file.end(), images[n].begin(), images[n].end());
    }
    if (brokenOffset != 0) {
        const std::size_t entry = 6 + 16 * images.size();
        Put32(file, entry + 8, 100);
        Put32(file, entry + 12, brokenOffset);
    }
    return file;
}

TEST(DecodeIcoFile, EntriesInOrderAndBrokenOnesLeftOut) {
    const Bytes one = MakeDib(2, 1, 24, {}, {{0, 0, 0, 0, 0, 0}}, {{0}});
    const Bytes file = MakeIco({SmallFourBitDib(), one}, 0xFFFFFF00);
    const std::vector<IconImage> images = DecodeIcoFile(file);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].width, 4);
    EXPECT_EQ(images[1].width, 2);
}

TEST(DecodeIcoFile, MalformedFilesGiveNothing) {
    const Bytes good = MakeIco({SmallFourBitDib()});
    ASSERT_EQ(DecodeIcoFile(good).size(), 1u);
    for (std::size_t size = 0; size < good.size(); ++size) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_TRUE(DecodeIcoFile(cut).empty()) << size;
    }
    Bytes wrongType = good;
    Put16(wrongType, 2, 2);
    EXPECT_TRUE(DecodeIcoFile(wrongType).empty());
    Bytes tooMany = good;
    Put16(tooMany, 4, 0xFFFF);
    EXPECT_TRUE(DecodeIcoFile(tooMany).empty());
}

TEST(DecodeIcoFile, RandomBytesNeverCrash) {
    // A fixed stream of pseudo-random files, some with a plausible directory in front.
    std::uint32_t state = 12345;
    auto next = [&] { return state = state * 1103515245u + 12345u, static_cast<std::uint8_t>(state >> 16); };
    for (int round = 0; round < 2000; ++round) {
        Bytes data(next() % 200 + (round % 3 == 0 ? 0 : 60));
        for (std::uint8_t& byte : data) byte = next();
        if (round % 2 == 0 && data.size() >= 6) {
            data[0] = data[1] = 0;
            data[2] = 1;
            data[3] = 0;
            data[4] = static_cast<std::uint8_t>(1 + round % 4);
            data[5] = 0;
        }
        for (const IconImage& image : DecodeIcoFile(data))
            EXPECT_EQ(image.argb.size(), static_cast<std::size_t>(image.width) * image.height);
        IconImage image;
        DecodeIconDib(data, image);
    }
}

// A 2 x 2 image: opaque red, clear, opaque blue, half-clear white.
IconImage FourPixels() { return {2, 2, {0xFFFF0000u, 0x00000000u, 0xFF0000FFu, 0x80FFFFFFu}}; }

TEST(ScaleIcon, WholeMultiplesRepeatEachPixel) {
    const IconImage source = FourPixels();
    const IconImage doubled = ScaleIcon(source, 4, 4);
    ASSERT_EQ(doubled.argb.size(), 16u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(doubled.argb[y * 4 + x], source.argb[(y / 2) * 2 + x / 2]) << x << "," << y;
    EXPECT_EQ(ScaleIcon(source, 2, 2).argb, source.argb);
}

TEST(ScaleIcon, AveragesInPremultipliedAlpha) {
    // Down to one pixel: the clear one lends no black, so the colour is the opaque ones' mean
    // weighted by their alpha, and the alpha the mean of all four.
    const IconImage one = ScaleIcon(FourPixels(), 1, 1);
    ASSERT_EQ(one.argb.size(), 1u);
    const std::uint32_t pixel = one.argb[0];
    EXPECT_EQ(pixel >> 24, (0xFFu + 0xFFu + 0x80u + 2) / 4);
    const unsigned red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
    EXPECT_NEAR(red, (255.0 * 255 + 255.0 * 128) / (255 + 255 + 128), 1);
    EXPECT_NEAR(green, 255.0 * 128 / (255 + 255 + 128), 1);
    EXPECT_EQ(red, blue);

    // Two thirds of the way up (2 to 3 pixels): the middle row and column mix their neighbours,
    // the corners keep their own pixel, and a clear corner stays clear.
    const IconImage three = ScaleIcon(FourPixels(), 3, 3);
    EXPECT_EQ(three.argb[0], 0xFFFF0000u);
    EXPECT_EQ(three.argb[2], 0u);
    EXPECT_EQ(three.argb[1], 0x80FF0000u);  // half red, half clear
}

TEST(ScaleIcon, RefusesEmptyAndOversizedImages) {
    EXPECT_TRUE(ScaleIcon(IconImage{}, 16, 16).argb.empty());
    EXPECT_TRUE(ScaleIcon(IconImage{2, 2, {0, 0, 0}}, 4, 4).argb.empty());  // pixels short of the size
    EXPECT_TRUE(ScaleIcon(FourPixels(), 0, 4).argb.empty());
    EXPECT_TRUE(ScaleIcon(FourPixels(), MAX_ICON_SIDE + 1, 4).argb.empty());
}

}  // namespace
}  // namespace paint

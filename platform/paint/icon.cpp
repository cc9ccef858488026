// Icon decoding: every size and offset is checked against the data before it is read.
#include "paint/icon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace paint {

namespace {

constexpr std::size_t INFO_HEADER_SIZE = 40;
constexpr std::size_t ICONDIR_SIZE = 6, ICONDIRENTRY_SIZE = 16;
constexpr std::uint32_t COMPRESSION_NONE = 0;
constexpr std::uint16_t ICON_TYPE = 1;

std::uint16_t U16(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
}
std::uint32_t U32(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
           static_cast<std::uint32_t>(data[at + 2]) << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
}
std::int32_t I32(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::int32_t>(U32(data, at));
}

// Bytes in one row of bits, padded to a 4-byte boundary.
std::size_t RowBytes(int width, int bitsPerPixel) {
    return (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

unsigned PaletteIndex(const std::uint8_t* row, int x, int bitsPerPixel) {
    switch (bitsPerPixel) {
        case 1: return (row[x / 8] >> (7 - x % 8)) & 1u;
        case 4: return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xFu;
        default: return row[x];
    }
}

}  // namespace

bool DecodeIconDib(std::span<const std::uint8_t> data, IconImage& image) {
    if (data.size() < INFO_HEADER_SIZE) return false;
    const std::uint32_t headerSize = U32(data, 0);
    const std::int32_t width = I32(data, 4), doubledHeight = I32(data, 8);
    const std::uint16_t planes = U16(data, 12), bitsPerPixel = U16(data, 14);
    const std::uint32_t compression = U32(data, 16), coloursUsed = U32(data, 32);
    if (headerSize < INFO_HEADER_SIZE || headerSize > data.size()) return false;
    // A top-down (negative) height or an odd one is no icon.
    if (width < 1 || width > MAX_ICON_SIDE || doubledHeight < 2 || doubledHeight % 2 != 0 ||
        doubledHeight / 2 > MAX_ICON_SIDE)
        return false;
    if (planes != 1 || compression != COMPRESSION_NONE) return false;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 &&
        bitsPerPixel != 32)
        return false;
    const int height = doubledHeight / 2;

    std::size_t paletteSize = 0;
    if (bitsPerPixel <= 8) {
        const std::uint32_t most = 1u << bitsPerPixel;
        if (coloursUsed > most) return false;
        paletteSize = coloursUsed == 0 ? most : coloursUsed;
    }
    const std::size_t paletteAt = headerSize;
    const std::size_t colourAt = paletteAt + paletteSize * 4;
    const std::size_t colourRow = RowBytes(width, bitsPerPixel), maskRow = RowBytes(width, 1);
    const std::size_t maskAt = colourAt + colourRow * height;
    const std::size_t end = maskAt + maskRow * height;
    // A 32-bit image with its own alpha may come without a mask.
    const bool hasMask = end <= data.size();
    if (!hasMask && !(bitsPerPixel == 32 && maskAt <= data.size())) return false;

    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up.
        const std::uint8_t* row = data.data() + colourAt + colourRow * (height - 1 - y);
        std::uint32_t* target = pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            std::uint32_t argb = 0;
            if (bitsPerPixel <= 8) {
                const unsigned index = PaletteIndex(row, x, bitsPerPixel);
                if (index < paletteSize) {
                    const std::uint8_t* quad = data.data() + paletteAt + index * 4;
                    argb = 0xFF000000u | static_cast<std::uint32_t>(quad[2]) << 16 | quad[1] << 8 | quad[0];
                }
                // An index past a short palette stays transparent black.
            } else if (bitsPerPixel == 24) {
                const std::uint8_t* bgr = row + x * 3;
                argb = 0xFF000000u | static_cast<std::uint32_t>(bgr[2]) << 16 | bgr[1] << 8 | bgr[0];
            } else {
                const std::uint8_t* bgra = row + x * 4;
                argb = static_cast<std::uint32_t>(bgra[3]) << 24 | static_cast<std::uint32_t>(bgra[2]) << 16 |
                       bgra[1] << 8 | bgra[0];
                anyAlpha = anyAlpha || bgra[3] != 0;
            }
            target[x] = argb;
        }
    }
    // A 32-bit image whose alpha is all zero was written by a tool that knew only the mask.
    const bool alphaFromImage = bitsPerPixel == 32 && anyAlpha;
    if (bitsPerPixel == 32 && !anyAlpha)
        for (std::uint32_t& pixel : pixels) pixel |= 0xFF000000u;
    if (hasMask && !alphaFromImage) {
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = data.data() + maskAt + maskRow * (height - 1 - y);
            std::uint32_t* target = pixels.data() + static_cast<std::size_t>(y) * width;
            for (int x = 0; x < width; ++x)
                if (PaletteIndex(row, x, 1) != 0) target[x] = 0;
        }
    }
    image.width = width;
    image.height = height;
    image.argb = std::move(pixels);
    return true;
}

std::vector<IconImage> DecodeIcoFile(std::span<const std::uint8_t> data) {
    std::vector<IconImage> images;
    if (data.size() < ICONDIR_SIZE || U16(data, 0) != 0 || U16(data, 2) != ICON_TYPE) return images;
    const std::size_t count = U16(data, 4);
    if (count == 0 || ICONDIR_SIZE + count * ICONDIRENTRY_SIZE > data.size()) return images;
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t entry = ICONDIR_SIZE + n * ICONDIRENTRY_SIZE;
        const std::size_t size = U32(data, entry + 8), offset = U32(data, entry + 12);
        if (offset > data.size() || size > data.size() - offset) continue;
        IconImage image;
        if (DecodeIconDib(data.subspan(offset, size), image)) images.push_back(std::move(image));
    }
    return images;
}

IconImage ScaleIcon(const IconImage& image, int width, int height) {
    IconImage scaled;
    const int fromWidth = image.width, fromHeight = image.height;
    auto fits = [](int side) { return side >= 1 && side <= MAX_ICON_SIDE; };
    if (!fits(fromWidth) || !fits(fromHeight) || !fits(width) || !fits(height) ||
        image.argb.size() != static_cast<std::size_t>(fromWidth) * fromHeight)
        return scaled;
    // In units where an old pixel is `width` long and a new one `fromWidth`, both rows have the
    // same length, and every overlap is a whole number (likewise down the columns).
    auto overlap = [](int oldIndex, int oldLength, int newIndex, int newLength) {
        const int start = std::max(oldIndex * oldLength, newIndex * newLength);
        const int end = std::min((oldIndex + 1) * oldLength, (newIndex + 1) * newLength);
        return std::max(end - start, 0);
    };
    scaled.width = width;
    scaled.height = height;
    scaled.argb.resize(static_cast<std::size_t>(width) * height);
    const double area = static_cast<double>(fromWidth) * fromHeight;
    for (int y = 0; y < height; ++y) {
        const int firstRow = y * fromHeight / height, lastRow = ((y + 1) * fromHeight - 1) / height;
        for (int x = 0; x < width; ++x) {
            const int firstColumn = x * fromWidth / width, lastColumn = ((x + 1) * fromWidth - 1) / width;
            double alpha = 0, red = 0, green = 0, blue = 0;
            for (int row = firstRow; row <= lastRow; ++row) {
                const int dy = overlap(row, height, y, fromHeight);
                for (int column = firstColumn; column <= lastColumn; ++column) {
                    const double weight = static_cast<double>(dy) * overlap(column, width, x, fromWidth);
                    const std::uint32_t pixel =
                        image.argb[static_cast<std::size_t>(row) * fromWidth + column];
                    const double a = weight * (pixel >> 24);
                    alpha += a;
                    red += a * (pixel >> 16 & 0xFF);
                    green += a * (pixel >> 8 & 0xFF);
                    blue += a * (pixel & 0xFF);
                }
            }
            if (alpha <= 0) continue;  // clear stays transparent black, as the decoder leaves it
            auto channel = [](double value) {
                return static_cast<std::uint32_t>(std::lround(std::min(value, 255.0)));
            };
            scaled.argb[static_cast<std::size_t>(y) * width + x] =
                channel(alpha / area) << 24 | channel(red / alpha) << 16 | channel(green / alpha) << 8 |
                channel(blue / alpha);
        }
    }
    return scaled;
}

}  // namespace paint

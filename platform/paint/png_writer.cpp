// Saving pixels as PNG files, through libpng's simplified interface (no longjmp to manage).
#include "paint/png_writer.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace paint {

namespace {

// 0xAARRGGBB pixels, rows top to bottom, as RGB or RGBA bytes.
bool WritePixels(const std::uint32_t* pixels, int width, int height, bool alpha, const std::string& path) {
    if (width <= 0 || height <= 0) return false;
    const std::size_t channels = alpha ? 4 : 3;
    std::vector<png_byte> bytes(static_cast<std::size_t>(width) * height * channels);
    std::size_t at = 0;
    for (std::size_t n = 0; n < static_cast<std::size_t>(width) * height; ++n) {
        bytes[at++] = static_cast<png_byte>(pixels[n] >> 16);
        bytes[at++] = static_cast<png_byte>(pixels[n] >> 8);
        bytes[at++] = static_cast<png_byte>(pixels[n]);
        if (alpha) bytes[at++] = static_cast<png_byte>(pixels[n] >> 24);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

}  // namespace

bool WritePng(const Surface& surface, const std::string& path) {
    return WritePixels(surface.Data(), surface.Width(), surface.Height(), false, path);
}

bool WritePng(const IconImage& icon, const std::string& path) {
    if (icon.width <= 0 || icon.height <= 0 ||
        icon.argb.size() != static_cast<std::size_t>(icon.width) * icon.height)
        return false;
    return WritePixels(icon.argb.data(), icon.width, icon.height, true, path);
}

}  // namespace paint

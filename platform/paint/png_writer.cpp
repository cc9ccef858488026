// Saving a surface as a PNG file, through libpng's simplified interface (no longjmp to manage).
#include "paint/png_writer.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace paint {

bool WritePng(const Surface& surface, const std::string& path) {
    if (surface.Width() <= 0 || surface.Height() <= 0) return false;
    std::vector<png_byte> rgb(static_cast<std::size_t>(surface.Width()) * surface.Height() * 3);
    std::size_t at = 0;
    for (int y = 0; y < surface.Height(); ++y) {
        const std::uint32_t* row = surface.Row(y);
        for (int x = 0; x < surface.Width(); ++x) {
            rgb[at++] = static_cast<png_byte>(row[x] >> 16);
            rgb[at++] = static_cast<png_byte>(row[x] >> 8);
            rgb[at++] = static_cast<png_byte>(row[x]);
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.Width());
    image.height = static_cast<png_uint_32>(surface.Height());
    image.format = PNG_FORMAT_RGB;
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

}  // namespace paint

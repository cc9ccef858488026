// Icons from any bytes, as a single image and as a whole .ico file: each image decoded is of a
// side the window system accepts and holds exactly its pixels.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "paint/icon.h"

namespace {

void Check(const paint::IconImage& image) {
    if (image.width <= 0 || image.height <= 0 || image.width > paint::MAX_ICON_SIDE ||
        image.height > paint::MAX_ICON_SIDE ||
        image.argb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    paint::IconImage image;
    if (paint::DecodeIconDib({data, size}, image)) Check(image);
    for (const paint::IconImage& each : paint::DecodeIcoFile({data, size})) Check(each);
    return 0;
}

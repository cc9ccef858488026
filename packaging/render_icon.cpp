// Renders the program's icon as PNG files for the desktop's icon theme, at build time, from the
// same .ico the program carries, so no size is drawn twice by hand.
//
// Usage: render_icon icon.ico SIDE out.png [SIDE out.png]...
//
// A side the icon has is written as it is; any other is scaled from the smallest larger image
// (scaled down looks better than scaled up), else from the largest.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "paint/icon.h"
#include "paint/png_writer.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "render_icon: %s\n", message.c_str());
    std::exit(1);
}

const paint::IconImage& Source(const std::vector<paint::IconImage>& images, int side) {
    auto covers = [side](const paint::IconImage& image) {
        return image.width >= side && image.height >= side;
    };
    const paint::IconImage* best = &images.front();
    for (const paint::IconImage& image : images)
        if (covers(image) ? !covers(*best) || image.width < best->width
                          : !covers(*best) && image.width > best->width)
            best = &image;
    return *best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) Fail("usage: render_icon icon.ico SIDE out.png [SIDE out.png]...");
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    const std::vector<paint::IconImage> images = paint::DecodeIcoFile(bytes);
    if (images.empty()) Fail(std::string(argv[1]) + ": no icon image could be read");
    for (int i = 2; i < argc; i += 2) {
        const int side = std::atoi(argv[i]);
        const paint::IconImage& source = Source(images, side);
        const paint::IconImage rendered =
            source.width == side && source.height == side ? source : paint::ScaleIcon(source, side, side);
        if (rendered.argb.empty()) Fail(std::string("cannot render at ") + argv[i] + " pixels");
        if (!paint::WritePng(rendered, argv[i + 1])) Fail(std::string(argv[i + 1]) + ": cannot write");
    }
    return 0;
}

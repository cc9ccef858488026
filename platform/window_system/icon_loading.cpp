// LoadIcon: an icon group of the program's resources, every image decoded once.
#include "icons.h"
#include "paint/icon.h"
#include "resources.h"
#include "win_api.h"

HICON LoadIcon(HINSTANCE, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return nullptr;  // the program names its icons by number
    const auto groupId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(name));
    std::vector<paint::IconImage> images;
    for (std::span<const BYTE> dib : IconGroupImages(groupId)) {
        paint::IconImage image;
        if (paint::DecodeIconDib(dib, image)) images.push_back(std::move(image));
    }
    return CreateIconFromImages(std::move(images));
}

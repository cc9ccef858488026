// Icon objects and their drawing; loading from the program's resources is in icon_loading.cpp.
#include "icons.h"

#include <cstdlib>
#include <memory>

#include "paint/icon.h"
#include "system_state.h"

namespace {
struct IconObject {
    std::vector<paint::IconImage> images;
};
// Icons live as long as the program: a dialog loads its icon once.
std::vector<std::unique_ptr<IconObject>>& AllIcons() {
    static std::vector<std::unique_ptr<IconObject>> icons;
    return icons;
}
}  // namespace

HICON CreateIconFromImages(std::vector<paint::IconImage> images) {
    if (images.empty()) return nullptr;
    auto& icons = AllIcons();
    icons.push_back(std::make_unique<IconObject>(IconObject{std::move(images)}));
    return reinterpret_cast<HICON>(icons.back().get());
}

const std::vector<paint::IconImage>* IconImages(HICON icon) {
    for (const auto& object : AllIcons())
        if (reinterpret_cast<HICON>(object.get()) == icon) return &object->images;
    return nullptr;
}

const paint::IconImage* IconImageForSize(HICON icon, int size) {
    const auto* images = IconImages(icon);
    if (images == nullptr) return nullptr;
    // The nearest in size; of two as near, the larger, which loses less when scaled down.
    const paint::IconImage* best = nullptr;
    const auto distance = [size](const paint::IconImage& image) { return std::abs(image.width - size); };
    for (const paint::IconImage& image : *images)
        if (best == nullptr || distance(image) < distance(*best) ||
            (distance(image) == distance(*best) && image.width > best->width))
            best = &image;
    return best;
}

// At the icon size of the day (larger where the display scales its text), from the image
// nearest that size: an exact one as it is, another scaled to it.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    const int size = GetSystemMetrics(SM_CXICON);
    const paint::IconImage* image = IconImageForSize(icon, size);
    paint::Device* device = DeviceOf(dc);
    if (image == nullptr || dc == nullptr) return FALSE;
    if (device == nullptr) return TRUE;
    if (image->width == size && image->height == size) {
        device->DrawIcon({x, y}, *image);
    } else {
        const paint::IconImage scaled = paint::ScaleIcon(*image, size, size);
        device->DrawIcon({x, y}, scaled.argb.empty() ? *image : scaled);
    }
    return TRUE;
}

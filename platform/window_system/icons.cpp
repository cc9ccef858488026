// Icon objects and their drawing; loading from the program's resources is in icon_loading.cpp.
#include "icons.h"

#include <memory>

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
    const paint::IconImage* best = nullptr;
    for (const paint::IconImage& image : *images) {
        const bool fits = image.width >= size;
        if (best == nullptr || (fits && (best->width < size || image.width < best->width)) ||
            (!fits && best->width < size && image.width > best->width))
            best = &image;
    }
    return best;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    const paint::IconImage* image = IconImageForSize(icon, GetSystemMetrics(SM_CXICON));
    paint::Device* device = DeviceOf(dc);
    if (image == nullptr || dc == nullptr) return FALSE;
    if (device) device->DrawIcon({x, y}, *image);
    return TRUE;
}

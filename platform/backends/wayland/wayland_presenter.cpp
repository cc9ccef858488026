// Two shared-memory buffers over anonymous files, brought up to date where they are stale.
#include "wayland_presenter.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace wayland {

Presenter::Presenter(wl_shm* shm, int dotsPerInch)
    : shm_(shm), device_(std::make_unique<paint::PixelDevice>(surface_, dotsPerInch)) {}

Presenter::~Presenter() {
    for (Buffer& buffer : buffers_) Destroy(buffer);
}

void Presenter::Resize(paint::Size content, paint::Size buffer) {
    buffer = {std::max(buffer.width, content.width), std::max(buffer.height, content.height)};
    if (surface_.Extent() == content && bufferSize_ == buffer) return;
    surface_.Resize(content.width, content.height);
    bufferSize_ = buffer;
    // A buffer the compositor holds goes when it is released; it is no longer ours to reuse.
    for (Buffer& held : buffers_) Destroy(held);
    damage_ = paint::Rect::FromSize(0, 0, content.width, content.height);
}

void Presenter::Damage(const paint::Rect& dirty) {
    damage_ =
        damage_.Union(dirty.Intersect(paint::Rect::FromSize(0, 0, surface_.Width(), surface_.Height())));
}

// The compositor may still read a buffer we destroy: it keeps its own reference until done.
void Presenter::Destroy(Buffer& buffer) {
    if (buffer.buffer) wl_buffer_destroy(buffer.buffer);
    if (buffer.pixels) munmap(buffer.pixels, buffer.bytes);
    buffer = Buffer{};
}

void Presenter::Released(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }

// A new file is all zeros: beyond the content the buffer stays transparent.
bool Presenter::Make(Buffer& buffer) {
    const int stride = bufferSize_.width * 4;
    const std::size_t bytes = static_cast<std::size_t>(stride) * bufferSize_.height;
    if (bytes == 0) return false;
    const int file = memfd_create("velmorin-buffer", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (file < 0) return false;
    void* pixels = MAP_FAILED;
    if (ftruncate(file, static_cast<off_t>(bytes)) == 0)
        pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    if (pixels == MAP_FAILED) {
        close(file);
        return false;
    }
    // The compositor maps the file as it is: it can no longer shrink under it.
    fcntl(file, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
    wl_shm_pool* pool = wl_shm_create_pool(shm_, file, static_cast<int32_t>(bytes));
    buffer.buffer = wl_shm_pool_create_buffer(pool, 0, bufferSize_.width, bufferSize_.height, stride,
                                              WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
    close(file);
    static const wl_buffer_listener listener = {Released};
    wl_buffer_add_listener(buffer.buffer, &listener, &buffer);
    buffer.pixels = static_cast<std::uint32_t*>(pixels);
    buffer.bytes = bytes;
    buffer.stale = paint::Rect::FromSize(0, 0, surface_.Width(), surface_.Height());
    return true;
}

bool Presenter::Attach(wl_surface* surface) {
    Buffer* free = nullptr;
    for (Buffer& buffer : buffers_)
        if (!buffer.busy && (!free || (buffer.buffer && !free->buffer))) free = &buffer;
    if (!free || (!free->buffer && !Make(*free))) return false;
    for (Buffer& buffer : buffers_) buffer.stale = buffer.stale.Union(damage_);
    // The surface's 0x00RRGGBB rows become opaque ARGB8888 in the machine's order, as wl_shm
    // wants; only the padding beyond them is transparent.
    const paint::Rect stale = free->stale;
    const int width = bufferSize_.width;
    for (int y = stale.top; y < stale.bottom; ++y) {
        std::uint32_t* to = free->pixels + static_cast<std::size_t>(y) * width + stale.left;
        const std::uint32_t* from = surface_.Row(y) + stale.left;
        for (int x = 0; x < stale.Width(); ++x) to[x] = from[x] | 0xFF000000u;
    }
    lastCopied_ = static_cast<std::size_t>(stale.Width()) * stale.Height() * 4;
    free->stale = {};
    wl_surface_attach(surface, free->buffer, 0, 0);
    wl_surface_damage_buffer(surface, damage_.left, damage_.top, damage_.Width(), damage_.Height());
    free->busy = true;
    damage_ = {};
    return true;
}

}  // namespace wayland

// The pixels the window system paints on, and the two shared-memory buffers they are copied into
// for the compositor: a buffer the compositor still holds is never written, each buffer is
// brought up to date only where it is stale, and only what changed is damaged.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "paint/pixel_device.h"
#include "paint/surface.h"

#include <wayland-client.h>

namespace wayland {

class Presenter {
public:
    Presenter(wl_shm* shm, int dotsPerInch);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    paint::Device& Screen() { return *device_; }
    paint::Surface& Pixels() { return surface_; }
    // The surface takes the content's size, in pixels, and the buffers the given one (whole
    // surface units: at least the content, the rest transparent); made again at the next Attach.
    void Resize(paint::Size content, paint::Size buffer);
    // The device measures and paints at that density from now on.
    void SetDotsPerInch(int dotsPerInch) { device_->SetDotsPerInch(dotsPerInch); }
    // Marks the rectangle as changed since the last attach.
    void Damage(const paint::Rect& dirty);
    bool HasDamage() const { return !damage_.IsEmpty(); }
    // Attaches a free buffer holding the surface's pixels to the surface, damaged where they
    // changed; false (nothing done) while the compositor holds both or memory runs out.
    bool Attach(wl_surface* surface);
    // Bytes the last attach copied into its buffer, for the figures.
    std::size_t LastCopiedBytes() const { return lastCopied_; }

private:
    struct Buffer {
        wl_buffer* buffer = nullptr;
        std::uint32_t* pixels = nullptr;
        std::size_t bytes = 0;
        bool busy = false;  // the compositor reads it until it releases it
        paint::Rect stale;  // where it differs from the surface
    };
    bool Make(Buffer& buffer);
    static void Destroy(Buffer& buffer);
    static void Released(void* data, wl_buffer*);

    wl_shm* shm_;
    paint::Surface surface_;
    paint::Size bufferSize_;
    std::unique_ptr<paint::PixelDevice> device_;
    std::array<Buffer, 2> buffers_;
    paint::Rect damage_;  // changed since the last attach
    std::size_t lastCopied_ = 0;
};

}  // namespace wayland

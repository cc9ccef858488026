// Presenting what the window system painted: the surface it paints on, and the repainted
// rectangles put on our window, straight from the surface's memory or, for a large window on
// this machine, through a segment of shared memory (MIT-SHM).
#pragma once

// Ours first: see x11_connection.h.
#include "paint/pixel_device.h"
#include "paint/surface.h"

#include "x11_connection.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace x11 {

class Presenter {
public:
    explicit Presenter(Connection& connection);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    paint::Device& Screen() { return *device_; }
    paint::Surface& Pixels() { return surface_; }
    // The surface takes that size; true when it changed (the images over it are made again).
    bool Resize(paint::Size size);
    // Makes the images over the surface for the connection's window, once it has one.
    void Attach();
    // Puts the dirty rectangle on the window; of a small one put before, only the part that
    // changed since (an arrow step's digits, not the whole edit).
    void Present(const paint::Rect& dirty);
    // Hears of an Expose: the server no longer shows what was put there, so it is put whole next.
    void NoteExposure(const XEvent& event);
    // Takes the server's word that a shared put is done; false when event is not that.
    bool TakeCompletion(const XEvent& event);
    bool PresentsThroughSharedMemory() const { return shared_.image != nullptr; }
    // An idle window's surface goes back to the system (the server keeps showing its pixels):
    // until the window system, told by TakeLost, paints it whole again, it reads black and what
    // is asked to be put is owed. Not through shared memory, whose segment holds the pixels anyway.
    void GiveBackPixels();
    bool HoldsPixels() const { return image_ && !shared_.image && !lost_; }
    bool TakeLost();  // true once after GiveBackPixels
    // What was asked to be put while the pixels were gone (exposures in the paste's wait), for
    // the window system to paint and present; false when nothing is owed.
    bool TakeOwed(paint::Rect& area);

private:
    bool SharedMemoryPossible();
    bool AttachSharedImage();
    void DestroyImages();
    void WaitSharedImageFree();
    paint::Rect TakeChangedSinceShown(const paint::Rect& area);
    void ForgetShown(const paint::Rect& area);

    Connection& connection_;
    Display* display_;
    paint::Surface surface_;
    std::unique_ptr<paint::PixelDevice> device_;
    GC gc_ = nullptr;
    XImage* image_ = nullptr;  // over surface_'s memory, which it never owns
    struct SharedImage {
        bool asked = false;     // whether the server has it: asked when a window is that large
        bool possible = false;  // the server has MIT-SHM and shares our memory
        int completionType = -1;
        XShmSegmentInfo segment{};
        XImage* image = nullptr;
        bool busy = false;  // the server may still be reading the last put
    } shared_;
    // What the window shows in the last few small rectangles put, kept to tell a repaint's
    // changed pixels from those the server already has. Through shared memory the segment is
    // that copy already, so nothing is kept.
    static constexpr std::size_t MAX_SHOWN = 4;
    static constexpr int MAX_SHOWN_PIXELS = 64 * 64;  // each: an edit's client area and more
    struct Shown {
        paint::Rect area;
        std::vector<std::uint32_t> pixels;  // its rows, top to bottom
    };
    std::vector<Shown> shown_;
    bool lost_ = false;  // the surface's memory was given back
    paint::Rect owed_;
};

}  // namespace x11

// Presenting repainted rectangles: straight from the surface's memory, or through a segment of
// shared memory when the server is on this machine.
#include "x11_presenter.h"

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace x11 {

namespace {

int NativeByteOrder() {
    const std::uint32_t probe = 1;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 1 ? LSBFirst : MSBFirst;
}

// How long a put may keep the shared segment before we give up waiting and synchronise.
constexpr Milliseconds SHARED_PUT_WAIT_MS = 100;

// Below this many pixels a window goes through the socket: a dialog repaints a few small
// rectangles, which the socket carries as fast, and a shared segment would be a second copy of
// every pixel in memory.
constexpr long SHARED_MEMORY_MIN_PIXELS = 512L * 512L;

}  // namespace

Presenter::Presenter(Connection& connection)
    : connection_(connection),
      display_(connection.XDisplay()),
      device_(std::make_unique<paint::PixelDevice>(surface_, connection.DotsPerInch())) {}

Presenter::~Presenter() {
    DestroyImages();
    if (gc_) XFreeGC(display_, gc_);
}

bool Presenter::Resize(paint::Size size) {
    if (surface_.Width() == size.width && surface_.Height() == size.height) return false;
    DestroyImages();  // they point into the pixels that Resize replaces
    surface_.Resize(size.width, size.height);
    return true;
}

// Three round trips (the extension, and the generic events' it brings): only for a window large
// enough to present through it.
bool Presenter::SharedMemoryPossible() {
    if (!shared_.asked) {
        shared_.asked = true;
        if (connection_.IsLocal() && XShmQueryExtension(display_)) {
            shared_.possible = true;
            shared_.completionType = XShmGetEventBase(display_) + ShmCompletion;
        }
    }
    return shared_.possible;
}

void Presenter::Attach() {
    const ::Window window = connection_.WindowId();
    if (image_ || !window) return;
    if (!gc_) {
        XGCValues values{};
        values.graphics_exposures = False;
        gc_ = XCreateGC(display_, window, GCGraphicsExposures, &values);
    }
    // An image over the surface's own memory: XPutImage reads the dirty rows from it directly.
    image_ = XCreateImage(display_, connection_.ChosenVisual(), static_cast<unsigned>(connection_.Depth()),
                          ZPixmap, 0, reinterpret_cast<char*>(surface_.Data()),
                          static_cast<unsigned>(surface_.Width()), static_cast<unsigned>(surface_.Height()),
                          32, surface_.Width() * 4);
    if (image_) image_->byte_order = NativeByteOrder();  // Xlib swaps for a server that differs
    const long pixels = static_cast<long>(surface_.Width()) * surface_.Height();
    if (pixels >= SHARED_MEMORY_MIN_PIXELS && SharedMemoryPossible() && !AttachSharedImage())
        shared_.possible = false;
}

bool Presenter::AttachSharedImage() {
    XShmSegmentInfo& segment = shared_.segment;
    segment = {};
    XImage* image = XShmCreateImage(
        display_, connection_.ChosenVisual(), static_cast<unsigned>(connection_.Depth()), ZPixmap, nullptr,
        &segment, static_cast<unsigned>(surface_.Width()), static_cast<unsigned>(surface_.Height()));
    if (!image) return false;
    if (image->bits_per_pixel != 32) {
        XDestroyImage(image);
        return false;
    }
    segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * image->height,
                           IPC_CREAT | 0600);
    if (segment.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    void* memory = shmat(segment.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        return false;
    }
    segment.shmaddr = image->data = static_cast<char*>(memory);
    segment.readOnly = True;
    // A server in another IPC namespace refuses with BadAccess: then we put through the socket.
    ErrorTrap trap(display_);
    const bool attached = XShmAttach(display_, &segment) && trap.Finish() == Success;
    // Marked for removal now, the segment goes when both sides detach, even if we crash.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (!attached) {
        shmdt(segment.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        return false;
    }
    shared_.image = image;
    shared_.busy = false;
    return true;
}

void Presenter::DestroyImages() {
    shown_.clear();  // a new window or size shows nothing of ours yet
    if (shared_.image) {
        XShmDetach(display_, &shared_.segment);
        XSync(display_, False);  // the server lets go before the memory does
        shmdt(shared_.segment.shmaddr);
        shared_.image->data = nullptr;
        XDestroyImage(shared_.image);
        shared_.image = nullptr;
        shared_.busy = false;
        shared_.possible = true;
    }
    if (image_) {
        image_->data = nullptr;  // the surface owns the pixels, not the image
        XDestroyImage(image_);
        image_ = nullptr;
    }
}

// The segment is written again only after the server has read the last put from it.
void Presenter::WaitSharedImageFree() {
    if (!shared_.busy) return;
    const Connection::EventMatch completion = [](Display*, XEvent* event, XPointer argument) -> Bool {
        const auto* presenter = reinterpret_cast<const Presenter*>(argument);
        return event->type == presenter->shared_.completionType &&
               reinterpret_cast<const XShmCompletionEvent*>(event)->drawable ==
                   presenter->connection_.WindowId();
    };
    XEvent event;
    if (!connection_.AwaitEvent(event, completion, this, connection_.Time().Now() + SHARED_PUT_WAIT_MS))
        XSync(display_, False);
    shared_.busy = false;
}

bool Presenter::TakeCompletion(const XEvent& event) {
    if (event.type != shared_.completionType) return false;
    shared_.busy = false;
    return true;
}

// An idle dialog holds its surface (about 400 kB) only to present it again: the server shows
// it, and the window system can paint it again at the next change.
void Presenter::GiveBackPixels() {
    if (!HoldsPixels()) return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(surface_.Data());
    const std::uintptr_t last = first + static_cast<std::uintptr_t>(surface_.Width()) * surface_.Height() * 4;
    // Whole pages inside the pixels only: the allocator's own words lie round them.
    const std::uintptr_t from = (first + page - 1) / page * page, to = last / page * page;
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    // The pages kept (the ends) are painted again too: the window system paints everything.
    lost_ = true;
}

bool Presenter::TakeLost() {
    const bool lost = lost_;
    lost_ = false;
    return lost;
}

bool Presenter::TakeOwed(paint::Rect& area) {
    if (!lost_ || owed_.IsEmpty()) return false;
    area = owed_;
    owed_ = {};
    return true;
}

void Presenter::Present(const paint::Rect& dirty) {
    if (lost_) {
        owed_ = owed_.Union(dirty);
        return;
    }
    paint::Rect area = dirty.Union(owed_).Intersect({0, 0, surface_.Width(), surface_.Height()});
    owed_ = {};
    const ::Window window = connection_.WindowId();
    if (!window || !image_ || area.IsEmpty()) return;
    if (shared_.image) {
        const auto width = static_cast<unsigned>(area.Width()), height = static_cast<unsigned>(area.Height());
        WaitSharedImageFree();
        for (int y = area.top; y < area.bottom; ++y)
            std::memcpy(shared_.image->data + static_cast<std::size_t>(y) * shared_.image->bytes_per_line +
                            static_cast<std::size_t>(area.left) * 4,
                        surface_.Row(y) + area.left, width * 4);
        XShmPutImage(display_, window, gc_, shared_.image, area.left, area.top, area.left, area.top, width,
                     height, True);
        shared_.busy = true;
    } else {
        const paint::Rect changed = TakeChangedSinceShown(area);
        if (changed.IsEmpty()) return;
        XPutImage(display_, window, gc_, image_, changed.left, changed.top, changed.left, changed.top,
                  static_cast<unsigned>(changed.Width()), static_cast<unsigned>(changed.Height()));
    }
    XFlush(display_);
}

void Presenter::NoteExposure(const XEvent& event) {
    if (event.type != Expose || event.xexpose.window != connection_.WindowId()) return;
    ForgetShown(
        paint::Rect::FromSize(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height));
}

// The smallest rectangle of area holding every pixel that differs from what the window shows
// (all of area when that is not known), and what the window will show there once it is put kept,
// when small; whatever else was kept over area is out of date. A rectangle put again, as an
// edit's is at every change, is compared and brought up to date in the same pass and in the
// storage it already has.
paint::Rect Presenter::TakeChangedSinceShown(const paint::Rect& area) {
    auto known = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.area == area; });
    if (known == shown_.end()) {
        ForgetShown(area);
        if (area.Width() * area.Height() > MAX_SHOWN_PIXELS) return area;
        Shown kept;
        if (shown_.size() == MAX_SHOWN) {
            kept = std::move(shown_.front());
            shown_.erase(shown_.begin());
        }
        kept.area = area;
        kept.pixels.clear();
        for (int y = area.top; y < area.bottom; ++y)
            kept.pixels.insert(kept.pixels.end(), surface_.Row(y) + area.left, surface_.Row(y) + area.right);
        shown_.push_back(std::move(kept));
        return area;
    }
    // The newest kept goes last, as a new one would.
    std::rotate(known, known + 1, shown_.end());
    Shown& kept = shown_.back();
    std::erase_if(shown_, [&](const Shown& s) { return &s != &kept && !s.area.Intersect(area).IsEmpty(); });
    paint::Rect changed{area.right, area.bottom, area.left, area.top};
    std::uint32_t* was = shown_.back().pixels.data();
    for (int y = area.top; y < area.bottom; ++y, was += area.Width()) {
        const std::uint32_t* row = surface_.Row(y) + area.left;
        int first = 0, last = area.Width();
        while (first < last && row[first] == was[first]) ++first;
        if (first == last) continue;
        while (row[last - 1] == was[last - 1]) --last;
        std::copy(row + first, row + last, was + first);
        changed = {std::min(changed.left, area.left + first), std::min(changed.top, y),
                   std::max(changed.right, area.left + last), y + 1};
    }
    return changed.IsEmpty() ? paint::Rect{} : changed;
}

void Presenter::ForgetShown(const paint::Rect& area) {
    std::erase_if(shown_, [&](const Shown& s) { return !s.area.Intersect(area).IsEmpty(); });
}

}  // namespace x11

// The top-level window and its frames.
#include "wayland_window.h"

#include <algorithm>
#include <utility>

#include "text/utf8.h"

namespace wayland {

namespace {

// The desktop file's id (packaging/), by which a desktop finds the program's name and icon.
constexpr const char* APP_ID = "velmorin";

}  // namespace

Window::Window(Connection& connection, Presenter& presenter)
    : connection_(connection), presenter_(presenter), scale_(connection.Scale() * SCALE_UNIT) {}

Window::~Window() {
    if (frame_) wl_callback_destroy(frame_);
    if (fractional_) wp_fractional_scale_v1_destroy(fractional_);
    if (viewport_) wp_viewport_destroy(viewport_);
    if (decoration_) zxdg_toplevel_decoration_v1_destroy(decoration_);
    if (toplevel_) xdg_toplevel_destroy(toplevel_);
    if (shellSurface_) xdg_surface_destroy(shellSurface_);
    if (surface_) wl_surface_destroy(surface_);
    wl_display_flush(connection_.Display());
}

void Window::Configured(void* data, xdg_surface* surface, uint32_t serial) {
    Window& self = *static_cast<Window*>(data);
    xdg_surface_ack_configure(surface, serial);
    const bool first = !self.configured_;
    self.configured_ = true;
    // Each configure wants a commit after its ack; the first one also the first frame, if painted.
    if (first && self.sized_ && self.presented_ && self.presenter_.HasDamage())
        self.Commit();
    else
        wl_surface_commit(self.surface_);
}

void Window::ToplevelClose(void* data, xdg_toplevel*) { static_cast<Window*>(data)->closeRequested_ = true; }

void Window::DecorationMode(void* data, zxdg_toplevel_decoration_v1*, uint32_t mode) {
    Window& self = *static_cast<Window*>(data);
    // Before its first answer the window system laid out as if the compositor drew the caption.
    const bool before = self.decorationsKnown_ ? self.serverDecorated_ : true;
    self.serverDecorated_ = mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE;
    self.decorationsKnown_ = true;
    // Its answer may change at any configure (a person's choice in the compositor): once the
    // window is laid out, the window system draws its own caption again, or stops.
    if (self.sized_ && before != self.serverDecorated_) self.frameChanged_ = true;
}

void Window::FrameDone(void* data, wl_callback* callback, uint32_t) {
    Window& self = *static_cast<Window*>(data);
    wl_callback_destroy(callback);
    self.frame_ = nullptr;
    self.CommitPending();
}

void Window::Entered(void* data, wl_surface*, wl_output* output) {
    Window& self = *static_cast<Window*>(data);
    if (std::find(self.outputs_.begin(), self.outputs_.end(), output) == self.outputs_.end())
        self.outputs_.push_back(output);
}

void Window::Left(void* data, wl_surface*, wl_output* output) {
    std::vector<wl_output*>& outputs = static_cast<Window*>(data)->outputs_;
    outputs.erase(std::remove(outputs.begin(), outputs.end(), output), outputs.end());
}

void Window::PreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale) {
    static_cast<Window*>(data)->preferred_ = ClampedScale(scale);
}

// Where the compositor has a preference, it; else the densest output the window is on, so that
// a window across two is sharp on both; on none (not yet shown, or moved off every output) as it is.
int Window::WantedScale() const {
    if (fractional_ && preferred_ > 0) return preferred_;
    int largest = 0;
    for (const wl_output* output : outputs_) largest = std::max(largest, connection_.ScaleOf(output));
    return largest > 0 ? largest * SCALE_UNIT : scale_;
}

void Window::Create() {
    const Globals& g = connection_.Offered();
    surface_ = wl_compositor_create_surface(g.compositor);
    shellSurface_ = xdg_wm_base_get_xdg_surface(g.shell, surface_);
    static const xdg_surface_listener surfaceListener = {Configured};
    xdg_surface_add_listener(shellSurface_, &surfaceListener, this);
    toplevel_ = xdg_surface_get_toplevel(shellSurface_);
    // Bounds (version 4) and capabilities (5) are never sent at the version bound.
    static const xdg_toplevel_listener toplevelListener = {ToplevelConfigure, ToplevelClose, nullptr,
                                                           nullptr};
    xdg_toplevel_add_listener(toplevel_, &toplevelListener, this);
    xdg_toplevel_set_app_id(toplevel_, APP_ID);
    if (g.decorations) {
        decoration_ = zxdg_decoration_manager_v1_get_toplevel_decoration(g.decorations, toplevel_);
        static const zxdg_toplevel_decoration_v1_listener decorationListener = {DecorationMode};
        zxdg_toplevel_decoration_v1_add_listener(decoration_, &decorationListener, this);
        zxdg_toplevel_decoration_v1_set_mode(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
    static const wl_surface_listener outputsListener = {Entered, Left};
    wl_surface_add_listener(surface_, &outputsListener, this);
    if (g.viewporter && g.fractionalScale) {
        viewport_ = wp_viewporter_get_viewport(g.viewporter, surface_);
        fractional_ = wp_fractional_scale_manager_v1_get_fractional_scale(g.fractionalScale, surface_);
        static const wp_fractional_scale_v1_listener fractionalListener = {PreferredScale};
        wp_fractional_scale_v1_add_listener(fractional_, &fractionalListener, this);
    }
}

void Window::Show(const TopLevelWindow& window, bool sized, paint::Size units) {
    const bool created = surface_ == nullptr;
    if (created) Create();
    xdg_toplevel_set_title(toplevel_, text::CaptionText(window.title).c_str());
    if (sized && !(sized_ && units == units_)) {
        xdg_toplevel_set_min_size(toplevel_, units.width, units.height);
        xdg_toplevel_set_max_size(toplevel_, units.width, units.height);
        units_ = units;
        sized_ = true;
    }
    // The first commit has no buffer: it asks for the first configure, and the window appears
    // only with its first whole frame.
    if (created) wl_surface_commit(surface_);
    wl_display_flush(connection_.Display());
    // Who draws the caption decides the window's frame, which the window system lays out next:
    // a compositor that offers decorations answers our request before that (one round trip).
    if (created && decoration_) connection_.RoundTrip();
}

void Window::Present(const paint::Rect& dirty) {
    presenter_.Damage(dirty);
    if (!dirty.IsEmpty()) presented_ = true;
    CommitPending();
}

// The window system presents only once the whole dialog has painted: before, the buffer would
// show the surface's black.
void Window::CommitPending() {
    if (configured_ && sized_ && presented_ && !frame_ && presenter_.HasDamage()) Commit();
}

// A buffer scale or a viewport changes only with the buffer of its size, in the same commit.
void Window::ApplyScale() {
    if (viewport_) {
        if (units_ == appliedUnits_) return;
        wp_viewport_set_destination(viewport_, units_.width, units_.height);
        appliedUnits_ = units_;
        return;
    }
    const int whole = std::max(1, scale_ / SCALE_UNIT);
    if (whole == appliedScale_) return;
    wl_surface_set_buffer_scale(surface_, whole);
    appliedScale_ = whole;
}

// A frame callback paces a run of frames: a commit soon after another asks when the compositor
// has shown it, and what comes meanwhile waits for that. A lone frame (the caret's blink) asks
// nothing, which spares the program a wake-up for the answer.
void Window::Commit() {
    if (!presenter_.Attach(surface_)) return;  // both held: the next release or frame brings it
    ApplyScale();
    const Milliseconds now = connection_.Time().Now();
    if (lastCommit_ != 0 && now - lastCommit_ < LONE_FRAME_MS) {
        frame_ = wl_surface_frame(surface_);
        static const wl_callback_listener frameListener = {FrameDone};
        wl_callback_add_listener(frame_, &frameListener, this);
    }
    lastCommit_ = now;
    wl_surface_commit(surface_);
}

void Window::BeginMove(wl_seat* seat, uint32_t serial) {
    if (toplevel_ && seat) xdg_toplevel_move(toplevel_, seat, serial);
}

bool Window::TakeFrameChange() { return std::exchange(frameChanged_, false); }

bool Window::TakeCloseRequest() {
    const bool requested = closeRequested_;
    closeRequested_ = false;
    return requested;
}

}  // namespace wayland

// The top-level window: a surface with the shell's toplevel role, titled by the caption, with
// the desktop file's id as its app id and a fixed size; server-side decorations asked for
// where the compositor offers them. Frames are paced by frame callbacks: what is presented
// while the compositor has not yet shown the last frame waits for it, as one frame. Its scale
// follows the outputs it is on (the largest of their integer scales), or the compositor's
// preferred fractional scale where it offers one, drawn through a viewport.
#pragma once

#include <string>
#include <vector>

#include "window_system/backend.h"

#include "wayland_connection.h"
#include "wayland_presenter.h"
#include "wayland_scale.h"

namespace wayland {

class Window {
public:
    Window(Connection& connection, Presenter& presenter);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Makes the toplevel if there is none yet, and gives it the title and, when sized, the
    // fixed size in surface units (the buffer's follows from the scale).
    void Show(const TopLevelWindow& window, bool sized, paint::Size units);
    // The scale the window is drawn at, in 120ths, and the one it should be drawn at now (the
    // outputs it entered, or the compositor's preference); they differ until SetScale.
    int Scale() const { return scale_; }
    int WantedScale() const;
    // Drawn at that scale from the next frame on (its buffer's size then follows from Show).
    void SetScale(int scale) { scale_ = scale; }
    // The rectangle changed (device pixels): presented with the next frame.
    void Present(const paint::Rect& dirty);
    // Presents what waited for a frame or for a buffer the compositor has since released.
    void CommitPending();
    // Whether the compositor draws the caption (it agreed to server-side decorations), once it
    // has said (DecorationsKnown).
    bool DecoratedByCompositor() const { return serverDecorated_; }
    bool DecorationsKnown() const { return decorationsKnown_; }
    // Whether the first whole frame went to the compositor.
    bool Shown() const { return lastCommit_ != 0; }
    // The person pressed on the caption: the compositor moves the window (serial: the press's).
    void BeginMove(wl_seat* seat, uint32_t serial);
    // The compositor's close box (or its own way to close) was used; once.
    bool TakeCloseRequest();
    // The compositor changed its mind on who draws the caption since the window was sized; once.
    bool TakeFrameChange();
    wl_surface* Surface() const { return surface_; }

private:
    static void Configured(void* data, xdg_surface* surface, uint32_t serial);
    static void ToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
    static void ToplevelClose(void* data, xdg_toplevel*);
    static void DecorationMode(void* data, zxdg_toplevel_decoration_v1*, uint32_t mode);
    static void FrameDone(void* data, wl_callback* callback, uint32_t);
    static void Entered(void* data, wl_surface*, wl_output* output);
    static void Left(void* data, wl_surface*, wl_output* output);
    static void PreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale);
    // The scale and the viewport that go with the buffer attached next.
    void ApplyScale();
    void Create();
    void Commit();

    Connection& connection_;
    Presenter& presenter_;
    wl_surface* surface_ = nullptr;
    xdg_surface* shellSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    zxdg_toplevel_decoration_v1* decoration_ = nullptr;
    wp_viewport* viewport_ = nullptr;  // with a fractional scale
    wp_fractional_scale_v1* fractional_ = nullptr;
    std::vector<wl_output*> outputs_;   // those the surface is on
    int scale_;                         // drawn at, in 120ths
    int preferred_ = 0;                 // the compositor's fractional preference; 0 before it said
    int appliedScale_ = 1;              // the surface's buffer scale as committed
    paint::Size units_, appliedUnits_;  // the window's size in units; the viewport's as committed
    wl_callback* frame_ = nullptr;      // the compositor has not yet shown the last frame
    // A commit this long after the last is a lone frame, which asks for no frame callback.
    static constexpr Milliseconds LONE_FRAME_MS = 50;
    Milliseconds lastCommit_ = 0;  // 0 before the first
    bool configured_ = false;      // the first configure came: a buffer may be attached
    bool sized_ = false;           // the real size is known
    bool presented_ = false;       // the window system presented its first whole frame
    bool serverDecorated_ = false, decorationsKnown_ = false;
    bool closeRequested_ = false;
    bool frameChanged_ = false;
};

}  // namespace wayland

// The connection to the compositor: the display, the globals it offers (bound at the versions
// we speak), the outputs' scale, and the wait, which sleeps on the display's socket, on the
// window system's descriptors and on a deadline. A compositor that goes away ends the program
// with one line and status 1, as a lost X server does.
#pragma once

#include <poll.h>

#include <memory>
#include <string>
#include <vector>

#include "window_system/clock.h"

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "primary-selection-unstable-v1-client-protocol.h"
#include "text-input-unstable-v3-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

namespace wayland {

// What the compositor offers that we use; null where it offers none.
struct Globals {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* shell = nullptr;
    wl_seat* seat = nullptr;  // bound by BindSeat, with its listener before the seat speaks
    uint32_t seatName = 0, seatVersion = 0;
    wl_data_device_manager* dataDevices = nullptr;
    zwp_primary_selection_device_manager_v1* primarySelections = nullptr;
    zxdg_decoration_manager_v1* decorations = nullptr;
    // Both or neither: a fractional scale is drawn at through a viewport.
    wp_viewporter* viewporter = nullptr;
    wp_fractional_scale_manager_v1* fractionalScale = nullptr;
    zwp_text_input_manager_v3* textInputs = nullptr;  // input methods
};

// An output the compositor offers, and the integer scale it last said.
struct Output {
    wl_output* output = nullptr;
    int scale = 1;
};

class Connection {
public:
    // Null, with a one-line reason, when there is no compositor or it lacks what a window needs.
    static std::unique_ptr<Connection> Open(const char* name, std::string& whyNot);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The registry's announcement of a global: bound when it is one we use.
    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t version);

    wl_display* Display() const { return display_; }
    const Globals& Offered() const { return globals_; }
    // The largest integer scale of the outputs: the window's density until it enters one.
    int Scale() const;
    // The scale of that output; 0 for one we do not know.
    int ScaleOf(const wl_output* output) const;
    const Clock& Time() const { return clock_; }

    // Dispatches what has arrived without reading the socket.
    void DispatchPending();
    // Sends what is queued, then sleeps until the compositor sends something (dispatched,
    // true), one of the watched descriptors is ready or the clock reaches until (false).
    bool Wait(Milliseconds until, std::vector<pollfd>* watched);
    // A round trip: everything asked so far has been answered.
    void RoundTrip();
    // Binds the first seat, whose listener is added before its first event comes; null for none.
    wl_seat* BindSeat(const wl_seat_listener& listener, void* data);

private:
    Connection() = default;
    // One line and status 1: without its compositor the program has nothing to show on.
    [[noreturn]] void Lost() const;
    void CheckAlive() const;

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    Globals globals_;
    std::vector<std::unique_ptr<Output>> outputs_;  // each its listener's data
    SystemClock clock_;
};

}  // namespace wayland

// The connection to the compositor: its globals, the outputs' scale, and the wait.
#include "wayland_connection.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace wayland {

namespace {

// The versions we speak: a compositor's higher ones are bound at these.
constexpr uint32_t COMPOSITOR_VERSION = 4;  // wl_surface.damage_buffer
constexpr uint32_t SHM_VERSION = 1;
constexpr uint32_t SHELL_VERSION = 2;
// The listener handed to BindSeat must fill the handlers of events up to this version: libwayland
// ends the program when an event arrives whose handler is null.
constexpr uint32_t SEAT_VERSION = 8;    // wl_pointer.axis_value120
// Global passes over an output offered below this version, since it would never tell its scale;
// such an output has no entry in outputs_.
constexpr uint32_t OUTPUT_VERSION = 2;  // wl_output.scale
constexpr uint32_t DATA_DEVICE_VERSION = 3;
constexpr uint32_t PRIMARY_SELECTION_VERSION = 1;
constexpr uint32_t DECORATION_VERSION = 1;
constexpr uint32_t VIEWPORTER_VERSION = 1;
constexpr uint32_t FRACTIONAL_SCALE_VERSION = 1;
constexpr uint32_t TEXT_INPUT_VERSION = 1;

// Asking for more than the compositor offers is a protocol error, so the lower version wins:
// wl_compositor offered at 6 is bound at 4, one offered at 3 stays at 3.
template <typename Proxy>
Proxy* Bind(wl_registry* registry, uint32_t name, const wl_interface& interface, uint32_t offered,
            uint32_t ours) {
    return static_cast<Proxy*>(wl_registry_bind(registry, name, &interface, std::min(offered, ours)));
}

// The shell asks whether we still answer; a client that does not is marked as hung.
void Ping(void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); }
// libwayland keeps the pointer to a listener, not a copy, so the listeners here have static
// lifetime.
const xdg_wm_base_listener SHELL_LISTENER = {Ping};

// The empty handlers have to exist: an event with a null handler would end the program.
void OutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                    int32_t) {}
void OutputMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
void OutputDone(void*, wl_output*) {}
// The data is the Output that Global registered. The factor is kept between 1 and 8, so 0 becomes
// 1 and 12 becomes 8, and a known output never has the 0 that ScaleOf returns for an unknown one.
void OutputScale(void* data, wl_output*, int32_t factor) {
    static_cast<Output*>(data)->scale = std::clamp(factor, 1, 8);  // beyond 8 is no real screen's
}
void OutputText(void*, wl_output*, const char*) {}
const wl_output_listener OUTPUT_LISTENER = {OutputGeometry, OutputMode, OutputDone,
                                            OutputScale,    OutputText, OutputText};

// A global that goes (an output unplugged) is one we stop hearing from; nothing to do.
const wl_registry_listener REGISTRY_LISTENER = {Connection::Global, [](void*, wl_registry*, uint32_t) {}};

}  // namespace

// Runs for each announcement while events are dispatched, first within Open's round trips. The
// null checks keep the first global of a kind; a second one matches no branch and is ignored.
// Outputs are the exception, as each one is added to the list.
void Connection::Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                        uint32_t version) {
    Connection& self = *static_cast<Connection*>(data);
    Globals& g = self.globals_;
    // As a string_view the name is compared by its characters; two plain char pointers would be
    // compared by address.
    const std::string_view offered = interface;
    if (offered == wl_compositor_interface.name && !g.compositor) {
        g.compositor =
            Bind<wl_compositor>(registry, name, wl_compositor_interface, version, COMPOSITOR_VERSION);
    } else if (offered == wl_shm_interface.name && !g.shm) {
        g.shm = Bind<wl_shm>(registry, name, wl_shm_interface, version, SHM_VERSION);
    } else if (offered == xdg_wm_base_interface.name && !g.shell) {
        g.shell = Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, SHELL_VERSION);
        // Added before control returns to the dispatcher, so no ping can come while the shell has
        // no listener.
        xdg_wm_base_add_listener(g.shell, &SHELL_LISTENER, nullptr);
    } else if (offered == wl_seat_interface.name && !g.seatName) {
        // The seat is only noted here and bound later by BindSeat, whose caller brings the
        // listener. A seatName of 0 means that no seat was seen.
        g.seatName = name;
        g.seatVersion = version;
    } else if (offered == wl_data_device_manager_interface.name && !g.dataDevices) {
        g.dataDevices = Bind<wl_data_device_manager>(registry, name, wl_data_device_manager_interface,
                                                     version, DATA_DEVICE_VERSION);
    } else if (offered == zwp_primary_selection_device_manager_v1_interface.name && !g.primarySelections) {
        g.primarySelections = Bind<zwp_primary_selection_device_manager_v1>(
            registry, name, zwp_primary_selection_device_manager_v1_interface, version,
            PRIMARY_SELECTION_VERSION);
    } else if (offered == zxdg_decoration_manager_v1_interface.name && !g.decorations) {
        g.decorations = Bind<zxdg_decoration_manager_v1>(registry, name, zxdg_decoration_manager_v1_interface,
                                                         version, DECORATION_VERSION);
    } else if (offered == wp_viewporter_interface.name && !g.viewporter) {
        g.viewporter =
            Bind<wp_viewporter>(registry, name, wp_viewporter_interface, version, VIEWPORTER_VERSION);
    } else if (offered == wp_fractional_scale_manager_v1_interface.name && !g.fractionalScale) {
        g.fractionalScale = Bind<wp_fractional_scale_manager_v1>(
            registry, name, wp_fractional_scale_manager_v1_interface, version, FRACTIONAL_SCALE_VERSION);
    } else if (offered == zwp_text_input_manager_v3_interface.name && !g.textInputs) {
        g.textInputs = Bind<zwp_text_input_manager_v3>(registry, name, zwp_text_input_manager_v3_interface,
                                                       version, TEXT_INPUT_VERSION);
    } else if (offered == wl_output_interface.name && version >= OUTPUT_VERSION) {
        // Held on the heap because the listener keeps its address, which must stay the same when
        // outputs_ grows.
        auto output = std::make_unique<Output>();
        output->output = Bind<wl_output>(registry, name, wl_output_interface, version, OUTPUT_VERSION);
        wl_output_add_listener(output->output, &OUTPUT_LISTENER, output.get());
        self.outputs_.push_back(std::move(output));
    }
}

// A null name leaves the choice to libwayland. On each failure whyNot is set and the half-built
// connection is released by its destructor, which copes with members still null.
std::unique_ptr<Connection> Connection::Open(const char* name, std::string& whyNot) {
    std::unique_ptr<Connection> connection(new Connection);
    connection->display_ = wl_display_connect(name);
    if (!connection->display_) {
        // Follows the fallback of wl_display_connect, the environment variable and then wayland-0,
        // so that the message names the display that was tried.
        const char* shown = name ? name : std::getenv("WAYLAND_DISPLAY");
        whyNot = std::string("cannot connect to the Wayland compositor ") + (shown ? shown : "wayland-0") +
                 ": " + std::strerror(errno);
        return nullptr;
    }
    connection->registry_ = wl_display_get_registry(connection->display_);
    wl_registry_add_listener(connection->registry_, &REGISTRY_LISTENER, connection.get());
    // The globals, then what the bound ones tell at once (the outputs' scale, the seat's kinds).
    if (wl_display_roundtrip(connection->display_) < 0 || wl_display_roundtrip(connection->display_) < 0) {
        whyNot = "the Wayland compositor closed the connection while it was being set up";
        return nullptr;
    }
    const Globals& g = connection->globals_;
    // Only these three are required, and the first one absent is named: without both wl_shm and
    // xdg_wm_base the message tells of wl_shm. The other globals may stay null, and their users
    // must check, as Clipboard::Attach does.
    const char* missing = !g.compositor ? "wl_compositor"
                          : !g.shm      ? "wl_shm"
                          : !g.shell    ? "xdg_wm_base"
                                        : nullptr;
    if (missing) {
        whyNot = std::string("the Wayland compositor offers no ") + missing;
        return nullptr;
    }
    return connection;
}

// Proxies go before the display they belong to, so the disconnect comes last. Whatever else was
// made from these globals, such as the clipboard's device, has to be destroyed before the
// connection.
Connection::~Connection() {
    if (!display_) return;
    for (const auto& output : outputs_) wl_output_destroy(output->output);
    if (globals_.decorations) zxdg_decoration_manager_v1_destroy(globals_.decorations);
    if (globals_.fractionalScale) wp_fractional_scale_manager_v1_destroy(globals_.fractionalScale);
    if (globals_.viewporter) wp_viewporter_destroy(globals_.viewporter);
    if (globals_.textInputs) zwp_text_input_manager_v3_destroy(globals_.textInputs);
    if (globals_.primarySelections)
        zwp_primary_selection_device_manager_v1_destroy(globals_.primarySelections);
    if (globals_.dataDevices) wl_data_device_manager_destroy(globals_.dataDevices);
    if (globals_.seat) wl_seat_destroy(globals_.seat);
    if (globals_.shell) xdg_wm_base_destroy(globals_.shell);
    if (globals_.shm) wl_shm_destroy(globals_.shm);
    if (globals_.compositor) wl_compositor_destroy(globals_.compositor);
    if (registry_) wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

// Starts from 1, which is also the answer with no outputs; outputs at 1 and 2 give 2.
int Connection::Scale() const {
    int largest = 1;
    for (const auto& output : outputs_) largest = std::max(largest, output->scale);
    return largest;
}

int Connection::ScaleOf(const wl_output* output) const {
    for (const auto& known : outputs_)
        if (known->output == output) return known->scale;
    return 0;
}

// The display's error is an errno value; when it has none, EPIPE supplies the text. _Exit runs no
// destructors or exit handlers, so nothing tries to use the dead connection on the way out.
void Connection::Lost() const {
    const int error = wl_display_get_error(display_);
    std::fprintf(stderr, "velmorin: lost the Wayland compositor (%s)\n",
                 error == EPROTO ? "protocol error" : std::strerror(error ? error : EPIPE));
    std::_Exit(1);
}

// The display keeps a fatal error once it is set, so a check after the fact still finds it.
void Connection::CheckAlive() const {
    if (wl_display_get_error(display_) != 0) Lost();
}

void Connection::DispatchPending() {
    if (wl_display_dispatch_pending(display_) < 0) Lost();
}

// Null also when the seat is bound already, so a second call cannot replace the first listener.
// The listener and its data must outlive the seat's events, the first of which comes at a later
// dispatch.
wl_seat* Connection::BindSeat(const wl_seat_listener& listener, void* data) {
    if (!globals_.seatName || globals_.seat) return nullptr;
    globals_.seat =
        Bind<wl_seat>(registry_, globals_.seatName, wl_seat_interface, globals_.seatVersion, SEAT_VERSION);
    wl_seat_add_listener(globals_.seat, &listener, data);
    return globals_.seat;
}

// Sleeps without a deadline, and listeners run inside the call.
void Connection::RoundTrip() {
    if (wl_display_roundtrip(display_) < 0) Lost();
}

bool Connection::Wait(Milliseconds until, std::vector<pollfd>* watched) {
    // Another thread never reads this display, so preparing fails only while events wait.
    while (wl_display_prepare_read(display_) != 0) DispatchPending();
    // A full socket (EAGAIN) drains while we sleep on it: ask for POLLOUT then.
    bool unsent = false;
    // Flushed before sleeping, or the compositor might never see the requests whose answers we
    // wait for. From the successful prepare on, each path must read or cancel.
    if (wl_display_flush(display_) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(display_);
            Lost();
        }
        unsent = true;
    }
    // For poll, -1 sleeps without limit, which is what NEVER asks for.
    int timeout = -1;
    if (until == ALREADY_PAST) {
        timeout = 0;
    } else if (until != NEVER) {
        const Milliseconds now = clock_.Now();
        // With the clock at 1000, a deadline of 1250 gives 250 and one of 900 gives 0. A longer
        // wait than an int holds is cut to INT_MAX.
        timeout = now >= until ? 0 : static_cast<int>(std::min<Milliseconds>(until - now, INT_MAX));
    }
    std::vector<pollfd> none;
    std::vector<pollfd>& descriptors = watched ? *watched : none;
    // Ours goes last so that it can be taken off again: the caller gets back its own entries, with
    // revents filled in for it to serve.
    descriptors.push_back(
        {wl_display_get_fd(display_), static_cast<short>(POLLIN | (unsent ? POLLOUT : 0)), 0});
    const int ready = poll(descriptors.data(), descriptors.size(), timeout);
    const pollfd ours = descriptors.back();
    descriptors.pop_back();
    // POLLOUT alone means only that there is room to send: the read is cancelled, and the next
    // Wait flushes again. A hang-up goes through the read, which reports the loss.
    if (ready > 0 && (ours.revents & (POLLIN | POLLHUP | POLLERR))) {
        // This only queues the events; their listeners run in DispatchPending below.
        if (wl_display_read_events(display_) < 0) Lost();
    } else {
        wl_display_cancel_read(display_);
    }
    DispatchPending();
    CheckAlive();
    if (ready <= 0) return ready < 0 && errno == EINTR;  // interrupted: look again
    // When the compositor and a watched pipe are ready together, the events have been dispatched
    // above and the answer is still false.
    for (const pollfd& descriptor : descriptors)
        if (descriptor.revents != 0) return false;  // theirs first: the window system serves them
    return true;
}

}  // namespace wayland

// An input method for the tests, on a compositor that relays input methods to its clients'
// text inputs. It says on its standard output, a line each, what the focused text input tells
// it ("activate", "deactivate", "surrounding\tTEXT\tCURSOR\tANCHOR", "content\tHINT\tPURPOSE",
// "done", "unavailable"), and does what each line of the FIFO named by its argument asks, as
// one commit of the method: tab-separated actions "preedit=TEXT@CURSOR", "commit=TEXT",
// "delete=BEFORE,AFTER".
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "input-method-unstable-v2-client-protocol.h"

namespace {

// State the listeners share: main passes its address as their data pointer. The first round trip
// fills seat and manager, and method can be requested only after that.
struct Method {
    wl_seat* seat = nullptr;
    zwp_input_method_manager_v2* manager = nullptr;
    zwp_input_method_v2* method = nullptr;
    uint32_t serial = 0;  // the dones so far, which each commit names
};

// Flushed per line because stdout into a pipe is block-buffered, and a reader waiting for a line
// would not see it.
void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Runs while main waits in its first round trip. Of several seats the first announced is kept;
// other interfaces are passed over.
void Announced(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* method = static_cast<Method*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !method->seat)
        method->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwp_input_method_manager_v2_interface.name) == 0)
        method->manager = static_cast<zwp_input_method_manager_v2*>(
            wl_registry_bind(registry, name, &zwp_input_method_manager_v2_interface, 1));
}
// Does nothing, but the slot must be filled: libwayland aborts when an event arrives for a null
// listener entry.
void Withdrawn(void*, wl_registry*, uint32_t) {}
const wl_registry_listener REGISTRY = {Announced, Withdrawn};

void Activate(void*, zwp_input_method_v2*) { Say("activate"); }
void Deactivate(void*, zwp_input_method_v2*) { Say("deactivate"); }
void Surrounding(void*, zwp_input_method_v2*, const char* text, uint32_t cursor, uint32_t anchor) {
    Say(std::string("surrounding\t") + text + "\t" + std::to_string(cursor) + "\t" + std::to_string(anchor));
}
void Cause(void*, zwp_input_method_v2*, uint32_t) {}
void Content(void*, zwp_input_method_v2*, uint32_t hint, uint32_t purpose) {
    Say("content\t" + std::to_string(hint) + "\t" + std::to_string(purpose));
}
// Counting here keeps serial equal to the dones received: after two of them, the next commit
// carries 2.
void Done(void* data, zwp_input_method_v2*) {
    ++static_cast<Method*>(data)->serial;
    Say("done");
}
void Unavailable(void*, zwp_input_method_v2*) { Say("unavailable"); }
// The entries are matched to events by position, so their order has to stay the protocol's.
const zwp_input_method_v2_listener METHOD = {Activate, Deactivate, Surrounding, Cause,
                                             Content,  Done,       Unavailable};

// One line of the FIFO: its actions, then the commit that makes them one change.
void Act(Method& method, const std::string& line) {
    std::istringstream actions(line);
    for (std::string action; std::getline(actions, action, '\t');) {
        const std::size_t equals = action.find('=');
        // An action without "=" is skipped, yet the commit below is still sent, even for an empty
        // line.
        if (equals == std::string::npos) continue;
        // Splits at the first "=", so the text may hold more of them: "commit=a=b" commits "a=b".
        const std::string verb = action.substr(0, equals), what = action.substr(equals + 1);
        if (verb == "commit") {
            zwp_input_method_v2_commit_string(method.method, what.c_str());
        } else if (verb == "preedit") {
            // The last "@" divides text from cursor: "preedit=a@b@3" gives "a@b" with the cursor
            // at byte 3. Without one, substr takes the whole text and the cursor is -1, which
            // hides it.
            const std::size_t at = what.rfind('@');
            const std::string text = what.substr(0, at);
            const int cursor = at == std::string::npos ? -1 : std::atoi(what.c_str() + at + 1);
            zwp_input_method_v2_set_preedit_string(method.method, text.c_str(), cursor, cursor);
        } else if (verb == "delete") {
            // strtoul stops at the comma, so "delete=3,1" gives 3 bytes before and 1 after;
            // "delete=3" gives 3 and 0.
            const std::size_t comma = what.find(',');
            zwp_input_method_v2_delete_surrounding_text(
                method.method, static_cast<uint32_t>(std::strtoul(what.c_str(), nullptr, 10)),
                comma == std::string::npos
                    ? 0
                    : static_cast<uint32_t>(std::strtoul(what.c_str() + comma + 1, nullptr, 10)));
        }
    }
    zwp_input_method_v2_commit(method.method, method.serial);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: input_method FIFO\n");
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "input_method: no compositor\n");
        return 1;
    }
    Method method;
    wl_registry_add_listener(wl_display_get_registry(display), &REGISTRY, &method);
    // The globals are announced during this round trip, so the check below can tell a missing one
    // from a late one.
    wl_display_roundtrip(display);
    if (!method.seat || !method.manager) {
        std::fprintf(stderr, "input_method: the compositor relays no input method\n");
        return 1;
    }
    method.method = zwp_input_method_manager_v2_get_input_method(method.manager, method.seat);
    zwp_input_method_v2_add_listener(method.method, &METHOD, &method);
    // Events the compositor sends in answer to the request, such as "unavailable", are printed
    // before "ready".
    wl_display_roundtrip(display);
    // Read and write: the FIFO stays open when the test's writer closes its end.
    const int commands = open(argv[1], O_RDWR | O_NONBLOCK);
    if (commands < 0) {
        std::perror("input_method: the FIFO");
        return 1;
    }
    // Said only once the FIFO is open, so a writer that waits for this line finds a reader there.
    Say("ready");
    std::string buffered;
    for (;;) {
        // Act only queues its requests; without this flush they could stay in the client's buffer
        // while poll sleeps.
        wl_display_flush(display);
        pollfd watched[2] = {{wl_display_get_fd(display), POLLIN, 0}, {commands, POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) continue;
        // Compositor events go first, so a done arriving together with a command is counted before
        // Act uses the serial.
        if ((watched[0].revents & POLLIN) && wl_display_dispatch(display) < 0) return 0;
        if (watched[0].revents & (POLLERR | POLLHUP)) return 0;
        if (watched[1].revents & POLLIN) {
            char chunk[512];
            const ssize_t got = read(commands, chunk, sizeof chunk);
            if (got > 0) buffered.append(chunk, static_cast<std::size_t>(got));
            // A read may end in mid-line or bring several lines: "commit=a\ncom" runs the first
            // and keeps "com" until its newline arrives.
            for (std::size_t end; (end = buffered.find('\n')) != std::string::npos;
                 buffered.erase(0, end + 1))
                Act(method, buffered.substr(0, end));
        }
    }
}

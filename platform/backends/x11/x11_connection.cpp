// Opening the display within a bound, the atoms, X errors, and the two waits everything else
// sleeps in.
#include "x11_connection.h"

#include "threading/spare_processor.h"

#include <X11/Xutil.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

namespace x11 {

namespace {

// In AtomName's order.
const char* const ATOM_NAMES[] = {
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "_NET_WM_NAME",
    "_NET_WM_ICON",
    "_NET_WM_PID",
    "_NET_WM_PING",
    "_NET_WM_ICON_NAME",
    "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_MOTIF_WM_HINTS",
    "UTF8_STRING",
    "CLIPBOARD",
    "CLIPBOARD_MANAGER",
    "SAVE_TARGETS",
    "TARGETS",
    "TEXT",
    "INCR",
    "VELMORIN_TRANSFER",
    "VELMORIN_TRANSFER_1",
    "VELMORIN_TRANSFER_2",
    "VELMORIN_TRANSFER_3",
    "VELMORIN_TIMESTAMP",
};
static_assert(std::size(ATOM_NAMES) == static_cast<std::size_t>(AtomName::Count));

// X errors never end the program: a client we answer may be gone before our reply, and the
// rest is reported once each. ErrorTrap catches those of the requests it watches.
XErrorHandler previousHandler = nullptr;
int connectionsOpen = 0;
struct {
    Display* display = nullptr;
    unsigned long firstSerial = 0;
    int code = Success;
} trap;

int TolerateError(Display* display, XErrorEvent* error) {
    if (display == trap.display && error->serial >= trap.firstSerial) {
        if (trap.code == Success) trap.code = error->error_code;
        return 0;
    }
    if (error->error_code == BadWindow) return 0;
    char text[160];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "velmorin: X error %s (request %d.%d)\n", text, error->request_code,
                 error->minor_code);
    return 0;
}

// The surface is 0x00RRGGBB in 32-bit words: the server must take that as it is.
bool HasSurfaceLayout(Display* display, const Visual* visual, int depth) {
    if (visual->c_class != TrueColor || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
        visual->blue_mask != 0xFF)
        return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool thirtyTwoBits = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth && formats[i].bits_per_pixel == 32) thirtyTwoBits = true;
    if (formats) XFree(formats);
    return thirtyTwoBits;
}

bool ChooseVisual(Display* display, Visual*& visual, int& depth) {
    const int screen = DefaultScreen(display);
    visual = DefaultVisual(display, screen);
    depth = DefaultDepth(display, screen);
    if (depth == 24 && HasSurfaceLayout(display, visual, depth)) return true;
    XVisualInfo info{};
    if (!XMatchVisualInfo(display, screen, 24, TrueColor, &info) ||
        !HasSurfaceLayout(display, info.visual, 24))
        return false;
    visual = info.visual;
    depth = 24;
    return true;
}

// XOpenDisplay waits for the server's answer without end, so a server that takes the connection
// and never answers (a stuck display, a port that only listens) would hold the program for good.
// It waits on a thread of its own, for a bounded time; past that the thread is left to its wait.
constexpr std::chrono::seconds CONNECTION_PATIENCE{5};

// The display, and the atoms we use: their round trip is taken on the connecting thread too.
struct Opened {
    Display* display = nullptr;
    std::array<Atom, std::size(ATOM_NAMES)> atoms{};
};

Opened Connect(const std::string& name) {
    Opened made;
    made.display = XOpenDisplay(name.c_str());
    if (made.display)
        XInternAtoms(made.display, const_cast<char**>(ATOM_NAMES), static_cast<int>(std::size(ATOM_NAMES)),
                     False, made.atoms.data());
    return made;
}

Opened OpenWithin(const std::string& name, bool& answered, const std::function<void()>& meanwhile) {
    auto opened = std::make_shared<std::promise<Opened>>();
    std::future<Opened> result = opened->get_future();
    try {
        std::thread connecting([opened, name] { opened->set_value(Connect(name)); });
        threading::KeepOffThisProcessor(connecting);  // this one works on meanwhile
        connecting.detach();
    } catch (const std::system_error&) {
        answered = true;  // no thread to spare: wait as every client does
        if (meanwhile) meanwhile();
        return Connect(name);
    }
    if (meanwhile) meanwhile();
    answered = result.wait_for(CONNECTION_PATIENCE) == std::future_status::ready;
    return answered ? result.get() : Opened{};
}

}  // namespace

// Errors of earlier requests carry earlier serials: they still go to the tolerant handler.
ErrorTrap::ErrorTrap(Display* display) : display_(display) {
    trap.display = display_;
    trap.firstSerial = NextRequest(display_);
    trap.code = Success;
}

ErrorTrap::~ErrorTrap() { trap.display = nullptr; }

int ErrorTrap::Finish() {
    XSync(display_, False);
    trap.display = nullptr;
    return trap.code;
}

std::unique_ptr<Connection> Connection::Open(const char* displayName, std::string& whyNot,
                                             const std::function<void()>& whileConnecting) {
    const char* name = displayName ? displayName : std::getenv("DISPLAY");
    if (!name || !*name) {
        whyNot = "no X display: DISPLAY is not set";
        return nullptr;
    }
    bool answered = false;
    const Opened opened = OpenWithin(name, answered, whileConnecting);
    Display* display = opened.display;
    if (!answered) {
        whyNot = std::string("the X display \"") + name + "\" took the connection but did not answer in " +
                 std::to_string(CONNECTION_PATIENCE.count()) + " seconds";
        return nullptr;
    }
    if (!display) {
        whyNot = std::string("cannot open the X display \"") + name + "\"";
        return nullptr;
    }
    Visual* visual = nullptr;
    int depth = 0;
    if (!ChooseVisual(display, visual, depth)) {
        XCloseDisplay(display);
        whyNot = std::string("the X display \"") + name + "\" has no 24-bit true-colour visual";
        return nullptr;
    }
    return std::unique_ptr<Connection>(new Connection(display, visual, depth, opened.atoms));
}

Connection::Connection(Display* display, Visual* visual, int depth, const AtomTable& atoms)
    : display_(display), visual_(visual), depth_(depth), atoms_(atoms) {
    if (connectionsOpen++ == 0) previousHandler = XSetErrorHandler(TolerateError);
}

Connection::~Connection() {
    if (window_) XDestroyWindow(display_, window_);
    if (colormap_) XFreeColormap(display_, colormap_);
    XCloseDisplay(display_);
    if (--connectionsOpen == 0) XSetErrorHandler(previousHandler);
}

// Desktops publish their text scaling as the Xft.dpi resource; without one, 96.
int Connection::DotsPerInch() const {
    const char* resources = XResourceManagerString(display_);
    for (const char* at = resources; at && (at = std::strstr(at, "Xft.dpi:")); ++at) {
        if (at != resources && at[-1] != '\n') continue;
        const long dpi = std::strtol(at + 8, nullptr, 10);
        if (dpi >= 48 && dpi <= 480) return static_cast<int>(dpi);
    }
    return 96;
}

bool Connection::IsLocal() const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return getsockname(ConnectionNumber(display_), reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
           address.ss_family == AF_UNIX;
}

long Connection::MaxPropertyBytes() const {
    long units = XExtendedMaxRequestSize(display_);
    if (units == 0) units = XMaxRequestSize(display_);
    return (units - 64) * 4;  // room for the request's own fields
}

bool Connection::WaitReadable(Milliseconds until, std::vector<pollfd>* watched) const {
    int timeout = -1;
    if (until != NEVER) {
        const Milliseconds now = clock_.Now();
        if (now >= until) return false;
        timeout = static_cast<int>(std::min<Milliseconds>(until - now, INT_MAX));
    }
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    if (watched == nullptr || watched->empty()) {
        // Readable or interrupted: either way the caller looks at the queue again.
        return poll(&connection, 1, timeout) != 0;
    }
    watched->push_back(connection);
    const int ready = poll(watched->data(), watched->size(), timeout);
    watched->pop_back();
    if (ready <= 0) return ready != 0;
    for (const pollfd& descriptor : *watched)
        if (descriptor.revents != 0) return false;  // theirs first: the window system serves them
    return true;
}

bool Connection::AwaitEvent(XEvent& event, EventMatch match, const void* argument, Milliseconds giveUp,
                            ServedMeanwhile* alsoServed) {
    struct Awaiting {
        ServedMeanwhile* served[2];
        EventMatch match;
        XPointer argument;
        bool ended = false;
    } awaiting{
        {servedMeanwhile_, alsoServed}, match, reinterpret_cast<XPointer>(const_cast<void*>(argument))};
    const EventMatch wantedOrServed = [](Display* display, XEvent* candidate, XPointer pointer) -> Bool {
        auto* waiting = reinterpret_cast<Awaiting*>(pointer);
        if (waiting->ended) return False;
        for (const ServedMeanwhile* served : waiting->served)
            if (served && served->Wants(*candidate)) return True;
        if (waiting->served[1] && waiting->served[1]->EndsWait(*candidate)) {
            waiting->ended = true;  // the event stays queued, and so does everything after it
            return False;
        }
        return waiting->match(display, candidate, waiting->argument);
    };
    // XCheckIfEvent reads whatever the connection has before it says no, so poll only sleeps
    // when nothing we want has come.
    for (;;) {
        if (XCheckIfEvent(display_, &event, wantedOrServed, reinterpret_cast<XPointer>(&awaiting))) {
            ServedMeanwhile* server = nullptr;
            for (ServedMeanwhile* served : awaiting.served)
                if (!server && served && served->Wants(event)) server = served;
            if (!server) return true;
            server->Serve(event);
            continue;
        }
        if (awaiting.ended || !WaitReadable(giveUp)) return false;
    }
}

}  // namespace x11

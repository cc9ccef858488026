// Opening the display, the window and its properties for the window manager, the input method,
// and the two waits everything else sleeps in.
#include "x11_session.h"

#include "paint/font_start.h"
#include "threading/spare_processor.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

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

// Longer titles are cut: no caption shows more, and a property must fit one request.
constexpr std::size_t MAX_TITLE_BYTES = 4096;

// The button, motion and key events come whether or not a button is held, so a drag that leaves
// the window still reports where it goes (the press's implicit grab sends them to us).
constexpr long BASE_EVENTS = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                             ButtonReleaseMask | PointerMotionMask | ButtonMotionMask | FocusChangeMask |
                             EnterWindowMask | LeaveWindowMask | StructureNotifyMask | PropertyChangeMask;

// X errors never end the program: a client we answer may be gone before our reply, and the
// rest is reported once each. ErrorTrap catches those of the requests it watches.
XErrorHandler previousHandler = nullptr;
int sessionsOpen = 0;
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

bool IsPlainC(const char* locale) {
    return !locale || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0;
}

// The input method works in LC_CTYPE's encoding. A program that never chose one runs in "C",
// where only ASCII can be typed; take the user's locale then, or UTF-8. LC_NUMERIC stays as it
// is, so numbers still read and print with a '.'.
void ChooseInputLocale() {
    paint::AwaitPreparedFonts();  // fontconfig may still be reading its files under the old locale
    if (!IsPlainC(std::setlocale(LC_CTYPE, nullptr)) && XSupportsLocale()) return;
    const char* chosen = std::setlocale(LC_CTYPE, "");
    if (chosen && !IsPlainC(chosen) && XSupportsLocale()) return;
    if (std::setlocale(LC_CTYPE, "C.UTF-8") && XSupportsLocale()) return;
    std::setlocale(LC_CTYPE, "C");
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

// Desktops publish their text scaling as the Xft.dpi resource; without one, 96.
int DotsPerInch(Display* display) {
    const char* resources = XResourceManagerString(display);
    for (const char* at = resources; at && (at = std::strstr(at, "Xft.dpi:")); ++at) {
        if (at != resources && at[-1] != '\n') continue;
        const long dpi = std::strtol(at + 8, nullptr, 10);
        if (dpi >= 48 && dpi <= 480) return static_cast<int>(dpi);
    }
    return 96;
}

// Shared memory only means something on this machine: a Unix socket.
bool IsLocalConnection(Display* display) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return getsockname(ConnectionNumber(display), reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
           address.ss_family == AF_UNIX;
}

// XOpenDisplay waits for the server's answer without end, so a server that takes the connection
// and never answers (a stuck display, a port that only listens) would hold the program for good.
// It waits on a thread of its own, for a bounded time; past that the thread is left to its wait.
constexpr std::chrono::seconds CONNECTION_PATIENCE{5};

// The display, and the atoms we use: their round trip is taken on the connecting thread too.
struct Connection {
    Display* display = nullptr;
    std::array<Atom, std::size(ATOM_NAMES)> atoms{};
};

Connection Connect(const std::string& name) {
    Connection made;
    made.display = XOpenDisplay(name.c_str());
    if (made.display)
        XInternAtoms(made.display, const_cast<char**>(ATOM_NAMES), static_cast<int>(std::size(ATOM_NAMES)),
                     False, made.atoms.data());
    return made;
}

Connection OpenWithin(const std::string& name, bool& answered, const std::function<void()>& meanwhile) {
    auto opened = std::make_shared<std::promise<Connection>>();
    std::future<Connection> result = opened->get_future();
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
    return answered ? result.get() : Connection{};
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

std::unique_ptr<Session> Session::Open(const char* displayName, std::string& whyNot,
                                       const std::function<void()>& whileConnecting) {
    const char* name = displayName ? displayName : std::getenv("DISPLAY");
    if (!name || !*name) {
        whyNot = "no X display: DISPLAY is not set";
        return nullptr;
    }
    bool answered = false;
    const Connection connection = OpenWithin(name, answered, whileConnecting);
    Display* display = connection.display;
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
    return std::unique_ptr<Session>(new Session(display, visual, depth, connection.atoms));
}

Session::Session(Display* display, Visual* visual, int depth, const AtomTable& atoms)
    : display_(display), visual_(visual), depth_(depth), atoms_(atoms) {
    if (sessionsOpen++ == 0) previousHandler = XSetErrorHandler(TolerateError);
    device_ = std::make_unique<paint::PixelDevice>(surface_, DotsPerInch(display_));
}

// Held keys then repeat as press, press, press with no releases between. Asked once the first
// frame is out (a round trip); a key before then is paired up with its release by Translate.
void Session::AskDetectableRepeat() {
    Bool supported = False;
    detectableRepeat_ = XkbSetDetectableAutoRepeat(display_, True, &supported) && supported;
}

// Three round trips (the extension, and the generic events' it brings): only for a window large
// enough to present through it.
bool Session::SharedMemoryPossible() {
    if (!shared_.asked) {
        shared_.asked = true;
        if (IsLocalConnection(display_) && XShmQueryExtension(display_)) {
            shared_.possible = true;
            shared_.completionType = XShmGetEventBase(display_) + ShmCompletion;
        }
    }
    return shared_.possible;
}

Session::~Session() {
    HandClipboardToManager();
    if (inputContext_) XDestroyIC(inputContext_);
    if (inputMethod_) XCloseIM(inputMethod_);
    DestroyImages();
    if (gc_) XFreeGC(display_, gc_);
    if (window_) XDestroyWindow(display_, window_);
    if (colormap_) XFreeColormap(display_, colormap_);
    XCloseDisplay(display_);
    if (--sessionsOpen == 0) XSetErrorHandler(previousHandler);
}

void Session::EnsureWindow() {
    if (window_ || windowDestroyed_) return;
    const int screen = DefaultScreen(display_);
    const ::Window root = RootWindow(display_, screen);
    XSetWindowAttributes attributes{};
    unsigned long fields = CWBackPixmap | CWBorderPixel | CWBitGravity | CWEventMask;
    attributes.background_pixmap = None;  // we present every exposed pixel: no flash of a background
    attributes.border_pixel = 0;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = BASE_EVENTS;
    if (visual_ != DefaultVisual(display_, screen)) {
        colormap_ = XCreateColormap(display_, root, visual_, AllocNone);
        attributes.colormap = colormap_;
        fields |= CWColormap;
    }
    window_ = XCreateWindow(display_, root, 0, 0, static_cast<unsigned>(std::max(1, surface_.Width())),
                            static_cast<unsigned>(std::max(1, surface_.Height())), 0, depth_, InputOutput,
                            visual_, fields, &attributes);
    XGCValues values{};
    values.graphics_exposures = False;
    gc_ = XCreateGC(display_, window_, GCGraphicsExposures, &values);
}

void Session::Show(const TopLevelWindow& window) {
    // Never larger than the screen (what would not show costs memory all the same), never empty.
    const int screen = DefaultScreen(display_);
    const int width = std::clamp(window.clientSize.width, 1, std::max(1, DisplayWidth(display_, screen)));
    const int height = std::clamp(window.clientSize.height, 1, std::max(1, DisplayHeight(display_, screen)));
    const bool resized = surface_.Width() != width || surface_.Height() != height;
    if (resized) {
        DestroyImages();  // they point into the pixels that Resize replaces
        surface_.Resize(width, height);
    }
    const bool created = window_ == 0;
    EnsureWindow();
    if (!window_) return;
    SetWindowProperties(window);  // the new fixed size first, or a window manager refuses the change
    if (resized && !created)
        XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image_) CreateImages();
    XMapWindow(display_, window_);
    XFlush(display_);
}

void Session::SetWindowProperties(const TopLevelWindow& window) {
    const auto setText = [&](::Atom property, ::Atom type, const std::string& text) {
        XChangeProperty(display_, window_, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    };
    const std::string title = ValidUtf8(std::string_view(window.title).substr(0, MAX_TITLE_BYTES));
    setText(AtomOf(AtomName::NetWmName), AtomOf(AtomName::Utf8String), title);
    setText(XA_WM_NAME, XA_STRING, Utf8ToLatin1(title));
    // Shown under the icon of a minimised window, and in task lists.
    setText(AtomOf(AtomName::NetWmIconName), AtomOf(AtomName::Utf8String), title);
    setText(XA_WM_ICON_NAME, XA_STRING, Utf8ToLatin1(title));

    // A dialog: window managers place it so, and give it a caption without maximise or resize.
    const ::Atom dialogType = AtomOf(AtomName::NetWmWindowTypeDialog);
    XChangeProperty(display_, window_, AtomOf(AtomName::NetWmWindowType), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dialogType), 1);
    // The Motif hints: flags, functions, decorations, input mode, status; we give the first three.
    constexpr long MOTIF_FUNCTIONS = 1, MOTIF_DECORATIONS = 2;
    constexpr long FUNCTION_MOVE = 4, FUNCTION_MINIMIZE = 8, FUNCTION_CLOSE = 32;
    constexpr long DECORATION_BORDER = 2, DECORATION_TITLE = 8, DECORATION_MENU = 16,
                   DECORATION_MINIMIZE = 32;
    const long motif[5] = {
        MOTIF_FUNCTIONS | MOTIF_DECORATIONS, FUNCTION_MOVE | FUNCTION_MINIMIZE | FUNCTION_CLOSE,
        DECORATION_BORDER | DECORATION_TITLE | DECORATION_MENU | DECORATION_MINIMIZE, 0, 0};
    XChangeProperty(display_, window_, AtomOf(AtomName::MotifWmHints), AtomOf(AtomName::MotifWmHints), 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(motif), 5);

    char resourceName[] = "velmorin", resourceClass[] = "Velmorin";
    XClassHint classHint{resourceName, resourceClass};
    XSetClassHint(display_, window_, &classHint);

    // A dialog keeps the size its template gives it.
    XSizeHints size{};
    size.flags = PMinSize | PMaxSize;
    size.min_width = size.max_width = surface_.Width();
    size.min_height = size.max_height = surface_.Height();
    XSetWMNormalHints(display_, window_, &size);

    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(display_, window_, &hints);

    // The window manager's ping asks whether we still answer, so it can offer to end us if not.
    const ::Atom protocols[] = {AtomOf(AtomName::WmDeleteWindow), AtomOf(AtomName::NetWmPing)};
    XChangeProperty(display_, window_, AtomOf(AtomName::WmProtocols), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(protocols),
                    static_cast<int>(std::size(protocols)));

    // _NET_WM_PID means something only beside the machine's name.
    const long pid = getpid();
    XChangeProperty(display_, window_, AtomOf(AtomName::NetWmPid), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) setText(XA_WM_CLIENT_MACHINE, XA_STRING, host);

    // Format 32 properties travel as longs in Xlib, whatever the size of a long.
    std::vector<long> icon;
    const long room = MaxPropertyBytes() / 4;
    for (const paint::IconImage& image : window.icons) {
        const long pixels = static_cast<long>(image.width) * image.height;
        if (image.width <= 0 || image.height <= 0 || image.argb.size() != static_cast<std::size_t>(pixels) ||
            static_cast<long>(icon.size()) + 2 + pixels > room)
            continue;
        icon.push_back(image.width);
        icon.push_back(image.height);
        for (std::uint32_t pixel : image.argb) icon.push_back(static_cast<long>(pixel));
    }
    if (icon.empty())
        XDeleteProperty(display_, window_, AtomOf(AtomName::NetWmIcon));
    else
        XChangeProperty(display_, window_, AtomOf(AtomName::NetWmIcon), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(icon.data()), static_cast<int>(icon.size()));
}

// The input method's server went away, and the method and context with it.
void ForgetInputMethod(XIM, XPointer client, XPointer) {
    auto* session = reinterpret_cast<Session*>(client);
    session->inputMethod_ = nullptr;
    session->inputContext_ = nullptr;
}

void Session::OpenInputMethod() {
    inputMethodOpened_ = true;
    ChooseInputLocale();
    if (!XSupportsLocale()) return;
    // XMODIFIERS may name an input method server that is not running: then Xlib's own.
    if (XSetLocaleModifiers("")) inputMethod_ = XOpenIM(display_, nullptr, nullptr, nullptr);
    if (!inputMethod_ && XSetLocaleModifiers("@im=none"))
        inputMethod_ = XOpenIM(display_, nullptr, nullptr, nullptr);
    if (!inputMethod_) return;
    XIMCallback destroyed{reinterpret_cast<XPointer>(this), ForgetInputMethod};
    XSetIMValues(inputMethod_, XNDestroyCallback, &destroyed, nullptr);
    inputContext_ = XCreateIC(inputMethod_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                              XNClientWindow, window_, XNFocusWindow, window_, nullptr);
    if (!inputContext_) return;
    if (focused_) XSetICFocus(inputContext_);
    unsigned long wanted = 0;
    if (!XGetICValues(inputContext_, XNFilterEvents, &wanted, nullptr) &&
        (static_cast<long>(wanted) & ~BASE_EVENTS))
        XSelectInput(display_, window_, BASE_EVENTS | static_cast<long>(wanted));
}

long Session::MaxPropertyBytes() const {
    long units = XExtendedMaxRequestSize(display_);
    if (units == 0) units = XMaxRequestSize(display_);
    return (units - 64) * 4;  // room for the request's own fields
}

paint::Point Session::ScreenOrigin() const {
    if (window_ == 0) return {0, 0};
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y};
}

bool Session::WaitReadable(Milliseconds until, bool alsoWatched) const {
    int timeout = -1;
    if (until != NEVER) {
        const Milliseconds now = clock_.Now();
        if (now >= until) return false;
        timeout = static_cast<int>(std::min<Milliseconds>(until - now, INT_MAX));
    }
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    if (!alsoWatched || watched_ == nullptr || watched_->empty()) {
        // Readable or interrupted: either way the caller looks at the queue again.
        return poll(&connection, 1, timeout) != 0;
    }
    std::vector<pollfd>& watched = *watched_;
    watched.push_back(connection);
    const int ready = poll(watched.data(), watched.size(), timeout);
    watched.pop_back();
    if (ready <= 0) return ready != 0;
    for (const pollfd& descriptor : watched)
        if (descriptor.revents != 0) return false;  // theirs first: the window system serves them
    return true;
}

bool Session::AwaitEvent(XEvent& event, EventMatch match, Milliseconds giveUp) {
    struct Awaiting {
        Session* session;
        EventMatch match;
    } awaiting{this, match};
    const EventMatch wantedOrSelection = [](Display* display, XEvent* candidate, XPointer argument) -> Bool {
        const auto* waiting = reinterpret_cast<Awaiting*>(argument);
        return waiting->session->IsSelectionEventForUs(*candidate) ||
               waiting->match(display, candidate, reinterpret_cast<XPointer>(waiting->session));
    };
    // XCheckIfEvent reads whatever the connection has before it says no, so poll only sleeps
    // when nothing we want has come.
    for (;;) {
        if (XCheckIfEvent(display_, &event, wantedOrSelection, reinterpret_cast<XPointer>(&awaiting))) {
            if (ServeSelectionEvent(event)) continue;
            return true;
        }
        if (!WaitReadable(giveUp)) return false;
    }
}

}  // namespace x11

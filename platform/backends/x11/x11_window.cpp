// Our one window: making, sizing and mapping it, and its properties for the window manager.
// Ours first: see x11_connection.h.
#include "x11_input.h"

#include "x11_connection.h"
#include "text/utf8.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace x11 {

namespace {

// The button, motion and key events come whether or not a button is held, so a drag that leaves
// the window still reports where it goes (the press's implicit grab sends them to us).
constexpr long BASE_EVENTS = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                             ButtonReleaseMask | PointerMotionMask | ButtonMotionMask | FocusChangeMask |
                             EnterWindowMask | LeaveWindowMask | StructureNotifyMask | PropertyChangeMask;

}  // namespace

void Connection::EnsureWindow(paint::Size size) {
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
    window_ = XCreateWindow(display_, root, 0, 0, static_cast<unsigned>(std::max(1, size.width)),
                            static_cast<unsigned>(std::max(1, size.height)), 0, depth_, InputOutput, visual_,
                            fields, &attributes);
}

// Nothing more is drawn on it or asked of it, and it is not made again.
void Connection::ForgetDestroyedWindow() {
    window_ = 0;
    windowDestroyed_ = true;
}

paint::Size Connection::FitToScreen(paint::Size size) const {
    // What would not show costs memory all the same.
    const int screen = DefaultScreen(display_);
    return {std::clamp(size.width, 1, std::max(1, DisplayWidth(display_, screen))),
            std::clamp(size.height, 1, std::max(1, DisplayHeight(display_, screen)))};
}

void Connection::ResizeWindow(paint::Size size) {
    if (window_)
        XResizeWindow(display_, window_, static_cast<unsigned>(size.width),
                      static_cast<unsigned>(size.height));
}

void Connection::MapWindow() {
    if (!window_) return;
    XMapWindow(display_, window_);
    XFlush(display_);
}

void Connection::UnmapWindow() {
    if (!window_) return;
    XUnmapWindow(display_, window_);
    XFlush(display_);
}

void Connection::SelectMoreEvents(long mask) {
    if (window_ && (mask & ~BASE_EVENTS)) XSelectInput(display_, window_, BASE_EVENTS | mask);
}

paint::Point Connection::ScreenOrigin() const {
    if (window_ == 0) return {0, 0};
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y};
}

void Connection::SetWindowProperties(const TopLevelWindow& window, paint::Size size) {
    if (!window_) return;
    const auto setText = [&](::Atom property, ::Atom type, const std::string& text) {
        XChangeProperty(display_, window_, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    };
    const std::string title = text::CaptionText(window.title);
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
    XSizeHints sizeHints{};
    sizeHints.flags = PMinSize | PMaxSize;
    sizeHints.min_width = sizeHints.max_width = size.width;
    sizeHints.min_height = sizeHints.max_height = size.height;
    XSetWMNormalHints(display_, window_, &sizeHints);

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

}  // namespace x11

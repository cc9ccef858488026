// The real window under an Xvfb of its own: what other clients see of it, and what a person's
// clicks, keys and copies through xdotool and xclip become.
#include "backends/x11/x11_backend.h"

// GoogleTest and ours before Xlib's headers, whose macros (None, Expose, ...) would hit them.
#include <gtest/gtest.h>

#include "backends/x11/x11_input.h"
#include "window_system/win_messages.h"
#include "x_test_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace {

using x11_test::Child;
using x11_test::Eventually;
using x11_test::Succeeds;
using x11_test::XServer;

constexpr int WIDTH = 200, HEIGHT = 120;

std::vector<paint::IconImage> Icons() {
    std::vector<paint::IconImage> icons;
    for (int size : {32, 16}) {
        paint::IconImage image{size, size, {}};
        for (int i = 0; i < size * size; ++i) image.argb.push_back(0xFF000000u | static_cast<std::uint32_t>(i * 7 + size));
        icons.push_back(image);
    }
    icons.push_back({4, 4, {1, 2, 3}});  // its pixels do not fill it: left out
    return icons;
}

class X11BackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new XServer;
        if (server->Start()) setenv("DISPLAY", server->Display().c_str(), 1);  // for xdotool and xclip
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    void SetUp() override {
        ASSERT_FALSE(server->Display().empty()) << server->Failure();
        OpenAndShow(server->Display());
    }
    void TearDown() override {
        backend.reset();
        if (observer) XCloseDisplay(observer);
        observer = nullptr;
    }

    void OpenAndShow(const std::string& display) {
        std::string whyNot;
        backend = OpenX11Backend(whyNot, display.c_str());
        ASSERT_TRUE(backend) << whyNot;
        observer = XOpenDisplay(server->Display().c_str());
        ASSERT_TRUE(observer);
        backend->Show({"Velmorin", {WIDTH, HEIGHT}, Icons()});
        window = X11().WindowId();
        ASSERT_TRUE(NextOf(x11::INPUT_EXPOSE)) << "the window never showed";
    }

    X11Backend& X11() { return static_cast<X11Backend&>(*backend); }

    // The next event of kind, keeping all seen on the way; nothing when it does not come in time.
    std::optional<InputEvent> NextOf(InputKind kind) {
        const Milliseconds deadline = backend->Time().Now() + x11_test::PATIENCE.count();
        InputEvent event;
        while (backend->WaitInput(event, deadline)) {
            seen.push_back(event);
            if (event.kind == kind) return event;
        }
        return std::nullopt;
    }
    // The events up to the KeyUp of virtualKey.
    std::vector<InputEvent> UntilKeyUp(unsigned virtualKey) {
        std::vector<InputEvent> events;
        const std::size_t from = seen.size();
        while (std::optional<InputEvent> up = NextOf(InputKind::KeyUp))
            if (up->virtualKey == virtualKey) break;
        events.assign(seen.begin() + static_cast<std::ptrdiff_t>(from), seen.end());
        return events;
    }

    void Focus() {
        XSetInputFocus(observer, window, RevertToParent, CurrentTime);
        XSync(observer, False);
        ASSERT_TRUE(NextOf(x11::INPUT_FOCUS_IN));
    }

    ::Atom Intern(const char* name) { return XInternAtom(observer, name, False); }

    // A property of our window as the observer reads it.
    std::vector<unsigned char> Property(const char* name, ::Atom& type, int& format, unsigned long& count) {
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned char> bytes;
        if (XGetWindowProperty(observer, window, Intern(name), 0, 1 << 16, False, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success && data) {
            const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
            bytes.assign(data, data + count * unit);
        }
        if (data) XFree(data);
        return bytes;
    }
    std::string TextProperty(const char* name) {
        ::Atom type;
        int format;
        unsigned long count;
        const std::vector<unsigned char> bytes = Property(name, type, format, count);
        return {bytes.begin(), bytes.end()};
    }
    std::vector<long> LongsProperty(const char* name) {
        ::Atom type;
        int format = 0;
        unsigned long count = 0;
        const std::vector<unsigned char> bytes = Property(name, type, format, count);
        if (format != 32) return {};
        // Xlib hands 32-bit items over as longs, sign-extended.
        const long* longs = reinterpret_cast<const long*>(bytes.data());
        std::vector<long> items;
        for (unsigned long i = 0; i < count; ++i) items.push_back(longs[i] & 0xFFFFFFFFL);
        return items;
    }

    unsigned long PixelOnScreen(int x, int y) {
        XImage* image = XGetImage(observer, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 0xDEADBEEF;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    void SendToWindow(XEvent& event, long mask = NoEventMask) {
        XSendEvent(observer, window, False, mask, &event);
        XSync(observer, False);
    }

    // What a window manager sends when its close box is pressed.
    void PressCloseBox() {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = window;
        message.xclient.message_type = Intern("WM_PROTOCOLS");
        message.xclient.format = 32;
        message.xclient.data.l[0] = static_cast<long>(Intern("WM_DELETE_WINDOW"));
        message.xclient.data.l[1] = CurrentTime;
        SendToWindow(message);
    }

    std::string WindowArgument() const { return std::to_string(window); }

    // Runs the child to its end while our window keeps answering: it may be asking us.
    bool FinishServing(Child& child, int& exitCode) {
        return Eventually([&] {
            InputEvent event;
            while (backend->WaitInput(event, backend->Time().Now() + 5)) seen.push_back(event);
            return child.Poll(exitCode);
        });
    }

    ::Window ClipboardOwner() { return XGetSelectionOwner(observer, Intern("CLIPBOARD")); }

    static XServer* server;
    std::unique_ptr<Backend> backend;
    Display* observer = nullptr;
    ::Window window = 0;
    std::vector<InputEvent> seen;
};

XServer* X11BackendTest::server = nullptr;

TEST_F(X11BackendTest, WindowManagerSeesTitleClassFixedSizeIconAndProtocols) {
    EXPECT_TRUE(backend->ProvidesFrame());
    EXPECT_EQ(TextProperty("_NET_WM_NAME"), "Velmorin");
    EXPECT_EQ(TextProperty("WM_NAME"), "Velmorin");
    EXPECT_EQ(TextProperty("WM_CLASS"), std::string("velmorin\0Velmorin\0", 18));

    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(observer, window, &hints, &supplied));
    EXPECT_TRUE((hints.flags & PMinSize) && (hints.flags & PMaxSize));
    EXPECT_EQ(hints.min_width, WIDTH);
    EXPECT_EQ(hints.max_width, WIDTH);
    EXPECT_EQ(hints.min_height, HEIGHT);
    EXPECT_EQ(hints.max_height, HEIGHT);

    // Both good images, each as width, height and its pixels; the bad one is left out.
    std::vector<long> expected;
    for (const paint::IconImage& image : Icons()) {
        if (image.argb.size() != static_cast<std::size_t>(image.width * image.height)) continue;
        expected.push_back(image.width);
        expected.push_back(image.height);
        for (std::uint32_t pixel : image.argb) expected.push_back(pixel);
    }
    EXPECT_EQ(LongsProperty("_NET_WM_ICON"), expected);

    EXPECT_EQ(LongsProperty("_NET_WM_PID"), std::vector<long>{getpid()});
    EXPECT_EQ(LongsProperty("WM_PROTOCOLS"), std::vector<long>{static_cast<long>(Intern("WM_DELETE_WINDOW"))});
    XWMHints* wmHints = XGetWMHints(observer, window);
    ASSERT_TRUE(wmHints);
    EXPECT_TRUE((wmHints->flags & InputHint) && wmHints->input);
    XFree(wmHints);
}

TEST_F(X11BackendTest, ShowingAgainRetitlesAndResizes) {
    backend->Show({"Zweiter Bl\xC3\xBC" "te \xE2\x82\xAC", {90, 50}, {}});
    EXPECT_EQ(TextProperty("_NET_WM_NAME"), "Zweiter Bl\xC3\xBC" "te \xE2\x82\xAC");
    EXPECT_EQ(TextProperty("WM_NAME"), "Zweiter Bl\xFC" "te ?");  // Latin-1, as STRING must be
    EXPECT_EQ(LongsProperty("_NET_WM_ICON"), std::vector<long>{});
    EXPECT_EQ(backend->Screen().Extent(), (paint::Size{90, 50}));
    XWindowAttributes attributes{};
    XGetWindowAttributes(observer, window, &attributes);
    EXPECT_EQ(attributes.width, 90);
    EXPECT_EQ(attributes.height, 50);
}

// Presenting puts exactly the dirty rectangle on the screen, through shared memory on this
// machine and through the socket over TCP.
TEST_F(X11BackendTest, PresentShowsOnlyTheDirtyRectangle) {
    struct Case {
        const char* name;
        std::string display;
        bool shared;
    };
    const Case cases[] = {{"local", server->Display(), true},
                          {"over TCP", "localhost:" + std::to_string(server->Number()), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        OpenAndShow(c.display);
        if (HasFatalFailure()) return;
        EXPECT_EQ(X11().PresentsThroughSharedMemory(), c.shared);
        paint::Surface& pixels = X11().Pixels();
        ASSERT_EQ(pixels.Extent(), (paint::Size{WIDTH, HEIGHT}));
        const auto fill = [&](std::uint32_t colour) {
            for (int y = 0; y < HEIGHT; ++y)
                for (int x = 0; x < WIDTH; ++x) pixels.Row(y)[x] = colour;
        };
        fill(0x336699);
        backend->Present({0, 0, WIDTH, HEIGHT});
        ASSERT_TRUE(Eventually([&] { return PixelOnScreen(WIDTH - 1, HEIGHT - 1) == 0x336699; }));
        fill(0xFF8000);
        backend->Present({10, 20, 40, 30});
        backend->Present({-50, -50, 1, 1});                               // clipped to the window
        backend->Present({WIDTH - 1, HEIGHT - 1, WIDTH + 100, HEIGHT + 100});  // likewise
        ASSERT_TRUE(Eventually([&] { return PixelOnScreen(WIDTH - 1, HEIGHT - 1) == 0xFF8000; }));
        EXPECT_EQ(PixelOnScreen(10, 20), 0xFF8000u);
        EXPECT_EQ(PixelOnScreen(39, 29), 0xFF8000u);
        EXPECT_EQ(PixelOnScreen(0, 0), 0xFF8000u);
        EXPECT_EQ(PixelOnScreen(40, 29), 0x336699u);
        EXPECT_EQ(PixelOnScreen(39, 30), 0x336699u);
        EXPECT_EQ(PixelOnScreen(9, 20), 0x336699u);
        EXPECT_EQ(PixelOnScreen(1, 1), 0x336699u);
    }
}

TEST_F(X11BackendTest, TypedTextComesAsKeyDownThenText) {
    Focus();
    ASSERT_TRUE(Succeeds({"xdotool", "type", "--delay", "1", "aB1"}));
    const std::vector<InputEvent> events = UntilKeyUp('1');
    std::string text;
    std::vector<unsigned> keys;
    for (const InputEvent& event : events) {
        if (event.kind == InputKind::Text) text += event.text;
        if (event.kind == InputKind::KeyDown && event.virtualKey != VK_SHIFT) keys.push_back(event.virtualKey);
        if (event.kind == InputKind::KeyDown && event.virtualKey == 'B') {
            EXPECT_EQ(event.modifiers, unsigned{MOD_SHIFT});
        }
    }
    EXPECT_EQ(text, "aB1");
    EXPECT_EQ(keys, (std::vector<unsigned>{'A', 'B', '1'}));
    // Each Text follows its own key's KeyDown.
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].kind != InputKind::Text) continue;
        ASSERT_GT(i, 0u);
        EXPECT_EQ(events[i - 1].kind, InputKind::KeyDown);
    }
}

// A key whose symbol is a letter beyond ASCII types it as UTF-8, with no virtual key of its own.
TEST_F(X11BackendTest, AccentedKeyTypesItsLetter) {
    // Put é on a free key for good: xdotool's own remapping is undone before we look the key up.
    int low = 0, high = 0, perKey = 0;
    XDisplayKeycodes(observer, &low, &high);
    KeySym* map = XGetKeyboardMapping(observer, static_cast<KeyCode>(low), high - low + 1, &perKey);
    int free = 0;
    for (int code = high; code >= low && !free; --code) {
        bool empty = true;
        for (int level = 0; level < perKey; ++level) empty &= map[(code - low) * perKey + level] == NoSymbol;
        if (empty) free = code;
    }
    XFree(map);
    ASSERT_NE(free, 0);
    KeySym accented[] = {XK_eacute, XK_Eacute};
    XChangeKeyboardMapping(observer, free, 2, accented, 1);
    XSync(observer, False);
    Focus();
    ASSERT_TRUE(Succeeds({"xdotool", "key", "eacute"}));
    const std::vector<InputEvent> events = UntilKeyUp(0);
    std::string text;
    for (const InputEvent& event : events) text += event.text;
    EXPECT_EQ(text, "\xC3\xA9");
}

TEST_F(X11BackendTest, NamedKeysBecomeVirtualKeysWithoutText) {
    Focus();
    struct Case {
        const char* key;
        unsigned virtualKey;
        unsigned modifiers;
        const char* text;  // the Text event that follows, if any
    };
    const Case cases[] = {
        {"BackSpace", VK_BACK, 0, nullptr},   {"Tab", VK_TAB, 0, nullptr},
        {"ISO_Left_Tab", VK_TAB, MOD_SHIFT, nullptr}, {"Return", VK_RETURN, 0, nullptr},
        {"KP_Enter", VK_RETURN, 0, nullptr},  {"Escape", VK_ESCAPE, 0, nullptr},
        {"Home", VK_HOME, 0, nullptr},        {"End", VK_END, 0, nullptr},
        {"Left", VK_LEFT, 0, nullptr},        {"Right", VK_RIGHT, 0, nullptr},
        {"Up", VK_UP, 0, nullptr},            {"Down", VK_DOWN, 0, nullptr},
        {"KP_Left", VK_LEFT, 0, nullptr},     {"Delete", VK_DELETE, 0, nullptr},
        {"Insert", VK_INSERT, 0, nullptr},    {"Prior", VK_PRIOR, 0, nullptr},
        {"Next", VK_NEXT, 0, nullptr},        {"F1", VK_F1, 0, nullptr},
        {"F12", VK_F1 + 11, 0, nullptr},      {"space", VK_SPACE, 0, " "},
        {"ctrl+a", 'A', MOD_CONTROL, nullptr}, {"alt+x", 'X', MOD_ALT, nullptr},
        {"shift+1", '1', MOD_SHIFT, "!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(Succeeds({"xdotool", "key", c.key}));
        const std::vector<InputEvent> events = UntilKeyUp(c.virtualKey);
        std::vector<const InputEvent*> downs;
        std::string text;
        for (const InputEvent& event : events) {
            if (event.kind == InputKind::KeyDown && event.virtualKey == c.virtualKey) downs.push_back(&event);
            if (event.kind == InputKind::Text) text += event.text;
        }
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0]->modifiers, c.modifiers);
        EXPECT_FALSE(downs[0]->repeat);
        EXPECT_EQ(text, c.text ? c.text : "");
    }
}

// A key held down repeats as press, press, press (the server's detectable auto-repeat): the
// later presses are repeats, and one release ends it.
TEST_F(X11BackendTest, HeldKeyRepeats) {
    Focus();
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.window = window;
    key.xkey.root = DefaultRootWindow(observer);
    key.xkey.keycode = XKeysymToKeycode(observer, XK_x);
    key.xkey.same_screen = True;
    for (int press = 0; press < 3; ++press) SendToWindow(key, KeyPressMask);
    key.xkey.type = KeyRelease;
    SendToWindow(key, KeyReleaseMask);
    std::vector<bool> repeats;
    int texts = 0, ups = 0;
    for (const InputEvent& event : UntilKeyUp('X')) {
        if (event.kind == InputKind::KeyDown) repeats.push_back(event.repeat);
        texts += event.kind == InputKind::Text;
        ups += event.kind == InputKind::KeyUp;
    }
    EXPECT_EQ(repeats, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(texts, 3);
    EXPECT_EQ(ups, 1);
    // Released, the key goes down afresh.
    key.xkey.type = KeyPress;
    SendToWindow(key, KeyPressMask);
    std::optional<InputEvent> again = NextOf(InputKind::KeyDown);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->repeat);
}

TEST_F(X11BackendTest, ClicksCountDoubleClicksByTimeAndPlace) {
    const std::string w = WindowArgument();
    ASSERT_TRUE(Succeeds({"xdotool", "mousemove", "--window", w, "30", "40", "click", "--repeat", "2", "--delay", "60", "1",
                     "mousemove", "--window", w, "60", "40", "click", "1", "click", "3", "click", "4", "click", "5"}));
    std::vector<InputEvent> downs;
    std::vector<int> wheel;
    while (std::optional<InputEvent> event = NextOf(InputKind::MouseWheel)) {
        wheel.push_back(event->wheel);
        if (wheel.size() == 2) break;
    }
    for (const InputEvent& event : seen)
        if (event.kind == InputKind::MouseDown) downs.push_back(event);
    ASSERT_EQ(downs.size(), 4u);
    EXPECT_EQ(downs[0].point, (paint::Point{30, 40}));
    EXPECT_EQ(downs[0].clickCount, 1);
    EXPECT_EQ(downs[1].clickCount, 2);
    EXPECT_EQ(downs[2].point, (paint::Point{60, 40}));
    EXPECT_EQ(downs[2].clickCount, 1);  // too far from the double click
    EXPECT_EQ(downs[3].button, MouseButton::Right);
    EXPECT_EQ(downs[3].clickCount, 1);
    EXPECT_EQ(wheel, (std::vector<int>{1, -1}));
    for (const InputEvent& event : seen) EXPECT_FALSE(event.kind == InputKind::MouseUp && event.wheel != 0);
}

// While the button is held, the mouse stays ours outside the window, up to the release.
TEST_F(X11BackendTest, DragOutsideTheWindowStillReports) {
    const std::string w = WindowArgument();
    ASSERT_TRUE(Succeeds({"xdotool", "mousemove", "--window", w, "20", "20", "mousedown", "1", "mousemove", "400", "300",
                     "mousemove", "450", "310", "mouseup", "1"}));
    std::optional<InputEvent> up = NextOf(InputKind::MouseUp);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->point, (paint::Point{450, 310}));
    std::vector<paint::Point> moves;
    for (const InputEvent& event : seen)
        if (event.kind == InputKind::MouseMove) moves.push_back(event.point);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), (paint::Point{450, 310}));
}

TEST_F(X11BackendTest, MotionsQueuedTogetherArriveAsTheLastOne) {
    for (int x = 10; x <= 50; x += 10) XWarpPointer(observer, None, window, 0, 0, 0, 0, x, 15);
    XSync(observer, False);
    std::optional<InputEvent> move;
    while ((move = NextOf(InputKind::MouseMove)) && move->point.x != 50) {}
    ASSERT_TRUE(move);
    EXPECT_EQ(move->point, (paint::Point{50, 15}));
    int moves = 0;
    for (const InputEvent& event : seen) moves += event.kind == InputKind::MouseMove;
    EXPECT_LT(moves, 5);
}

TEST_F(X11BackendTest, CloseBoxAsksToClose) {
    PressCloseBox();
    EXPECT_TRUE(NextOf(InputKind::Close));
}

TEST_F(X11BackendTest, FocusComesAndGoes) {
    Focus();
    XSetInputFocus(observer, window, RevertToParent, CurrentTime);  // no change: no event
    XSetInputFocus(observer, None, RevertToNone, CurrentTime);
    XSync(observer, False);
    ASSERT_TRUE(NextOf(x11::INPUT_FOCUS_OUT));
    int focusIns = 0;
    for (const InputEvent& event : seen) focusIns += event.kind == x11::INPUT_FOCUS_IN;
    EXPECT_EQ(focusIns, 1);
}

TEST_F(X11BackendTest, ExposedRectanglesOfOneSeriesComeAsOneArea) {
    const XRectangle parts[] = {{10, 10, 5, 5}, {50, 2, 10, 3}, {20, 30, 1, 1}};
    int count = 3;
    for (const XRectangle& part : parts) {
        XEvent expose{};
        expose.xexpose.type = Expose;
        expose.xexpose.window = window;
        expose.xexpose.x = part.x;
        expose.xexpose.y = part.y;
        expose.xexpose.width = part.width;
        expose.xexpose.height = part.height;
        expose.xexpose.count = --count;
        SendToWindow(expose, ExposureMask);
    }
    std::optional<InputEvent> exposed = NextOf(x11::INPUT_EXPOSE);
    ASSERT_TRUE(exposed);
    EXPECT_EQ(exposed->area, (paint::Rect{10, 2, 60, 31}));
    InputEvent more;
    EXPECT_FALSE(backend->WaitInput(more, backend->Time().Now() + 50) && more.kind == x11::INPUT_EXPOSE);
}

TEST_F(X11BackendTest, IconifyingAndRestoringReportMinimize) {
    const auto expectMinimize = [&](bool minimized) {
        std::optional<InputEvent> change = NextOf(InputKind::Minimize);
        ASSERT_TRUE(change);
        EXPECT_EQ(change->minimized, minimized);
    };
    // The classic way: the window manager unmaps the icon's window.
    XUnmapWindow(observer, window);
    XSync(observer, False);
    expectMinimize(true);
    XMapWindow(observer, window);
    XSync(observer, False);
    expectMinimize(false);
    // The way of window managers that keep it mapped.
    const ::Atom hidden = Intern("_NET_WM_STATE_HIDDEN");
    XChangeProperty(observer, window, Intern("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&hidden), 1);
    XSync(observer, False);
    expectMinimize(true);
    XDeleteProperty(observer, window, Intern("_NET_WM_STATE"));
    XSync(observer, False);
    expectMinimize(false);
}

TEST_F(X11BackendTest, OtherClientsPasteWhatWeCopied) {
    const std::string copied = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC 1.5";
    backend->SetClipboardText(copied);
    EXPECT_EQ(ClipboardOwner(), window);
    EXPECT_EQ(backend->ClipboardText(), copied);
    struct Case {
        const char* target;
        bool answered;
        std::string text;
    };
    const Case cases[] = {
        {"UTF8_STRING", true, copied},
        {"TEXT", true, copied},
        {"STRING", true, "Gr\xFC\xDF" "e ? 1.5"},
        {"image/png", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Child xclip;
        ASSERT_TRUE(xclip.Start({"xclip", "-selection", "clipboard", "-o", "-t", c.target}));
        int exitCode = -1;
        ASSERT_TRUE(FinishServing(xclip, exitCode));
        EXPECT_EQ(exitCode == 0, c.answered);
        EXPECT_EQ(xclip.Output(), c.text);
    }
    Child targets;
    ASSERT_TRUE(targets.Start({"xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"}));
    int exitCode = -1;
    ASSERT_TRUE(FinishServing(targets, exitCode));
    for (const char* target : {"TARGETS", "UTF8_STRING", "STRING", "TEXT"})
        EXPECT_NE(targets.Output().find(target), std::string::npos) << target;
}

// We send no chunks: a text beyond what one request carries is refused, and we carry on.
TEST_F(X11BackendTest, ACopyTooLargeForOneTransferIsRefused) {
    backend->SetClipboardText(std::string(20 << 20, 'x'));
    Child xclip;
    ASSERT_TRUE(xclip.Start({"xclip", "-selection", "clipboard", "-o"}));
    int exitCode = -1;
    ASSERT_TRUE(FinishServing(xclip, exitCode));
    EXPECT_NE(exitCode, 0);
    EXPECT_EQ(xclip.Output(), "");
    backend->SetClipboardText("small");
    Child again;
    ASSERT_TRUE(again.Start({"xclip", "-selection", "clipboard", "-o"}));
    ASSERT_TRUE(FinishServing(again, exitCode));
    EXPECT_EQ(again.Output(), "small");
}

TEST_F(X11BackendTest, WePasteWhatOtherClientsCopied) {
    backend->SetClipboardText("ours, until someone copies");
    struct Case {
        std::vector<std::string> xclip;
        std::string input;
        std::string pasted;
    };
    const Case cases[] = {
        {{"xclip", "-selection", "clipboard", "-i", "-quiet"}, "pasted \xC3\xBC", "pasted \xC3\xBC"},
        // An owner with Latin-1 only, and bytes that are not UTF-8.
        {{"xclip", "-selection", "clipboard", "-i", "-quiet", "-t", "STRING"}, "caf\xE9", "caf\xC3\xA9"},
        {{"xclip", "-selection", "clipboard", "-i", "-quiet"}, "bad \xFF", "bad ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        Child xclip;
        const ::Window before = ClipboardOwner();
        ASSERT_TRUE(xclip.Start(c.xclip, c.input));
        ASSERT_TRUE(Eventually([&] {
            const ::Window owner = ClipboardOwner();
            return owner != None && owner != before;
        }));
        // Something that arrives while we wait for the owner stays ours to read afterwards.
        PressCloseBox();
        EXPECT_EQ(backend->ClipboardText(), c.pasted);
        EXPECT_TRUE(NextOf(InputKind::Close));
    }
}

// A text too large for one transfer comes in chunks (INCR): we keep the first, within our limit.
TEST_F(X11BackendTest, AHugeClipboardPastesItsFirstMebibyteAtMost) {
    Child xclip;
    ASSERT_TRUE(xclip.Start({"xclip", "-selection", "clipboard", "-i", "-quiet"}, std::string(3 << 20, 'a')));
    ASSERT_TRUE(Eventually([&] { return ClipboardOwner() != None; }));
    const std::string pasted = backend->ClipboardText();
    EXPECT_GT(pasted.size(), 0u);
    EXPECT_LE(pasted.size(), std::size_t{1} << 20);
    EXPECT_EQ(pasted.find_first_not_of('a'), std::string::npos);
}

// An owner that never answers costs a bounded wait, and what came meanwhile is still ours.
TEST_F(X11BackendTest, ASilentOwnerPastesNothing) {
    const ::Window silent = XCreateSimpleWindow(observer, DefaultRootWindow(observer), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(observer, Intern("CLIPBOARD"), silent, CurrentTime);
    XSync(observer, False);
    PressCloseBox();
    EXPECT_EQ(backend->ClipboardText(), "");
    EXPECT_TRUE(NextOf(InputKind::Close));
}

TEST_F(X11BackendTest, AnEmptyClipboardPastesNothing) {
    XSetSelectionOwner(observer, Intern("CLIPBOARD"), None, CurrentTime);
    XSync(observer, False);
    EXPECT_EQ(backend->ClipboardText(), "");
}

TEST_F(X11BackendTest, WaitingEndsAtTheDeadline) {
    InputEvent event;
    while (backend->WaitInput(event, backend->Time().Now())) {}  // what showing the window brought
    const Milliseconds deadline = backend->Time().Now() + 30;
    EXPECT_FALSE(backend->WaitInput(event, deadline));
    EXPECT_GE(backend->Time().Now(), deadline);
}

TEST(X11BackendOpen, NoDisplayGivesAReason) {
    std::string whyNot;
    EXPECT_FALSE(OpenX11Backend(whyNot, ""));
    EXPECT_NE(whyNot.find("DISPLAY"), std::string::npos) << whyNot;
    whyNot.clear();
    EXPECT_FALSE(OpenX11Backend(whyNot, ":7999"));  // no server there
    EXPECT_NE(whyNot.find(":7999"), std::string::npos) << whyNot;
}

}  // namespace

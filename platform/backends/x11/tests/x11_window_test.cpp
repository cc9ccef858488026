// What other clients and the window manager see of our window: its properties, the pixels we
// present, and what the window manager's doings become (close box, focus, exposure, iconifying).
#include "x11_fixture.h"

namespace x11_test {
namespace {

class X11Window : public X11BackendTest {};

TEST_F(X11Window, WindowManagerSeesTitleClassFixedSizeIconAndProtocols) {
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
    EXPECT_EQ(LongsProperty("WM_PROTOCOLS"), (std::vector<long>{static_cast<long>(Intern("WM_DELETE_WINDOW")),
                                                                static_cast<long>(Intern("_NET_WM_PING"))}));
    EXPECT_EQ(TextProperty("_NET_WM_ICON_NAME"), "Velmorin");
    EXPECT_EQ(TextProperty("WM_ICON_NAME"), "Velmorin");
    // A dialog, which may be moved, minimised and closed, but neither resized nor maximised.
    EXPECT_EQ(LongsProperty("_NET_WM_WINDOW_TYPE"),
              std::vector<long>{static_cast<long>(Intern("_NET_WM_WINDOW_TYPE_DIALOG"))});
    const std::vector<long> motif = LongsProperty("_MOTIF_WM_HINTS");
    ASSERT_EQ(motif.size(), 5u);
    constexpr long FUNCTIONS = 1, DECORATIONS = 2, RESIZE = 2, MAXIMIZE = 16, CLOSE = 32;
    EXPECT_EQ(motif[0], FUNCTIONS | DECORATIONS);
    EXPECT_EQ(motif[1] & (RESIZE | MAXIMIZE | CLOSE), CLOSE);
    EXPECT_EQ(motif[2] & (4 | 64), 0) << "no resize handles, no maximise button";
    XWMHints* wmHints = XGetWMHints(observer, window);
    ASSERT_TRUE(wmHints);
    EXPECT_TRUE((wmHints->flags & InputHint) && wmHints->input);
    XFree(wmHints);
}

TEST_F(X11Window, ShowingAgainRetitlesAndResizes) {
    backend->Show(
        {"Zweiter Bl\xC3\xBC"
         "te \xE2\x82\xAC",
         {90, 50},
         {}});
    EXPECT_EQ(TextProperty("_NET_WM_NAME"),
              "Zweiter Bl\xC3\xBC"
              "te \xE2\x82\xAC");
    EXPECT_EQ(TextProperty("WM_NAME"),
              "Zweiter Bl\xFC"
              "te ?");  // Latin-1, as STRING must be
    EXPECT_EQ(LongsProperty("_NET_WM_ICON"), std::vector<long>{});
    EXPECT_EQ(backend->Screen().Extent(), (paint::Size{90, 50}));
    XWindowAttributes attributes{};
    XGetWindowAttributes(observer, window, &attributes);
    EXPECT_EQ(attributes.width, 90);
    EXPECT_EQ(attributes.height, 50);
}

TEST_F(X11Window, UnreasonableWindowsAreCutToSense) {
    backend->Show({std::string(100000, 'T'), {100000, -5}, {}});
    XWindowAttributes root{};
    XGetWindowAttributes(observer, DefaultRootWindow(observer), &root);
    EXPECT_EQ(backend->Screen().Extent(), (paint::Size{root.width, 1}));
    EXPECT_EQ(TextProperty("_NET_WM_NAME"), std::string(4096, 'T'));
    paint::Surface& pixels = X11().Pixels();
    for (int x = 0; x < pixels.Width(); ++x) pixels.Row(0)[x] = 0x123456;
    backend->Present({0, 0, 100000, 100000});
    EXPECT_TRUE(Eventually([&] { return PixelOnScreen(root.width - 1, 0) == 0x123456; }));
}

// Presenting puts exactly the dirty rectangle on the screen: through shared memory for a large
// window on this machine, through the socket for a small one or over TCP.
TEST_F(X11Window, PresentShowsOnlyTheDirtyRectangle) {
    struct Case {
        const char* name;
        std::string display;
        paint::Size size;
        bool shared;
    };
    const Case cases[] = {{"local, large", server->Display(), {640, 480}, true},
                          {"local, small", server->Display(), {WIDTH, HEIGHT}, false},
                          {"over TCP", "localhost:" + std::to_string(server->Number()), {640, 480}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        OpenAndShow(c.display, c.size);
        if (HasFatalFailure()) return;
        EXPECT_EQ(X11().PresentsThroughSharedMemory(), c.shared);
        paint::Surface& pixels = X11().Pixels();
        ASSERT_EQ(pixels.Extent(), c.size);
        const int width = c.size.width, height = c.size.height;
        const auto fill = [&](std::uint32_t colour) {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) pixels.Row(y)[x] = colour;
        };
        fill(0x336699);
        backend->Present({0, 0, width, height});
        ASSERT_TRUE(Eventually([&] { return PixelOnScreen(width - 1, height - 1) == 0x336699; }));
        fill(0xFF8000);
        backend->Present({10, 20, 40, 30});
        backend->Present({-50, -50, 1, 1});                                    // clipped to the window
        backend->Present({width - 1, height - 1, width + 100, height + 100});  // likewise
        ASSERT_TRUE(Eventually([&] { return PixelOnScreen(width - 1, height - 1) == 0xFF8000; }));
        EXPECT_EQ(PixelOnScreen(10, 20), 0xFF8000u);
        EXPECT_EQ(PixelOnScreen(39, 29), 0xFF8000u);
        EXPECT_EQ(PixelOnScreen(0, 0), 0xFF8000u);
        EXPECT_EQ(PixelOnScreen(40, 29), 0x336699u);
        EXPECT_EQ(PixelOnScreen(39, 30), 0x336699u);
        EXPECT_EQ(PixelOnScreen(9, 20), 0x336699u);
        EXPECT_EQ(PixelOnScreen(1, 1), 0x336699u);
    }
}

// Another source's descriptor (assistive technology's bus) ends the sleep as soon as it is
// readable, long before the deadline, with its revents set; while it is quiet the wait sleeps on.
TEST_F(X11Window, AWatchedDescriptorEndsTheSleep) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::vector<pollfd> watched{{ends[0], POLLIN, 0}};
    ASSERT_TRUE(backend->WatchDescriptors(&watched));
    InputEvent event;
    while (backend->WaitInput(event, backend->Time().Now())) {
    }
    Milliseconds start = backend->Time().Now();
    EXPECT_FALSE(backend->WaitInput(event, start + 50));
    EXPECT_GE(backend->Time().Now() - start, 50);  // quiet: the whole sleep
    ASSERT_EQ(write(ends[1], "x", 1), 1);
    start = backend->Time().Now();
    EXPECT_FALSE(backend->WaitInput(event, start + 10000));
    EXPECT_LT(backend->Time().Now() - start, 5000);
    EXPECT_TRUE(watched[0].revents & POLLIN);
    EXPECT_EQ(watched.size(), 1u);  // the caller's, as it was
    backend->WatchDescriptors(nullptr);
    close(ends[0]);
    close(ends[1]);
}

TEST_F(X11Window, CloseBoxAsksToClose) {
    PressCloseBox();
    EXPECT_TRUE(NextOf(InputKind::Close));
}

// The window manager pings; the answer goes back to the root window with our window in it.
TEST_F(X11Window, APingIsAnswered) {
    const ::Window root = DefaultRootWindow(observer);
    XSelectInput(observer, root, SubstructureNotifyMask);
    XEvent ping{};
    ping.xclient.type = ClientMessage;
    ping.xclient.window = window;
    ping.xclient.message_type = Intern("WM_PROTOCOLS");
    ping.xclient.format = 32;
    ping.xclient.data.l[0] = static_cast<long>(Intern("_NET_WM_PING"));
    ping.xclient.data.l[1] = 1234;
    ping.xclient.data.l[2] = static_cast<long>(window);
    SendToWindow(ping);
    XEvent pong{};
    ASSERT_TRUE(Eventually([&] {
        InputEvent event;
        while (backend->WaitInput(event, backend->Time().Now())) seen.push_back(event);
        return XCheckTypedWindowEvent(observer, root, ClientMessage, &pong) == True;
    })) << "no answer to the ping";
    EXPECT_EQ(pong.xclient.window, root);
    EXPECT_EQ(static_cast<::Atom>(pong.xclient.data.l[0]), Intern("_NET_WM_PING"));
    EXPECT_EQ(pong.xclient.data.l[1], 1234);
    EXPECT_EQ(static_cast<::Window>(pong.xclient.data.l[2]), window);
}

TEST_F(X11Window, FocusComesAndGoes) {
    Focus();
    XSetInputFocus(observer, window, RevertToParent, CurrentTime);  // no change: no event
    XSetInputFocus(observer, None, RevertToNone, CurrentTime);
    XSync(observer, False);
    ASSERT_TRUE(NextOf(InputKind::FocusLost));
    int focusIns = 0;
    for (const InputEvent& event : seen) focusIns += event.kind == InputKind::FocusGained;
    EXPECT_EQ(focusIns, 1);
}

// Without a window manager nobody gives the window the focus: the keyboard follows the
// pointer (PointerRoot), and while the pointer is over the window the keys are ours.
TEST_F(X11Window, TheKeyboardThatFollowsThePointerIsFocus) {
    const ::Window root = DefaultRootWindow(observer);
    XWarpPointer(observer, 0, root, 0, 0, 0, 0, WIDTH + 300, HEIGHT + 300);
    XSetInputFocus(observer, PointerRoot, RevertToPointerRoot, CurrentTime);
    XWarpPointer(observer, 0, window, 0, 0, 0, 0, WIDTH / 2, HEIGHT / 2);
    XSync(observer, False);
    ASSERT_TRUE(NextOf(InputKind::FocusGained)) << "keys come to the window under the pointer";
    XWarpPointer(observer, 0, root, 0, 0, 0, 0, WIDTH + 300, HEIGHT + 300);
    XSync(observer, False);
    EXPECT_TRUE(NextOf(InputKind::FocusLost));
}

// Another client's pointer grab (a menu, a drag) takes the pointer from us, and it may carry
// it off without a crossing of ours: the keyboard that follows it goes with the grab, and
// comes back only if the pointer is over us when the grab ends.
TEST_F(X11Window, APointerGrabElsewhereTakesTheKeyboardThatFollowsThePointer) {
    const ::Window root = DefaultRootWindow(observer);
    XSetInputFocus(observer, PointerRoot, RevertToPointerRoot, CurrentTime);
    XWarpPointer(observer, 0, window, 0, 0, 0, 0, WIDTH / 2, HEIGHT / 2);
    XSync(observer, False);
    ASSERT_TRUE(NextOf(InputKind::FocusGained));
    const auto grab = [&] {
        return XGrabPointer(observer, root, False, PointerMotionMask, GrabModeAsync, GrabModeAsync, None,
                            None, CurrentTime) == GrabSuccess;
    };
    ASSERT_TRUE(grab());
    XSync(observer, False);
    ASSERT_TRUE(NextOf(InputKind::FocusLost)) << "the grab took the pointer";
    XUngrabPointer(observer, CurrentTime);
    XSync(observer, False);
    ASSERT_TRUE(NextOf(InputKind::FocusGained)) << "ended over us";

    ASSERT_TRUE(grab());
    XSync(observer, False);
    ASSERT_TRUE(NextOf(InputKind::FocusLost));
    XWarpPointer(observer, 0, root, 0, 0, 0, 0, WIDTH + 300, HEIGHT + 300);
    XUngrabPointer(observer, CurrentTime);
    XSync(observer, False);
    const std::size_t ended = seen.size();
    XWarpPointer(observer, 0, window, 0, 0, 0, 0, WIDTH / 2, HEIGHT / 2);  // back, to end the wait
    XSync(observer, False);
    ASSERT_TRUE(NextOf(InputKind::FocusGained));
    for (std::size_t i = ended; i + 1 < seen.size(); ++i)
        EXPECT_NE(seen[i].kind, InputKind::FocusGained)
            << "the keyboard came back while the pointer was away";
}

TEST_F(X11Window, ExposedRectanglesOfOneSeriesComeAsOneArea) {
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
    std::optional<InputEvent> exposed = NextOf(InputKind::Exposed);
    ASSERT_TRUE(exposed);
    EXPECT_EQ(exposed->area, (paint::Rect{10, 2, 60, 31}));
    InputEvent more;
    EXPECT_FALSE(backend->WaitInput(more, backend->Time().Now() + 50) && more.kind == InputKind::Exposed);
}

TEST_F(X11Window, IconifyingAndRestoringReportMinimize) {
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

TEST_F(X11Window, WaitingEndsAtTheDeadline) {
    InputEvent event;
    while (backend->WaitInput(event, backend->Time().Now())) {
    }  // what showing the window brought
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
}  // namespace x11_test

// The backend's parts each on a connection of their own, without the session round them: the
// connection's wait, the presenter, the clipboard.
#include <gtest/gtest.h>

#include "backends/x11/x11_clipboard.h"
#include "backends/x11/x11_connection.h"
#include "backends/x11/x11_presenter.h"
#include "selection_peer.h"
#include "x_test_server.h"

#include <X11/Xatom.h>

#include <atomic>
#include <optional>

namespace x11_test {
namespace {

class X11Parts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new XServer;
        if (server->Start()) setenv("DISPLAY", server->Display().c_str(), 1);  // for xclip
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        ASSERT_FALSE(server->Display().empty()) << server->Failure();
        std::string whyNot;
        connection = x11::Connection::Open(server->Display().c_str(), whyNot);
        ASSERT_TRUE(connection) << whyNot;
        connection->EnsureWindow({64, 32});
        XSync(connection->XDisplay(), False);  // the window is there for other clients
        observer = XOpenDisplay(server->Display().c_str());
        ASSERT_TRUE(observer);
    }
    void TearDown() override {
        if (observer) XCloseDisplay(observer);
        connection.reset();
    }

    ::Atom Intern(const char* name) { return XInternAtom(observer, name, False); }
    // A client message of type name, sent to the window by another client.
    void Send(const char* name) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = connection->WindowId();
        event.xclient.message_type = Intern(name);
        event.xclient.format = 32;
        XSendEvent(observer, connection->WindowId(), False, NoEventMask, &event);
        XSync(observer, False);
    }
    // The types of the client messages still queued on the connection, oldest first.
    std::vector<std::string> Queued() {
        std::vector<std::string> names;
        XSync(connection->XDisplay(), False);
        while (XPending(connection->XDisplay()) > 0) {
            XEvent event;
            XNextEvent(connection->XDisplay(), &event);
            if (event.type != ClientMessage) continue;
            char* name = XGetAtomName(connection->XDisplay(), event.xclient.message_type);
            names.emplace_back(name);
            XFree(name);
        }
        return names;
    }

    inline static XServer* server = nullptr;
    std::unique_ptr<x11::Connection> connection;
    Display* observer = nullptr;
};

// Serves the client messages named "SERVED" and ends the wait at "STOP".
class Served final : public x11::ServedMeanwhile {
public:
    explicit Served(::Atom served, ::Atom stop) : served_(served), stop_(stop) {}
    bool Wants(const XEvent& event) const override { return IsA(event, served_); }
    void Serve(const XEvent&) override { ++count; }
    bool EndsWait(const XEvent& event) const override { return IsA(event, stop_); }
    int count = 0;

private:
    static bool IsA(const XEvent& event, ::Atom type) {
        return event.type == ClientMessage && event.xclient.message_type == type;
    }
    ::Atom served_, stop_;
};

// A wait takes what it looks for and serves what is served meanwhile on the way; what it passes
// by stays queued in order, and an event that ends the wait ends it where it stands.
TEST_F(X11Parts, AWaitServesOnTheWayAndLeavesTheRestQueued) {
    struct Case {
        std::vector<const char*> sent;
        bool found;
        int served;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {{"OTHER", "SERVED", "WANTED", "OTHER"}, true, 1, {"OTHER", "OTHER"}},
        {{"SERVED", "OTHER"}, false, 1, {"OTHER"}},
        {{"STOP", "SERVED", "WANTED"}, false, 0, {"STOP", "SERVED", "WANTED"}},
        {{"OTHER", "SERVED", "STOP", "WANTED"}, false, 1, {"OTHER", "STOP", "WANTED"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        for (const char* name : c.sent) Send(name);
        Served served(Intern("SERVED"), Intern("STOP"));
        const auto wanted = [](Display* display, XEvent* event, XPointer) -> Bool {
            return event->type == ClientMessage &&
                   event->xclient.message_type == XInternAtom(display, "WANTED", True);
        };
        XEvent event;
        const bool found =
            connection->AwaitEvent(event, wanted, nullptr, connection->Time().Now() + 200, &served);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(served.count, c.served);
        EXPECT_EQ(Queued(), c.left);
    }
}

// The presenter puts what it is told of its surface on the window, with no session round it.
TEST_F(X11Parts, ThePresenterPutsTheDirtyRectangleOnTheWindow) {
    x11::Presenter presenter(*connection);
    ASSERT_TRUE(presenter.Resize({64, 32}));
    presenter.Attach();
    XMapWindow(connection->XDisplay(), connection->WindowId());
    XSync(connection->XDisplay(), False);
    paint::Surface& pixels = presenter.Pixels();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) pixels.Row(y)[x] = x < 32 ? 0x112233 : 0x445566;
    presenter.Present({32, 0, 64, 32});
    const auto onScreen = [&](int x, int y) { return PixelOf(observer, connection->WindowId(), x, y); };
    EXPECT_TRUE(Eventually([&] { return onScreen(40, 10) == 0x445566; }));
    EXPECT_NE(onScreen(10, 10), 0x112233u) << "presented outside the dirty rectangle";
}

// A rectangle put again sends only what changed in it, and all of it once the server has lost
// what it showed there.
TEST_F(X11Parts, ThePresenterPutsWhatChangedAndAllOfWhatWasExposed) {
    x11::Presenter presenter(*connection);
    ASSERT_TRUE(presenter.Resize({64, 32}));
    presenter.Attach();
    Display* display = connection->XDisplay();
    const ::Window window = connection->WindowId();
    XMapWindow(display, window);
    XSync(display, False);
    const auto onScreen = [&](int x, int y) { return PixelOf(observer, window, x, y); };
    paint::Surface& pixels = presenter.Pixels();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) pixels.Row(y)[x] = 0x112233;
    const paint::Rect edit{0, 0, 32, 16};
    presenter.Present(edit);
    ASSERT_TRUE(Eventually([&] { return onScreen(5, 5) == 0x112233; }));

    pixels.Row(8)[20] = 0x445566;
    presenter.Present(edit);
    EXPECT_TRUE(Eventually([&] { return onScreen(20, 8) == 0x445566; }));
    EXPECT_EQ(onScreen(5, 5), 0x112233u);
    // Back as it was, and another row changed: each put is compared with what the last one left.
    pixels.Row(8)[20] = 0x112233;
    pixels.Row(2)[3] = 0x445566;
    presenter.Present(edit);
    EXPECT_TRUE(Eventually([&] { return onScreen(20, 8) == 0x112233 && onScreen(3, 2) == 0x445566; }));

    // Another client draws over the window, and the server says it is exposed.
    GC gc = XCreateGC(observer, window, 0, nullptr);
    XSetForeground(observer, gc, 0x778899);
    XFillRectangle(observer, window, gc, 0, 0, 32, 16);
    XFreeGC(observer, gc);
    XEvent exposure{};
    exposure.xexpose = {Expose, 0, True, observer, window, 0, 0, 32, 16, 0};
    XSendEvent(observer, window, False, ExposureMask, &exposure);
    XSync(observer, False);
    ASSERT_TRUE(Eventually([&] { return onScreen(5, 5) == 0x778899; }));
    ASSERT_TRUE(Eventually([&] {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            presenter.NoteExposure(event);
            if (event.type == Expose) return true;
        }
        return false;
    }));
    presenter.Present(edit);
    EXPECT_TRUE(Eventually([&] { return onScreen(5, 5) == 0x112233; }))
        << "the exposed area was not put again";
    EXPECT_EQ(onScreen(3, 2), 0x445566u);
}

// The clipboard needs the connection and nothing else: another client pastes what it copied
// while its events are served, and it pastes another client's copy.
TEST_F(X11Parts, TheClipboardWorksOnTheConnectionAlone) {
    x11::Clipboard clipboard(*connection);
    const ::Atom selection = connection->AtomOf(x11::AtomName::Clipboard);
    clipboard.SetText(selection, "copied \xC3\xBC");
    Child reader;
    ASSERT_TRUE(reader.Start({"xclip", "-selection", "clipboard", "-o"}));
    int exitCode = -1;
    ASSERT_TRUE(Eventually([&] {
        Display* display = connection->XDisplay();
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (clipboard.Wants(event)) clipboard.Serve(event);
        }
        return reader.Poll(exitCode);
    }));
    EXPECT_EQ(reader.Output(), "copied \xC3\xBC");

    Child writer;
    ASSERT_TRUE(writer.Start({"xclip", "-selection", "clipboard", "-i", "-quiet"}, "theirs"));
    ASSERT_TRUE(Eventually([&] {
        const ::Window owner = XGetSelectionOwner(observer, Intern("CLIPBOARD"));
        return owner != None && owner != connection->WindowId();
    }));
    EXPECT_EQ(clipboard.Text(selection), "theirs");
}

// Serves what the clipboard serves in a wait, and notes that a wait looked at the queue at all.
class WatchedWaits final : public x11::ServedMeanwhile {
public:
    explicit WatchedWaits(x11::ServedMeanwhile& clipboard) : clipboard_(clipboard) {}
    bool Wants(const XEvent& event) const override {
        waited = true;
        return clipboard_.Wants(event);
    }
    void Serve(const XEvent& event) override { clipboard_.Serve(event); }
    mutable bool waited = false;

private:
    x11::ServedMeanwhile& clipboard_;
};

// Ending hands the clipboard over only where there is a manager and a copy of ours on the
// clipboard: otherwise it asks nobody and waits for nothing. A message queued before the end is
// what any wait would look at; the manager refuses at once, so asking it costs no bound.
TEST_F(X11Parts, EndingWaitsOnlyForAManagerAskedForOurCopy) {
    struct Case {
        bool manager, copied;
        bool asked;
    };
    const Case cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "manager " << c.manager << ", copied " << c.copied);
        XSetSelectionOwner(observer, Intern("CLIPBOARD_MANAGER"), None, CurrentTime);
        XSync(observer, False);
        std::atomic<bool> asked{false};
        std::optional<SelectionPeer> manager;
        if (c.manager)
            manager.emplace(
                server->Display(), "CLIPBOARD_MANAGER", [&](Display* display, ::Window, XEvent& event) {
                    if (event.type != SelectionRequest) return true;
                    asked = event.xselectionrequest.target == XInternAtom(display, "SAVE_TARGETS", False);
                    AnswerRequest(display, event.xselectionrequest, None);
                    return true;
                });
        x11::Clipboard clipboard(*connection);
        if (c.copied) clipboard.SetText(connection->AtomOf(x11::AtomName::Clipboard), "ours");
        WatchedWaits watched(clipboard);
        connection->ServeMeanwhile(&watched);
        Send("QUEUED");
        clipboard.HandToManager();
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(watched.waited, c.asked);
        connection->ServeMeanwhile(nullptr);
        Queued();  // the next case begins with nothing queued
    }
}

}  // namespace
}  // namespace x11_test

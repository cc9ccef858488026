// The program under a window manager (openbox) as desktops run one: it gives the focus, frames
// the window as a dialog, and closes it through the window's protocol.
#include "program_window.h"

namespace x11_test {
namespace {

class UnderWindowManagerTest : public ProgramWindowTest {
protected:
    static void SetUpTestSuite() {
        ProgramWindowTest::SetUpTestSuite();
        if (server->Display().empty()) return;
        manager = new Child;
        // No session, no configuration of the person running the tests.
        setenv("XDG_CONFIG_HOME", "/nonexistent", 1);
        if (!manager->Start({"openbox", "--sm-disable"})) return;
        Display* look = XOpenDisplay(server->Display().c_str());
        if (!look) return;
        // Openbox says it runs before it takes windows in: it manages when it frames a window
        // of ours, which it may take a few tries to notice.
        const ::Window probe = XCreateSimpleWindow(look, DefaultRootWindow(look), 0, 0, 10, 10, 0, 0, 0);
        for (int attempt = 0; attempt < 5 && !managing; ++attempt) {
            XMapWindow(look, probe);
            XSync(look, False);
            managing = Eventually([&] {
                ::Window root = 0, parent = 0, *children = nullptr;
                unsigned int count = 0;
                if (!XQueryTree(look, probe, &root, &parent, &children, &count)) return false;
                if (children) XFree(children);
                return parent != root;
            });
            if (!managing) XUnmapWindow(look, probe);
        }
        XDestroyWindow(look, probe);
        XCloseDisplay(look);
    }
    static void TearDownTestSuite() {
        delete manager;  // ends it
        manager = nullptr;
        ProgramWindowTest::TearDownTestSuite();
    }

    void SetUp() override {
        ASSERT_TRUE(managing) << "openbox did not start";
        ProgramWindowTest::SetUp();
    }
    void GiveFocus() override {}  // the window manager's to give

    std::vector<::Atom> Atoms(const char* name) {
        ::Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<::Atom> atoms;
        if (XGetWindowProperty(observer, window, Intern(name), 0, 1024, False, XA_ATOM, &type, &format,
                               &count, &after, &data) == Success &&
            data && format == 32)
            atoms.assign(reinterpret_cast<const ::Atom*>(data),
                         reinterpret_cast<const ::Atom*>(data) + count);
        if (data) XFree(data);
        return atoms;
    }
    bool Has(const std::vector<::Atom>& atoms, const char* name) {
        return std::find(atoms.begin(), atoms.end(), Intern(name)) != atoms.end();
    }
    // What a taskbar sends to bring a window forward, or to close it.
    void AskWindowManager(const char* message, ::Window about) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = about;
        event.xclient.message_type = Intern(message);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;  // from a pager or taskbar
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(observer, DefaultRootWindow(observer), False,
                   SubstructureNotifyMask | SubstructureRedirectMask, &event);
        XSync(observer, False);
    }

    inline static Child* manager = nullptr;
    inline static bool managing = false;
};

// A new dialog gets the keyboard from the window manager, and keys go to its focused edit.
TEST_F(UnderWindowManagerTest, TheWindowManagerGivesTheFocus) {
    ASSERT_TRUE(Eventually([&] {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(observer, &focus, &revert);
        return focus == window;
    }));
    ASSERT_TRUE(Keys({"Up"}));
    EXPECT_EQ(Echoed(1), std::vector<std::string>{"0.550"});
}

// Framed as a dialog: it moves and closes, but offers neither resizing nor maximising.
TEST_F(UnderWindowManagerTest, TheFrameIsADialogsWithoutResizeOrMaximise) {
    std::vector<::Atom> allowed;
    ASSERT_TRUE(Eventually([&] { return !(allowed = Atoms("_NET_WM_ALLOWED_ACTIONS")).empty(); }));
    EXPECT_TRUE(Has(allowed, "_NET_WM_ACTION_CLOSE"));
    EXPECT_TRUE(Has(allowed, "_NET_WM_ACTION_MOVE"));
    EXPECT_FALSE(Has(allowed, "_NET_WM_ACTION_RESIZE"));
    EXPECT_FALSE(Has(allowed, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(Has(allowed, "_NET_WM_ACTION_MAXIMIZE_VERT"));
}

// Another window takes the keyboard and gives it back: keys follow it.
TEST_F(UnderWindowManagerTest, TheFocusLeavesAndComesBack) {
    const ::Window other =
        XCreateSimpleWindow(observer, DefaultRootWindow(observer), 300, 300, 80, 40, 0, 0, 0xFFFFFF);
    XMapWindow(observer, other);
    XSync(observer, False);
    AskWindowManager("_NET_ACTIVE_WINDOW", other);
    ASSERT_TRUE(Eventually([&] {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(observer, &focus, &revert);
        return focus != window && focus != PointerRoot && focus != None;
    }));
    ASSERT_TRUE(Keys({"Up"}));  // to the other window
    AskWindowManager("_NET_ACTIVE_WINDOW", window);
    ASSERT_TRUE(Eventually([&] {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(observer, &focus, &revert);
        return focus == window;
    }));
    ASSERT_TRUE(Keys({"Down"}));
    EXPECT_EQ(Echoed(1), std::vector<std::string>{"0.450"});
    XDestroyWindow(observer, other);
}

// The focus rectangle shows only while the window has the keyboard: on Cancel, its dotted top
// line is the only black in the two rows below the button's frame.
TEST_F(UnderWindowManagerTest, TheFocusRectangleHidesWhileAnotherWindowHasTheKeyboard) {
    const paint::Rect cancel = layout.cancel;
    const auto focusDots = [&] {
        const paint::Surface rows =
            OnScreen({cancel.left + 5, cancel.top + 3, cancel.right - 5, cancel.top + 5});
        int black = 0;
        for (int y = 0; y < rows.Height(); ++y)
            for (int x = 0; x < rows.Width(); ++x) black += rows.Pixel(x, y) == 0;
        return black;
    };
    ASSERT_TRUE(Eventually([&] {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(observer, &focus, &revert);
        return focus == window;
    }));
    // Pressed, Cancel takes the focus; released away from it, it does not click.
    ASSERT_TRUE(Succeeds({"xdotool", "mousemove", "--window", std::to_string(window),
                          std::to_string(cancel.left + 10), std::to_string(cancel.top + 10), "mousedown", "1",
                          "mousemove", "--window", std::to_string(window), std::to_string(cancel.left + 10),
                          std::to_string(cancel.top - 40), "mouseup", "1"}));
    ASSERT_TRUE(Eventually([&] { return focusDots() > 5; })) << "no focus rectangle on Cancel";
    const ::Window other =
        XCreateSimpleWindow(observer, DefaultRootWindow(observer), 400, 300, 80, 40, 0, 0, 0xFFFFFF);
    XMapWindow(observer, other);
    XSync(observer, False);
    AskWindowManager("_NET_ACTIVE_WINDOW", other);
    EXPECT_TRUE(Eventually([&] { return focusDots() == 0; })) << "the focus rectangle stayed";
    AskWindowManager("_NET_ACTIVE_WINDOW", window);
    EXPECT_TRUE(Eventually([&] { return focusDots() > 5; })) << "the focus rectangle did not come back";
    XDestroyWindow(observer, other);
}

// The window manager's close (its close box, Alt+F4, a taskbar's menu) ends the program.
TEST_F(UnderWindowManagerTest, TheWindowManagersCloseEndsTheProgram) {
    AskWindowManager("_NET_CLOSE_WINDOW", window);
    int exitCode = -1;
    ASSERT_TRUE(program.Finish(exitCode)) << "the program is still running";
    EXPECT_EQ(exitCode, 0);
}

}  // namespace
}  // namespace x11_test

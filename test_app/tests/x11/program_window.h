// The built program in a real window, for the tests that use it as a person would: an Xvfb of
// the tests' own, the program started afresh for each test with its window shown and focused, and
// xdotool's keys and clicks.
#pragma once

#include <gtest/gtest.h>

#include "backends/x11/tests/x_test_server.h"
#include "paint/surface.h"
#include "resources/resource.h"
#include "test_app/spin_test_dlg.h"
#include "test_app/tests/program_pictures.h"
#include "testing/headless_desktop.h"
#include "text/utf8.h"

// Xlib's headers after ours, whose names (Window, None, ...) its macros and types would hit.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace x11_test {

// Where the program's controls stand in its client area, in pixels at 96 dpi: asked of a twin of
// the dialog on the headless desktop, which lays out the same template in the same fonts, so no
// number of the template is copied here.
struct DialogLayout {
    int clientWidth = 0, clientHeight = 0;
    int baseX = 0, baseY = 0;  // the dialog font's base units, by MapDialogRect
    paint::Rect valueLabel, value, lower, ok, cancel;
    paint::Point valueText;                                        // on the value's text, as it opens
    paint::Point upArrow, downArrow;                               // where a press steps each way
    int DluX(int units) const { return (units * baseX + 2) / 4; }  // dialog units to pixels, rounded
    int DluY(int units) const { return (units * baseY + 4) / 8; }
};

inline paint::Point Centre(const paint::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Opens the twin for a moment: call it while no other headless desktop is open.
inline DialogLayout MeasureDialog() {
    HeadlessDesktop twin;
    twin.Open<CSpinTestDlg>();
    POINT origin{0, 0};
    ClientToScreen(twin.Dialog(), &origin);
    const auto inClient = [&](paint::Rect r) {
        return paint::Rect{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
    };
    const auto rectOf = [&](HWND control) {
        RECT r{};
        GetWindowRect(control, &r);
        return inClient({r.left, r.top, r.right, r.bottom});
    };
    DialogLayout layout;
    RECT client{}, base{0, 0, 4, 8};
    GetClientRect(twin.Dialog(), &client);
    MapDialogRect(twin.Dialog(), &base);
    layout.clientWidth = client.right;
    layout.clientHeight = client.bottom;
    layout.baseX = base.right;
    layout.baseY = base.bottom;
    layout.value = rectOf(twin.Item(IDC_VALUE));
    layout.valueLabel = rectOf(GetWindow(twin.Item(IDC_VALUE), GW_HWNDPREV));  // the label before it
    layout.lower = rectOf(twin.Item(IDC_LOWER));
    layout.ok = rectOf(twin.Item(IDOK));
    layout.cancel = rectOf(twin.Item(IDCANCEL));
    layout.valueText = {layout.value.left + layout.DluX(17), (layout.value.top + layout.value.bottom) / 2};
    const paint::Point up = twin.ArrowPoint(IDC_SPIN, Arrow::Up),
                       down = twin.ArrowPoint(IDC_SPIN, Arrow::Down);
    layout.upArrow = {up.x - origin.x, up.y - origin.y};
    layout.downArrow = {down.x - origin.x, down.y - origin.y};
    return layout;
}

constexpr const char* TITLE = "Velmorin";
constexpr std::uint32_t FACE = 0xC0C0C0;  // the dialog's background in the classic look

using program_test::Program;

// Each test starts the program afresh with its window shown and focused, its value edit echoed.
class ProgramWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        layout = MeasureDialog();
        // Windows come and go while we look at them (a window manager's frames, the program's
        // own): a look at one that is gone finds nothing, and the tests go on.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        server = new XServer;
        if (!server->Start(screen)) return;
        // For the program, xdotool and xclip alike.
        setenv("DISPLAY", server->Display().c_str(), 1);
        setenv("VELMORIN_ECHO_CONTROL", std::to_string(IDC_VALUE).c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    void SetUp() override {
        ASSERT_FALSE(server->Display().empty()) << server->Failure();
        observer = XOpenDisplay(server->Display().c_str());
        ASSERT_TRUE(observer);
        ASSERT_TRUE(program.Start({Program()}));
        ASSERT_TRUE(Eventually([&] { return (window = ShownWindow()) != 0; }))
            << "no window titled " << TITLE;
        // Mapped is not yet painted: the first frame is there once the dialog's face shows.
        ASSERT_TRUE(Eventually([&] {
            const paint::Surface corner = OnScreen({2, 2, 3, 3});
            return corner.Width() == 1 && corner.Pixel(0, 0) == FACE;
        })) << "no frame presented";
        GiveFocus();
        // Only texts echoed after the opening's count.
        const char* echo = std::getenv("VELMORIN_ECHO_CONTROL");
        if (echo == nullptr || *echo == '\0') return;
        ASSERT_TRUE(program_test::AwaitOpeningEcho(program, openingLines))
            << "the dialog echoed nothing as it opened";
    }
    void TearDown() override {
        program.Kill();
        if (!observer) return;
        // The next test finds its window by the same title.
        EXPECT_TRUE(Eventually([&] { return ShownWindow() == 0; })) << "the window outlived the program";
        XCloseDisplay(observer);
        observer = nullptr;
    }

    // No window manager gives it the focus.
    virtual void GiveFocus() {
        XSetInputFocus(observer, window, RevertToParent, CurrentTime);
        XSync(observer, False);
    }

    ::Atom Intern(const char* name) { return XInternAtom(observer, name, False); }

    // The window that is mapped and titled as ours, at the top or in a window manager's frame;
    // 0 when there is none.
    ::Window ShownWindow(::Window under = 0, int depth = 0) {
        ::Window root = 0, parent = 0, *children = nullptr, found = 0;
        unsigned int count = 0;
        if (!XQueryTree(observer, under ? under : DefaultRootWindow(observer), &root, &parent, &children,
                        &count))
            return 0;
        for (unsigned int i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (Utf8Title(children[i]) == TITLE && XGetWindowAttributes(observer, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            else if (depth < 2)
                found = ShownWindow(children[i], depth + 1);
        }
        if (children) XFree(children);
        return found;
    }

    // The pixels of a client rectangle of the X window; empty when it cannot be read.
    paint::Surface OnScreen(const paint::Rect& r) { return WindowPixels(observer, window, r); }

    std::string Utf8Title(::Window of) {
        return TextProperty(of, Intern("_NET_WM_NAME"), Intern("UTF8_STRING"));
    }
    std::string TextProperty(::Window of, ::Atom name, ::Atom type) {
        ::Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string text;
        if (XGetWindowProperty(observer, of, name, 0, 1024, False, type, &actualType, &format, &count, &after,
                               &data) == Success &&
            data && format == 8)
            text.assign(reinterpret_cast<const char*>(data), count);
        if (data) XFree(data);
        return text;
    }
    std::vector<long> Cardinals(const char* name) {
        ::Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<long> items;
        if (XGetWindowProperty(observer, window, Intern(name), 0, 1 << 16, False, XA_CARDINAL, &actualType,
                               &format, &count, &after, &data) == Success &&
            data && format == 32) {
            // Xlib hands 32-bit items over as longs, sign-extended.
            const long* longs = reinterpret_cast<const long*>(data);
            for (unsigned long i = 0; i < count; ++i) items.push_back(longs[i] & 0xFFFFFFFFL);
        }
        if (data) XFree(data);
        return items;
    }

    // xdotool's keys go through XTest to the window with the focus, as a keyboard's would.
    bool Keys(std::initializer_list<const char*> keys) {
        std::vector<std::string> command = {"xdotool", "key"};
        command.insert(command.end(), keys.begin(), keys.end());
        return Succeeds(command);
    }
    // Each character a key: one the keymap lacks is bound to a spare key first, for good, since
    // xdotool's own binding of a spare key is undone before a slow program looks the key up.
    bool Type(const std::string& text) {
        std::vector<std::string> command = {"xdotool", "key"};
        std::set<KeySym> bound;
        for (std::size_t at = 0; at < text.size();) {
            const char32_t c = text::DecodeAt(text, at);
            const KeySym symbol = c < 0x100 ? c : 0x01000000 | c;  // Latin-1's, or Unicode's
            if (XKeysymToKeycode(observer, symbol) == 0 && !bound.count(symbol)) {
                if (!BindToSpareKey(observer, {symbol})) return false;
                bound.insert(symbol);
            }
            // Xlib's name of a Unicode symbol is allocated anew and never freed: we spell it.
            char name[16];
            std::snprintf(name, sizeof name, "U%04X", static_cast<unsigned>(c));
            command.push_back(c < 0x100 ? XKeysymToString(symbol) : name);
        }
        return Succeeds(command);
    }
    // A notch of the wheel, away from the user (button 4) or towards them (5), at a point.
    bool Wheel(int x, int y, int button) {
        const std::string which = std::to_string(button);
        return Succeeds({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x),
                         std::to_string(y), "mousedown", which, "mouseup", which});
    }
    bool Click(int x, int y) {
        // Press and release by hand: xdotool's click holds the button for 100 ms.
        return Succeeds({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x),
                         std::to_string(y), "mousedown", "1", "mouseup", "1"});
    }

    // The value edit's texts the program echoed since it opened, once there are count of them (or
    // the wait ran out).
    std::vector<std::string> Echoed(std::size_t count) { return program.LinesAfter(openingLines, count); }

    ::Window ClipboardOwner() { return XGetSelectionOwner(observer, Intern("CLIPBOARD")); }

    inline static XServer* server = nullptr;
    inline static DialogLayout layout;                // the dialog's, measured once for the suite
    inline static std::string screen = "640x480x24";  // the next suite's Xvfb screen
    Display* observer = nullptr;
    Child program;
    ::Window window = 0;
    std::size_t openingLines = 0;
};

}  // namespace x11_test

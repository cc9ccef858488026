// The built program in a real window, for the tests that use it as a person would: an Xvfb of
// the tests' own, the program started afresh for each test with its window shown and focused, and
// xdotool's keys and clicks.
#pragma once

#include <gtest/gtest.h>

#include "backends/x11/tests/x_test_server.h"
#include "paint/surface.h"
#include "resources/resource.h"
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

// Dialog units to pixels by the template font's base units at 96 dpi (6 × 13), to the nearest.
constexpr int DluX(int units) { return (units * 6 + 2) / 4; }
constexpr int DluY(int units) { return (units * 13 + 4) / 8; }

// The template: the dialog is 209 × 198 units; the value edit (43, 19, 98 × 14) gives up its right
// end to the up-down control (11 units wide) that aligns itself there, as high as the edit.
constexpr int CLIENT_WIDTH = DluX(209), CLIENT_HEIGHT = DluY(198);
constexpr int ARROWS_X = DluX(43 + 98) - DluX(11) / 2;
constexpr int ARROWS_TOP = DluY(19), ARROWS_HEIGHT = DluY(14);
constexpr int UP_ARROW_Y = ARROWS_TOP + ARROWS_HEIGHT / 4, DOWN_ARROW_Y = ARROWS_TOP + ARROWS_HEIGHT * 3 / 4;
// Inside the value edit (43, 19, 98 x 14) and the lower bound's (61, 60, 40 x 14).
constexpr int VALUE_X = DluX(60), VALUE_Y = DluY(26);
constexpr int LOWER_X = DluX(80), LOWER_Y = DluY(67);

constexpr const char* TITLE = "Velmorin";
constexpr std::uint32_t FACE = 0xC0C0C0;  // the dialog's background in the classic look

// The program under test: the one built beside the tests, or another copy of it (an installed
// one) named by VELMORIN_PROGRAM.
inline std::string Program() {
    const char* other = std::getenv("VELMORIN_PROGRAM");
    return other != nullptr && *other != '\0' ? other : VELMORIN_PROGRAM;
}

// Each test starts the program afresh with its window shown and focused, its value edit echoed.
class ProgramWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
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
        // What the dialog echoed while it opened goes out in one write when the program first
        // sleeps, after that frame: the first output to arrive is all of it, and only later
        // texts count.
        const char* echo = std::getenv("VELMORIN_ECHO_CONTROL");
        if (echo == nullptr || *echo == '\0') return;
        ASSERT_TRUE(Eventually([&] {
            int exitCode = 0;
            program.Poll(exitCode);
            return !program.Output().empty();
        })) << "the dialog echoed nothing as it opened";
        openingLines =
            static_cast<std::size_t>(std::count(program.Output().begin(), program.Output().end(), '\n'));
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
    paint::Surface OnScreen(const paint::Rect& r) {
        paint::Surface pixels(r.Width(), r.Height());
        XImage* image = XGetImage(observer, window, r.left, r.top, static_cast<unsigned>(r.Width()),
                                  static_cast<unsigned>(r.Height()), AllPlanes, ZPixmap);
        if (!image) return {};
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x)
                pixels.Row(y)[x] = static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }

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
    std::vector<std::string> Echoed(std::size_t count) {
        std::vector<std::string> lines;
        Eventually([&] {
            int exitCode = 0;
            program.Poll(exitCode);
            lines.clear();
            std::istringstream output(program.Output());
            std::size_t seen = 0;
            for (std::string line; std::getline(output, line);)
                if (++seen > openingLines) lines.push_back(line);
            return lines.size() >= count;
        });
        return lines;
    }

    ::Window ClipboardOwner() { return XGetSelectionOwner(observer, Intern("CLIPBOARD")); }

    inline static XServer* server = nullptr;
    inline static std::string screen = "640x480x24";  // the next suite's Xvfb screen
    Display* observer = nullptr;
    Child program;
    ::Window window = 0;
    std::size_t openingLines = 0;
};

}  // namespace x11_test

// The fixture of the real window's tests: an Xvfb of their own, our backend showing a window
// on it, and a second connection that looks at the window as other clients do.
#pragma once

#include "backends/x11/x11_backend.h"

// GoogleTest and ours before Xlib's headers, whose macros (None, Expose, ...) would hit them.
#include <gtest/gtest.h>

#include "backends/x11/x11_input.h"
#include "window_system/virtual_keys.h"
#include "x_test_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace x11_test {

inline constexpr int WIDTH = 200, HEIGHT = 120;

inline std::vector<paint::IconImage> Icons() {
    std::vector<paint::IconImage> icons;
    for (int size : {32, 16}) {
        paint::IconImage image{size, size, {}};
        for (int i = 0; i < size * size; ++i)
            image.argb.push_back(0xFF000000u | static_cast<std::uint32_t>(i * 7 + size));
        icons.push_back(image);
    }
    icons.push_back({4, 4, {1, 2, 3}});  // its pixels do not fill it: left out
    return icons;
}

// Each test starts with the window shown and exposed.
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

    void OpenAndShow(const std::string& display, paint::Size size = {WIDTH, HEIGHT}) {
        std::string whyNot;
        backend = OpenX11Backend(whyNot, display.c_str());
        ASSERT_TRUE(backend) << whyNot;
        observer = XOpenDisplay(server->Display().c_str());
        ASSERT_TRUE(observer);
        backend->Show({"Velmorin", size, Icons()});
        window = X11().WindowId();
        ASSERT_TRUE(NextOf(InputKind::Exposed)) << "the window never showed";
    }

    X11Backend& X11() { return static_cast<X11Backend&>(*backend); }

    // The next event of kind, keeping all seen on the way; nothing when it does not come in time.
    std::optional<InputEvent> NextOf(InputKind kind) {
        const Milliseconds deadline = backend->Time().Now() + PATIENCE.count();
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
        ASSERT_TRUE(NextOf(InputKind::FocusGained));
    }

    ::Atom Intern(const char* name) { return XInternAtom(observer, name, False); }

    // A property of our window as the observer reads it.
    std::vector<unsigned char> Property(const char* name, ::Atom& type, int& format, unsigned long& count) {
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned char> bytes;
        if (XGetWindowProperty(observer, window, Intern(name), 0, 1 << 16, False, AnyPropertyType, &type,
                               &format, &count, &after, &data) == Success &&
            data) {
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

    unsigned long PixelOnScreen(int x, int y) { return PixelOf(observer, window, x, y); }

    void SendToWindow(XEvent& event, long mask = NoEventMask) {
        XSendEvent(observer, window, False, mask, &event);
        XSync(observer, False);
    }

    // What a window manager sends when its close box is pressed.
    void PressCloseBox() { ASSERT_TRUE(SendCloseBox(server->Display(), window)); }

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

    inline static XServer* server = nullptr;
    std::unique_ptr<Backend> backend;
    Display* observer = nullptr;
    ::Window window = 0;
    std::vector<InputEvent> seen;
};

}  // namespace x11_test

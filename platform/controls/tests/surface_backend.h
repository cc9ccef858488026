// For the controls' tests: a parent window to hold them, a backend with a memory surface to paint
// on (scripted input, a clipboard, a clock that moves only when told), and a few ways to read
// what a control drew.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "paint/classic_style.h"
#include "paint/pixel_device.h"
#include "paint/surface.h"
#include "window_system/backend.h"
#include "window_system/desktop.h"
#include "window_system/win_api.h"

class SurfaceBackend final : public Backend {
public:
    SurfaceBackend(int width, int height, std::uint32_t untouched)
        : surface_(width, height), device_(surface_) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) surface_.Row(y)[x] = untouched;
    }
    bool ProvidesFrame() const override { return true; }
    void Show(const TopLevelWindow&) override {}
    paint::Device& Screen() override { return device_; }
    void Present(const paint::Rect& dirty) override { presented = presented.Union(dirty); }
    bool WaitInput(InputEvent& event, Milliseconds) override {
        if (events.empty()) return false;
        event = events.front();
        events.pop_front();
        return true;
    }
    std::string ClipboardText() override { return clipboard; }
    void SetClipboardText(std::string_view text) override { clipboard = std::string(text); }
    std::string PrimaryText() override { return primary; }
    void SetPrimaryText(std::string_view text) override { primary = std::string(text); }
    const Clock& Time() const override { return clock; }

    const paint::Surface& Pixels() const { return surface_; }

    std::deque<InputEvent> events;  // delivered in order when the window system next looks
    std::string clipboard, primary;
    ManualClock clock;
    paint::Rect presented;  // the union of what was presented since the test last cleared it

private:
    paint::Surface surface_;
    paint::PixelDevice device_;
};

// Installs a new memory backend for the window system and keeps a view of it for the test.
inline SurfaceBackend* InstallSurfaceBackend(int width, int height, std::uint32_t untouched) {
    auto backend = std::make_unique<SurfaceBackend>(width, height, untouched);
    SurfaceBackend* view = backend.get();
    InstallBackend(std::move(backend));
    return view;
}

// A top-level window of its own class, to hold the controls under test and hear their commands.
inline HWND CreateTestParent(LPCSTR className, WNDPROC procedure, int width, int height) {
    WNDCLASS parentClass;
    parentClass.lpfnWndProc = procedure;
    parentClass.lpszClassName = className;
    RegisterClass(&parentClass);
    return CreateWindowEx(0, className, "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                          nullptr, nullptr);
}

// A pixel of a window, by its client coordinates.
inline std::uint32_t PixelOf(const SurfaceBackend& backend, HWND window, int x, int y) {
    POINT at{x, y};
    ClientToScreen(window, &at);
    return backend.Pixels().Pixel(at.x, at.y);
}

inline std::uint32_t Classic(paint::ColorRole role) { return paint::ClassicColor(role); }

// How many pixels of an area of a window's client pass the test.
template <class Test>
int CountWhere(const SurfaceBackend& backend, HWND window, paint::Rect area, Test test) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) count += test(PixelOf(backend, window, x, y)) ? 1 : 0;
    return count;
}

inline int CountOf(const SurfaceBackend& backend, HWND window, paint::Rect area, std::uint32_t colour) {
    return CountWhere(backend, window, area, [colour](std::uint32_t pixel) { return pixel == colour; });
}

// Text is smoothed, so its ink is told by brightness rather than by one exact colour.
inline int Brightness(std::uint32_t pixel) {
    return static_cast<int>(std::max({(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF}));
}
inline int CountDark(const SurfaceBackend& backend, HWND window, paint::Rect area) {
    return CountWhere(backend, window, area, [](std::uint32_t pixel) { return Brightness(pixel) < 0x40; });
}

// The smallest client rectangle holding every pixel that is not the background; empty if none.
inline paint::Rect InkOf(const SurfaceBackend& backend, HWND window, std::uint32_t background) {
    RECT client;
    GetClientRect(window, &client);
    paint::Rect ink;
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = client.left; x < client.right; ++x)
            if (PixelOf(backend, window, x, y) != background) ink = ink.Union({x, y, x + 1, y + 1});
    return ink;
}

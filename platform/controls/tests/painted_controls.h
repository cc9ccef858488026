// For the controls' tests: the in-memory backend as a window manager's screen, a parent window
// to hold the controls under test and hear them, and ways to read what a control drew.
#pragma once

#include <algorithm>
#include <cstdint>

#include "paint/classic_style.h"
#include "testing/input_driver.h"
#include "testing/test_window.h"
#include "window_system/desktop.h"
#include "window_system/win_api.h"

// A screen of a fixed size, every pixel untouched until painted; a window manager draws the
// frames, and the program has the keyboard once the test says so (InputDriver::SetActive).
inline HeadlessOptions ControlScreen(int width, int height, std::uint32_t untouched = 0) {
    HeadlessOptions options;
    options.windowManagerFrame = true;
    options.screen = {width, height};
    options.background = untouched;
    return options;
}

// A point of a window's client area, on the screen, where the driver's input goes.
inline paint::Point ScreenPoint(HWND window, int x, int y) {
    POINT at{x, y};
    ClientToScreen(window, &at);
    return {at.x, at.y};
}

// A pixel of a window, by its client coordinates.
inline std::uint32_t PixelOf(const HeadlessBackend& backend, HWND window, int x, int y) {
    const paint::Point at = ScreenPoint(window, x, y);
    return backend.Pixels().Pixel(at.x, at.y);
}

inline std::uint32_t Classic(paint::ColorRole role) { return paint::ClassicColor(role); }

// How many pixels of an area of a window's client pass the test.
template <class Test>
int CountWhere(const HeadlessBackend& backend, HWND window, paint::Rect area, Test test) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) count += test(PixelOf(backend, window, x, y)) ? 1 : 0;
    return count;
}

inline int CountOf(const HeadlessBackend& backend, HWND window, paint::Rect area, std::uint32_t colour) {
    return CountWhere(backend, window, area, [colour](std::uint32_t pixel) { return pixel == colour; });
}

// Text is smoothed, so its ink is told by brightness rather than by one exact colour.
inline int Brightness(std::uint32_t pixel) {
    return static_cast<int>(std::max({(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF}));
}
inline int CountDark(const HeadlessBackend& backend, HWND window, paint::Rect area) {
    return CountWhere(backend, window, area, [](std::uint32_t pixel) { return Brightness(pixel) < 0x40; });
}

// The smallest client rectangle holding every pixel that is not the background; empty if none.
inline paint::Rect InkOf(const HeadlessBackend& backend, HWND window, std::uint32_t background) {
    RECT client;
    GetClientRect(window, &client);
    paint::Rect ink;
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = client.left; x < client.right; ++x)
            if (PixelOf(backend, window, x, y) != background) ink = ink.Union({x, y, x + 1, y + 1});
    return ink;
}

// What a control needs of the desktop beyond the window system's functions: the device it
// paints and measures on, whether the program has the keyboard, the time, and rectangles in
// paint's form. (Installing a backend, resetting and pumping are desktop.h's, for the program's
// entry and the tests.)
#pragma once

#include "clock.h"
#include "paint/device.h"
#include "win_api.h"
#include "win_types.h"

// The device a paint context draws on, its viewport set to the window's client area and the
// window's font selected.
paint::Device* DeviceOf(HDC dc);
// The device of the installed backend, with the window's font selected, for measuring text
// outside painting; null without a backend.
paint::Device* MeasuringDevice(HWND window);
// Whether the installed backend's device works in character cells (a terminal's).
bool CurrentDeviceInCells();

// Whether the program's window has the keyboard focus of the desktop (the caret blinks only then).
bool IsApplicationActive();

// The clock of the backend, or a manual one while there is none.
const Clock& CurrentClock();

// RECT and paint::Rect hold the same edges.
inline paint::Rect ToPaintRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
inline RECT ToRECT(const paint::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// A control's WM_PAINT: paint(device, client rectangle) between BeginPaint and EndPaint, when
// there is a device to paint on. Result: 0, what WM_PAINT answers.
template <class Paint>
LRESULT PaintClient(HWND window, Paint paint) {
    PAINTSTRUCT paintStruct;
    const HDC dc = BeginPaint(window, &paintStruct);
    if (paint::Device* device = DeviceOf(dc)) {
        RECT client;
        GetClientRect(window, &client);
        paint(*device, ToPaintRect(client));
    }
    EndPaint(window, &paintStruct);
    return 0;
}

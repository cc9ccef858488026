// The window system's one desktop: which backend shows it, whose clock its timers read, and a
// way for tests to start afresh.
#pragma once

#include <memory>

#include "backend.h"
#include "win_types.h"
#include "paint/device.h"

// Takes over the backend; null leaves the window system without one (it then paints nothing).
void InstallBackend(std::unique_ptr<Backend> backend);
Backend* CurrentBackend();
// The clock of the backend, or a manual one while there is none.
const Clock& CurrentClock();
ManualClock& BackendlessClock();

// Destroys every window, empties the queue, forgets timers, focus and capture.
void ResetWindowSystem();

// Runs everything already due without waiting: queued messages, due timers, then painting and
// presenting. For tests and drivers that act between messages.
void ProcessPendingMessages();

// When the next timer or caret blink is due; NEVER when nothing is.
Milliseconds NextTimerDeadline();

// Whether the program's window has the keyboard focus of the desktop (the caret blinks only then).
bool IsApplicationActive();

// The device a paint context draws on, its viewport set to the window's client area.
paint::Device* DeviceOf(HDC dc);
// The device of the installed backend, with the window's font selected, for measuring text
// outside painting; null without a backend.
paint::Device* MeasuringDevice(HWND window);
// Whether the installed backend's device works in character cells (a terminal's).
bool CurrentDeviceInCells();

// RECT and paint::Rect hold the same edges.
inline paint::Rect ToPaintRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
inline RECT ToRECT(const paint::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

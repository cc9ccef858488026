// The window system's one desktop, for the program's entry and the tests: which backend shows
// it, whose clock its timers read, running what is due, and a way to start afresh. What controls
// use of it is in control_device.h.
#pragma once

#include <memory>

#include "backend.h"
#include "win_types.h"

// Takes over the backend; null leaves the window system without one (it then paints nothing).
void InstallBackend(std::unique_ptr<Backend> backend);
Backend* CurrentBackend();  // the installed backend, or null
// The clock of the backend, or a manual one while there is none.
const Clock& CurrentClock();
// The manual clock timers read while no backend is installed, for tests to move.
ManualClock& BackendlessClock();

// Destroys every window, empties the queue, forgets timers, focus and capture.
void ResetWindowSystem();

// Runs everything already due without waiting: queued messages, due timers, then painting and
// presenting. For tests and drivers that act between messages.
void ProcessPendingMessages();

// When the next timer or caret blink is due; NEVER when nothing is.
Milliseconds NextTimerDeadline();

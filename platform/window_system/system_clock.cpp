// The system's monotonic clock, in milliseconds.
#include <ctime>

#include "clock.h"

Milliseconds SystemClock::Now() const {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<Milliseconds>(now.tv_sec) * 1000 + static_cast<Milliseconds>(now.tv_nsec / 1000000);
}

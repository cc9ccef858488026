// The time every timer reads: the system's monotonic clock, or one that tests advance by hand.
#pragma once

#include <cstdint>

using Milliseconds = std::uint64_t;         // a time on a Clock, or a length of time
constexpr Milliseconds NEVER = UINT64_MAX;  // a deadline that never comes

// What reads the time.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since some start, never going back.
    virtual Milliseconds Now() const = 0;
};

// The system's monotonic clock (CLOCK_MONOTONIC).
class SystemClock final : public Clock {
public:
    Milliseconds Now() const override;
};

// Time stands still until the test moves it.
class ManualClock final : public Clock {
public:
    Milliseconds Now() const override { return now_; }
    void Advance(Milliseconds by) { now_ += by; }  // moves it on by that much
    void Set(Milliseconds at) { now_ = at; }       // moves it to that time

private:
    Milliseconds now_ = 1000;
};

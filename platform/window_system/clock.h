// The time every timer reads: the system's monotonic clock, or one that tests advance by hand.
#pragma once

#include <cstdint>

using Milliseconds = std::uint64_t;         // a time on a Clock, or a length of time
constexpr Milliseconds NEVER = UINT64_MAX;  // a deadline that never comes
// A deadline already past, whatever the clock says: look for input without waiting, and without
// reading the time for it.
constexpr Milliseconds ALREADY_PAST = 0;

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
    Milliseconds Now() const override {
        ++reads_;
        return now_;
    }
    void Advance(Milliseconds by) { now_ += by; }   // moves it on by that much
    void Set(Milliseconds at) { now_ = at; }        // moves it to that time
    std::uint64_t Reads() const { return reads_; }  // how often Now was asked, for what reads it

private:
    Milliseconds now_ = 1000;
    mutable std::uint64_t reads_ = 0;
};

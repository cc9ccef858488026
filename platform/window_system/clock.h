// The time every timer reads: the system's monotonic clock, or one that tests advance by hand.
#pragma once

#include <cstdint>

using Milliseconds = std::uint64_t;
constexpr Milliseconds NEVER = UINT64_MAX;  // a deadline that never comes

class Clock {
public:
    virtual ~Clock() = default;
    virtual Milliseconds Now() const = 0;
};

class SystemClock final : public Clock {
public:
    Milliseconds Now() const override;
};

// Time stands still until the test moves it.
class ManualClock final : public Clock {
public:
    Milliseconds Now() const override { return now_; }
    void Advance(Milliseconds by) { now_ += by; }
    void Set(Milliseconds at) { now_ = at; }

private:
    Milliseconds now_ = 1000;
};

// Waiting in the tests that drive a program from outside (an X server's clients, a tmux server):
// how long anything may take to come, and a poll until it has.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

// How long a test waits for anything before it calls it missing: what comes in time comes in
// milliseconds, but a sanitized program on a loaded machine may take seconds for a step.
constexpr std::chrono::milliseconds PATIENCE{15000};

// Polls done (which should look, not sleep) until it holds or within runs out: soon at first,
// for what comes at once, then every 20 ms, so that a look that costs a process is not run
// without end. A wait for something that should not happen names how long it watches.
inline bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds within = PATIENCE) {
    const auto end = std::chrono::steady_clock::now() + within;
    std::chrono::milliseconds pause{1};
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
    return true;
}

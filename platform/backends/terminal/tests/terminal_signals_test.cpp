// The crash handler gives the terminal back even when the crash is a stack overflow: it runs on a
// stack of its own.
#include "backends/terminal/terminal_signals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

// Deep enough to overflow any stack; the array keeps each frame from being folded away.
volatile int g_deepest = 1 << 30;
int Overflow(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth == g_deepest) return 0;
    return Overflow(depth + 1) + frame[0];
}

TEST(TerminalSignals, AStackOverflowStillRestoresTheTerminal) {
    int restored[2];
    ASSERT_EQ(pipe(restored), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(restored[0]);
        terminal::CatchSignals();
        terminal::SetCrashRestore("restored", restored[1]);
        _exit(Overflow(0));
    }
    close(restored[1]);
    std::string written;
    char buffer[64];
    for (ssize_t n; (n = read(restored[0], buffer, sizeof buffer)) > 0;) written.append(buffer, n);
    close(restored[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(written, "restored");
    // Dead of the crash, or ended by a sanitizer's report of it.
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) << status;
}

}  // namespace

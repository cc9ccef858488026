// Signal handlers that only write to a pipe, and a crash handler that restores the terminal
// with async-signal-safe calls alone.
#include "backends/terminal/terminal_signals.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace terminal {

namespace {

constexpr int WAKING_SIGNALS[] = {SIGWINCH, SIGINT, SIGTERM, SIGHUP};
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

int g_pipe[2] = {-1, -1};
// Set before any crash can use them, and only read in the handler.
std::string g_restoreSequence;
volatile int g_outputDescriptor = -1;
termios g_savedInput{};
bool g_haveSavedInput = false;
struct sigaction g_previous[64];

void Wake(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = write(g_pipe[1], &byte, 1);
    errno = saved;
}

void Crash(int signal) {
    if (g_outputDescriptor >= 0 && !g_restoreSequence.empty()) {
        [[maybe_unused]] const ssize_t n =
            write(g_outputDescriptor, g_restoreSequence.data(), g_restoreSequence.size());
    }
    if (g_haveSavedInput) tcsetattr(STDIN_FILENO, TCSANOW, &g_savedInput);
    // What handled it before us (the default, or a sanitizer's report) takes it from here.
    sigaction(signal, &g_previous[signal], nullptr);
    raise(signal);
}

void Install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, &g_previous[signal]);
}

}  // namespace

void CatchSignals() {
    if (g_pipe[0] < 0 && pipe(g_pipe) == 0) {
        for (int end : g_pipe) fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
        for (int end : g_pipe) fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    g_haveSavedInput = tcgetattr(STDIN_FILENO, &g_savedInput) == 0;
    for (int signal : WAKING_SIGNALS) Install(signal, Wake, SA_RESTART);
    for (int signal : CRASH_SIGNALS) Install(signal, Crash, SA_RESETHAND | SA_NODEFER);
}

void SetCrashRestore(std::string restoreSequence, int outputDescriptor) {
    g_outputDescriptor = -1;
    g_restoreSequence = std::move(restoreSequence);
    g_outputDescriptor = outputDescriptor;
}

void ReleaseSignals() {
    g_outputDescriptor = -1;
    for (int signal : WAKING_SIGNALS) sigaction(signal, &g_previous[signal], nullptr);
    for (int signal : CRASH_SIGNALS) sigaction(signal, &g_previous[signal], nullptr);
}

int SignalDescriptor() { return g_pipe[0]; }

int TakeSignal() {
    unsigned char byte = 0;
    return read(g_pipe[0], &byte, 1) == 1 ? byte : 0;
}

void DieOf(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
    std::_Exit(128 + signal);
}

}  // namespace terminal

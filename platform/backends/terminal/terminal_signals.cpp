// Signal handlers that only write to a pipe, and a crash handler that restores the terminal
// with async-signal-safe calls alone, on a stack of its own.
#include "backends/terminal/terminal_signals.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>

namespace terminal {

namespace {

// SIGPIPE too: a reader of the echo on standard output that goes away ends the program as a
// request to end does, the terminal given back first. SIGTSTP and SIGCONT: the terminal is
// handed back before the program stops, and taken again after.
constexpr int WAKING_SIGNALS[] = {SIGWINCH, SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP, SIGCONT};
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The crash handler's own stack: a stack overflow leaves none to run it on.
constexpr std::size_t CRASH_STACK_SIZE = 64 * 1024;
alignas(16) char g_crashStack[CRASH_STACK_SIZE];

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

// A stack of our own unless one is in place already (a sanitizer's, say).
void GiveCrashesAStack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;
    stack_t own{};
    own.ss_sp = g_crashStack;
    own.ss_size = sizeof g_crashStack;
    sigaltstack(&own, nullptr);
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
    GiveCrashesAStack();
    for (int signal : CRASH_SIGNALS) Install(signal, Crash, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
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

void StopAsAsked() {
    // Stopped by the default action; the handler is ours again once continued.
    struct sigaction ours {};
    struct sigaction deflt {};
    deflt.sa_handler = SIG_DFL;
    sigemptyset(&deflt.sa_mask);
    sigaction(SIGTSTP, &deflt, &ours);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
}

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

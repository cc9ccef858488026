// Signals while the terminal is ours: a resize, a request to end (SIGINT, SIGTERM, SIGHUP, and
// SIGPIPE from a reader gone), a stop (SIGTSTP) and going on after one (SIGCONT) wake the wait
// through a pipe; a crash puts the terminal back from the handler itself, on a stack of its own
// (an overflowed stack leaves none), then dies of its signal as it would have.
#pragma once

#include <string>

namespace terminal {

// Installs the handlers; the crash handler writes restoreSequence to outputDescriptor and
// gives standard input back its settings of now. Before the terminal library starts, so that
// it installs none of its own.
void CatchSignals();
void SetCrashRestore(std::string restoreSequence, int outputDescriptor);
void ReleaseSignals();  // the handlers as they were

int SignalDescriptor();  // readable when a signal came
// The next signal that came, or 0 when none is waiting.
int TakeSignal();
// After the terminal is given back: stops the process as SIGTSTP's default would, and returns
// once it is continued.
void StopAsAsked();
// After the terminal is restored: ends the process of that signal, as if never caught.
[[noreturn]] void DieOf(int signal);

}  // namespace terminal

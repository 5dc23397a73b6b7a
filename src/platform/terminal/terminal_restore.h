#pragma once
// Gives the terminal back when the process is ended by a signal: the ending
// signals from outside (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2,
// SIGALRM, the limit signals SIGXCPU and SIGXFSZ) and a fault in any thread
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT). The handler removes the
// temporary file of a copy in progress, writes the terminal's reset
// sequence, restores the saved settings and lets the signal take its
// ordinary course.
//
// Once the terminal is taken, SIGTSTP gives it back the same way before the
// process stops, and SIGCONT takes it again (the settings and sequence the
// program uses) and notes that the whole screen must be repainted.

#include <termios.h>

#include <string_view>

namespace kestrix {

void ArmTerminalRestore(int fd, const termios& saved, std::string_view resetSequence);
// Stopping and resuming: `taken` are the settings the program runs with and
// `takeSequence` what makes the terminal its own again.
void ArmTerminalSuspend(const termios& taken, std::string_view takeSequence);
// Puts the signals back to their defaults.
void DisarmTerminalRestore();

// Stops the process as SIGTSTP does (the terminal given back meanwhile),
// when the terminal is taken; returns once it is resumed.
void SuspendProcess();
// Ends the process as SIGHUP does (the temporary copy removed, the
// terminal given back), for a terminal found gone without that signal: it
// was not the controlling terminal, or the process not in its foreground.
// Sent to the process, it is taken by the program's own thread as soon as
// that thread lets it in; until then this returns.
void EndProcessHungUp();
// Whether the process was resumed since the last call: the terminal's
// contents are then not known.
bool TakeTerminalResumed();

}  // namespace kestrix

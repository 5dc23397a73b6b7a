#pragma once
// Gives the terminal back when the process is stopped by a signal: SIGTERM,
// SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, the limit signals
// SIGXCPU and SIGXFSZ, and the crash signals. The handler writes the
// terminal's reset sequence, restores the saved settings and lets the signal
// take its ordinary course. The temporary file of a copy in progress is
// removed first.

#include <termios.h>

#include <string_view>

namespace kestrix {

void ArmTerminalRestore(int fd, const termios& saved, std::string_view resetSequence);
// Puts the signals back to their defaults.
void DisarmTerminalRestore();

}  // namespace kestrix

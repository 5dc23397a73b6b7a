#pragma once
// The few terminfo look-ups the front end needs, kept apart: terminfo's
// header defines macros with common names.

#include <string>

namespace kestrix {

// Empty when `term` names a terminal type with a description; else the problem.
std::string TerminalTypeProblem(const char* term, int fd);
// The strings that give a terminal back (attributes off, cursor shown,
// alternate screen left) for the terminal set up now.
std::string TerminalResetSequence();

}  // namespace kestrix

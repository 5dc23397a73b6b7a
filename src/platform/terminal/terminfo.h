#pragma once
// The few terminfo look-ups the front end needs, kept apart: terminfo's
// header defines macros with common names.

#include <optional>
#include <string>

namespace kestrix {

// What the front end uses of a terminal's description. An absent string is empty.
struct TerminalCapabilities {
    std::string cursorAddress;  // cup
    std::string attributesOff;  // sgr0
    std::string bold, blink, reverse;
    std::string foreground, background;    // setaf, setab
    std::string enterScreen, leaveScreen;  // smcup, rmcup
    std::string hideCursor, showCursor;    // civis, cnorm
    std::string bellSignal;                // bel
    int colours = 0;
    bool directColour = false;                        // RGB, or tmux's Tc
    bool autoMargins = false;                         // am: writing the last column wraps
    bool wrapGlitch = false;                          // xenl: ... only at the next character
    int descriptionRows = 0, descriptionColumns = 0;  // lines, cols: when the window cannot say
};

// The description of terminal type `term`, or nullopt with `problem` saying
// why it cannot be used: no TERM, no description installed, or a terminal
// that cannot place the cursor anywhere on the screen (a hard-copy or dumb one).
std::optional<TerminalCapabilities> ReadTerminalCapabilities(const char* term, int fd,
                                                             std::string& problem);

// Empty when `term` names a terminal type the front end can drive; else the problem.
std::string TerminalTypeProblem(const char* term, int fd);

// The strings that give a terminal back (attributes off, cursor shown,
// alternate screen left).
std::string ResetSequence(const TerminalCapabilities& caps);

// A parameterised capability string filled in.
std::string FillIn(const std::string& capability, int first, int second = 0);

}  // namespace kestrix

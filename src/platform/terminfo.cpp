/*
 * Checks that a terminal type has a description, and collects the strings that give a terminal
 * back. TerminalTypeProblem frees the description it loads, so TerminalResetSequence needs another
 * setup before it is called.
 */
#include "platform/terminfo.h"

#include <curses.h>
#include <term.h>

namespace kestrix {

std::string TerminalTypeProblem(const char* term, int fd) {
    if (term == nullptr || *term == '\0')
        return "TERM is not set: cannot tell what the terminal is";
    int status = 0;
    if (setupterm(term, fd, &status) != OK)
        return std::string("unknown terminal type \"") + term +
               "\" (TERM): no description of it is installed";
    del_curterm(cur_term);
    cur_term = nullptr;
    return {};
}

std::string TerminalResetSequence() {
    std::string out;
    // Attributes and cursor are put right before the alternate screen is left; a missing string is
    // skipped.
    for (const char* cap : {"sgr0", "cnorm", "rmcup"}) {
        const char* s = tigetstr(cap);
        // (char*)-1 is how the terminal library says "not a string capability".
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        if (s != nullptr && s != reinterpret_cast<char*>(-1)) out += s;
    }
    return out;
}

}  // namespace kestrix

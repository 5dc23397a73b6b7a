/*
 * Turns a terminal type name into a self-contained TerminalCapabilities value.
 * ReadTerminalCapabilities loads the description with setupterm, which makes it the library's
 * current one; the small look-up helpers ask that current description, so they work only between
 * the loading and del_curterm. The strings are copied out and stay usable after the description is
 * freed. ResetSequence and FillIn then build output from those copies.
 */
#include "platform/terminal/terminfo.h"

#include <curses.h>
#include <term.h>

namespace kestrix {

namespace {

// Padding ("$<5>") is for terminals on slow serial lines; a terminal
// emulator needs none, and written as it stands it would show.
std::string WithoutPadding(const char* s) {
    std::string out;
    for (const char* p = s; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = p + 2;
            while (*end != '\0' && *end != '>') ++end;
            // p is left on the '>' and the loop's own ++p steps past it, so "a$<5>b" becomes "ab".
            // A "$<" that is never closed is copied as ordinary text.
            if (*end == '>') {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

std::string String(const char* name) {
    const char* s = tigetstr(name);
    // (char*)-1 is how the terminal library says "not a string capability".
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return WithoutPadding(s);
}

bool Flag(const char* name) {
    // tigetflag answers -1 for a name that is no boolean capability, which a plain truth test
    // would take for "present".
    return tigetflag(name) > 0;
}

int Number(const char* name) {
    // The library's negative answers (absent, or not a number) become 0, which callers treat as
    // "not stated".
    const int n = tigetnum(name);
    return n > 0 ? n : 0;
}

TerminalCapabilities ReadCurrent() {
    TerminalCapabilities c;
    c.cursorAddress = String("cup");
    c.attributesOff = String("sgr0");
    c.bold = String("bold");
    c.blink = String("blink");
    c.reverse = String("rev");
    c.foreground = String("setaf");
    c.background = String("setab");
    c.enterScreen = String("smcup");
    c.leaveScreen = String("rmcup");
    c.hideCursor = String("civis");
    c.showCursor = String("cnorm");
    c.bellSignal = String("bel");
    c.colours = Number("colors");
    c.directColour = Flag("RGB") || Flag("Tc");
    c.autoMargins = Flag("am");
    c.wrapGlitch = Flag("xenl");
    c.descriptionRows = Number("lines");
    c.descriptionColumns = Number("cols");
    return c;
}

}  // namespace

std::optional<TerminalCapabilities> ReadTerminalCapabilities(const char* term, int fd,
                                                             std::string& problem) {
    problem.clear();
    if (term == nullptr || *term == '\0') {
        problem = "TERM is not set: cannot tell what the terminal is";
        return std::nullopt;
    }
    int status = 0;
    // With a null status pointer setupterm would print its own message and exit the process;
    // passing one makes it return the error instead.
    if (setupterm(term, fd, &status) != OK) {
        problem = std::string("unknown terminal type \"") + term +
                  "\" (TERM): no description of it is installed";
        return std::nullopt;
    }
    // Read while the description is still loaded: this flag has no field in TerminalCapabilities,
    // and after del_curterm it can no longer be asked for.
    const bool hardCopy = Flag("hc");
    TerminalCapabilities caps = ReadCurrent();
    del_curterm(cur_term);
    cur_term = nullptr;
    if (hardCopy || caps.cursorAddress.empty()) {
        problem = std::string("terminal type \"") + term +
                  "\" (TERM) cannot place the cursor on the screen: a full-screen terminal is "
                  "needed";
        return std::nullopt;
    }
    return caps;
}

std::string TerminalTypeProblem(const char* term, int fd) {
    std::string problem;
    // The result is dropped; a successful read leaves `problem` cleared, so an empty string means
    // the type can be used.
    ReadTerminalCapabilities(term, fd, problem);
    return problem;
}

std::string ResetSequence(const TerminalCapabilities& caps) {
    return caps.attributesOff + caps.showCursor + caps.leaveScreen;
}

std::string FillIn(const std::string& capability, int first, int second) {
    if (capability.empty()) return {};
    // tiparm returns a buffer that belongs to the library and is reused by later calls, so the
    // text is copied at once.
    const char* s = tiparm(capability.c_str(), first, second);
    return s != nullptr ? std::string(s) : std::string{};
}

}  // namespace kestrix

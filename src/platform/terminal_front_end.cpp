#include "platform/terminal_front_end.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/terminal_restore.h"
#include "platform/terminfo.h"

namespace kestrix {

namespace {

constexpr auto kPresentInterval = std::chrono::milliseconds(1000 / 30);

}  // namespace

void UseUtf8Locale() {
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::string TerminalFrontEnd::CheckTerminal() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return "standard input and output must be a terminal";
    return TerminalTypeProblem(std::getenv("TERM"), STDOUT_FILENO);
}

TerminalFrontEnd::TerminalFrontEnd() {
    tcgetattr(STDIN_FILENO, &saved_);
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) throw std::runtime_error("the terminal cannot be opened");
    set_term(screen_);
    open_ = true;
    noecho();
    nonl();
    raw();  // Ctrl-S, Ctrl-Q and Ctrl-C are keys like any other, never a frozen screen
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    typeahead(-1);  // keys waiting must not hold back the screen
    curs_set(0);
    if (has_colors()) {
        start_color();
        colours_ = COLORS;
    }
    graphicsAvailable_ = colours_ >= 16 && std::getenv("NO_COLOR") == nullptr;
    ArmTerminalRestore(STDOUT_FILENO, saved_, TerminalResetSequence());
    rows_ = LINES;
    columns_ = COLS;
}

TerminalFrontEnd::~TerminalFrontEnd() {
    Close();
}

void TerminalFrontEnd::Close() {
    if (!open_) return;
    open_ = false;
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
    DisarmTerminalRestore();
    std::fflush(stdout);
}

void TerminalFrontEnd::Bell() {
    if (open_) beep();
}

void TerminalFrontEnd::FollowWindowSize() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
        (ws.ws_row != rows_ || ws.ws_col != columns_)) {
        resizeterm(ws.ws_row, ws.ws_col);
        rows_ = LINES;
        columns_ = COLS;
        fullRedraw_ = true;
    }
}

int TerminalFrontEnd::PairFor(int fg, int bg) {
    const int key = fg * 16 + bg;
    if (pairs_[key] == 0) {
        if (nextPair_ >= COLOR_PAIRS) return 1;  // out of pairs: anything rather than nothing
        init_pair(static_cast<short>(nextPair_), static_cast<short>(fg), static_cast<short>(bg));
        pairs_[key] = static_cast<short>(nextPair_++);
    }
    return pairs_[key];
}

void TerminalFrontEnd::Draw(const std::vector<ShownCell>& frame) {
    if (fullRedraw_) {
        clearok(curscr, TRUE);
        shown_.assign(frame.size(), ShownCell{U'\0', 255, 255, false});
        fullRedraw_ = false;
    }
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) {
            const size_t i = static_cast<size_t>(r) * columns_ + c;
            const ShownCell& cell = frame[i];
            if (cell == shown_[i]) continue;
            attr_t attrs = cell.blink ? A_BLINK : A_NORMAL;
            int pair = 0;
            if (colours_ >= 16) {
                pair = PairFor(AnsiColour(cell.fg), AnsiColour(cell.bg));
            } else if (colours_ >= 8) {
                pair = PairFor(AnsiColour(cell.fg) & 7, AnsiColour(cell.bg) & 7);
                if (cell.fg & 8) attrs |= A_BOLD;
            } else {
                if (cell.bg != 0) attrs |= A_REVERSE;
                if (cell.fg & 8) attrs |= A_BOLD;
            }
            const wchar_t text[2] = {static_cast<wchar_t>(cell.ch), L'\0'};
            cchar_t cc;
            setcchar(&cc, text, attrs, static_cast<short>(pair), nullptr);
            mvadd_wch(r, c, &cc);
            shown_[i] = cell;
        }
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalFrontEnd::Present(const Console& console) {
    if (!open_) return;
    lastPresent_ = std::chrono::steady_clock::now();
    FollowWindowSize();
    if (!fullRedraw_ && console.Version() == shownVersion_) return;
    shownVersion_ = console.Version();
    Draw(ComposeFrame(console, rows_, columns_));
}

void TerminalFrontEnd::MaybePresent(const Console& console) {
    if (std::chrono::steady_clock::now() - lastPresent_ >= kPresentInterval) Present(console);
}

}  // namespace kestrix

/*
 * Shows the console on a real terminal. The constructor reads the capabilities, sets raw input,
 * arms the signal handlers and enters the program's screen; Close undoes this, and open_ turns
 * later calls into no-ops. Present and MaybePresent both end in Send, which composes a frame, has
 * painter_ turn it into bytes and records what was sent. They differ in pacing: Present sleeps
 * until pacer_ allows a frame, MaybePresent returns when none is due.
 */
#include "platform/terminal_front_end.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "platform/terminal_frame.h"
#include "platform/terminal_restore.h"

namespace kestrix {

namespace {

constexpr size_t kFramesKept = 256;
constexpr int kDefaultRows = 24;

// A window-size change only has to wake the keyboard's wait, which then
// looks at the new size.
void OnWindowChange(int) {}

termios RawMode(const termios& saved) {
    // Starting from the saved settings keeps everything not named below, such as the output flags
    // and the line speed.
    termios raw = saved;
    // Ctrl-S, Ctrl-Q and Ctrl-C are keys like any other, never a frozen screen.
    raw.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    // Without ICANON bytes arrive before Enter is pressed; without ISIG, Ctrl-C and Ctrl-Z arrive
    // as bytes and raise no signal.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

}  // namespace

void UseUtf8Locale() {
    std::setlocale(LC_ALL, "");
    // Only the character encoding is replaced; the other categories keep what the environment
    // chose.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

TerminalEnvironment TerminalEnvironment::FromProcess() {
    return {std::getenv("TERM"), std::getenv("COLORTERM"), std::getenv("NO_COLOR")};
}

std::string TerminalFrontEnd::CheckTerminal() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return "standard input and output must be a terminal";
    return TerminalTypeProblem(std::getenv("TERM"), STDOUT_FILENO);
}

TerminalFrontEnd::TerminalFrontEnd()
    : TerminalFrontEnd(STDIN_FILENO, STDOUT_FILENO, TerminalEnvironment::FromProcess()) {}

TerminalFrontEnd::TerminalFrontEnd(int inFd, int outFd, const TerminalEnvironment& environment)
    : inFd_(inFd), outFd_(outFd) {
    std::string problem;
    const auto caps = ReadTerminalCapabilities(environment.term, outFd, problem);
    if (!caps) throw std::runtime_error(problem);
    caps_ = *caps;
    depth_ =
        ChooseColourDepth({caps_.colours, !caps_.foreground.empty() && !caps_.background.empty(),
                           caps_.directColour, environment.colorterm, environment.noColor});
    painter_.emplace(caps_, depth_);
    // Both throws come before the terminal is changed: the destructor does not run when this
    // constructor fails, so nothing would put the settings back.
    if (tcgetattr(inFd_, &saved_) != 0) throw std::runtime_error("the terminal cannot be opened");
    const termios raw = RawMode(saved_);
    // TCSADRAIN lets output already written go out first and, unlike TCSAFLUSH, keeps keys typed
    // ahead.
    tcsetattr(inFd_, TCSADRAIN, &raw);
    open_ = true;
    // Armed before enterScreen is written, so that a signal arriving from then on also leaves that
    // screen again.
    ArmTerminalRestore(outFd_, saved_, ResetSequence(caps_));
    struct sigaction action {};
    action.sa_handler = OnWindowChange;
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, nullptr);  // no SA_RESTART: the wait must wake
    Write(caps_.enterScreen + caps_.hideCursor);
}

TerminalFrontEnd::~TerminalFrontEnd() {
    Close();
}

void TerminalFrontEnd::Close() {
    if (!open_) return;
    // Cleared first, so that the destructor's call after an explicit Close does nothing.
    open_ = false;
    signal(SIGWINCH, SIG_DFL);
    Write(ResetSequence(caps_));
    tcsetattr(inFd_, TCSADRAIN, &saved_);
    // Disarmed last: an ending signal during the steps above still finds its handler and the saved
    // settings.
    DisarmTerminalRestore();
}

void TerminalFrontEnd::Bell() {
    if (open_) Write(caps_.bellSignal.empty() ? std::string("\a") : caps_.bellSignal);
}

int64_t TerminalFrontEnd::NowMs() const {
    // The steady clock keeps frame pacing unaffected when the system time is set.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 opened_)
        .count();
}

void TerminalFrontEnd::Write(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(outFd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            // A non-blocking descriptor can be full: wait until it takes more, at most 100 ms,
            // then retry from the first unsent byte.
            pollfd p{outFd_, POLLOUT, 0};
            poll(&p, 1, 100);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return;  // the terminal has gone: the hang-up signal follows
        }
    }
}

bool TerminalFrontEnd::FollowWindowSize() {
    winsize ws{};
    // The window's own report wins, then the terminal's description, then the defaults. A window
    // reporting 0 rows or columns counts as not knowing its size.
    int rows = caps_.descriptionRows > 0 ? caps_.descriptionRows : kDefaultRows;
    int columns = caps_.descriptionColumns > 0 ? caps_.descriptionColumns : kColumns;
    if (ioctl(outFd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        rows = ws.ws_row;
        columns = ws.ws_col;
    }
    if (rows != rows_ || columns != columns_) {
        rows_ = rows;
        columns_ = columns;
        sizeChanged_ = true;
    }
    // Stays true until Send clears it, not just on the call that saw the change, so a resize
    // noticed by one caller still forces a repaint from another.
    return sizeChanged_;
}

void TerminalFrontEnd::Send(const Console& console) {
    if (sizeChanged_) {
        // After a resize the terminal may have moved or cut its contents, so the next paint must
        // not build on what was sent before.
        painter_->Forget();
        sizeChanged_ = false;
    }
    Write(painter_->Paint(ComposeFrame(console, rows_, columns_), rows_, columns_));
    shownVersion_ = console.Version();
    anySent_ = true;
    gridShown_ = GridFits(rows_, columns_);
    const int64_t now = NowMs();
    pacer_.Sent(now);
    sent_.push_back({now, shownVersion_, gridShown_});
    if (sent_.size() > kFramesKept) sent_.pop_front();
    ++framesSent_;
}

void TerminalFrontEnd::Present(const Console& console) {
    if (!open_) return;
    // Only the address is kept, and ScreenShown presents from it later: the console must outlive
    // its use here.
    lastConsole_ = &console;
    FollowWindowSize();
    // anySent_ covers the first frame, before shownVersion_ stands for anything sent.
    if (!sizeChanged_ && anySent_ && console.Version() == shownVersion_) return;
    if (const int64_t wait = pacer_.WaitMs(NowMs()); wait > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    Send(console);
}

void TerminalFrontEnd::MaybePresent(const Console& console) {
    if (!open_) return;
    lastConsole_ = &console;
    // Tested first, so frequent calls cost little. A skipped change is not lost: the version still
    // differs at the next call that is due.
    if (!pacer_.Due(NowMs())) return;
    FollowWindowSize();
    if (!sizeChanged_ && anySent_ && console.Version() == shownVersion_) return;
    Send(console);
}

bool TerminalFrontEnd::ScreenShown() {
    // Once closed, no later frame could turn a false into true.
    if (!open_) return true;
    if (FollowWindowSize()) {
        if (lastConsole_ != nullptr) Present(*lastConsole_);
        // False even though the repaint has just been sent; the next call reports whether the grid
        // fits. With no console presented yet, sizeChanged_ stays set and the answer remains
        // false.
        return false;
    }
    return gridShown_;
}

}  // namespace kestrix

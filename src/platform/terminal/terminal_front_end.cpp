#include "platform/terminal/terminal_front_end.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/posix/signal_mask.h"
#include "platform/terminal/terminal_frame.h"
#include "platform/terminal/terminal_restore.h"

namespace kestrix {

namespace {

constexpr size_t kFramesKept = 256;
constexpr int kDefaultRows = 24;

// A window-size change only has to wake the keyboard's wait, which then
// looks at the new size.
void OnWindowChange(int) {}

struct Cursor {
    int row, column;
};
Cursor CursorOf(const Console& console) {
    return {console.CursorRow(), console.CursorColumn()};
}
Cursor CursorOf(const ScreenPicture& picture) {
    return {picture.cursorRow, picture.cursorColumn};
}

termios RawMode(const termios& saved) {
    termios raw = saved;
    // Ctrl-S, Ctrl-Q and Ctrl-C are keys like any other, never a frozen screen.
    raw.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

}  // namespace

void UseUtf8Locale() {
    std::setlocale(LC_ALL, "");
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

TerminalFrontEnd::TerminalFrontEnd(int inFd, int outFd, const TerminalEnvironment& environment,
                                   MsClock clock)
    : inFd_(inFd), outFd_(outFd), clock_(std::move(clock)) {
    if (!clock_) {
        const auto opened = std::chrono::steady_clock::now();
        clock_ = [opened] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - opened)
                .count();
        };
    }
    std::string problem;
    const auto caps = ReadTerminalCapabilities(environment.term, outFd, problem);
    if (!caps) throw std::runtime_error(problem);
    caps_ = *caps;
    depth_ =
        ChooseColourDepth({caps_.colours, !caps_.foreground.empty() && !caps_.background.empty(),
                           caps_.directColour, environment.colorterm, environment.noColor});
    painter_.emplace(caps_, depth_);
    if (tcgetattr(inFd_, &saved_) != 0) throw std::runtime_error("the terminal cannot be opened");
    // The sender holds back the signals from outside: a new window size
    // must wake the program's own wait for keys, and the ending and
    // stopping signals find it there too. Started before the terminal is
    // taken, so that a host without threads to give leaves it as it was.
    sender_ = StartHelperThread<std::thread>([this] { SendSoon(); });
    const termios raw = RawMode(saved_);
    tcsetattr(inFd_, TCSADRAIN, &raw);
    open_ = true;
    ArmTerminalRestore(outFd_, saved_, ResetSequence(caps_));
    ArmTerminalSuspend(raw, caps_.enterScreen + caps_.hideCursor);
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
    open_ = false;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (sender_.joinable()) sender_.join();
    {
        // The last screen presented reaches the terminal, whatever the pace:
        // on a terminal without an alternate screen it is what stays seen.
        std::lock_guard lock(mutex_);
        if (keptWaiting_) SendLocked(kept_, kept_.version);
        keptWaiting_ = false;
        // Without a screen of its own to leave, the terminal keeps the last
        // picture, and what follows (the shell's prompt) starts where the
        // program's cursor stands: at the top after the closing clear.
        if (caps_.leaveScreen.empty() && gridShown_) {
            const Origin o = GridOrigin(paintedRows_, paintedColumns_);
            Write(FillIn(caps_.cursorAddress, o.top + cursorRow_ - 1, o.left + cursorColumn_ - 1));
        }
    }
    signal(SIGWINCH, SIG_DFL);
    Write(ResetSequence(caps_));
    tcsetattr(inFd_, TCSADRAIN, &saved_);
    DisarmTerminalRestore();
}

void TerminalFrontEnd::Bell() {
    if (!open_) return;
    std::lock_guard lock(mutex_);
    Write(caps_.bellSignal.empty() ? std::string("\a") : caps_.bellSignal);
}

int64_t TerminalFrontEnd::NowMs() const {
    return clock_();
}

void TerminalFrontEnd::Write(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(outFd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{outFd_, POLLOUT, 0};
            poll(&p, 1, 100);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return;  // the terminal has gone: the hang-up signal follows
        }
    }
}

void TerminalFrontEnd::Suspend() {
    if (!open_) return;
    {
        // What was presented last is seen before the terminal is given back.
        std::lock_guard lock(mutex_);
        if (keptWaiting_) SendLocked(kept_, kept_.version);
        keptWaiting_ = false;
    }
    SuspendProcess();
    FollowResume();
    if (lastConsole_ != nullptr) PresentNow(*lastConsole_);
}

void TerminalFrontEnd::FollowResume() {
    if (!TakeTerminalResumed()) return;
    // The terminal was given back and taken again: it shows nothing of ours.
    std::lock_guard lock(mutex_);
    painter_->Forget();
    refresh_ = true;
}

bool TerminalFrontEnd::FollowWindowSizeLocked() {
    ++tally_.sizeChecks;
    winsize ws{};
    int rows = caps_.descriptionRows > 0 ? caps_.descriptionRows : kDefaultRows;
    int columns = caps_.descriptionColumns > 0 ? caps_.descriptionColumns : kColumns;
    if (ioctl(outFd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        rows = ws.ws_row;
        columns = ws.ws_col;
    }
    if (rows == rows_ && columns == columns_) return false;
    rows_ = rows;
    columns_ = columns;
    return true;
}

template <class Screen>
void TerminalFrontEnd::SendLocked(const Screen& screen, uint64_t version) {
    FollowWindowSizeLocked();
    const std::vector<ShownCell> cells = ComposeFrame(screen, rows_, columns_);
    ++tally_.framesComposed;
    // After a new size the terminal's contents are not known.
    if (rows_ != paintedRows_ || columns_ != paintedColumns_) painter_->Forget();
    paintedRows_ = rows_;
    paintedColumns_ = columns_;
    Write(painter_->Paint(cells, rows_, columns_));
    gridShown_ = GridFits(rows_, columns_);
    const Cursor cursor = CursorOf(screen);
    cursorRow_ = cursor.row;
    cursorColumn_ = cursor.column;
    const int64_t now = NowMs();
    pacer_.Sent(now);
    sent_.push_back({now, version, gridShown_});
    if (sent_.size() > kFramesKept) sent_.pop_front();
    ++framesSent_;
}

void TerminalFrontEnd::SendSoon() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!senderArmed_) {
            wake_.wait(lock);
            continue;
        }
        if (!keptWaiting_) {  // the program sent it itself meanwhile
            senderArmed_ = false;
            continue;
        }
        if (const int64_t wait = pacer_.WaitMs(NowMs()); wait > 0) {
            // The screen may be sent or replaced meanwhile: look again after.
            wake_.wait_for(lock, std::chrono::milliseconds(wait));
            continue;
        }
        keptWaiting_ = false;
        senderArmed_ = false;
        SendLocked(kept_, kept_.version);
    }
}

void TerminalFrontEnd::Present(const Console& console) {
    // Never waits for the pace: an animation keeps its own time, and screens
    // that come too fast are merged.
    PresentNow(console);
}

void TerminalFrontEnd::MaybePresent(const Console& console) {
    if (!open_) return;
    lastConsole_ = &console;
    {
        std::lock_guard lock(mutex_);
        if (!pacer_.Due(NowMs())) return;
    }
    PresentNow(console);
}

void TerminalFrontEnd::PresentNow(const Console& console) {
    if (!open_) return;
    lastConsole_ = &console;
    FollowResume();
    if (!refresh_ && takenVersion_ == console.Version()) return;
    refresh_ = false;
    takenVersion_ = console.Version();
    std::unique_lock lock(mutex_);
    if (pacer_.Due(NowMs())) {
        keptWaiting_ = false;
        SendLocked(console, console.Version());
        return;
    }
    // Too soon for a frame: the screen as it stands is kept (cells copied,
    // nothing composed) for the sender, which sends it when the pace allows
    // even while the caller is blocked. The sender is signalled once until
    // it has sent; in between, a newer screen just takes the place.
    kept_.Take(console);
    keptWaiting_ = true;
    if (senderArmed_) return;
    senderArmed_ = true;
    ++tally_.senderWakes;
    lock.unlock();
    wake_.notify_one();
}

void TerminalFrontEnd::KeyWaitStarts(int timeoutMs) {
    if (!open_ || timeoutMs < FramePacer::kIntervalMs) return;
    std::lock_guard lock(mutex_);
    if (!keptWaiting_) return;
    // The sender, when it wakes, finds nothing kept and goes back to sleep.
    keptWaiting_ = false;
    SendLocked(kept_, kept_.version);
}

bool TerminalFrontEnd::ScreenShown() {
    if (!open_) return true;
    FollowResume();
    if (refresh_ && lastConsole_ != nullptr) PresentNow(*lastConsole_);
    bool resized = false;
    bool fits = false;
    {
        std::lock_guard lock(mutex_);
        resized = FollowWindowSizeLocked();
        fits = GridFits(rows_, columns_);
    }
    if (resized) {
        refresh_ = true;
        if (lastConsole_ != nullptr) PresentNow(*lastConsole_);
        return false;
    }
    // The screen taken last is on its way for this size even when not yet sent.
    return fits;
}

std::vector<TerminalFrontEnd::SentFrame> TerminalFrontEnd::SentFrames() const {
    std::lock_guard lock(mutex_);
    return {sent_.begin(), sent_.end()};
}

uint64_t TerminalFrontEnd::FramesSent() const {
    std::lock_guard lock(mutex_);
    return framesSent_;
}

TerminalFrontEnd::Tally TerminalFrontEnd::Counts() const {
    std::lock_guard lock(mutex_);
    return tally_;
}

}  // namespace kestrix

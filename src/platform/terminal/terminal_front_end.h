#pragma once
// The console shown on a real terminal, driven through its terminfo
// description: code page 437 as its Unicode glyphs, PC colours as the
// terminal can show them, the 80 x 25 grid centred, the graphics page in half
// blocks. Only changed cells are sent, at most about 30 frames a second.
// The terminal is given back as it was when the front end closes, and on
// the signals that stop the process.

#include <termios.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/seam/console.h"
#include "platform/terminal/frame_pacer.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_frame.h"
#include "platform/terminal/terminal_painter.h"
#include "platform/terminal/terminfo.h"

namespace kestrix {

// Characters reach the terminal as UTF-8 whatever the locale says.
void UseUtf8Locale();

// What the environment says about the terminal.
struct TerminalEnvironment {
    const char* term = nullptr;       // TERM
    const char* colorterm = nullptr;  // COLORTERM
    const char* noColor = nullptr;    // NO_COLOR
    static TerminalEnvironment FromProcess();
};

class TerminalFrontEnd : public FrontEnd {
  public:
    // Milliseconds on a steady clock; tests give their own.
    using MsClock = std::function<int64_t()>;

    // A frame as it was sent, for looking back on.
    struct SentFrame {
        int64_t atMs;      // since the front end opened, on a steady clock
        uint64_t version;  // the console's version it shows
        bool gridShown;    // false: the request for a larger window
    };
    // What the front end has done so far, for looking back on.
    struct Tally {
        uint64_t framesComposed = 0;
        uint64_t senderWakes = 0;  // times the sender was signalled
        uint64_t sizeChecks = 0;   // window sizes asked of the terminal
    };

    // Empty when standard input and output are a terminal the front end can
    // drive; else what stands in the way, in one line.
    static std::string CheckTerminal();

    // Takes the screen of the terminal on standard input and output.
    TerminalFrontEnd();
    // Takes the screen of the terminal on `inFd` (settings, window size) and
    // `outFd` (output). Without a clock, the steady clock.
    TerminalFrontEnd(int inFd, int outFd, const TerminalEnvironment& environment,
                     MsClock clock = {});
    ~TerminalFrontEnd() override;
    TerminalFrontEnd(const TerminalFrontEnd&) = delete;
    TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

    // Brings the terminal up to date: at once when a frame is due (1/30 s
    // after the last), else the screen as it stands is kept for the sender
    // thread, which sends it as soon as the pace allows while the caller goes
    // on (a newer screen takes its place). Only a frame that goes out is
    // composed.
    void Present(const Console& console) override;
    // Brings the terminal up to date when 1/30 s has passed since the last frame.
    void MaybePresent(const Console& console) override;
    // Before work that may block: as Present.
    void PresentNow(const Console& console) override;
    // The program is about to wait up to `timeoutMs` for a key. A screen kept
    // for the sender goes out now when the wait is a frame or longer: the
    // sender would send it during the wait anyway, and the screen the user is
    // to answer is not held back by the pace. Shorter waits (an animation's)
    // keep the pace.
    void KeyWaitStarts(int timeoutMs);

    // Whether the user sees the screen: the last frame made shows the grid and
    // the window has kept its size. A changed size is followed at once (the
    // keys typed before it are not for the new picture).
    bool ScreenShown();

    ColourDepth Depth() const { return depth_; }
    // At least 8 colours and NO_COLOR not set.
    bool GraphicsAvailable() const { return depth_ != ColourDepth::None; }
    void Bell();
    // Stops the process as Ctrl-Z does in a shell: the terminal is given
    // back (after the last screen presented) until it is resumed; then the
    // whole screen is repainted.
    void Suspend();
    // Gives the terminal back, after the last screen presented has reached
    // it; safe to call more than once.
    void Close();

    // The last frames sent, oldest first, and how many were sent in all.
    std::vector<SentFrame> SentFrames() const;
    uint64_t FramesSent() const;
    Tally Counts() const;

  private:
    int64_t NowMs() const;
    // After the process was resumed: the next present repaints everything.
    void FollowResume();
    // Asks the terminal for its window size; whether it changed. mutex_ held.
    bool FollowWindowSizeLocked();
    // Composes the screen for the window as it is now, paints it and records
    // it. mutex_ held.
    template <class Screen>
    void SendLocked(const Screen& screen, uint64_t version);
    // The sender thread: sends the screen kept for it when the pace allows.
    void SendSoon();
    void Write(const std::string& bytes);

    int inFd_;
    int outFd_;
    MsClock clock_;
    TerminalCapabilities caps_;
    ColourDepth depth_ = ColourDepth::None;
    std::optional<TerminalPainter> painter_;
    termios saved_{};
    bool open_ = false;
    // Only the program's own thread: the screen last taken (sent or kept).
    std::optional<uint64_t> takenVersion_;
    bool refresh_ = true;  // the next present sends whatever the version
    const Console* lastConsole_ = nullptr;

    // Shared with the sender thread, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    ScreenPicture kept_;  // the screen the sender is to send
    bool keptWaiting_ = false;
    bool senderArmed_ = false;  // the sender knows a screen is or was kept
    bool stopping_ = false;
    int rows_ = 0, columns_ = 0;
    int paintedRows_ = 0, paintedColumns_ = 0;
    bool gridShown_ = false;
    int cursorRow_ = 1, cursorColumn_ = 1;  // the console's cursor in the frame sent last
    FramePacer pacer_;
    std::deque<SentFrame> sent_;
    uint64_t framesSent_ = 0;
    Tally tally_;
    std::thread sender_;
};

}  // namespace kestrix

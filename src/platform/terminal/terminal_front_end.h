#pragma once
// The console shown on a real terminal, driven through its terminfo
// description: code page 437 as its Unicode glyphs, PC colours as the
// terminal can show them, the 80 x 25 grid centred, the graphics page in half
// blocks. Only changed cells are sent, at most about 30 frames a second.
// The terminal is given back as it was when the front end closes, and on
// the signals that stop the process.

#include <termios.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/seam/console.h"
#include "platform/terminal/frame_pacer.h"
#include "platform/terminal/terminal_colours.h"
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
    // A frame as it was sent, for looking back on.
    struct SentFrame {
        int64_t atMs;      // since the front end opened, on a steady clock
        uint64_t version;  // the console's version it shows
        bool gridShown;    // false: the request for a larger window
    };

    // Empty when standard input and output are a terminal the front end can
    // drive; else what stands in the way, in one line.
    static std::string CheckTerminal();

    // Takes the screen of the terminal on standard input and output.
    TerminalFrontEnd();
    // Takes the screen of the terminal on `inFd` (settings, window size) and
    // `outFd` (output).
    TerminalFrontEnd(int inFd, int outFd, const TerminalEnvironment& environment);
    ~TerminalFrontEnd() override;
    TerminalFrontEnd(const TerminalFrontEnd&) = delete;
    TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

    // Brings the terminal up to date: at once, or, when the last frame went
    // out less than 1/30 s before, from the sender thread as soon as the pace
    // allows, while the caller goes on (a newer frame takes its place).
    void Present(const Console& console) override;
    // Brings the terminal up to date when 1/30 s has passed since the last frame.
    void MaybePresent(const Console& console) override;
    // Before work that may block: as Present.
    void PresentNow(const Console& console) override;

    // Whether the user sees the screen: the last frame made shows the grid and
    // the window has kept its size. A changed size is followed at once (the
    // keys typed before it are not for the new picture).
    bool ScreenShown();

    ColourDepth Depth() const { return depth_; }
    // At least 8 colours and NO_COLOR not set.
    bool GraphicsAvailable() const { return depth_ != ColourDepth::None; }
    void Bell();
    // Gives the terminal back; safe to call more than once.
    void Close();

    // The last frames sent, oldest first, and how many were sent in all.
    std::vector<SentFrame> SentFrames() const;
    uint64_t FramesSent() const;

  private:
    // A composed picture, ready to be painted.
    struct Frame {
        std::vector<ShownCell> cells;
        int rows = 0, columns = 0;
        uint64_t version = 0;
    };

    int64_t NowMs() const;
    bool FollowWindowSize();
    // Whether the console or the window has changed since the last frame composed.
    bool Changed(const Console& console) const;
    Frame Compose(const Console& console);
    // Paints the frame and records it; mutex_ held.
    void DeliverLocked(const Frame& frame);
    // The sender thread: paints the pending frame when the pace allows.
    void SendSoon();
    void Write(const std::string& bytes);

    int inFd_;
    int outFd_;
    TerminalCapabilities caps_;
    ColourDepth depth_ = ColourDepth::None;
    std::optional<TerminalPainter> painter_;
    termios saved_{};
    bool open_ = false;
    int rows_ = 0;
    int columns_ = 0;
    // Only the program's own thread: the window and the last frame composed.
    bool sizeChanged_ = true;
    std::optional<uint64_t> composedVersion_;
    bool composedFits_ = false;
    const Console* lastConsole_ = nullptr;

    // Shared with the sender thread, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Frame> pending_;
    bool stopping_ = false;
    int paintedRows_ = 0, paintedColumns_ = 0;
    bool gridShown_ = false;
    FramePacer pacer_;
    std::chrono::steady_clock::time_point opened_ = std::chrono::steady_clock::now();
    std::deque<SentFrame> sent_;
    uint64_t framesSent_ = 0;
    std::thread sender_;
};

}  // namespace kestrix

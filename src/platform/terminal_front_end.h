#pragma once
// The console shown on a real terminal through ncursesw: code page 437 as its
// Unicode glyphs, PC colours as ANSI colours, the 80 x 25 grid centred, the
// graphics page in half blocks. Only changed cells are sent, once per Present.
// The terminal is given back as it was when the front end closes, and on
// the signals that stop the process.

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/terminal_frame.h"

struct screen;  // ncurses

namespace kestrix {

// Characters reach the terminal as UTF-8 whatever the locale says.
void UseUtf8Locale();

class TerminalFrontEnd : public FrontEnd {
  public:
    // Empty when standard input and output are a terminal of a known type;
    // else what stands in the way, in one line.
    static std::string CheckTerminal();

    // Takes the screen.
    TerminalFrontEnd();
    ~TerminalFrontEnd() override;
    TerminalFrontEnd(const TerminalFrontEnd&) = delete;
    TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

    void Present(const Console& console) override;
    void MaybePresent(const Console& console) override;

    // At least 16 colours and NO_COLOR not set.
    bool GraphicsAvailable() const { return graphicsAvailable_; }
    void Bell();
    // Gives the terminal back; safe to call more than once.
    void Close();

  private:
    void FollowWindowSize();
    void Draw(const std::vector<ShownCell>& frame);
    int PairFor(int fg, int bg);

    screen* screen_ = nullptr;
    termios saved_{};
    bool open_ = false;
    bool graphicsAvailable_ = false;
    int colours_ = 0;
    int rows_ = 0;
    int columns_ = 0;
    std::vector<ShownCell> shown_;  // what the terminal shows now
    bool fullRedraw_ = true;
    uint64_t shownVersion_ = 0;
    std::vector<short> pairs_ = std::vector<short>(256, 0);
    int nextPair_ = 1;
    std::chrono::steady_clock::time_point lastPresent_{};
};

}  // namespace kestrix

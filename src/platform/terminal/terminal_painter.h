#pragma once
// The bytes that change what a terminal shows into a new picture: only the
// cells that differ are written, each with the attributes and colours the
// terminal can show for it.

#include <array>
#include <string>
#include <vector>

#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_frame.h"
#include "platform/terminal/terminfo.h"

namespace kestrix {

class TerminalPainter {
  public:
    TerminalPainter(const TerminalCapabilities& caps, ColourDepth depth);

    // What brings the terminal to `frame` (rows x columns, row by row). The
    // first call, and the first after Forget, write every cell.
    std::string Paint(const std::vector<ShownCell>& frame, int rows, int columns);
    // The terminal's contents are no longer known (a new size, a fresh screen).
    void Forget();

  private:
    // Attributes and colours of a cell, as the terminal is asked for them.
    struct Look {
        bool bold = false, blink = false, reverse = false;
        int fg = -1, bg = -1;  // PC colour whose sequence is in force; -1 none
        bool operator==(const Look&) const = default;
    };
    Look LookOf(const ShownCell& cell) const;
    void Put(std::string& out, const ShownCell& cell);
    void MoveTo(std::string& out, int row, int column);

    TerminalCapabilities caps_;
    ColourDepth depth_;
    std::array<std::string, 16> fgSequence_, bgSequence_;
    std::vector<ShownCell> shown_;
    bool lookKnown_ = false;
    Look look_;
    int cursorRow_ = -1, cursorColumn_ = -1;
};

// The UTF-8 form of a character.
std::string Utf8(char32_t ch);

}  // namespace kestrix

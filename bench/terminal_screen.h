/*
 * Bytes go in through Feed and drive a small state machine: Ground draws characters and obeys
 * control bytes, while the other states consume escape sequences until they end. Everything lands
 * in one grid of code points with a cursor, which Text turns back into UTF-8 for searching. The
 * parser's state lives in the object between calls, so a sequence or a character may be split
 * anywhere across two Feeds, but the bytes must arrive in the order they were written.
 */
#pragma once
// What a terminal of a fixed size shows, rebuilt from the bytes a program
// writes to it: enough of the ANSI/xterm controls for a full-screen program
// that places text with cursor addressing, clears and sets colours. Colours
// and attributes are read past; only the characters are kept.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace kestrix::bench {

class TerminalScreen {
  public:
    // Both sizes must be at least 1: the cursor clamps use rows - 1 and columns - 1 as upper
    // bounds.
    TerminalScreen(int rows, int columns)
        : rows_(rows), columns_(columns), cells_(static_cast<size_t>(rows * columns), U' ') {}

    void Feed(std::string_view bytes) {
        for (const char c : bytes) Byte(static_cast<unsigned char>(c));
    }

    // The screen as UTF-8 text, one line a row.
    std::string Text() const {
        // Every row comes out at full width, trailing blanks included, so a needle without a
        // newline matches only within one row.
        std::string text;
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c < columns_; ++c) AppendUtf8(text, At(r, c));
            text += '\n';
        }
        return text;
    }

    bool Shows(std::string_view needle) const { return Text().find(needle) != std::string::npos; }

  private:
    enum class State { Ground, Escape, Csi, String, Charset };

    size_t Index(int r, int c) const {
        return static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c);
    }
    char32_t& At(int r, int c) { return cells_[Index(r, c)]; }
    char32_t At(int r, int c) const { return cells_[Index(r, c)]; }

    static void AppendUtf8(std::string& out, char32_t ch) {
        if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else if (ch < 0x800) {
            out += static_cast<char>(0xC0 | (ch >> 6));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        } else if (ch < 0x10000) {
            out += static_cast<char>(0xE0 | (ch >> 12));
            out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (ch >> 18));
            out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        }
    }

    void Byte(unsigned char b) {
        switch (state_) {
            case State::Ground:
                Ground(b);
                break;
            case State::Escape:
                Escape(b);
                break;
            case State::Csi:
                Csi(b);
                break;
            case State::String:  // OSC, DCS: up to BEL or ESC backslash
                if (b == 0x07) state_ = State::Ground;
                if (b == 0x1b) state_ = State::Escape;
                break;
            case State::Charset:
                // The one byte naming the set is swallowed here; without this state the B of ESC (
                // B would be drawn as text.
                state_ = State::Ground;
                break;
        }
    }

    void Ground(unsigned char b) {
        // Each continuation byte adds six bits, and the character is drawn when the last one
        // arrives. E2 94 80 starts as 2, becomes 0x94, then 0x2500, a horizontal box line.
        if (pendingUtf8_ > 0 && (b & 0xC0) == 0x80) {
            utf8_ = (utf8_ << 6) | (b & 0x3F);
            if (--pendingUtf8_ == 0) Put(utf8_);
            return;
        }
        // Any other byte abandons an unfinished character and is then read afresh, so a cut-off
        // sequence cannot swallow the text after it.
        pendingUtf8_ = 0;
        if (b >= 0xF0) {
            utf8_ = b & 0x07;
            pendingUtf8_ = 3;
        } else if (b >= 0xE0) {
            utf8_ = b & 0x0F;
            pendingUtf8_ = 2;
        } else if (b >= 0xC0) {
            utf8_ = b & 0x1F;
            pendingUtf8_ = 1;
        } else if (b >= 0x20 && b != 0x7f) {
            Put(b);
        } else {
            Control(b);
        }
    }

    void Control(unsigned char b) {
        switch (b) {
            case 0x1b:
                state_ = State::Escape;
                break;
            case '\r':
                column_ = 0;
                break;
            case '\n':
                row_ = std::min(row_ + 1, rows_ - 1);
                break;
            case '\b':
                column_ = std::max(column_ - 1, 0);
                break;
            case '\t':
                // On to the next multiple of 8, stopping at the last column: from 3 to 8, from 8
                // to 16, and from 79 on an 80-column screen to 79.
                column_ = std::min((column_ / 8 + 1) * 8, columns_ - 1);
                break;
            default:
                break;
        }
    }

    // A character at the cursor; the wrap at the right edge waits for the
    // next character, as terminals do.
    void Put(char32_t ch) {
        // After the last column is filled, column_ rests at columns_, one past the edge. A
        // carriage return or cursor addressing at that point cancels the wrap, so a full row is
        // not followed by an unwanted step down.
        if (column_ >= columns_) {
            column_ = 0;
            row_ = std::min(row_ + 1, rows_ - 1);
        }
        At(row_, column_++) = ch;
        last_ = ch;
    }

    void Escape(unsigned char b) {
        // Ground is the default, so a sequence of a single byte ends here, including the backslash
        // left over when ESC backslash closes a string.
        state_ = State::Ground;
        if (b == '[') {
            state_ = State::Csi;
            // One zero is there from the start, so params_.back() and params_[0] exist even when
            // no digits follow, as in ESC [ H.
            params_.assign(1, 0);
        } else if (b == ']' || b == 'P' || b == '_' || b == '^') {
            state_ = State::String;
        } else if (b == '(' || b == ')' || b == '*' || b == '+' || b == '#') {
            state_ = State::Charset;
        } else if (b == 'M') {
            row_ = std::max(row_ - 1, 0);
        }
    }

    // A parameter left out and one given as 0 both take the fallback.
    int Param(size_t i, int fallback) const {
        return i < params_.size() && params_[i] > 0 ? params_[i] : fallback;
    }

    void Csi(unsigned char b) {
        if (b >= '0' && b <= '9') {
            params_.back() = params_.back() * 10 + (b - '0');
        } else if (b == ';' || b == ':') {
            params_.push_back(0);
        } else if (b >= 0x40 && b <= 0x7e) {
            state_ = State::Ground;
            Final(b);
        }  // '?', '>', ' ' and the like: read past
    }

    void Final(unsigned char b) {
        const int n = Param(0, 1);
        switch (b) {
            case 'H':
            case 'f':
                // Positions count from 1 on the wire and from 0 here: ESC [ 5;10 H gives row 4,
                // column 9, and a bare ESC [ H the top left corner.
                row_ = std::clamp(Param(0, 1) - 1, 0, rows_ - 1);
                column_ = std::clamp(Param(1, 1) - 1, 0, columns_ - 1);
                break;
            case 'A':
                row_ = std::max(row_ - n, 0);
                break;
            case 'B':
                row_ = std::min(row_ + n, rows_ - 1);
                break;
            case 'C':
                column_ = std::min(column_ + n, columns_ - 1);
                break;
            case 'D':
                column_ = std::max(column_ - n, 0);
                break;
            case 'G':
                column_ = std::clamp(n - 1, 0, columns_ - 1);
                break;
            case 'd':
                row_ = std::clamp(n - 1, 0, rows_ - 1);
                break;
            case 'J':
                // The erase modes are passed raw, since 0 has its own meaning there and Param
                // would turn it into the fallback.
                EraseDisplay(params_[0]);
                break;
            case 'K':
                EraseLine(params_[0]);
                break;
            case 'X':
                for (int c = column_; c < std::min(column_ + n, columns_); ++c) At(row_, c) = U' ';
                break;
            case 'b':
                for (int i = 0; i < n; ++i) Put(last_);
                break;
            default:  // colours, modes, scrolling regions: nothing shown changes
                break;
        }
    }

    void EraseDisplay(int how) {
        // The range is half open, in cells counted row by row. With the cursor at row 2, column 5
        // of 80, mode 0 clears from cell 165 to the end and mode 1 clears cells 0 to 165; other
        // modes clear everything.
        const int from = how == 0 ? row_ * columns_ + column_ : 0;
        const int to = how == 1 ? row_ * columns_ + column_ + 1 : rows_ * columns_;
        std::fill(cells_.begin() + from, cells_.begin() + std::min(to, rows_ * columns_), U' ');
    }

    void EraseLine(int how) {
        const int from = how == 0 ? column_ : 0;
        const int to = how == 1 ? column_ + 1 : columns_;
        for (int c = from; c < std::min(to, columns_); ++c) At(row_, c) = U' ';
    }

    int rows_;
    int columns_;
    std::vector<char32_t> cells_;
    int row_ = 0;
    // Runs from 0 to columns_ inclusive, the top value meaning a wrap is due; row_ stays below
    // rows_.
    int column_ = 0;
    State state_ = State::Ground;
    std::vector<int> params_;
    char32_t utf8_ = 0;
    int pendingUtf8_ = 0;
    // The character last drawn, which CSI b repeats through Put, so repeats wrap like typed text.
    char32_t last_ = U' ';
};

}  // namespace kestrix::bench

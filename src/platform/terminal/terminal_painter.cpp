/*
 * Compares each new frame with the cells last written and returns the bytes that turn one into the
 * other. Paint finds the changed cells, MoveTo places the cursor where it does not already stand,
 * and Put sends the attributes, colours and character. The object keeps its own account of the
 * terminal's cells, look and cursor, and updates it as the bytes are made. So the bytes of each
 * Paint must reach the terminal whole and in order, and Forget must be called when anything else
 * has changed the screen.
 */
#include "platform/terminal/terminal_painter.h"

#include <cstdio>

namespace kestrix {

namespace {

// Lies beyond the last Unicode character, 0x10FFFF, so no real cell equals it and every cell of a
// new frame counts as changed.
constexpr char32_t kNeverShown = 0xFFFFFFFF;

std::string DirectSequence(bool foreground, const Rgb& c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "\x1b[%d;2;%d;%d;%dm", foreground ? 38 : 48, c.r, c.g, c.b);
    return buf;
}

// The sequence that selects PC colour `pc` as foreground or background.
std::string ColourSequence(const TerminalCapabilities& caps, ColourDepth depth, bool foreground,
                           int pc) {
    const std::string& set = foreground ? caps.foreground : caps.background;
    switch (depth) {
        case ColourDepth::None:
            return {};
        case ColourDepth::Eight:
            // Bright colours fold onto the normal ones: 12 selects the same colour as 4, and
            // LookOf adds bold to tell them apart in text.
            return FillIn(set, AnsiColour(pc & 7));
        case ColourDepth::Sixteen:
            return FillIn(set, AnsiColour(pc));
        case ColourDepth::Palette:
            return FillIn(set, PaletteColour(pc));
        case ColourDepth::Direct:
            return DirectSequence(foreground, PcRgb(pc));
    }
    return {};
}

}  // namespace

// The first byte marks the length and holds the top bits; each byte after it holds six more.
// U+2588 falls in the three-byte range and becomes E2 96 88.
std::string Utf8(char32_t ch) {
    std::string s;
    if (ch < 0x80) {
        s += static_cast<char>(ch);
    } else if (ch < 0x800) {
        s += static_cast<char>(0xC0 | (ch >> 6));
        s += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        s += static_cast<char>(0xE0 | (ch >> 12));
        s += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (ch >> 18));
        s += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return s;
}

TerminalPainter::TerminalPainter(const TerminalCapabilities& caps, ColourDepth depth)
    : caps_(caps), depth_(depth) {
    for (int pc = 0; pc < 16; ++pc) {
        fgSequence_[static_cast<size_t>(pc)] = ColourSequence(caps_, depth_, true, pc);
        bgSequence_[static_cast<size_t>(pc)] = ColourSequence(caps_, depth_, false, pc);
    }
}

void TerminalPainter::Forget() {
    shown_.clear();
    lookKnown_ = false;
    cursorRow_ = cursorColumn_ = -1;
}

TerminalPainter::Look TerminalPainter::LookOf(const ShownCell& cell) const {
    Look look;
    // Attributes need a way to switch them off again.
    const bool attributes = !caps_.attributesOff.empty();
    look.blink = attributes && cell.blink;
    // Without colours, a bright foreground turns bold and any background but 0 turns reverse: 15
    // on 1 is shown as bold reverse. fg and bg stay -1, so Put sends no colour.
    if (depth_ == ColourDepth::None) {
        look.bold = attributes && (cell.fg & 8) != 0;
        look.reverse = attributes && cell.bg != 0;
        return look;
    }
    // Eight colours: a bright text colour is its normal one in bold. Pixels
    // keep their normal colour in both halves, so that a pixel looks alike
    // above and below.
    if (depth_ == ColourDepth::Eight) look.bold = attributes && !cell.pixels && (cell.fg & 8) != 0;
    look.fg = cell.fg & 15;
    look.bg = cell.bg & 15;
    return look;
}

void TerminalPainter::MoveTo(std::string& out, int row, int column) {
    if (row == cursorRow_ && column == cursorColumn_) return;
    out += FillIn(caps_.cursorAddress, row, column);
    cursorRow_ = row;
    cursorColumn_ = column;
}

void TerminalPainter::Put(std::string& out, const ShownCell& cell) {
    const Look want = LookOf(cell);
    if (!lookKnown_ || want.bold != look_.bold || want.blink != look_.blink ||
        want.reverse != look_.reverse) {
        // Switching attributes off may reset the colours as well, so look_ gets -1 for both and
        // the lines below send them again.
        out += caps_.attributesOff;
        if (want.bold) out += caps_.bold;
        if (want.blink) out += caps_.blink;
        if (want.reverse) out += caps_.reverse;
        look_ = Look{want.bold, want.blink, want.reverse, -1, -1};
        lookKnown_ = true;
    }
    if (want.fg != look_.fg && want.fg >= 0) out += fgSequence_[static_cast<size_t>(want.fg)];
    if (want.bg != look_.bg && want.bg >= 0) out += bgSequence_[static_cast<size_t>(want.bg)];
    look_ = want;
    out += Utf8(cell.ch);
}

std::string TerminalPainter::Paint(const std::vector<ShownCell>& frame, int rows, int columns) {
    // Only the number of cells is compared: 100 x 20 and 80 x 25 both make 2000, so the caller has
    // to call Forget when the shape changes.
    if (shown_.size() != frame.size()) {
        Forget();
        shown_.assign(frame.size(), ShownCell{kNeverShown, 255, 255, false, false});
    }
    // Where writing the last cell would scroll the screen, it is left alone.
    const bool lastCellScrolls = caps_.autoMargins && !caps_.wrapGlitch;
    std::string out;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const size_t i = static_cast<size_t>(r) * columns + c;
            if (frame[i] == shown_[i]) continue;
            if (lastCellScrolls && r == rows - 1 && c == columns - 1) continue;
            // In a run of changed cells only the first needs an address, since the column is
            // counted on after each one; -1 at the end of a row forces a new address.
            MoveTo(out, r, c);
            Put(out, frame[i]);
            shown_[i] = frame[i];
            // Past the last column the cursor's place depends on the terminal.
            cursorColumn_ = c + 1 < columns ? c + 1 : -1;
        }
    return out;
}

}  // namespace kestrix

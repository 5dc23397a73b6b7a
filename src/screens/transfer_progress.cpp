/*
 * Shows the percentage of a long copy on the status line and takes it away again. CopyStarted
 * decides whether the copy is long enough and resets the state, CopyAdvanced passes each report to
 * Show, and CopyEnded puts back the cells that Show saved before its first figure. Cursor and
 * colours are restored after each drawing, so the caller's own output is not disturbed.
 */
#include "screens/transfer_progress.h"

#include <cstdio>
#include <string>

#include "screens/colour_scheme.h"

namespace kestrix {

void TransferProgress::CopyStarted(int64_t length) {
    active_ = length > kProgressFromBytes;
    drawn_ = false;
    nextAtMs_ = 0;
    // No real percentage equals -1, so the first figure shows even at 0%.
    percent_ = -1;
}

void TransferProgress::CopyAdvanced(int64_t done, int64_t total) {
    if (active_) Show(done, total);
}

void TransferProgress::CopyEnded() {
    active_ = false;
    if (!drawn_) return;
    drawn_ = false;
    Console& c = g_.host.console;
    const int row = c.CursorRow(), column = c.CursorColumn();
    const int fg = c.Foreground(), bg = c.Background();
    for (int i = 0; i < kWidth; ++i) Put(kColumn + i, under_[static_cast<size_t>(i)]);
    c.SetColour(fg, bg);
    c.SetCursor(row, column);
    c.PresentNow();
}

void TransferProgress::Put(int column, const Cell& cell) {
    Console& c = g_.host.console;
    c.SetColour(cell.fg, cell.bg);
    c.SetCursor(kRow, column);
    c.WriteText(std::string(1, static_cast<char>(cell.ch)));
}

void TransferProgress::Show(int64_t done, int64_t total) {
    // One look at the clock per piece: nothing else is done between updates.
    const int64_t now = g_.host.clock.MonotonicMs();
    // The last piece always shows: the read-back that follows takes long too.
    if (drawn_ && now < nextAtMs_ && done < total) return;
    const int percent = total <= 0 ? 100 : static_cast<int>(done * 100 / total);
    // Returns before nextAtMs_ moves, so the next piece may show a new figure without waiting.
    if (percent == percent_) return;
    nextAtMs_ = now + kEveryMs;
    percent_ = percent;

    Console& c = g_.host.console;
    if (!drawn_) {
        // Saved before the first figure only; later the cells would hold the figure itself.
        for (int i = 0; i < kWidth; ++i)
            under_[static_cast<size_t>(i)] = c.WrittenCell(kRow, kColumn + i);
        drawn_ = true;
    }
    const int row = c.CursorRow(), column = c.CursorColumn();
    const int fg = c.Foreground(), bg = c.Background();
    char text[8];
    // 100 gives " 100%", exactly the kWidth cells saved.
    std::snprintf(text, sizeof text, "%4d%%", percent);
    SetColourEntry(g_, ColourEntry::KeyLetter);
    c.SetCursor(kRow, kColumn);
    c.WriteText(text);
    c.SetColour(fg, bg);
    c.SetCursor(row, column);
    c.PresentNow();
}

}  // namespace kestrix

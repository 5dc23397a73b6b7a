/*
 * Keeps the text and graphics pages in memory, writes text at the cursor into the written page,
 * and hands the console to a front end, if one is attached, to show the shown page. Text goes from
 * WriteText through PutChar, cell by cell. PutChar and ClearScreen stamp text rows with the
 * version that the following Touch will reach, so a write must end in Touch for the stamps to
 * match. Arguments out of range raise IllegalFunctionCall before any state changes.
 */
#include "platform/seam/console.h"

#include "platform/seam/error_codes.h"
#include "platform/seam/number_picture.h"

namespace kestrix {

namespace {
// Turns a 1-based position into an offset in the page: row 2, column 3 gives 80 + 2 = 82. Both
// must already be in range.
size_t Index(int row, int column) {
    return static_cast<size_t>(row - 1) * kColumns + (column - 1);
}
void CheckPage(int page) {
    if (page < 0 || page > 1) Raise(ErrorCode::IllegalFunctionCall, "page");
}
}  // namespace

Console::Console() = default;

TextPage& Console::WrittenTextPage() {
    return mode_ == DisplayMode::Text ? text_[writtenPage_] : graphics_[writtenPage_].text;
}

void Console::ClearScreen() {
    if (mode_ == DisplayMode::Text) {
        for (auto& c : text_[writtenPage_])
            c = Cell{' ', static_cast<uint8_t>(foreground_), static_cast<uint8_t>(background_)};
        // At version 7 the rows are stamped 8, and the Touch below makes the version 8.
        textRowVersions_[writtenPage_].fill(version_ + 1);
    } else {
        auto& g = graphics_[writtenPage_];
        std::fill(g.pixels.begin(), g.pixels.end(), static_cast<uint8_t>(background_ & 15));
        g.ClearText();
    }
    cursorRow_ = 1;
    cursorColumn_ = 1;
    Touch();
}

void Console::SetCursor(int row, int column) {
    if (row < 1 || row > kRows || column < 1 || column > kColumns)
        Raise(ErrorCode::IllegalFunctionCall, "cursor");
    cursorRow_ = row;
    cursorColumn_ = column;
}

void Console::SetColour(int foreground, int background) {
    if (foreground < 0 || foreground > 31 || background < 0 || background > 7)
        Raise(ErrorCode::IllegalFunctionCall, "colour");
    foreground_ = foreground;
    background_ = background;
}

void Console::SetForeground(int foreground) {
    SetColour(foreground, background_);
}

void Console::PutChar(uint8_t ch) {
    if (cursorRow_ > kRows) return;  // past the last cell: nothing to write on
    WrittenTextPage()[Index(cursorRow_, cursorColumn_)] =
        Cell{ch, static_cast<uint8_t>(foreground_), static_cast<uint8_t>(background_)};
    // The write is counted as a change (Touch) once the text is written.
    if (mode_ == DisplayMode::Text)
        textRowVersions_[writtenPage_][static_cast<size_t>(cursorRow_ - 1)] = version_ + 1;
    // After column 80 the text goes on in the next row. From row 25 this leaves row 26, where
    // PutChar drops further characters until WriteText puts the cursor back; nothing scrolls.
    if (++cursorColumn_ > kColumns) {
        cursorColumn_ = 1;
        ++cursorRow_;
    }
}

void Console::WriteText(std::string_view text) {
    for (char c : text) PutChar(static_cast<uint8_t>(c));
    if (cursorRow_ > kRows) {  // the cursor stays on the grid
        cursorRow_ = kRows;
        cursorColumn_ = kColumns;
    }
    Touch();
    // The extra one makes empty writes count too: 128 writes of a single character reach 256.
    writesSincePresent_ += static_cast<unsigned>(text.size()) + 1;
    if (writesSincePresent_ >= 256) MaybePresent();
}

void Console::WriteLine(std::string_view text) {
    WriteText(text);
    cursorColumn_ = 1;
    // A text that ends exactly in column 80 has already wrapped: 80 characters from row 5, column
    // 1 leave the cursor in row 7. On row 25 it only returns to column 1.
    if (cursorRow_ < kRows) ++cursorRow_;
}

void Console::WriteNumber(std::string_view picture, double value) {
    WriteText(FormatNumber(picture, value));
}

void Console::WriteInteger(int64_t value) {
    WriteText(IntegerText(value) + " ");
}

void Console::SetDisplayMode(DisplayMode mode, int writtenPage, int shownPage) {
    CheckPage(writtenPage);
    CheckPage(shownPage);
    if (mode == DisplayMode::Graphics && !graphicsAvailable_)
        Raise(ErrorCode::IllegalFunctionCall, "graphics mode not available");
    // Only a real change of mode homes the cursor; the cells and pixels of both modes stay as they
    // were.
    if (mode != mode_) {
        mode_ = mode;
        cursorRow_ = 1;
        cursorColumn_ = 1;
    }
    writtenPage_ = writtenPage;
    shownPage_ = shownPage;
    Touch();
}

void Console::SelectPages(int writtenPage, int shownPage) {
    CheckPage(writtenPage);
    CheckPage(shownPage);
    writtenPage_ = writtenPage;
    shownPage_ = shownPage;
    Touch();
}

const Cell& Console::TextCell(int page, int row, int column) const {
    return text_.at(page)[Index(row, column)];
}

const Cell& Console::ShownCell(int row, int column) const {
    return mode_ == DisplayMode::Text ? text_[shownPage_][Index(row, column)]
                                      : graphics_[shownPage_].text[Index(row, column)];
}

std::string Console::TextRow(int page, int row) const {
    return TextAt(page, row, 1, kColumns);
}

std::string Console::TextAt(int page, int row, int column, int length) const {
    std::string s;
    // Cut at the right edge: column 78 with length 10 gives three characters.
    for (int c = column; c < column + length && c <= kColumns; ++c)
        s += static_cast<char>(TextCell(page, row, c).ch);
    return s;
}

void Console::Present() {
    // Restarts the count, so that WriteText asks for the next update only after another 256.
    writesSincePresent_ = 0;
    if (frontEnd_) frontEnd_->Present(*this);
}

void Console::PresentNow() {
    writesSincePresent_ = 0;
    if (frontEnd_) frontEnd_->PresentNow(*this);
}

void Console::MaybePresent() {
    writesSincePresent_ = 0;
    if (frontEnd_) frontEnd_->MaybePresent(*this);
}

}  // namespace kestrix

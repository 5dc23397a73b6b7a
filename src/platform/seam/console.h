#pragma once
// The virtual screen: two text pages of 80 x 25 cells and two 640 x 350
// graphics pages, the cursor and the current colour. Everything the program
// draws lands here; a front end (the terminal, or nothing in tests) shows the
// page that is shown.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrix {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kPixelWidth = 640;
constexpr int kPixelHeight = 350;
constexpr int kCellPixelWidth = 8;
constexpr int kCellPixelHeight = 14;

struct Cell {
    uint8_t ch = ' ';  // code page 437
    uint8_t fg = 7;    // 0..15, 16..31 blinking
    uint8_t bg = 0;    // 0..7
    bool operator==(const Cell&) const = default;
};

using TextPage = std::array<Cell, static_cast<std::size_t>(kRows) * kColumns>;

struct GraphicsPage {
    std::vector<uint8_t> pixels =
        std::vector<uint8_t>(static_cast<std::size_t>(kPixelWidth) * kPixelHeight, 0);  // 0..15
    TextPage text{};  // text written in the graphics mode; ch 0 = no text in that cell
    GraphicsPage() { ClearText(); }
    void ClearText() {
        for (auto& c : text) c = Cell{0, 7, 0};
    }
    uint8_t& Pixel(int x, int y) { return pixels[static_cast<size_t>(y) * kPixelWidth + x]; }
    uint8_t Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * kPixelWidth + x]; }
};

enum class DisplayMode { Text, Graphics };

class Console;

// Shows the console on a real device. Present is called when the program
// polls the keyboard or pauses; MaybePresent during long work, so that the
// device is brought up to date at most every so often, never once per cell.
class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    virtual void Present(const Console& console) = 0;
    virtual void MaybePresent(const Console& console) { (void)console; }
    // Before work that may block: what was drawn must reach the device before
    // the work starts, without more than about 30 frames a second.
    virtual void PresentNow(const Console& console) { Present(console); }
};

class Console {
  public:
    Console();

    // Screen operations. Rows and columns are 1-based.
    void ClearScreen();
    void SetCursor(int row, int column);
    void SetColour(int foreground, int background);
    void SetForeground(int foreground);
    void WriteText(std::string_view text);
    void WriteLine(std::string_view text);
    void WriteNumber(std::string_view picture, double value);
    void WriteInteger(int64_t value);
    void SetDisplayMode(DisplayMode mode, int writtenPage, int shownPage);
    void SelectPages(int writtenPage, int shownPage);

    // Whether the device can show the graphics mode (else SetDisplayMode raises
    // IllegalFunctionCall).
    void SetGraphicsAvailable(bool available) { graphicsAvailable_ = available; }
    bool GraphicsAvailable() const { return graphicsAvailable_; }

    // Inspection, for the front end and for tests.
    DisplayMode Mode() const { return mode_; }
    int WrittenPage() const { return writtenPage_; }
    int ShownPage() const { return shownPage_; }
    int CursorRow() const { return cursorRow_; }
    int CursorColumn() const { return cursorColumn_; }
    int Foreground() const { return foreground_; }
    int Background() const { return background_; }
    const Cell& TextCell(int page, int row, int column) const;
    // The cell of the text page written to (in the text mode).
    const Cell& WrittenCell(int row, int column) const {
        return TextCell(writtenPage_, row, column);
    }
    // The cell the device shows: the shown text page, or the text over the
    // shown graphics page (ch 0 where no text stands).
    const Cell& ShownCell(int row, int column) const;
    // Every cell ShownCell gives, at once.
    const TextPage& ShownText() const {
        return mode_ == DisplayMode::Text ? text_[shownPage_] : graphics_[shownPage_].text;
    }
    // Characters of one row of a text page (1..80), as code page 437 bytes.
    std::string TextRow(int page, int row) const;
    std::string TextAt(int page, int row, int column, int length) const;
    GraphicsPage& Graphics(int page) { return graphics_.at(page); }
    const GraphicsPage& Graphics(int page) const { return graphics_.at(page); }
    GraphicsPage& WrittenGraphics() { return graphics_.at(writtenPage_); }
    // Grows with every change; a front end may skip an unchanged screen.
    uint64_t Version() const { return version_; }
    void Touch() { ++version_; }
    // The version at which a row (1..25) of a text page last changed, so
    // that a copy of the screen taken at some version can take only the rows
    // changed since.
    uint64_t TextRowVersion(int page, int row) const {
        return textRowVersions_.at(page).at(static_cast<size_t>(row - 1));
    }

    void AttachFrontEnd(FrontEnd* frontEnd) { frontEnd_ = frontEnd; }
    FrontEnd* AttachedFrontEnd() const { return frontEnd_; }
    void Present();
    void MaybePresent();
    // Called before work that may block (a copy, a delete, a search, the
    // printer, a drive's check): the screen is on the device before it starts.
    void PresentNow();

  private:
    TextPage& WrittenTextPage();
    void PutChar(uint8_t ch);

    std::array<TextPage, 2> text_{};
    std::array<std::array<uint64_t, kRows>, 2> textRowVersions_{};
    std::array<GraphicsPage, 2> graphics_{};
    DisplayMode mode_ = DisplayMode::Text;
    bool graphicsAvailable_ = true;
    int writtenPage_ = 0;
    int shownPage_ = 0;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    int foreground_ = 7;
    int background_ = 0;
    uint64_t version_ = 0;
    unsigned writesSincePresent_ = 0;
    FrontEnd* frontEnd_ = nullptr;
};

}  // namespace kestrix

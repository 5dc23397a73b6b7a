// The closing report: per drive and in total, the bytes searched, the net
// change in bytes in use and the share of the drive reclaimed.
#include "ui/statistics_screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/number_picture.h"
#include "ui/colour_scheme.h"
#include "ui/messages.h"
#include "ui/toolkit.h"

namespace kestrix {

namespace {

constexpr int kTop = 5, kBottom = 17, kLeft = 16, kRight = 64;
// The upper line closes the two heading rows and the lower one sets off the totals, leaving rows 9
// to 14 for the six drives.
constexpr std::array<int, 2> kInnerRows = {8, 15};
constexpr std::array<int, 3> kInnerColumns = {28, 41, 54};

// Each figure column starts just right of an inner line, and the pictures fill the space up to the
// next one: 12 places from 29 reach 40, 9 places from 55 reach 63. Move a line and its column,
// picture and labels have to follow.
constexpr int kBytesColumn = 29, kNetColumn = 42, kPercentColumn = 55;
constexpr int kTotalsRow = 16;
constexpr std::string_view kBytesPicture = "####,###,###";
constexpr std::string_view kPercentPicture = "#,###.##%";
// The two substitutes are as wide as the pictures they replace, 12 and 9 places, so they cover a
// whole cell.
constexpr std::string_view kNetUnavailable = "          **";
constexpr std::string_view kPercentUnavailable = "      ** ";

struct Label {
    int row;
    int column;
    std::string_view text;
};
// The two blank labels beside the headings have no text to show; they paint the cell above the
// drive names in the heading colour.
constexpr std::array<Label, 15> kLabels = {{
    {6, 29, " # Of Bytes "},
    {7, 29, "  Searched  "},
    {6, 42, " Net Change "},
    {7, 42, "  In Bytes  "},
    {6, 55, "  Disk % "},
    {7, 55, "Reclaimed"},
    {6, 17, "           "},
    {7, 17, "           "},
    {9, 17, "  Drive A: "},
    {10, 17, "  Drive B: "},
    {11, 17, "  Drive C: "},
    {12, 17, "  Drive D: "},
    {13, 17, "  Drive E: "},
    {14, 17, "  Drive F: "},
    {16, 17, "   Totals: "},
}};

void Put(Console& c, int row, int column, uint8_t ch) {
    c.SetCursor(row, column);
    c.WriteText(std::string(1, static_cast<char>(ch)));
}

void Write(Console& c, int row, int column, std::string_view text) {
    c.SetCursor(row, column);
    c.WriteText(text);
}

// Writes the three figures of one row from left to right. A figure too wide
// for its picture comes out in full after "%" and runs into the next column;
// the next figure then gives up leading blanks (or moves right) rather than
// cover its last digits, and nothing runs past the right edge onto the next row.
class FigureRow {
  public:
    FigureRow(Console& c, int row) : c_(c), row_(row) {}
    void Text(int column, std::string_view text) {
        const int blanks = static_cast<int>(std::min(text.find_first_not_of(' '), text.size()));
        const int covered = reach_ + 1 - column;
        std::string moved;
        if (covered > 0 && column + blanks >= reach_ + 2) {
            text.remove_prefix(static_cast<size_t>(covered));
            column = reach_ + 1;
        } else if (covered > 0) {
            // No room: the figure moves right, one blank after the wide one.
            moved = " " + std::string(text.substr(static_cast<size_t>(blanks)));
            text = moved;
            column = reach_ + 1;
        }
        if (text.empty() || column > kColumns) return;
        const int room = kColumns - column + 1;
        text = text.substr(0, static_cast<size_t>(room));
        Write(c_, row_, column, text);
        reach_ = column + static_cast<int>(text.size()) - 1;
    }
    void Number(int column, std::string_view picture, double value) {
        Text(column, FormatNumber(picture, value));
    }

  private:
    Console& c_;
    int row_;
    int reach_ = 0;  // the last column written on the row
};

// Straight lines are drawn first and overlap freely; corners, junctions and crossings are then
// written over the places where they meet, so the order matters.
void DrawFrame(Console& c) {
    c.SetColour(15, 0);
    for (int row = kTop + 1; row < kBottom; ++row) {
        Put(c, row, kLeft, 186);
        Put(c, row, kRight, 186);
    }
    for (int column = kLeft + 1; column < kRight; ++column) {
        Put(c, kTop, column, 205);
        Put(c, kBottom, column, 205);
        for (int row : kInnerRows) Put(c, row, column, 196);
    }
    for (int column : kInnerColumns)
        for (int row = kTop + 1; row < kBottom; ++row) Put(c, row, column, 179);
    Put(c, kTop, kLeft, 201);
    Put(c, kTop, kRight, 187);
    Put(c, kBottom, kLeft, 200);
    Put(c, kBottom, kRight, 188);
    for (int row : kInnerRows) {
        Put(c, row, kLeft, 199);
        Put(c, row, kRight, 182);
        for (int column : kInnerColumns) Put(c, row, column, 197);
    }
    for (int column : kInnerColumns) {
        Put(c, kTop, column, 209);
        Put(c, kBottom, column, 207);
    }
}

// The shadow falls one column right and one row below the frame, so it leaves the box itself
// untouched.
void DrawShadow(Console& c) {
    c.SetColour(8, 7);
    for (int column = kLeft + 1; column <= kRight + 1; ++column) Put(c, kBottom + 1, column, 223);
    for (int row = kTop + 1; row <= kBottom; ++row) Put(c, row, kRight + 1, 219);
    Put(c, kTop, kRight + 1, 220);
}

// Free space gained as a share of the drive: positive when files went away.
float ReclaimedPercent(const DriveStatsRow& s) {
    // A drive without a recorded size would divide by zero, so it reports no share.
    if (s.totalBytes == 0) return 0.0f;
    // With 1000 bytes in all and free space grown from 200 to 300, this gives 100 / 1000 * 100 =
    // 10 percent.
    return static_cast<float>(static_cast<double>(s.freeNow - s.freeAtFirstSearch) /
                              static_cast<double>(s.totalBytes) * 100.0);
}

}  // namespace

void ShowStatistics(GlobalState& g) {
    Console& c = g.host.console;
    const bool colour = !g.MonochromeMode;
    // In colour the screen is composed on the hidden page and shown whole.
    if (colour) c.SetDisplayMode(DisplayMode::Text, 0, 1);

    ClearWorkArea(g);
    EraseLeftLabelBox(g);
    EraseRightLabelBox(g);
    ClearPromptArea(g);
    ShowScreenTitle(g, ScreenTitle::TotalStatistics);
    ShowMessage(g, MessageId::StatisticsPrompt);

    DrawFrame(c);
    if (colour) DrawShadow(c);

    SetColourEntry(g, ColourEntry::Heading);
    for (const Label& label : kLabels) Write(c, label.row, label.column, label.text);

    SetColourEntry(g, ColourEntry::Figure);
    int64_t totalSearched = 0;
    int64_t totalNet = 0;
    for (g.CurrentDrive = 1; g.CurrentDrive <= 6; ++g.CurrentDrive) {
        const DriveStatsRow& s = g.DriveStats[g.CurrentDrive];
        FigureRow row(c, g.CurrentDrive + 8);
        row.Number(kBytesColumn, kBytesPicture, static_cast<double>(s.totalBytes));
        totalSearched += s.totalBytes;
        if (s.unavailable) {
            row.Text(kNetColumn, kNetUnavailable);
            row.Text(kPercentColumn, kPercentUnavailable);
            continue;
        }
        const int64_t net = s.freeAtFirstSearch - s.freeNow;
        row.Number(kNetColumn, kBytesPicture, static_cast<double>(net));
        totalNet += net;
        row.Number(kPercentColumn, kPercentPicture, ReclaimedPercent(s));
    }

    for (g.CurrentDrive = 1; g.CurrentDrive <= 6; ++g.CurrentDrive) {
        if (g.DriveStats[g.CurrentDrive].unavailable) {
            ShowMessage(g, MessageId::DriveUnavailableNote);
            break;
        }
    }

    c.SetColour(31, 0);
    FigureRow totals(c, kTotalsRow);
    totals.Number(kBytesColumn, kBytesPicture, static_cast<double>(totalSearched));
    totals.Number(kNetColumn, kBytesPicture, static_cast<double>(totalNet));
    const float totalPercent =
        totalSearched == 0 ? 0.0f
                           : static_cast<float>(static_cast<double>(totalNet) /
                                                static_cast<double>(totalSearched) * -100.0);
    totals.Number(kPercentColumn, kPercentPicture, totalPercent);

    if (colour) c.SelectPages(0, 0);
}

}  // namespace kestrix

// The closing report: per drive and in total, the bytes searched, the net
// change in bytes in use and the share of the drive reclaimed.
#include "screens/statistics_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <string_view>

#include "platform/seam/number_picture.h"
#include "screens/colour_scheme.h"
#include "screens/messages.h"
#include "screens/toolkit.h"

namespace kestrix {

namespace {

constexpr int kTop = 5, kBottom = 17, kLeft = 16, kRight = 64;
constexpr std::array<int, 2> kInnerRows = {8, 15};
constexpr std::array<int, 3> kInnerColumns = {28, 41, 54};

constexpr int kBytesColumn = 29, kNetColumn = 42, kPercentColumn = 55;
constexpr int kTotalsRow = 16;
constexpr std::string_view kBytesPicture = "####,###,###";
constexpr std::string_view kPercentPicture = "#,###.##%";
constexpr std::string_view kNetUnavailable = "          **";
constexpr std::string_view kPercentUnavailable = "      ** ";

struct Label {
    int row;
    int column;
    std::string_view text;
};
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

// Every figure keeps to its column: bytes too wide for the picture take a
// binary unit, a percentage too wide loses its decimals and then takes a
// decimal unit, so that the column lines and the frame stay whole.
std::string BytesText(int64_t bytes) {
    return FormatBytes(kBytesPicture, bytes);
}

std::string PercentText(float percent) {
    std::string text = FormatNumber(kPercentPicture, percent);
    if (text.empty() || text[0] != '%') return text;
    const size_t width = PictureWidth(kPercentPicture);
    const auto whole = static_cast<int64_t>(std::clamp(std::round(double{percent}), -9e18, 9e18));
    std::string shorter = GroupedText(whole);
    if (shorter.size() > width) shorter = DecimalUnitText(whole, width);
    return std::string(width - shorter.size(), ' ') + shorter + "%";
}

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

void DrawShadow(Console& c) {
    c.SetColour(8, 7);
    for (int column = kLeft + 1; column <= kRight + 1; ++column) Put(c, kBottom + 1, column, 223);
    for (int row = kTop + 1; row <= kBottom; ++row) Put(c, row, kRight + 1, 219);
    Put(c, kTop, kRight + 1, 220);
}

// Space this program freed as a share of the file system: positive when
// files went away.
float ReclaimedPercent(int64_t net, int64_t totalBytes) {
    if (totalBytes == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(net) / static_cast<double>(totalBytes) * -100.0);
}

// The bytes of the drives' file systems, each counted once however many
// drives lie on it (a drive whose file system is not known counts alone).
int64_t SearchedBytes(const GlobalState& g) {
    std::set<uint64_t> counted;
    int64_t total = 0;
    for (int d = 1; d <= 6; ++d) {
        const DriveStatsRow& s = g.DriveStats[static_cast<size_t>(d)];
        if (s.fileSystem != 0 && s.totalBytes > 0 && !counted.insert(s.fileSystem).second) continue;
        total += s.totalBytes;
    }
    return total;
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
    const int64_t totalSearched = SearchedBytes(g);
    int64_t totalNet = 0;
    for (g.CurrentDrive = 1; g.CurrentDrive <= 6; ++g.CurrentDrive) {
        const DriveStatsRow& s = g.DriveStats[g.CurrentDrive];
        const int row = g.CurrentDrive + 8;
        Write(c, row, kBytesColumn, BytesText(s.totalBytes));
        if (s.unavailable) {
            Write(c, row, kNetColumn, kNetUnavailable);
            Write(c, row, kPercentColumn, kPercentUnavailable);
            continue;
        }
        // What this program's own work did there, not the change of the
        // disk's free space, to which every other program adds its writes.
        Write(c, row, kNetColumn, BytesText(s.netChange));
        totalNet += s.netChange;
        Write(c, row, kPercentColumn, PercentText(ReclaimedPercent(s.netChange, s.totalBytes)));
    }

    for (g.CurrentDrive = 1; g.CurrentDrive <= 6; ++g.CurrentDrive) {
        if (g.DriveStats[g.CurrentDrive].unavailable) {
            ShowMessage(g, MessageId::DriveUnavailableNote);
            break;
        }
    }

    c.SetColour(31, 0);
    Write(c, kTotalsRow, kBytesColumn, BytesText(totalSearched));
    Write(c, kTotalsRow, kNetColumn, BytesText(totalNet));
    Write(c, kTotalsRow, kPercentColumn, PercentText(ReclaimedPercent(totalNet, totalSearched)));

    if (colour) c.SelectPages(0, 0);
}

}  // namespace kestrix

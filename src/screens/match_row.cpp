/*
 * Builds the date, size and path texts of a match and writes its screen row. Date and size are
 * padded so that columns line up, and a path is shortened to its row by FittedPath. A host path is
 * used only when one is asked for and the disk still gives one; otherwise the DOS path stands.
 */
#include "screens/match_row.h"

#include <array>
#include <string_view>

#include "screens/colour_scheme.h"
#include "screens/fitted_path.h"

namespace kestrix {

namespace {

constexpr std::array<std::string_view, 13> kMonthNames = {
    "???", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr uint64_t kSizeCellLimit = 10'000'000;  // a blank and seven digits
constexpr size_t kSizeCellWidth = 8;

std::string_view MonthName(int month) {
    return kMonthNames[month >= 1 && month <= 12 ? static_cast<size_t>(month) : 0];
}

}  // namespace

std::string MatchDateText(const FileDate& date) {
    const std::string day = std::to_string(date.day);
    std::string text(day.size() < 2 ? " 0" : " ");
    text.append(day).append(" ").append(MonthName(date.month));
    return text.append(" ").append(std::to_string(date.year));
}

std::string SizeCellText(uint64_t size) {
    // 9,999,999 becomes a blank and seven digits, filling the cell; 10,000,000 becomes "%" and
    // seven blanks.
    std::string cell = size < kSizeCellLimit ? " " + std::to_string(size) : "%";
    cell.resize(kSizeCellWidth, ' ');
    return cell;
}

std::string SizeFigureText(uint64_t size) {
    if (size < kSizeCellLimit) return " " + std::to_string(size);
    return "%" + std::to_string(size);
}

std::optional<std::string> ShownHostPath(GlobalState& g, const MatchEntry& entry) {
    // The drive and its colon are taken from the first two characters below, so a path this short
    // has no host form.
    if (entry.path.size() < 3) return std::nullopt;
    const std::optional<std::string> host = g.host.disk.HostPathText(entry.path);
    if (!host) return std::nullopt;
    return entry.path.substr(0, 2) + "/" + *host;
}

void WriteMatchRow(GlobalState& g, int row, const MatchEntry& entry, PathForm form) {
    Console& c = g.host.console;
    SetColourEntry(g, ColourEntry::WorkText);
    c.SetCursor(row, 3);
    c.WriteText(MatchDateText(entry.date) + " ");
    SetColourEntry(g, ColourEntry::Marker);
    c.WriteText("\x04");
    SetColourEntry(g, ColourEntry::WorkText);
    const std::optional<std::string> host =
        form == PathForm::Host ? ShownHostPath(g, entry) : std::nullopt;
    // FittedPath cuts between directories, so it needs the separator of the form shown.
    c.WriteText(" " + (host ? FittedPath(*host, kRowPathWidth, '/')
                            : FittedPath(entry.path, kRowPathWidth)));
}

std::string PrintedLine(const MatchEntry& entry) {
    return MatchDateText(entry.date) + " - " + entry.path;
}

}  // namespace kestrix

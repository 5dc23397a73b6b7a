#pragma once
// The texts of a match as the list, the individual run and the printed
// listing show it: " 05 Mar 1991", its size cell, its row on the screen.
#include <cstdint>
#include <optional>
#include <string>

#include "state/global_state.h"

namespace kestrix {

// The 12-character date: day (two digits between blanks), month name, year.
std::string MatchDateText(const FileDate& date);

// The 8-character size cell: a blank and the digits below 10,000,000 bytes,
// blank padded; "%" and blanks for a size too wide for it.
std::string SizeCellText(uint64_t size);

// The size in full: the cell's blank and digits where they fit, otherwise
// "%" and all the digits (the program's notation for a number wider than
// its field).
std::string SizeFigureText(uint64_t size);

// The row of a match on the screen at `row`: date, marker, path, the path
// in the form asked for (a host path as "C:/src/App/Draft.BAK"; the DOS path
// where the host no longer has the file).
void WriteMatchRow(GlobalState& g, int row, const MatchEntry& entry, PathForm form = PathForm::Dos);

// The host path of a match as the screens show it: its drive, then the path
// from the drive's root ("C:/src/App/Draft.BAK"); nullopt where the host no
// longer has it.
std::optional<std::string> ShownHostPath(GlobalState& g, const MatchEntry& entry);

// The line of a match in the printed listing.
std::string PrintedLine(const MatchEntry& entry);

}  // namespace kestrix

// The drive panel (left label box) and the extension panel (info bar count
// and list box rows): pure displays of the selection.
#include "screens/panels.h"

#include <algorithm>
#include <string>

#include "platform/seam/drive_letters.h"
#include "platform/seam/services.h"
#include "screens/colour_scheme.h"
#include "screens/toolkit.h"

namespace kestrix {

namespace {

constexpr char kQuote = '"';

std::string DateLimit(GlobalState& g, int i) {
    const auto& list = g.ExtensionList;
    const std::string limit =
        Text(list.limitMonth[i]) + "-" + Text(list.limitDay[i]) + "-" + Text(list.limitYear[i]);
    // No limit reads as "not newer than today".
    return limit == "?\?-?\?-19?\?" ? TodayText(g.host) : limit;
}

void WriteAt(GlobalState& g, int row, int column, ColourEntry entry, std::string_view text) {
    SetColourEntry(g, entry);
    g.host.console.SetCursor(row, column);
    g.host.console.WriteText(text);
}

}  // namespace

void DrawDrivePanel(GlobalState& g) {
    WriteAt(g, 2, 6, ColourEntry::Caption, "Disk Drives Selected: ");
    WriteAt(g, 3, 6, ColourEntry::DriveLetters, "A   B   C   D   E   F");
    SetColourEntry(g, ColourEntry::PanelDrive);
    // Selected letters are written again over the plain row in their own colour, so the plain row
    // must come first. Letters stand four columns apart: drive 3 goes to column 6 + 4 * 2 = 14, on
    // top of the C.
    for (int d = 1; d <= 6; ++d) {
        if (!g.DriveSelection[d]) continue;
        g.host.console.SetCursor(3, 6 + 4 * (d - 1));
        g.host.console.WriteText(std::string(1, DriveLetter(d)));
    }
}

void DrawExtensionPanel(GlobalState& g) {
    Console& console = g.host.console;
    const int remaining = 10 - g.ExtensionCount;
    // The singular has a leading blank so that it fills the same ten columns as the plural and
    // leaves no stray letter of it behind.
    if (remaining == 1) {
        WriteAt(g, 5, 21, ColourEntry::PromptText, " Extension");
        WriteAt(g, 5, 17, ColourEntry::KeyLetter, "   1");
    } else {
        WriteAt(g, 5, 21, ColourEntry::PromptText, "Extensions");
        console.SetCursor(5, remaining == 10 ? 17 : 18);
        SetColourEntry(g,
                       g.ExtensionCount == 10 ? ColourEntry::CountAtZero : ColourEntry::KeyLetter);
        console.WriteInteger(remaining);
    }

    // Keeps the index within 1 to 10 and the rows within 8 to 17 even if the count is out of
    // range; a count of zero draws no rows.
    const int count = std::clamp(g.ExtensionCount, 0, 10);
    for (int i = 1; i <= count; ++i) {
        const auto& pattern = g.ExtensionList.pattern[i];
        std::string shown{kQuote, '.', pattern[1], pattern[2], pattern[3], kQuote};
        WriteAt(g, 7 + i, 52, ColourEntry::EntryValue, shown);
        console.SetCursor(7 + i, 59);
        SetColourEntry(g, ColourEntry::EntryText);
        console.WriteText(" <=  ");
        SetColourEntry(g, ColourEntry::EntryValue);
        console.WriteText(DateLimit(g, i));
    }
    EraseEntryBox(g);
}

}  // namespace kestrix

// The desktop, the area wipes, the prompt bars, the screen names and the
// alert tone.
#include "screens/toolkit.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/seam/services.h"
#include "screens/colour_scheme.h"

namespace kestrix {

namespace {

// Read afresh at each call, so a change of MonochromeMode takes effect with the next cell drawn.
bool Mono(const GlobalState& g) {
    return g.MonochromeMode;
}

// Closes rows from both outer columns towards the centre, n = reach down to 0.
void WipeTowardsCentre(GlobalState& g, int reach, int firstRow, int lastRow) {
    SetColourEntry(g, ColourEntry::DesktopFill);
    const int ch = Block(g, kFullBlock);
    // Reach 37 covers columns 3 to 78 and reach 38 columns 2 to 79; n = 0 ends on the middle pair,
    // 40 and 41.
    for (int n = reach; n >= 0; --n) {
        for (int row = firstRow; row <= lastRow; ++row) {
            PutCell(g, row, 40 - n, ch);
            PutCell(g, row, 41 + n, ch);
        }
    }
}

struct BarSpan {
    int s, e, colour;
};

// Both `s` and `e` are columns PromptBar fills: width 60 gives 10 and 70, with the shadow in
// column 71. An odd difference rounds down, so width 61 starts at column 9.
BarSpan Bar(int width, int colour) {
    const int s = (80 - width) / 2;
    return {s, s + width, colour};
}

// The bar colours: in monochrome mode every one of them is black on black.
void BarColour(GlobalState& g, int fg, int bg) {
    if (Mono(g))
        SetColourPair(g, 0, 0);
    else
        SetColourPair(g, fg, bg);
}

// Indexed by the value of ScreenTitle, so the order here must follow that enum. The texts are
// padded to 18 or 19 columns, since ShowScreenTitle writes over the former name without clearing
// it.
constexpr std::array<std::string_view, 16> kScreenNames{
    "",
    "    DRIVE SELECT   ",
    " EXTENSION  SELECT ",
    " EXTENSION  SEARCH ",
    "  MATCHING  FILES  ",
    "  READ ONLY FILES  ",
    "",  // chosen by FileOperation
    "    FILE DELETE    ",
    "   GROUP  PROCESS  ",
    " DESTINATION  PATH ",
    "     FILE MOVE    ",
    "  TOTAL STATISTICS ",
    "     CAUTION      ",
    "  INDIVIDUAL FILE ",
    "    VALID  PATH   ",
    "     FILE COPY    ",
};

// The group run's name by its operation; none while no operation is chosen.
std::string_view GroupName(Operation operation) {
    switch (operation) {
        case Operation::Delete:
            return "   GROUP  DELETE   ";
        case Operation::Move:
            return "    GROUP  MOVE    ";
        case Operation::Copy:
            return "    GROUP  COPY    ";
        case Operation::None:
            break;
    }
    return {};
}

}  // namespace

void PutCell(GlobalState& g, int row, int column, int ch) {
    g.host.console.SetCursor(row, column);
    // Codes above 127, such as 219, keep their bit pattern in this cast even where char is signed.
    const char c = static_cast<char>(ch);
    g.host.console.WriteText(std::string_view(&c, 1));
}

int Block(const GlobalState& g, int ch) {
    // Frame characters such as 205 and 186 pass unchanged in monochrome mode; a caller that wants
    // them blank must see to it itself, as ClearWorkArea does.
    if (Mono(g) && (ch == kFullBlock || ch == kLowerHalf || ch == kUpperHalf)) return ' ';
    return ch;
}

void SetColourPair(GlobalState& g, int foreground, int background) {
    g.host.console.SetColour(foreground, background);
}

void Beep(GlobalState& g, AfterBeep after) {
    if (g.SoundOn) {
        for (int frequency : {1100, 600, 1100, 600}) Tone(g.host, frequency, 9);
    }
    // This does not depend on SoundOn: a silent warning still pauses.
    if (after == AfterBeep::Pause) Pause(g.host, 3);
}

void DrawDesktop(GlobalState& g) {
    Console& console = g.host.console;
    if (Mono(g)) {
        console.ClearScreen();
        return;
    }
    // Composed on the hidden page, then shown at once.
    console.SetDisplayMode(DisplayMode::Text, 0, 1);

    SetColourEntry(g, ColourEntry::DesktopFill);
    for (int n = 0; n <= 38; ++n) {
        for (int row = 1; row <= 23; ++row) {
            PutCell(g, row, 40 - n, kFullBlock);
            PutCell(g, row, 41 + n, kFullBlock);
        }
    }

    // The frame must follow the fill, which has also covered rows 1 and 23 in columns 2 to 79.
    SetColourEntry(g, ColourEntry::DesktopFrame);
    for (int column = 2; column <= 79; ++column) {
        PutCell(g, 1, column, 205);
        PutCell(g, 23, column, 205);
    }
    for (int row = 2; row <= 22; ++row) {
        PutCell(g, row, 1, 186);
        PutCell(g, row, 80, 186);
    }
    PutCell(g, 1, 1, 201);
    PutCell(g, 1, 80, 187);
    PutCell(g, 23, 1, 200);
    PutCell(g, 23, 80, 188);

    // The title box takes columns 31 to 49 of rows 2 and 3. Its shadow lies one row down and one
    // column to the right, so in row 4 it runs from column 32 to 50. ShowScreenTitle writes into
    // row 3 of this box.
    for (int column = 31; column <= 49; ++column) {
        SetColourPair(g, 2, 7);
        PutCell(g, 2, column, kFullBlock);
        PutCell(g, 3, column, kFullBlock);
        SetColourPair(g, 8, 7);
        PutCell(g, 4, column + 1, kUpperHalf);
    }
    // The loop's last colour pair still holds here; these two cells are the right side of the
    // shadow.
    PutCell(g, 2, 50, kLowerHalf);
    PutCell(g, 3, 50, kFullBlock);

    SetColourPair(g, 15, 2);
    console.SetCursor(2, 35);
    console.WriteText("\xAE");
    console.WriteText(" Kestrix ");
    console.WriteText("\xAF");

    // Page 0 becomes both the shown and the written page. Without this, later drawing would go on
    // landing on the hidden page.
    console.SelectPages(0, 0);
}

void ClearWorkArea(GlobalState& g) {
    // Reach 37 leaves columns 2 and 79, next to the frame, untouched; ClearWorkRow keeps to the
    // same columns.
    WipeTowardsCentre(g, 37, 5, 18);
    g.ListPageSlots.clear();  // no list rows stand any more
    if (!g.FrameNoticeShown) return;
    // The frame as the desktop drew it: a blank row in monochrome.
    SetColourEntry(g, ColourEntry::DesktopFrame);
    for (int column = 2; column <= 79; ++column) PutCell(g, 23, column, Mono(g) ? ' ' : 205);
    g.FrameNoticeShown = false;
}

void ClearWorkRow(GlobalState& g, int row) {
    SetColourEntry(g, ColourEntry::DesktopFill);
    for (int column = 3; column <= 78; ++column) PutCell(g, row, column, Block(g, kFullBlock));
}

void ShowFrameNotice(GlobalState& g, std::string_view text) {
    constexpr size_t kWidest = 76;  // columns 3 to 78, a frame cell left at each end
    const std::string_view shown = text.substr(0, std::min(text.size(), kWidest));
    SetColourEntry(g, ColourEntry::DesktopFrame);
    // Centres on columns 40 and 41: 10 characters start at 41 - 11 / 2 = 36 and end at 45, and the
    // full 76 start at column 3.
    g.host.console.SetCursor(23, 41 - static_cast<int>(shown.size() + 1) / 2);
    g.host.console.WriteText(shown);
    g.FrameNoticeShown = true;
}

void ClearPromptArea(GlobalState& g) {
    WipeTowardsCentre(g, 38, 19, 22);
}

void OpenInfoBar(GlobalState& g) {
    const int full = Block(g, kFullBlock);
    const int lower = Block(g, kLowerHalf);
    const int upper = Block(g, kUpperHalf);
    // The bar grows outwards from the centre, from columns 40 and 41 to columns 15 and 66.
    for (int b = 0; b <= 25; ++b) {
        for (int row = 5; row <= 6; ++row) {
            SetColourEntry(g, ColourEntry::InfoBar);
            PutCell(g, row, 40 - b, full);
            PutCell(g, row, 41 + b, full);
            // The shadow lies one column right and one row down. Its side cells at 42 + b are
            // painted over by the bar at step b + 1, so at the end they remain in column 67 alone.
            SetColourEntry(g, ColourEntry::Shadow);
            PutCell(g, 7, 41 - b, upper);
            PutCell(g, 7, 42 + b, upper);
            PutCell(g, 5, 42 + b, lower);
            PutCell(g, 6, 42 + b, full);
        }
    }
}

namespace {

// The two prompt bars differ only in their top edge: the lower half of row
// 20 (drawn) or of row 19 (opened). `topRow` is that row.
void PromptBar(GlobalState& g, int topRow, int width, int colour) {
    const auto [s, e, c] = Bar(width, colour);
    const int full = Block(g, kFullBlock);
    const int lower = Block(g, kLowerHalf);
    for (int x = s; x <= e; ++x) {
        // With topRow 20 this removes the edge that an opened bar left in row 19; with topRow 19
        // the edge is drawn over it next.
        SetColourEntry(g, ColourEntry::DesktopFill);
        PutCell(g, 19, x, full);
        BarColour(g, c, 7);
        PutCell(g, topRow, x, lower);
        for (int row = topRow + 1; row <= 21; ++row) PutCell(g, row, x, full);
        // One cell holds two things here: its upper half is the bar's last half row in the
        // background colour, its lower half the shadow.
        BarColour(g, 8, c);
        PutCell(g, 22, x, lower);
    }
    BarColour(g, 7, c);
    // An opened bar has its shadow in this cell, but the lower, drawn bar starts its shadow at row
    // 21, so the cell goes back to colour 7.
    if (topRow == 20) PutCell(g, 20, e + 1, full);
    // Must come after the loop, which put shadow in column `s` too; the bottom shadow starts one
    // column further right.
    PutCell(g, 22, s, lower);
    SetColourEntry(g, ColourEntry::Shadow);
    for (int row = topRow + 1; row <= 22; ++row) PutCell(g, row, e + 1, full);
}

}  // namespace

void DrawPromptBar(GlobalState& g, int width, int colour) {
    PromptBar(g, 20, width, colour);
    g.host.console.WriteLine("");
}

void OpenPromptBar(GlobalState& g, int width, int colour) {
    // Has to come before the bar, as the wipe covers the same rows 19 to 22.
    ClearPromptArea(g);
    PromptBar(g, 19, width, colour);
}

void ShowScreenTitle(GlobalState& g, ScreenTitle title) {
    SetColourEntry(g, ColourEntry::ScreenName);
    g.host.console.SetCursor(3, 31);
    const int n = static_cast<int>(title);
    // Stays empty for a value outside 1 to 15 and for a group run with no operation chosen; the
    // name already on the screen then stands.
    std::string_view name;
    if (title == ScreenTitle::GroupOperation) {
        name = GroupName(g.FileOperation);
    } else if (n >= 1 && n <= 15) {
        name = kScreenNames[n];
    }
    if (!name.empty()) g.host.console.WriteText(name);
}

}  // namespace kestrix

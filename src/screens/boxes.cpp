// The label boxes, the magenta entry and list boxes and the warning box,
// each drawn with its drop shadow and erased together with it.
#include "platform/seam/console.h"
#include "screens/colour_scheme.h"
#include "screens/toolkit.h"

namespace kestrix {

namespace {

bool Mono(const GlobalState& g) {
    return g.MonochromeMode;
}

// A two-row label box at columns first..last, shadow column last + 1.
void DrawLabelBox(GlobalState& g, int first, int last) {
    if (!Mono(g)) {
        for (int column = first; column <= last; ++column) {
            // The pair is set again for each column because the shadow cell below switches the
            // colour. That cell lies one column to the right, so a box over 3..28 has its lower
            // shadow under 4..29.
            SetColourPair(g, 6, 7);
            PutCell(g, 2, column, kFullBlock);
            PutCell(g, 3, column, kFullBlock);
            SetColourEntry(g, ColourEntry::Shadow);
            PutCell(g, 4, column + 1, kUpperHalf);
        }
    }
    // Drawn in both modes; in monochrome these two cells are all there is of the box. The lower
    // half at the top makes the shadow begin half a row below the box's edge.
    SetColourEntry(g, ColourEntry::Shadow);
    PutCell(g, 2, last + 1, Block(g, kLowerHalf));
    PutCell(g, 3, last + 1, Block(g, kFullBlock));
}

void EraseLabelBox(GlobalState& g, int first, int last) {
    // Both numbers of the pair are equal, so the glyphs put below vanish into one plain colour.
    // The cells are the ones DrawLabelBox covers, shadow included.
    if (Mono(g))
        SetColourPair(g, 0, 0);
    else
        SetColourPair(g, 7, 7);
    const int full = Block(g, kFullBlock);
    for (int column = first; column <= last; ++column) {
        PutCell(g, 2, column, full);
        PutCell(g, 3, column, full);
        PutCell(g, 4, column + 1, Block(g, kUpperHalf));
    }
    PutCell(g, 2, last + 1, Block(g, kLowerHalf));
    PutCell(g, 3, last + 1, full);
}

// One column of a growing magenta box: the fill, the shadow below it and the
// shadow column at its edge, which the next column overwrites.
void MagentaColumn(GlobalState& g, int column, int row, int topRow, int shadowRow) {
    SetColourPair(g, 5, 7);
    PutCell(g, row, column, kFullBlock);
    SetColourPair(g, 8, 7);
    PutCell(g, shadowRow, column + 1, kUpperHalf);
    // Only the last column's shadow survives, since each further column paints its fill over it.
    // Callers must therefore go from left to right; the other way, each shadow would cover the
    // fill already drawn.
    PutCell(g, row, column + 1, row == topRow ? kLowerHalf : kFullBlock);
}

// Blanks in entry 4, from the right edge leftwards.
void EraseBlock(GlobalState& g, int lastColumn, int firstColumn, int topRow, int bottomRow,
                bool rowsDescending) {
    // All four bounds are inclusive and must take in the shadow. The row order changes only the
    // sequence of drawing, not the result.
    SetColourEntry(g, ColourEntry::DesktopFill);
    for (int column = lastColumn; column >= firstColumn; --column) {
        if (rowsDescending) {
            for (int row = bottomRow; row >= topRow; --row) PutCell(g, row, column, ' ');
        } else {
            for (int row = topRow; row <= bottomRow; ++row) PutCell(g, row, column, ' ');
        }
    }
}

}  // namespace

void DrawLeftLabelBox(GlobalState& g) {
    DrawLabelBox(g, 3, 28);
}
void EraseLeftLabelBox(GlobalState& g) {
    EraseLabelBox(g, 3, 28);
}
void DrawRightLabelBox(GlobalState& g) {
    // As wide as the left box, 26 columns, with its shadow in column 78.
    DrawLabelBox(g, 52, 77);
}
void EraseRightLabelBox(GlobalState& g) {
    EraseLabelBox(g, 52, 77);
}

void DrawEntryBox(GlobalState& g) {
    if (Mono(g)) return;
    // The fill takes columns 5..30 and rows 8..12, and the shadow adds column 31 and row 13;
    // EraseEntryBox must cover the same area.
    for (int column = 5; column <= 30; ++column)
        for (int row = 12; row >= 8; --row) MagentaColumn(g, column, row, 8, 13);
}

void DrawListBox(GlobalState& g) {
    if (Mono(g)) return;
    for (int column = 50; column <= 75; ++column)
        for (int row = 8; row <= 17; ++row) MagentaColumn(g, column, row, 8, 18);
}

void EraseEntryBox(GlobalState& g) {
    // One column and one row more than the fill, for the shadow. The area is cleared in monochrome
    // too, where DrawEntryBox draws nothing.
    EraseBlock(g, 31, 5, 8, 13, true);
}
void EraseListBox(GlobalState& g) {
    // Column 76 and row 18 are the shadow of the fill in 50..75 and 8..17.
    EraseBlock(g, 76, 50, 8, 18, true);
}

void DrawWarningBox(GlobalState& g) {
    if (!Mono(g)) {
        // This box grows from right to left, so its shadow column is written just once, with
        // column 30; MagentaColumn would overwrite fill already drawn.
        for (int column = 30; column >= 5; --column) {
            for (int row = 14; row <= 17; ++row) {
                SetColourPair(g, 4, 7);
                PutCell(g, row, column, kFullBlock);
                SetColourPair(g, 8, 7);
                PutCell(g, 18, column + 1, kUpperHalf);
                if (column == 30) PutCell(g, row, 31, row == 14 ? kLowerHalf : kFullBlock);
            }
        }
    }
    // The frame comes after the fill because it uses the fill's outermost cells. It is drawn in
    // monochrome as well, where it is the whole box.
    SetColourEntry(g, ColourEntry::WarningFrame);
    PutCell(g, 14, 5, 218);
    PutCell(g, 14, 30, 191);
    for (int row : {15, 16}) {
        PutCell(g, row, 5, 179);
        PutCell(g, row, 30, 179);
    }
    PutCell(g, 17, 5, 192);
    PutCell(g, 17, 30, 217);
    for (int column = 29; column >= 6; --column) {
        PutCell(g, 14, column, 196);
        PutCell(g, 17, column, 196);
    }
}

void EraseWarningBox(GlobalState& g) {
    // Row 18 and column 31 hold the shadow; rows are cleared from the top down here, unlike in the
    // other two boxes.
    EraseBlock(g, 31, 5, 14, 18, false);
}

}  // namespace kestrix

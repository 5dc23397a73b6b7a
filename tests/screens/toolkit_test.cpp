/*
 * Checks text-mode drawing routines, and the colour table they draw from, by reading back single
 * cells of the written page. Program sets the display kind and fills the colour table before a
 * routine runs, so most tests simply draw and compare. An expected cell is a character code, a
 * foreground and a background; much of what is a block or shadow in colour is a plain blank in
 * monochrome. The last two tests cover the beep, whose tones go to a recorder and whose pause
 * moves the fake clock.
 */
#include "screens/toolkit.h"

#include <gtest/gtest.h>

#include <string>

#include "screens/colour_scheme.h"
#include "support/fakes.h"
#include "support/screen_checks.h"

namespace kestrix::testing {
namespace {

struct Program : TestProgram {
    explicit Program(int mono = 0) {
        // The mode has to be set before InitColourScheme, which fills the table for one variant or
        // the other.
        g.MonochromeMode = mono;
        InitColourScheme(g);
    }
};

TEST(ColourScheme, BothVariants) {
    Program colour(0), mono(1);
    struct Case {
        int entry, fg, bg, monoFg, monoBg;
    };
    // Each row gives one table entry in both variants: entry 1 is 15 on 2 in colour and 7 on 0 in
    // monochrome. Foregrounds above 15 are kept in the table as they are.
    for (const Case& c :
         {Case{1, 15, 2, 7, 0}, Case{4, 7, 7, 0, 0}, Case{7, 15, 4, 31, 0}, Case{19, 14, 6, 7, 0},
          Case{28, 16, 2, 31, 0}, Case{35, 30, 2, 31, 0}, Case{42, 14, 6, 31, 0}}) {
        EXPECT_EQ(colour.g.ColourScheme.ColourFg[c.entry], c.fg) << c.entry;
        EXPECT_EQ(colour.g.ColourScheme.ColourBg[c.entry], c.bg) << c.entry;
        EXPECT_EQ(mono.g.ColourScheme.ColourFg[c.entry], c.monoFg) << c.entry;
        EXPECT_EQ(mono.g.ColourScheme.ColourBg[c.entry], c.monoBg) << c.entry;
    }
    // Entries count from 1 to 42.
    for (int n = 1; n <= 42; ++n) EXPECT_EQ(mono.g.ColourScheme.ColourBg[n], 0) << n;
}

TEST(Toolkit, DesktopIsComposedOutOfSightThenShown) {
    Program p;
    FrameRecorder frames;
    p.console.AttachFrontEnd(&frames);
    DrawDesktop(p.g);
    EXPECT_EQ(p.console.ShownPage(), 0);
    EXPECT_EQ(p.console.WrittenPage(), 0);
    // In code page 437, 201, 205, 186 and 188 are parts of a double-line frame, 219 is the full
    // block, 220 the lower half block and 223 the upper half block. A full block shows its
    // foreground alone, so fills are told apart by the second value.
    EXPECT_EQ(p.CellAt(1, 1), (Cell{201, 15, 7}));
    EXPECT_EQ(p.CellAt(23, 80), (Cell{188, 15, 7}));
    EXPECT_EQ(p.CellAt(12, 1), (Cell{186, 15, 7}));
    EXPECT_EQ(p.CellAt(1, 40), (Cell{205, 15, 7}));
    EXPECT_EQ(p.CellAt(12, 40), (Cell{219, 7, 7}));
    EXPECT_EQ(p.CellAt(24, 40), (Cell{' ', 7, 0}));  // rows 24 and 25 untouched
    EXPECT_EQ(p.CellAt(3, 31), (Cell{219, 2, 7}));
    // The shadow under the title box starts one column to the right of the box, so column 31 still
    // has the desktop's colour while column 32 is already shadow.
    EXPECT_EQ(p.CellAt(4, 31), (Cell{219, 7, 7}));
    EXPECT_EQ(p.CellAt(4, 32), (Cell{223, 8, 7}));
    EXPECT_EQ(p.CellAt(4, 50), (Cell{223, 8, 7}));
    EXPECT_EQ(p.CellAt(2, 50), (Cell{220, 8, 7}));
    EXPECT_EQ(p.CellAt(3, 50), (Cell{219, 8, 7}));
    EXPECT_EQ(p.TextAt(2, 35, 11), "\xAE Kestrix \xAF");
    EXPECT_EQ(p.CellAt(2, 36), (Cell{' ', 15, 2}));
}

TEST(Toolkit, MonochromeDesktopOnlyClearsTheScreen) {
    Program p(1);
    p.console.SetCursor(5, 5);
    p.console.WriteText("junk");
    DrawDesktop(p.g);
    // The whole page is compared with a fresh one, so the junk must be gone and its colours reset
    // as well.
    EXPECT_EQ(WrittenPage(p.console), TextPage{});
}

TEST(Toolkit, AreaWipesStayInsideTheirAreas) {
    for (int mono : {0, 1}) {
        Program p(mono);
        // The filler's colours, 1 on 3, differ from both cleared forms, so a cell the wipes missed
        // cannot pass for a cleared one.
        p.console.SetColour(1, 3);
        for (int row = 1; row <= 24; ++row) {
            p.console.SetCursor(row, 1);
            p.console.WriteText(std::string(80, 'x'));
        }
        ClearWorkArea(p.g);
        ClearPromptArea(p.g);
        const Cell cleared{static_cast<uint8_t>(mono ? ' ' : 219),
                           static_cast<uint8_t>(mono ? 0 : 7), static_cast<uint8_t>(mono ? 0 : 7)};
        // Rows 4 and 23 lie just outside the two areas and catch a wipe that is one row too tall.
        for (int row = 4; row <= 23; ++row) {
            const bool work = row >= 5 && row <= 18, prompt = row >= 19 && row <= 22;
            // The prompt area spans columns 2 to 79, the work area only 3 to 78, so at columns 2
            // and 79 just the prompt rows may change.
            EXPECT_EQ(p.CellAt(row, 2).ch, prompt ? cleared.ch : 'x') << row;
            const Cell inside = work || prompt ? cleared : Cell{'x', 1, 3};
            EXPECT_EQ(p.CellAt(row, 3), inside) << row;
            EXPECT_EQ(p.CellAt(row, 78), inside) << row;
            EXPECT_EQ(p.CellAt(row, 79).ch, prompt ? cleared.ch : 'x') << row;
            EXPECT_EQ(p.CellAt(row, 1).ch, 'x');
            EXPECT_EQ(p.CellAt(row, 80).ch, 'x');
        }
    }
}

TEST(Toolkit, InfoBarOpensWithItsShadow) {
    Program p;
    OpenInfoBar(p.g);
    for (int row : {5, 6}) {
        EXPECT_EQ(p.CellAt(row, 14).ch, ' ');
        // The bar covers columns 15 to 66 of both rows. Its shadow on row 7 has the same 52 cells
        // moved one to the right, 16 to 67.
        EXPECT_EQ(p.TextAt(row, 15, 52), std::string(52, '\xDB'));
        EXPECT_EQ(p.CellAt(row, 40), (Cell{219, 2, 7}));
    }
    EXPECT_EQ(p.CellAt(7, 15).ch, ' ');
    EXPECT_EQ(p.TextAt(7, 16, 52), std::string(52, '\xDF'));
    // The shadow's right edge starts with a lower half block, so it seems to begin half a row
    // below the top of the bar.
    EXPECT_EQ(p.CellAt(5, 67), (Cell{220, 8, 7}));
    EXPECT_EQ(p.CellAt(6, 67), (Cell{219, 8, 7}));
    EXPECT_EQ(p.CellAt(7, 67), (Cell{223, 8, 7}));
    EXPECT_EQ(p.CellAt(5, 68).ch, ' ');

    // Monochrome writes the same positions as blanks in 0 on 0, which differs from an untouched
    // cell, 7 on 0.
    Program m(1);
    OpenInfoBar(m.g);
    EXPECT_EQ(m.CellAt(5, 40), (Cell{' ', 0, 0}));
    EXPECT_EQ(m.CellAt(7, 67), (Cell{' ', 0, 0}));
}

// DrawPromptBar over rows 20..22 by its width and colour, in both presentations.
TEST(Toolkit, PromptBarGeometryAndColours) {
    struct Case {
        int mono, width, colour, s, e;
    };
    // s and e are the bar's first and last column. The bar is centred and one column wider than
    // its width says: 20 gives (80 - 20) / 2 = 30 up to 30 + 20 = 50.
    for (const Case& c : {Case{0, 20, 2, 30, 50}, Case{0, 73, 4, 3, 76}, Case{1, 20, 2, 30, 50}}) {
        Program p(c.mono);
        DrawPromptBar(p.g, c.width, c.colour);
        const std::string label =
            "W " + std::to_string(c.width) + " mono " + std::to_string(c.mono);
        auto cell = [&](int ch, int fg, int bg) {
            return c.mono ? Cell{' ', 0, 0}
                          : Cell{static_cast<uint8_t>(ch), static_cast<uint8_t>(fg),
                                 static_cast<uint8_t>(bg)};
        };
        for (int x : {c.s, c.s + 1, c.e}) {
            EXPECT_EQ(p.CellAt(19, x), cell(219, 7, 7)) << label << " x " << x;
            EXPECT_EQ(p.CellAt(20, x), cell(220, c.colour, 7)) << label << " x " << x;
            EXPECT_EQ(p.CellAt(21, x), cell(219, c.colour, 7)) << label << " x " << x;
        }
        // On the last row the upper half is the bar's own colour, held in the background, and the
        // lower half is shadow. The first column has desktop colour 7 there because the shadow is
        // shifted right.
        EXPECT_EQ(p.CellAt(22, c.s), cell(220, 7, c.colour)) << label;
        EXPECT_EQ(p.CellAt(22, c.s + 1), cell(220, 8, c.colour)) << label;
        EXPECT_EQ(p.CellAt(22, c.e), cell(220, 8, c.colour)) << label;
        EXPECT_EQ(p.CellAt(20, c.e + 1), cell(219, 7, c.colour)) << label;
        EXPECT_EQ(p.CellAt(21, c.e + 1), cell(219, 8, 7)) << label;
        EXPECT_EQ(p.CellAt(22, c.e + 1), cell(219, 8, 7)) << label;
        // The cells beside the bar keep their initial state: DrawPromptBar, unlike OpenPromptBar,
        // does not clear the area around it.
        EXPECT_EQ(p.CellAt(21, c.s - 1), (Cell{' ', 7, 0})) << label;
        EXPECT_EQ(p.CellAt(21, c.e + 2), (Cell{' ', 7, 0})) << label;
        EXPECT_EQ(p.console.CursorRow(), 23);  // the line end after the last cell
        EXPECT_EQ(p.console.CursorColumn(), 1);
    }
}

TEST(Toolkit, OpenPromptBarIsTallerAndClearsTheArea) {
    Program p;
    OpenPromptBar(p.g, 60, 2);
    // The top edge is on row 19 here, one row higher than DrawPromptBar puts it; width 60 gives
    // columns 10 to 70.
    EXPECT_EQ(p.CellAt(19, 10), (Cell{220, 2, 7}));
    EXPECT_EQ(p.CellAt(20, 70), (Cell{219, 2, 7}));
    EXPECT_EQ(p.CellAt(22, 10), (Cell{220, 7, 2}));
    EXPECT_EQ(p.CellAt(22, 11), (Cell{220, 8, 2}));
    for (int row : {20, 21, 22}) EXPECT_EQ(p.CellAt(row, 71), (Cell{219, 8, 7})) << row;
    EXPECT_EQ(p.CellAt(19, 71), (Cell{219, 7, 7}));  // the cleared area
    EXPECT_EQ(p.CellAt(19, 2), (Cell{219, 7, 7}));
}

TEST(Toolkit, ScreenTitleLeavesColumn49ForShorterNames) {
    Program p;
    ShowScreenTitle(p.g, ScreenTitle::MatchingFiles);
    EXPECT_EQ(p.TextAt(3, 31, 19), "  MATCHING  FILES  ");
    EXPECT_TRUE(InEntry(p.g, p.CellAt(3, 49), 12));
    // A full title has 19 characters and fills columns 31 to 49. FILE MOVE is written with 18, so
    // a letter planted in column 49 has to survive it.
    p.console.SetCursor(3, 49);
    p.console.WriteText("Z");
    ShowScreenTitle(p.g, ScreenTitle::FileMove);
    EXPECT_EQ(p.TextAt(3, 31, 19), "     FILE MOVE    Z");

    for (auto [operation, name] : {std::pair{Operation::Delete, "   GROUP  DELETE   "},
                                   std::pair{Operation::Move, "    GROUP  MOVE    "},
                                   std::pair{Operation::Copy, "    GROUP  COPY    "}}) {
        // The group title takes its wording from FileOperation, so that must be set before the
        // call.
        p.g.FileOperation = operation;
        ShowScreenTitle(p.g, ScreenTitle::GroupOperation);
        EXPECT_EQ(p.TextAt(3, 31, 19), name);
    }
    p.g.FileOperation = Operation::None;  // no group run has this name
    // Colour 1 on 1 is set first so that the foreground of 0 found below proves the calls changed
    // it although they wrote no text.
    p.console.SetColour(1, 1);
    ShowScreenTitle(p.g, ScreenTitle::GroupOperation);
    ShowScreenTitle(p.g, static_cast<ScreenTitle>(16));  // no such name
    EXPECT_EQ(p.TextAt(3, 31, 19), "    GROUP  COPY    ");
    EXPECT_EQ(p.console.Foreground(), 0);  // colour and cursor are still set
    EXPECT_EQ(p.console.CursorColumn(), 31);
}

TEST(Toolkit, LabelBoxesDrawAndErase) {
    Program p;
    DrawLeftLabelBox(p.g);
    DrawRightLabelBox(p.g);
    // The boxes span columns 3 to 28 and 52 to 77 on rows 2 and 3; these are their outer columns.
    for (int column : {3, 28, 52, 77}) {
        EXPECT_EQ(p.CellAt(2, column), (Cell{219, 6, 7})) << column;
        EXPECT_EQ(p.CellAt(3, column), (Cell{219, 6, 7})) << column;
        EXPECT_EQ(p.CellAt(4, column + 1), (Cell{223, 8, 7})) << column;
    }
    for (int shadow : {29, 78}) {
        EXPECT_EQ(p.CellAt(2, shadow), (Cell{220, 8, 7}));
        EXPECT_EQ(p.CellAt(3, shadow), (Cell{219, 8, 7}));
    }
    EXPECT_EQ(p.CellAt(4, 3).ch, ' ');
    // Erasing repeats the same block characters in 7 on 7. The shapes stay in the cells, such as
    // 220 at the shadow's top, but vanish against the desktop.
    EraseLeftLabelBox(p.g);
    for (int row : {2, 3}) EXPECT_EQ(p.CellAt(row, 3), (Cell{219, 7, 7}));
    EXPECT_EQ(p.CellAt(2, 29), (Cell{220, 7, 7}));
    EXPECT_EQ(p.CellAt(3, 29), (Cell{219, 7, 7}));
    EXPECT_EQ(p.CellAt(4, 29), (Cell{223, 7, 7}));

    Program m(1);
    DrawLeftLabelBox(m.g);
    EXPECT_EQ(m.CellAt(2, 3), (Cell{' ', 7, 0}));  // no fill
    EXPECT_EQ(m.CellAt(2, 29), (Cell{' ', 0, 0}));
    EXPECT_EQ(m.CellAt(3, 29), (Cell{' ', 0, 0}));
    m.console.SetCursor(2, 10);
    m.console.WriteText("x");
    // The right box was not drawn in this program; erasing it still writes its cells, down to the
    // shadow's corner at row 4, column 78.
    EraseRightLabelBox(m.g);
    EraseLeftLabelBox(m.g);
    EXPECT_EQ(m.CellAt(2, 10), (Cell{' ', 0, 0}));
    EXPECT_EQ(m.CellAt(4, 78), (Cell{' ', 0, 0}));
}

TEST(Toolkit, MagentaBoxesGrowWithTheirShadow) {
    Program p;
    DrawEntryBox(p.g);
    DrawListBox(p.g);
    struct Box {
        int left, right, top, bottom;
    };
    // The shadow column begins with a half block beside the top row and is solid below it. The
    // shadow row starts one column in, leaving a blank under the left edge.
    for (const Box& b : {Box{5, 30, 8, 12}, Box{50, 75, 8, 17}}) {
        for (int row = b.top; row <= b.bottom; ++row) {
            EXPECT_EQ(p.CellAt(row, b.left), (Cell{219, 5, 7}));
            EXPECT_EQ(p.CellAt(row, b.right), (Cell{219, 5, 7}));
            EXPECT_EQ(p.CellAt(row, b.right + 1),
                      (Cell{static_cast<uint8_t>(row == b.top ? 220 : 219), 8, 7}));
        }
        EXPECT_EQ(p.CellAt(b.bottom + 1, b.left).ch, ' ');
        EXPECT_EQ(p.CellAt(b.bottom + 1, b.left + 1), (Cell{223, 8, 7}));
        EXPECT_EQ(p.CellAt(b.bottom + 1, b.right + 1), (Cell{223, 8, 7}));
    }
    EraseEntryBox(p.g);
    EraseListBox(p.g);
    // Corners of the boxes and of their shadows, since the erasers must cover both. They leave
    // spaces here, not blocks as the label boxes do.
    for (auto [row, column] :
         {std::pair{8, 5}, std::pair{13, 31}, std::pair{18, 76}, std::pair{8, 50}})
        EXPECT_EQ(p.CellAt(row, column), (Cell{' ', 7, 7}));

    Program m(1);
    DrawEntryBox(m.g);
    DrawListBox(m.g);
    EXPECT_EQ(WrittenPage(m.console), TextPage{});
}

TEST(Toolkit, WarningBoxFrameAndMonochromeForm) {
    for (int mono : {0, 1}) {
        Program p(mono);
        DrawWarningBox(p.g);
        const uint8_t bg = mono ? 0 : 4;
        // 218, 191, 192 and 217 are the single-line corners of code page 437, 179 and 196 (\xC4)
        // its vertical and horizontal lines. The frame is drawn in both presentations; only its
        // background differs.
        EXPECT_EQ(p.CellAt(14, 5), (Cell{218, 15, bg}));
        EXPECT_EQ(p.CellAt(14, 30), (Cell{191, 15, bg}));
        EXPECT_EQ(p.CellAt(17, 5), (Cell{192, 15, bg}));
        EXPECT_EQ(p.CellAt(17, 30), (Cell{217, 15, bg}));
        EXPECT_EQ(p.CellAt(15, 30), (Cell{179, 15, bg}));
        EXPECT_EQ(p.TextAt(14, 6, 24), std::string(24, '\xC4'));
        EXPECT_EQ(p.TextAt(17, 6, 24), std::string(24, '\xC4'));
        if (mono) {
            // In monochrome the inside and the shadow are not written at all and keep the initial
            // 7 on 0.
            EXPECT_EQ(p.CellAt(15, 6), (Cell{' ', 7, 0}));
            EXPECT_EQ(p.CellAt(15, 31), (Cell{' ', 7, 0}));
            EXPECT_EQ(p.CellAt(18, 31), (Cell{' ', 7, 0}));
        } else {
            EXPECT_EQ(p.CellAt(15, 6), (Cell{219, 4, 7}));
            EXPECT_EQ(p.CellAt(14, 31), (Cell{220, 8, 7}));
            EXPECT_EQ(p.CellAt(17, 31), (Cell{219, 8, 7}));
            EXPECT_EQ(p.CellAt(18, 6), (Cell{223, 8, 7}));
            EXPECT_EQ(p.CellAt(18, 31), (Cell{223, 8, 7}));
            EXPECT_EQ(p.CellAt(18, 5).ch, ' ');
        }
        EraseWarningBox(p.g);
        // In monochrome 0 on 0 differs from the untouched 7 on 0, so the check at row 18, column
        // 31 proves that the eraser reaches the shadow's corner even where none was drawn.
        const Cell blank{' ', static_cast<uint8_t>(mono ? 0 : 7),
                         static_cast<uint8_t>(mono ? 0 : 7)};
        EXPECT_EQ(p.CellAt(14, 5), blank);
        EXPECT_EQ(p.CellAt(18, 31), blank);
    }
}

TEST(Toolkit, BeepTonesOnlyWithSoundAndPausesEitherWay) {
    for (int sound : {0, 1}) {
        Program p;
        p.g.SoundOn = sound;
        Beep(p.g, AfterBeep::Pause);
        const std::vector<RecordingSound::ToneCall> tones{{1100, 9}, {600, 9}, {1100, 9}, {600, 9}};
        EXPECT_EQ(p.sound.tones, sound ? tones : std::vector<RecordingSound::ToneCall>{});
        // The pause takes 3000 ms with sound off too. The recorder takes no time for the tones, so
        // the clock shows the pause alone.
        EXPECT_EQ(p.clock.monotonicMs, 3000);
    }
    Program p;
    Beep(p.g, AfterBeep::GoOn);
    EXPECT_EQ(p.clock.monotonicMs, 0);
}

TEST(Toolkit, AKeyEndsTheBeepPauseAndStaysUnread) {
    Program p;
    p.keys.TypeAt(1200, "q");
    Beep(p.g, AfterBeep::Pause);
    // WaitForKey moves the clock just to the key's time and leaves the key queued, so the pause
    // ends at 1200 and PollKey can still fetch it.
    EXPECT_EQ(p.clock.monotonicMs, 1200);
    EXPECT_EQ(p.keys.Pending(), 1u);
    EXPECT_EQ(p.keys.PollKey(), "q");
}

}  // namespace
}  // namespace kestrix::testing

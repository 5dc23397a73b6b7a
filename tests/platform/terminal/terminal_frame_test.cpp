/*
 * Checks the path from a Console to the cells a terminal is to show. Code page 437 characters
 * become Unicode glyphs, and ComposeFrame lays the 80 by 25 grid into a window of a given size,
 * row after row in one flat vector. Windows too small for the grid get a request instead. The last
 * test covers ScreenPicture, which is kept between frames and updated from the console's changes.
 */
#include "platform/terminal/terminal_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/seam/cp437.h"

namespace kestrix {
namespace {

TEST(TerminalFrame, GlyphsOfTheDrawnCodes) {
    // Codes below 32 have glyphs as well, such as the arrow at 24, and must not come out as
    // control characters; 0 comes out as a blank.
    const std::pair<int, char32_t> cases[] = {
        {0, U' '},        {4, U'\u2666'},   {16, U'\u25BA'},  {17, U'\u25C4'},
        {24, U'\u2191'},  {65, U'A'},       {127, U'\u2302'}, {186, U'\u2551'},
        {196, U'\u2500'}, {205, U'\u2550'}, {217, U'\u2518'}, {219, U'\u2588'},
        {220, U'\u2584'}, {223, U'\u2580'}, {130, U'\u00E9'}, {255, U'\u00A0'}};
    for (auto [code, glyph] : cases)
        EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(code)), glyph) << code;
    // Every code from 128 on reads back from its glyph.
    for (int code = 128; code < 256; ++code)
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code))), code) << code;
}

// A console with marks in its corners and a blinking cell.
Console Marked() {
    Console c;
    c.SetColour(14, 1);
    c.SetCursor(1, 1);
    c.WriteText("A");
    // Adding 16 to a foreground colour makes it blink: 31 is 16 + 15, so the frame is expected to
    // hold colour 15 with the blink flag set.
    c.SetColour(31, 4);  // blinking bright white
    c.SetCursor(25, 80);
    // This fills the last cell of the page, yet the A in row 1 is still expected afterwards, so
    // the write must not scroll.
    c.WriteText("Z");
    return c;
}

TEST(TerminalFrame, GridCentredInALargerTerminal) {
    struct Case {
        int rows, columns, top, left;
    };
    // The margin is half the spare space, rounded down: 31 by 100 gives 3 rows and 10 columns, 26
    // by 81 gives none. A window of 24 rows still shows the grid from its top, one row short.
    for (const Case k :
         {Case{25, 80, 0, 0}, Case{31, 100, 3, 10}, Case{26, 81, 0, 0}, Case{24, 80, 0, 0}}) {
        const auto frame = ComposeFrame(Marked(), k.rows, k.columns);
        const auto& a = frame[static_cast<size_t>(k.top) * k.columns + k.left];
        EXPECT_EQ(a, (ShownCell{U'A', 14, 1, false, false})) << k.rows << "x" << k.columns;
        // With 24 rows the grid's last row is not in the frame, and this index would run past its
        // end.
        if (k.rows >= 25) {
            const auto& z = frame[static_cast<size_t>(k.top + 24) * k.columns + k.left + 79];
            EXPECT_EQ(z, (ShownCell{U'Z', 15, 4, true, false})) << k.rows << "x" << k.columns;
        }
    }
}

TEST(TerminalFrame, SmallTerminalShowsOnlyTheRequest) {
    const std::string request = kWindowTooSmall;
    // One row below the accepted 24, one column below 80, and a window narrow enough that the
    // request has to wrap.
    for (auto [rows, columns] : {std::pair{23, 80}, std::pair{25, 79}, std::pair{10, 30}}) {
        EXPECT_FALSE(GridFits(rows, columns));
        const auto frame = ComposeFrame(Marked(), rows, columns);
        // The request, broken between words where it is wider than the window.
        std::string shown;
        for (int r = 0; r < rows; ++r) {
            std::string line;
            for (int c = 0; c < columns; ++c)
                line += static_cast<char>(frame[static_cast<size_t>(r) * columns + c].ch);
            // On a blank line the search returns npos, and npos + 1 wraps to 0, so the whole line
            // is erased and then skipped.
            line.erase(line.find_last_not_of(' ') + 1);
            // Wrapping uses up the blank between two words, so one is put back between lines
            // before comparing.
            if (!line.empty()) shown += (shown.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(shown, request) << rows << "x" << columns;
    }
    EXPECT_NE(request.find("Keys are ignored"), std::string::npos);
}

// The graphics page stands at 80 x 25 cells, centred like a text page,
// whatever the size of the window; its text stays in its own cell.
TEST(TerminalFrame, GraphicsPageCentredAtGridSize) {
    Console c;
    c.SetDisplayMode(DisplayMode::Graphics, 0, 0);
    c.Graphics(0).Pixel(0, 0) = 4;
    c.SetColour(15, 0);
    c.SetCursor(13, 41);
    c.WriteText("Ke");
    // The 50 by 160 window has room for twice the size, but the page must stay at 80 by 25 with
    // margins of 12 and 40.
    for (auto [rows, columns] : {std::pair{25, 80}, std::pair{50, 160}, std::pair{31, 100}}) {
        const auto frame = ComposeFrame(c, rows, columns);
        const int top = (rows - 25) / 2, left = (columns - 80) / 2;
        // Lambdas cannot capture a structured binding before C++20, so columns is copied into
        // width.
        auto at = [&frame, width = columns](int r, int col) {
            return frame[static_cast<size_t>(r) * width + col];
        };
        EXPECT_EQ(at(top + 12, left + 40).ch, U'K');
        EXPECT_EQ(at(top + 12, left + 41).ch, U'e');  // letters side by side
        // One pixel of colour 4 is enough to colour the whole upper half of its cell, though the
        // other pixels there are 0.
        EXPECT_EQ(at(top, left), (ShownCell{U'\u2580', 4, 0, false, true}));
        // Even an empty cell of the page is drawn as a half block, which tells it from the plain
        // blanks of the margin checked below.
        EXPECT_EQ(at(top + 24, left + 79).ch, U'\u2580');
        if (left > 0) {
            EXPECT_EQ(at(top, left - 1).ch, U' ');
        }
        if (top > 0) {
            EXPECT_EQ(at(top - 1, left).ch, U' ');
        }
    }
}

// A picture taken again and again (as the front end keeps one) takes only
// the rows changed since; whatever changed, it must equal one taken afresh.
TEST(TerminalFrame, APictureTakenAgainEqualsOneTakenAfresh) {
    Console console;
    ScreenPicture kept;
    // The steps run in this order on one console, each starting from the pages, cursor and mode
    // the last one left.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a row written", [&] { console.WriteText("files 20"); }},
        {"nothing", [] {}},
        {"a write that wraps to the next row",
         [&] {
             // Six digits fit in columns 75 to 80 and the other four go to row 13, so one write
             // changes two rows.
             console.SetCursor(12, 75);
             console.WriteText("0123456789");
         }},
        {"the last cell",
         [&] {
             console.SetCursor(25, 80);
             console.WriteText("#");
         }},
        {"the hidden page, then shown",
         [&] {
             // The text is written while page 0 is on show, so the kept picture must pick it up
             // when the page is switched, not when it is written.
             console.SelectPages(1, 0);
             console.SetCursor(3, 1);
             console.WriteText("behind");
             console.SelectPages(1, 1);
         }},
        {"the first page shown again", [&] { console.SelectPages(0, 0); }},
        {"a clear", [&] { console.ClearScreen(); }},
        {"graphics and back",
         [&] {
             console.SetDisplayMode(DisplayMode::Graphics, 0, 0);
             console.WriteText("over pixels");
             console.SetDisplayMode(DisplayMode::Text, 0, 0);
             console.SetCursor(5, 5);
             console.WriteText("text again");
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        // Only kept carries over from step to step; a changed row it failed to notice would differ
        // from fresh, which starts empty and reads everything.
        kept.Take(console);
        ScreenPicture fresh;
        fresh.Take(console);
        EXPECT_EQ(kept.version, console.Version()) << what;
        EXPECT_TRUE(kept.text == fresh.text) << what;
        EXPECT_EQ(ComposeFrame(kept, 25, 80), ComposeFrame(console, 25, 80)) << what;
    }
}

}  // namespace
}  // namespace kestrix

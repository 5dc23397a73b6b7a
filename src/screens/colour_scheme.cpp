#include "screens/colour_scheme.h"

#include <array>

namespace kestrix {

namespace {

struct EntryColours {
    int colourFg, colourBg;  // colour presentation
    int monoFg, monoBg;      // monochrome presentation
};

// Entries 1..42 (index 0 unused). Monochrome keeps background 0 throughout.
constexpr std::array<EntryColours, kColourEntries + 1> kScheme{{
    {0, 0, 0, 0},    // 0 unused
    {15, 2, 7, 0},   // 1 prompt text, info bar text, extension panel heading
    {0, 2, 15, 0},   // 2 key letters and key names; remaining-extension count
    {14, 2, 15, 0},  // 3 separators and pointers inside prompts
    {7, 7, 0, 0},    // 4 desktop fill used to clear areas
    {14, 6, 15, 0},  // 5 counts in the label boxes; "Reading Drive"
    {0, 7, 15, 0},   // 6 list rows; explanatory work-area text
    {15, 4, 31, 0},  // 7 warning texts
    {14, 2, 7, 0},   // 8 (not used by any screen)
    {15, 4, 15, 0},  // 9 warning box frame; warning lines on the prompt bar
    {2, 7, 0, 0},    // 10 info bar
    {8, 7, 0, 0},    // 11 shadows
    {0, 2, 15, 0},   // 12 screen name in the plate; quoted examples
    {15, 2, 15, 0},  // 13 " + " of a key combination
    {0, 7, 7, 0},    // 14 read-only screen paragraph
    {4, 7, 15, 0},   // 15 list-row marker; read-only cautions
    {15, 1, 15, 0},  // 16 highlighted status lines
    {14, 4, 15, 0},  // 17 key names inside warning lines
    {31, 2, 31, 0},  // 18 confirmation question
    {14, 6, 7, 0},   // 19 label box captions; the clock
    {15, 4, 7, 0},   // 20 (not used by any screen)
    {15, 5, 7, 0},   // 21 magenta entry box texts; " <=  " of the panel
    {14, 5, 15, 0},  // 22 extensions and dates of the panel; date pointer
    {7, 5, 7, 0},    // 23 date entry placeholders
    {0, 5, 15, 0},   // 24 "<= " of the date entry
    {0, 5, 7, 0},    // 25 date entry separators
    {5, 5, 0, 0},    // 26 blanking of an entry field
    {15, 5, 15, 0},  // 27 the extension being typed
    {16, 2, 31, 0},  // 28 operation word of the confirmation question
    {31, 4, 31, 0},  // 29 terminating notice
    {31, 1, 31, 0},  // 30 please-wait notices
    {8, 6, 7, 0},    // 31 drive letters of the drive panel
    {31, 2, 31, 0},  // 32 destination prompt
    {31, 1, 31, 0},  // 33 path verification notice
    {10, 0, 15, 0},  // 34 numbers of the progress panel and statistics
    {30, 2, 31, 0},  // 35 remaining-extension count at 0
    {12, 0, 15, 0},  // 36 arrows of the progress gauges
    {0, 7, 0, 0},    // 37 interior of the progress panel
    {15, 0, 7, 0},   // 38 frame and rulers of the progress panel
    {14, 0, 15, 0},  // 39 progress captions; statistics headings
    {15, 7, 15, 0},  // 40 the desktop's double frame
    {0, 2, 31, 0},   // 41 selected drives on the drive prompt line
    {14, 6, 31, 0},  // 42 selected drives in the drive panel
}};

}  // namespace

void InitColourScheme(GlobalState& g) {
    const bool mono = g.MonochromeMode;
    for (size_t n = 1; n < kScheme.size(); ++n) {
        const EntryColours& e = kScheme[n];
        g.ColourScheme.ColourFg[n] = mono ? e.monoFg : e.colourFg;
        g.ColourScheme.ColourBg[n] = mono ? e.monoBg : e.colourBg;
    }
}

void SetColourEntry(GlobalState& g, ColourEntry entry) {
    const auto n = static_cast<size_t>(Index(entry));
    g.host.console.SetColour(g.ColourScheme.ColourFg.at(n), g.ColourScheme.ColourBg.at(n));
}

}  // namespace kestrix

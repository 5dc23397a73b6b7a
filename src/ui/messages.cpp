// The numbered messages: every prompt line, alert, notice and whole message
// screen, kept as one table of drawing steps that ShowMessage plays.
#include "ui/messages.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"
#include "ui/colour_scheme.h"
#include "ui/panels.h"
#include "ui/toolkit.h"

namespace kestrix {

namespace {

// What a step does.
enum class Do {
    Text,     // colour entry (0 keeps the colour), position (row 0 continues), text
    Pair,     // a direct colour pair a on b
    At,       // the cursor only
    Number,   // a number with one blank before and one after
    LineEnd,  // ends the line the cursor is on
    Call,     // a drawing routine
    Title,    // screen name a in the product plate
    Message,  // message a
    Bar,      // BoxWidth a, BoxColour b
    Colour,   // BoxColour a
    Offset,   // BoxRowOffset a
    Beep,     // the alert tones, pausing when a is 1
    Pause,    // a seconds, or until a key
    Tone,     // a hertz for b clock ticks
};

// When a step is taken.
enum class When {
    Always,
    Mono,
    Colour,
    Delete,  // FileOperation 0
    NotDelete,
    Move,
    Copy,
    OneExtension,  // ExtensionCount 1
    OtherCount,
    ListMode0,  // ReadOnlyFound: the list view's mode
    ListMode1,
    ListMode2,
    AnyDrive,  // at least one drive selected
    SoundOn,
};

// One drawing step of a message. Fields that a kind does not use keep their defaults, and a and b
// change meaning with the kind. The text is only a view, so it must point at characters that live
// as long as the catalogue, as the literals and constants here do.
struct Step {
    Do what = Do::Text;
    When when = When::Always;
    int row = 0;
    int column = 0;
    int entry = 0;
    // '@' stands for the letter of CurrentDrive.
    std::string_view text{};
    int a = 0;
    int b = 0;
    // Set for Call steps only; Perform calls it without a null test, and the same goes for value
    // in Number steps.
    void (*call)(GlobalState&) = nullptr;
    int (*value)(const GlobalState&) = nullptr;
};

using Steps = std::vector<Step>;

// Code page 437 characters inside the texts: the separator, the pointers,
// the Enter symbol and its short form.
constexpr std::string_view kDiamond = "\x04";
constexpr std::string_view kRight = "\x10";
constexpr std::string_view kLeft = "\x11";
constexpr std::string_view kEnter = "\x11\xC4\xC4\xD9";
// Three cells, to fill exactly the three-blank bracket that message 22 leaves at column 61.
constexpr std::string_view kEnter3 = "\x11\xC4\xD9";
constexpr std::string_view kQuote = "\"";

Step T(int entry, int row, int column, std::string_view text) {
    return {.what = Do::Text, .row = row, .column = column, .entry = entry, .text = text};
}
// Continues where the last text ended.
Step C(int entry, std::string_view text) {
    // Row 0 makes Perform leave the cursor alone, so the text lands wherever the last write
    // stopped. A positioned step in between would break the chain, which is why the key letters of
    // a line are written after its last continued piece.
    return T(entry, 0, 0, text);
}
// A key letter or name written into its bracket.
Step K(int row, int column, std::string_view key) {
    // The line is drawn first with a blank inside each bracket, and this overwrites the blank in
    // colour entry 2. Columns are absolute, so a reworded line needs them counted again: message
    // 51 starts at column 23 with a bracket, which puts its blank, and so the M, at column 24.
    return T(2, row, column, key);
}
Step At(int row, int column) {
    return {.what = Do::At, .row = row, .column = column};
}
Step Pair(int fg, int bg) {
    return {.what = Do::Pair, .a = fg, .b = bg};
}
// Takes a function instead of a figure because the catalogue is built once: the value has to be
// read when the step is played.
Step Number(int (*value)(const GlobalState&)) {
    return {.what = Do::Number, .value = value};
}
Step LineEnd() {
    return {.what = Do::LineEnd};
}
Step Run(void (*call)(GlobalState&)) {
    return {.what = Do::Call, .call = call};
}
Step Title(int n) {
    return {.what = Do::Title, .a = n};
}
// Plays another message in full at this point, through ShowMessage and with its conditions tested
// anew. A message must not lead back to itself, directly or through others, or the recursion would
// not end.
Step Msg(int n) {
    return {.what = Do::Message, .a = n};
}
// Draws nothing by itself. It leaves width and colour in the state for the box or bar routine that
// follows, so it has to come before that routine, and both values stay in force until another step
// changes them.
Step Bar(int width, int colour) {
    return {.what = Do::Bar, .a = width, .b = colour};
}
Step BoxColourStep(int colour) {
    return {.what = Do::Colour, .a = colour};
}
// Holds for one box only: MessageBox and Wipe both put the offset back to 0. A message that draws
// and then wipes a lowered box must therefore set it twice, as messages 12 and 57 do.
Step Offset(int rows) {
    return {.what = Do::Offset, .a = rows};
}
Step BeepPause() {
    return {.what = Do::Beep, .a = 1};
}
// For messages that leave their text standing when they end, such as the questions; the alerts
// that erase themselves use BeepPause, so that they can be read first.
Step BeepOnly() {
    return {.what = Do::Beep, .a = 0};
}
Step PauseFor(int seconds) {
    return {.what = Do::Pause, .a = seconds};
}
Step ToneStep(int hz, int ticks) {
    return {.what = Do::Tone, .a = hz, .b = ticks};
}
// Works on its own copy of the step and returns it with the condition set. The condition is tested
// just before that step is played, not once for the whole message.
Step If(When when, Step step) {
    step.when = when;
    return step;
}

bool Mono(const GlobalState& g) {
    return g.MonochromeMode == 1;
}

// The framed message box (message 42).
void MessageBox(GlobalState& g) {
    // The width is added on both sides of a basic frame at columns 25 and 56, so it may be
    // negative: 20 puts the frame at columns 5 and 76, and -4 at 29 and 52. The widest in the
    // catalogue, 21, brings the shadow to column 79. A message's text has to fit between the frame
    // columns.
    const int w = g.BoxWidth;
    const int c = g.BoxColour;
    const int r = g.BoxRowOffset;
    if (Mono(g))
        SetColourPair(g, 15, 0);
    else
        SetColourPair(g, c, 7);
    // A full block shows the foreground colour and a blank shows the background, so the box is
    // solid in its own colour, or in colour 0 on a monochrome screen.
    const int fill = Mono(g) ? ' ' : kFullBlock;
    // The fill reaches one column beyond the frame on either side, which leaves a plain margin
    // around the lines.
    for (int column = 24 - w; column <= 57 + w; ++column)
        for (int row = r + 10; row <= r + 12; ++row) PutCell(g, row, column, fill);
    // The shadow is left out in monochrome. In colour it takes the row below the box, starting two
    // columns in from the box's left edge, and the column to its right, where the half block on
    // the top row makes it begin half a cell lower.
    if (!Mono(g)) {
        SetColourPair(g, 8, 7);
        for (int column = 26 - w; column <= 58 + w; ++column)
            PutCell(g, r + 13, column, kUpperHalf);
        PutCell(g, r + 10, 58 + w, kLowerHalf);
        PutCell(g, r + 11, 58 + w, kFullBlock);
        PutCell(g, r + 12, 58 + w, kFullBlock);
    }
    // The frame comes after the fill because the fill also covers the frame's cells. Its
    // background is the box colour, so that the lines seem drawn on the box.
    SetColourPair(g, 15, Mono(g) ? 0 : c);
    // Code page 437 double lines: 201 and 187 are the top corners, 200 and 188 the bottom ones,
    // 205 runs across and 186 down.
    PutCell(g, r + 10, 25 - w, 201);
    PutCell(g, r + 10, 56 + w, 187);
    PutCell(g, r + 12, 25 - w, 200);
    PutCell(g, r + 12, 56 + w, 188);
    // Stops one column short of each corner, so the corners already drawn are kept.
    for (int column = 26 - w; column <= 55 + w; ++column) {
        PutCell(g, r + 10, column, 205);
        PutCell(g, r + 12, column, 205);
    }
    PutCell(g, r + 11, 25 - w, 186);
    PutCell(g, r + 11, 56 + w, 186);
    // Returns the next box to rows 10 to 12 unless its message sets an offset of its own.
    g.BoxRowOffset = 0;
}

// Clears the box rows to the desktop, right to left (message 29).
void Wipe(GlobalState& g) {
    // The offset must be the one the box was drawn with, set again by the message, since drawing
    // the box cleared it. A box drawn with offset 4 stands on rows 14 to 16 with its shadow on row
    // 17; with offset 0 this would clear rows 10 to 13 instead.
    const int r = g.BoxRowOffset;
    SetColourEntry(g, 4);
    // Ignores BoxWidth and clears columns 2 to 79, which covers even the widest box with its
    // shadow, so a box of another width can be wiped without knowing its size.
    for (int column = 79; column >= 2; --column)
        for (int row = r + 10; row <= r + 13; ++row) PutCell(g, row, column, kFullBlock);
    g.BoxRowOffset = 0;
}

// The info-bar coloured band over the drive prompt line (message 2).
void DriveBand(GlobalState& g) {
    SetColourEntry(g, 10);
    // Row 19 is given lower half blocks, so the band begins halfway down that row. Row 20 is
    // filled, and there message 2 goes on to write the return line of message 68; drawn the other
    // way round, the band would cover that line.
    for (int column = 5; column <= 75; ++column) {
        PutCell(g, 19, column, Block(g, kLowerHalf));
        PutCell(g, 20, column, Block(g, kFullBlock));
    }
    SetColourEntry(g, 11);
    PutCell(g, 20, 76, Block(g, kFullBlock));
}

// The selected drives' letters on the drive prompt line (message 23).
void MarkSelectedDrives(GlobalState& g) {
    for (int n = 1; n <= 6; ++n) {
        if (g.DriveSelection[n] != 1) continue;
        SetColourEntry(g, 41);
        // The columns are those of the letters in message 22, which must already stand on row 21:
        // drive 1 falls on column 7, drive 2 on 10 and drive 6 on 22. Each letter is rewritten in
        // place in another colour, so moving that line means changing this sum too.
        g.host.console.SetCursor(21, 4 + 3 * n);
        g.host.console.WriteText(std::string(1, static_cast<char>('A' + n - 1)));
    }
}

// The extension being entered, as ".XYZ" between quotes (message 10).
void EchoPattern(GlobalState& g) {
    // The count serves as the row of the pattern being entered. A count outside the table's rows
    // draws nothing instead of reading beyond the array.
    const int i = g.ExtensionCount;
    if (i < 0 || i >= static_cast<int>(g.ExtensionList.pattern.size())) return;
    const auto& p = g.ExtensionList.pattern[i];
    SetColourEntry(g, 27);
    g.host.console.SetCursor(11, 6);
    // Place 0 of the pattern is not shown; the three characters are places 1 to 3. Six cells are
    // written each time, so an earlier echo is fully covered.
    g.host.console.WriteText(std::string{'"', '.', p[1], p[2], p[3], '"'});
}

// A Call step can hold only a plain function that takes the state, so the console's own method
// needs this wrapper.
void ClearTheScreen(GlobalState& g) {
    g.host.console.ClearScreen();
}

// Any key ends the wait and is consumed.
void WaitAnyKey(GlobalState& g) {
    while (PollKey(g.host).empty()) g.host.keyboard.WaitForKey(1000);
}

// This and the next two functions are the sources for Number steps, each read at the moment its
// message is drawn.
int ErrorBeingReported(const GlobalState& g) {
    return g.ErrorNumber;
}
int Section(const GlobalState& g) {
    return g.ProgramSection;
}
int Capacity(const GlobalState& g) {
    return g.MatchCapacity;
}

// Lets a message add steps of its own to a ready-made list: message 39 puts a conditional redraw
// of the drive band behind its alert. The order of the parts is the order of drawing.
Steps Join(std::initializer_list<Steps> parts) {
    Steps all;
    for (const Steps& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The warning box with its one or two lines.
Steps SmallAlert(int column1, std::string_view line1, int column2 = 0,
                 std::string_view line2 = {}) {
    Steps s{Run(DrawWarningBox), T(7, 15, column1, line1)};
    // Column 0 stands for no second line, so a real second line needs a column of at least 1.
    if (column2 != 0) s.push_back(T(7, 16, column2, line2));
    // The pause must come before the erasing, or the alert would vanish as soon as it was drawn.
    s.push_back(BeepPause());
    s.push_back(Run(EraseWarningBox));
    return s;
}

// A red message box with its line on row 11, wiped after the pause.
Steps BoxAlert(bool wipeFirst, int width, int column, std::string_view text) {
    Steps s;
    // Needed where a wider box may still be standing. The box of message 56, with width 4, spans
    // columns 20 to 62 with its shadow, while that of message 39, with width -4, spans only 28 to
    // 54 and would leave the old edges in view.
    if (wipeFirst) s.push_back(Msg(29));
    // The bar step has to precede message 42, which reads its width and colour. No offset is set,
    // so the frame takes rows 10 and 12 and the text the row between; the closing wipe finds the
    // offset at 0 and clears the same rows.
    for (const Step& step : {Bar(width, 4), Msg(42), T(7, 11, column, text), BeepPause(), Msg(29)})
        s.push_back(step);
    return s;
}

// A red box on rows 15 to 17 offering Enter to continue and Escape to quit.
Steps BoxPrompt(int width, int column, std::string_view opening) {
    // Offset 5 moves the box to rows 15 to 17, so the text goes on row 16. The whole line must fit
    // the frame: in message 54 its 67 characters run from column 8 to 74, inside the frame at 5
    // and 76. Nothing here wipes the box, so it remains after the message ends, and a later wipe
    // needs offset 5 again.
    return {Bar(width, 4), Offset(5),
            Msg(42),       T(9, 16, column, opening),
            C(17, kEnter), C(9, "] To Continue \x04 ["),
            C(17, "ESC"),  C(9, "] To Quit"),
            LineEnd(),     BeepOnly()};
}

// The line offering the way back to a menu, at its place.
Steps ReturnLine(int row, int column, std::string_view menu) {
    // The cursor is placed first because message 60 consists only of continued pieces. That
    // message ends with an empty text in colour entry 12, which sets the colour without writing,
    // and the menu name then keeps it through entry 0. Message 61 closes the line behind the name,
    // whatever its length.
    return {At(row, column), Msg(60), C(0, menu), Msg(61)};
}

// Built at the first call and shared by reference from then on. Nothing of the program's state may
// be fixed in it: whatever varies has to go through a condition, a value function, a drawing
// routine or the '@' in a text.
const std::map<int, Steps>& Catalogue() {
    // Messages are found by number, so the grouping and order of the entries are free. Each number
    // must stand here once, since a map keeps only one entry for a repeated key. Within an entry
    // the order matters, as later steps draw over earlier ones and use the colour, cursor and box
    // settings they left.
    static const std::map<int, Steps> catalogue{
        // Prompt lines in the bottom bar.
        {1, {Title(3), Bar(20, 6), Run(DrawPromptBar), T(5, 21, 33, "Reading Drive @:")}},
        {3,
         {Run(ClearPromptArea), Bar(70, 2), Run(OpenPromptBar),
          T(1, 21, 10, "DISK: [ ]ave or [ ]oad "), C(3, kDiamond),
          C(1, " EXTENSIONS: [ ]dd, [ ]lear, or [ ]ind"), K(21, 17, "S"), K(21, 27, "L"),
          K(21, 48, "A"), K(21, 55, "C"), K(21, 67, "F"), Msg(68), Title(2)}},
        {6,
         {Run(ClearPromptArea), Bar(74, 2), Run(OpenPromptBar),
          T(1, 21, 10, "Input New File Extension ("), C(2, "CHARACTERS ONLY"), C(1, " - "),
          C(2, "NO DECIMAL POINT"), C(1, ")"), T(2, 20, 5, "ESC"), C(1, " - Previous Menu "),
          C(3, "\x04 "), C(2, "BKSP"), C(1, " - To Erase Last Character "), C(3, kDiamond),
          C(2, " "), C(2, kEnter), C(1, " - To Accept")}},
        {15,
         {Bar(72, 2), Run(OpenPromptBar),
          T(1, 21, 7, "File Disposition - [ ]roup or [ ]ndividual File "), C(3, kDiamond),
          C(1, " [ ]rint "), C(3, kDiamond), C(1, " [ ]elist"), K(21, 27, "G"), K(21, 38, "I"),
          K(21, 58, "P"), K(21, 68, "R")}},
        {17,
         {Bar(60, 2), Run(OpenPromptBar), T(1, 21, 23, "[        ] Next Page "), C(3, kDiamond),
          C(1, " [ ]nd Of List"), K(21, 24, "SPACEBAR"), K(21, 47, "E")}},
        {18,
         {Bar(66, 4), Run(DrawPromptBar),
          T(9, 21, 8, "NO MATCHING FILES FOUND - RETURNING TO THE "), C(17, "EXTENSION SELECT"),
          C(9, " MENU"), BeepPause(), Run(ClearPromptArea)}},
        {19,
         {Title(6), Run(ClearPromptArea), Bar(66, 2), Run(DrawPromptBar),
          If(When::Delete, At(21, 8)), If(When::NotDelete, At(21, 10)),
          C(18, "Do You Really Want To "), If(When::Delete, C(28, "DELETE")),
          If(When::Move, C(28, "MOVE")), If(When::Copy, C(28, "COPY")),
          C(18, " All Matching Files - "), C(1, "[ ]es or [ ]o?"), K(21, 59, "Y"), K(21, 68, "N"),
          BeepOnly()}},
        {20,
         {Run(ClearPromptArea), Bar(74, 2), Run(OpenPromptBar),
          T(1, 21, 4, "[ ]ove, [ ]opy, [ ]elete, or [        ] Bypass "), C(3, kDiamond),
          C(1, " Input Destination [ ]ath"), K(21, 5, "M"), K(21, 13, "C"), K(21, 21, "D"),
          K(21, 34, "SPACEBAR"), K(21, 72, "P")}},
        {21,
         {Run(ClearPromptArea), Bar(32, 6), Run(DrawPromptBar),
          T(19, 21, 27, "Files Being Printed To LPT1:")}},
        {22,
         {Run(ClearPromptArea), Bar(70, 2), Run(DrawPromptBar),
          T(1, 21, 6, " A, B, C, D, E, F, [ ]ave or [ ]oad "), C(3, kDiamond),
          C(1, " [   ] To Quit "), C(3, kDiamond), C(1, " [   ] To Accept"), K(21, 26, "S"),
          K(21, 36, "L"), K(21, 45, "ESC"), K(21, 61, kEnter3), Title(1)}},
        {24,
         {If(When::Mono, Run(ClearTheScreen)), If(When::Colour, Run(ClearWorkArea)),
          Run(ClearPromptArea), Bar(30, 4), Run(DrawPromptBar),
          T(29, 21, 27, "<< PROGRAM IS TERMINATING >>"), PauseFor(1)}},
        {26,
         {Run(ClearPromptArea), Bar(66, 2), Run(OpenPromptBar),
          T(1, 21, 28, "[ ]iew or [ ]rint Files?"), K(21, 29, "V"), K(21, 39, "P")}},
        {31,
         {Run(ClearWorkArea), Run(EraseLeftLabelBox), Run(EraseRightLabelBox), Run(ClearPromptArea),
          Bar(40, 6), Run(DrawPromptBar), T(19, 21, 25, "Files Being Deleted From Drive(s)")}},
        {44,
         {Bar(50, 2), Run(DrawPromptBar), T(1, 21, 18, "["), C(2, "ESC"), C(1, "] To Quit "),
          C(3, kDiamond), C(1, " ["), C(2, kEnter), C(1, "] To Re-Start The Program")}},
        {51,
         {Run(ClearPromptArea), Bar(58, 2), Run(OpenPromptBar),
          T(1, 21, 23, "[ ]ove, [ ]opy, or [ ]elete Files ?"), K(21, 24, "M"), K(21, 32, "C"),
          K(21, 43, "D")}},
        {52,
         {Run(ClearPromptArea), Title(9), Bar(72, 2), Run(OpenPromptBar),
          T(32, 21, 6, "Input Destination "), C(3, "\x04 "), C(2, "BKSP"),
          C(1, " - To Erase Last Character "), C(3, kDiamond), C(2, " "), C(2, kEnter),
          C(1, " - To Accept")}},
        {64,
         {Run(EraseLeftLabelBox), Run(EraseRightLabelBox), Run(ClearPromptArea), Bar(68, 1),
          Run(OpenPromptBar), If(When::Move, T(16, 20, 34, "Moving File:")),
          If(When::Copy, T(16, 20, 33, "Copying File:"))}},

        // Small alerts in the warning box.
        {5, SmallAlert(8, "MAX. # OF EXTENSIONS", 8, " HAS BEEN INPUTTED!")},
        {8, SmallAlert(8, " DRIVE @: NOT READY")},
        {9, SmallAlert(11, "DRIVE @: WRITE", 11, "  PROTECTED!")},
        {11, SmallAlert(10, "MAXIMUM EXTENSION", 10, "LENGTH EXCEEDED !")},
        {13, SmallAlert(7, "NOTHING TO SEARCH FOR-", 7, "ADD FILE EXTENSIONS !!")},
        {27, SmallAlert(9, " INVALID NUMBER OR", 9, "INVALID CHARACTER !")},
        {37, SmallAlert(6, "NO EXTENSION INFORMATION", 6, " IN CONFIGURATION FILE !")},
        {45,
         {Run(DrawWarningBox), T(7, 15, 8, "NOT A VALID LEAP YEAR"),
          If(When::SoundOn, ToneStep(400, 4)), PauseFor(2), Run(EraseWarningBox),
          T(23, 11, 27, "yy")}},
        {53, SmallAlert(6, "PATH STATEMENT EXCESSIVE", 6, "        LENGTH !        ")},

        // Message box alerts and prompts.
        {12,
         {Bar(20, 4), Offset(4), Msg(42),
          T(7, 15, 8, "FILE VERIFICATION ERROR!  CHECK DESTINATION MEDIA.  PRESS ANY KEY."),
          LineEnd(), BeepPause(), Run(WaitAnyKey), Offset(4), Msg(29)}},
        {29, {Run(Wipe)}},
        {36, BoxAlert(false, 12, 16, "NO DRIVE INFORMATION STORED IN CONFIGURATION FILE !")},
        {38, BoxAlert(true, -2, 30, "DRIVE @: NOT INSTALLED")},
        {39, Join({BoxAlert(true, -4, 32, "DRIVE @: NOT READY"), {If(When::AnyDrive, Msg(2))}})},
        {40, BoxAlert(false, -2, 30, "PRINTER LPT1 NOT READY")},
        {42, {Run(MessageBox)}},
        {46, BoxAlert(false, 10, 18, "DESTINATION PATH FOR FILES IS NOT ESTABLISHED!")},
        {47, BoxAlert(false, 14, 13, "DRIVE(s) NOT SELECTED - SELECT DRIVE(s) THEN PRESS ENTER")},
        {49, BoxAlert(true, -2, 29, "DRIVE @: WRITE PROTECTED")},
        {54, BoxPrompt(20, 8, "DISK DRIVE @: WRITE PROTECTED! \x04 [")},
        {55, BoxPrompt(18, 10, "DISK DRIVE @: NOT READY! \x04 [")},
        {56, {Bar(4, 1), Msg(42), T(16, 11, 25, "VALIDATING DRIVE @: "), C(30, "- Please Wait")}},
        {57,
         {Bar(12, 4), Offset(5), Msg(42),
          T(7, 16, 17, "DESTINATION PATH IS NOT VALID!  ENTER VALID PATH"), BeepPause(), Offset(5),
          Msg(29)}},
        {63, BoxPrompt(20, 6, "INSUFFICIENT SPACE - CHANGE DISK! \x04 [")},
        {65, BoxAlert(false, 21, 6,
                      "DRIVE @: WRITE PROTECTED! - BYPASSING CONFIGURATION FILE HOUSEKEEPING!")},

        // Panels, headings and notices.
        {4,
         {T(3, 5, 16, kRight), C(2, " 10 "), C(1, "Extensions Including "), C(12, kQuote),
          C(12, ".   "), C(12, kQuote), C(1, " May Be Inputted "), C(3, "\x11 "), T(1, 6, 28, "("),
          C(2, "SPACEBAR"), C(13, " + "), C(2, kEnter), C(1, " = "), C(12, kQuote), C(12, ".   "),
          C(12, kQuote), C(1, ")")}},
        {7,
         {If(When::OneExtension, T(21, 8, 7, "Extension To Be Added: ")),
          If(When::OneExtension, T(26, 9, 7, "                        ")),
          If(When::OtherCount, T(21, 8, 7, "Additional Extension To ")),
          If(When::OtherCount, T(0, 9, 7, "      Be Added:         ")),
          T(0, 11, 15, "              ")}},
        {10, {Run(EchoPattern)}},
        {14,
         {Title(5),
          T(14, 7, 6, "In the process of processing the files with the selected extensions,"),
          T(14, 8, 6, "Kestrix has found files with the `READ ONLY' attribute set and has not"),
          T(14, 9, 6, "deleted them from the disk(s).  Follow the directions below to proceed."),
          T(15, 11, 6, "Returning to the EXTENSION SELECTION Menu will remove the `READ ONLY'"),
          T(15, 12, 6, "files, along with any undeleted files from the matching file list !!")}},
        {16,
         {T(16, 12, 20,
            "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
            "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
            "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD")}},
        {23, {Run(MarkSelectedDrives), BoxColourStep(2), Msg(2)}},
        {30,
         {T(16, 12, 25, "\x10 "), LineEnd(), T(16, 12, 53, " \x11"),
          T(30, 12, 27, "Moving File -- Please Wait")}},
        {32,
         {If(When::ListMode0, T(19, 2, 4, "  Matching Files Found:")),
          If(When::ListMode1, T(19, 2, 4, "Read Only Matching Files:")),
          If(When::ListMode2, T(19, 2, 4, "Remaining Matching Files:"))}},
        {33, {Run(DrawRightLabelBox), T(19, 2, 55, " Files Not Displayed:  ")}},
        {34, {T(19, 2, 4, " Files To Be Processed:  ")}},
        {35, {Run(DrawRightLabelBox), T(19, 2, 56, "File Size In Bytes:")}},
        {41,
         {Run(ClearWorkArea), Run(ClearPromptArea), BeepOnly(),
          T(15, 5, 7, "Kestrix Can Store A Maximum Of"), Number(Capacity),
          C(0, " Files With The Matching File"),
          T(15, 6, 7, "Extensions At A Time.  This Amount Has Been Reached!"),
          T(6, 9, 17, "To Process More Files:"), T(6, 10, 17, "1.  Search With Less Extensions."),
          T(6, 11, 17, "2.  Search Fewer Drives At A Time."),
          T(6, 12, 17, "3.  Process The Files Displayed & Then Start Again."),
          T(6, 15, 26, "<< Press Any Key To Continue >>")}},
        {43, {Run(DrawDrivePanel)}},
        {48,
         {Run(DrawLeftLabelBox), T(19, 2, 5, "** - Drive Unavailable"),
          T(19, 3, 5, "   For Statistics !   ")}},
        {58,
         {T(16, 10, 23, kRight), C(16, " VALID FILE TRANSFER DESTINATION "), C(16, kLeft),
          Msg(16)}},
        {59, {T(16, 10, 31, kRight), C(16, " [drive:]\\[path] "), C(16, kLeft)}},
        {62,
         {T(16, 12, 20, "\x10 "), LineEnd(), T(16, 12, 58, " \x11"),
          T(33, 12, 22, "Verifying Drive & Path - Please Wait")}},

        // Bars and return lines.
        {2, {Run(DriveBand), Msg(68)}},
        {60, {C(3, kRight), C(1, " Press ["), C(2, "ESC"), C(1, "] To Return To The "), C(12, "")}},
        {61, {C(1, " Menu "), C(3, kLeft)}},
        {66, ReturnLine(20, 14, "DESTINATION PATH")},
        {67, ReturnLine(20, 14, "EXTENSION SELECT")},
        {68, ReturnLine(20, 15, "DRIVE SELECT")},
        {70, ReturnLine(20, 15, "GROUP PROCESS")},
        {72, ReturnLine(20, 14, "INDIVIDUAL FILE")},
        {73, ReturnLine(20, 15, "MATCHING FILE")},

        // Whole screens: the error screen and the plain title.
        {25,
         {Pair(15, 0), Run(ClearTheScreen), T(0, 1, 1, "Error Number"), Number(ErrorBeingReported),
          C(0, "-"), Number(Section), C(0, "Has Been Detected.  Please Make a Note Of This"),
          T(0, 2, 1, "Number and Report It To The Author, Along With A Description Of The"),
          T(0, 3, 1, "Section Of The Program That Was Executing When The Program Failed."),
          T(0, 5, 1, "The Error Causing This Problem May Or May Not Be Trapped For & May Cause"),
          T(0, 6, 1,
            "An `Unclean' Exit From This Program.  Please Take The Necessary Precautions."),
          T(0, 8, 1, "                 Press Any Key To Terminate Program"), Run(WaitAnyKey)}},
        {28,
         {Run(ClearTheScreen), Pair(15, 0),
          T(0, 2, 1, "                                   Kestrix"),
          T(0, 3, 1, "                          < A Disk Cleanup Utility >"),
          T(0, 6, 1, "                         Written By The Kestrix Project"),
          T(0, 11, 1, "                                 Version " KESTRIX_VERSION),
          T(0, 14, 1, "                        <<  Press Any Key To Begin  >>"), Run(WaitAnyKey),
          Run(ClearTheScreen)}},
    };
    return catalogue;
}

bool AnyDriveSelected(const GlobalState& g) {
    // Index 0 belongs to no drive; 1 to 6 stand for A to F.
    for (int d = 1; d <= 6; ++d)
        if (g.DriveSelection[d] == 1) return true;
    return false;
}

// Delete and NotDelete are exact opposites, as are Mono and Colour, and OneExtension and
// OtherCount, so of such a pair just one step is drawn. Move and Copy are not: for a FileOperation
// beyond 2 neither holds, and message 64 then shows no heading.
bool Holds(const GlobalState& g, When when) {
    switch (when) {
        case When::Always:
            return true;
        case When::Mono:
            return Mono(g);
        case When::Colour:
            return !Mono(g);
        case When::Delete:
            return g.FileOperation == 0;
        case When::NotDelete:
            return g.FileOperation != 0;
        case When::Move:
            return g.FileOperation == 1;
        case When::Copy:
            return g.FileOperation == 2;
        case When::OneExtension:
            return g.ExtensionCount == 1;
        case When::OtherCount:
            // A count of 0 falls here as well, so message 7 uses its "Additional Extension"
            // wording for it.
            return g.ExtensionCount != 1;
        case When::ListMode0:
            return g.ReadOnlyFound == 0;
        case When::ListMode1:
            return g.ReadOnlyFound == 1;
        case When::ListMode2:
            return g.ReadOnlyFound == 2;
        case When::AnyDrive:
            return AnyDriveSelected(g);
        case When::SoundOn:
            return g.SoundOn == 1;
    }
    // Reached only by a value that is none of the enumerators; such a step is skipped.
    return false;
}

// Works on a copy because the catalogue's texts are read-only views. Every '@' is replaced, so no
// message text can show that character as itself while a drive is current.
std::string WithDriveLetter(const GlobalState& g, std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '@') c = static_cast<char>(64 + g.CurrentDrive);
    return out;
}

// Carries out one step whose condition has already been tested. The steps share no data of their
// own: they work on each other through the console's cursor and colour and through the box fields
// of the state.
void Perform(GlobalState& g, const Step& s) {
    Console& console = g.host.console;
    switch (s.what) {
        case Do::Text:
            // Colour, cursor and text are each optional, and colour and place are settled before
            // anything is written. A step with an entry but neither row nor text changes only the
            // colour for what follows, as the last step of message 60 does.
            if (s.entry != 0) SetColourEntry(g, s.entry);
            if (s.row != 0) console.SetCursor(s.row, s.column);
            if (!s.text.empty()) console.WriteText(WithDriveLetter(g, s.text));
            break;
        case Do::Pair:
            SetColourPair(g, s.a, s.b);
            break;
        case Do::At:
            // Unlike a text step, this one passes its row on as it stands, so row 0 has no special
            // meaning here.
            console.SetCursor(s.row, s.column);
            break;
        case Do::Number:
            console.WriteInteger(s.value(g));
            break;
        case Do::LineEnd:
            console.WriteLine("");
            break;
        case Do::Call:
            s.call(g);
            break;
        case Do::Title:
            ShowScreenTitle(g, s.a);
            break;
        case Do::Message:
            ShowMessage(g, s.a);
            break;
        case Do::Bar:
            // Only stored here, and not cleared by MessageBox, which resets nothing but the
            // offset.
            g.BoxWidth = s.a;
            g.BoxColour = s.b;
            break;
        case Do::Colour:
            g.BoxColour = s.a;
            break;
        case Do::Offset:
            g.BoxRowOffset = s.a;
            break;
        case Do::Beep:
            Beep(g, s.a);
            break;
        case Do::Pause:
            Pause(g.host, s.a);
            break;
        case Do::Tone:
            Tone(g.host, s.a, s.b);
            break;
    }
}

}  // namespace

// Looks the number up and plays its steps in order, testing each condition directly before its
// step. Box alerts, nested messages and key waits all run inside this call, so a message with a
// pause or a wait for a key holds the caller until that is over.
void ShowMessage(GlobalState& g, int id) {
    const auto& catalogue = Catalogue();
    const auto found = catalogue.find(id);
    // A number without an entry, such as 50, draws nothing and reports nothing to the caller.
    if (found == catalogue.end()) return;
    for (const Step& step : found->second)
        if (Holds(g, step.when)) Perform(g, step);
}

}  // namespace kestrix

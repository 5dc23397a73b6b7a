// The numbered messages: every prompt line, alert, notice and whole message
// screen, kept as one table of drawing steps that ShowMessage plays.
#include "screens/messages.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/seam/drive_letters.h"
#include "platform/seam/services.h"
#include "screens/colour_scheme.h"
#include "screens/panels.h"
#include "screens/toolkit.h"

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
    Bar,      // the box width a and colour b, for the bar and box steps after it
    Colour,   // the box colour a
    Offset,   // the message box a rows lower, for the next box or wipe
    DrawBar,  // the prompt bar over rows 20 to 22
    OpenBar,  // the prompt bar over rows 19 to 22, the prompt area cleared
    Box,      // the framed message box
    Wipe,     // the message box's rows cleared
    Beep,     // the alert tones, pausing when a is 1
    Pause,    // a seconds, or until a key
    Tone,     // a hertz for b clock ticks
};

// When a step is taken.
enum class When {
    Always,
    Mono,
    Colour,
    Delete,  // FileOperation Delete
    NotDelete,
    Move,
    Copy,
    OneExtension,  // ExtensionCount 1
    OtherCount,
    NormalList,  // ReadOnlyFound: the list view's mode
    ReadOnlyList,
    RemainingList,
    AnyDrive,  // at least one drive selected
    SoundOn,
};

// One drawing step as plain data: `what` picks the action and Perform reads only the fields that
// action uses, the rest keeping their defaults. The builder functions below fill it with
// designated initialisers, which C++ requires in declaration order, so moving a field means
// checking each builder.
struct Step {
    Do what = Do::Text;
    When when = When::Always;
    int row = 0;
    int column = 0;
    std::optional<ColourEntry> entry{};  // none: the colour in force
    // '@' stands for the letter of CurrentDrive.
    std::string_view text{};
    int a = 0;
    int b = 0;
    MessageId message{};
    ScreenTitle title{};
    // Perform calls this and `value` without a null check, so a Call or Number step has to come
    // with its function, as Run and Number make them.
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
constexpr std::string_view kEnter3 = "\x11\xC4\xD9";
constexpr std::string_view kQuote = "\"";

// The text is kept as a view, not copied, and the catalogue lives as long as the program, so it
// must be a string literal or otherwise last as long.
Step T(ColourEntry entry, int row, int column, std::string_view text) {
    return {.what = Do::Text, .row = row, .column = column, .entry = entry, .text = text};
}
// In the colour in force.
Step T(int row, int column, std::string_view text) {
    return {.what = Do::Text, .row = row, .column = column, .text = text};
}
// Continues where the last text ended.
Step C(ColourEntry entry, std::string_view text) {
    // Row 0 is not a screen position: Perform then leaves the cursor alone, so the text follows
    // whatever was written last.
    return T(entry, 0, 0, text);
}
Step C(std::string_view text) {
    return T(0, 0, text);
}
// A key letter or name written into its bracket.
Step K(int row, int column, std::string_view key) {
    // The prompt is written first with a blank between the brackets, then the key goes over that
    // blank. "DISK: [ ]ave" at column 10 has its bracket at 16 and the blank at 17, hence K(21,
    // 17, "S"). Changing a prompt's wording or start column means recounting these columns. Since
    // this moves the cursor, the keys come after the texts that continue the line.
    return T(ColourEntry::KeyLetter, row, column, key);
}
// For a following step that continues from the cursor, such as a nested message or a text whose
// start depends on a condition.
Step At(int row, int column) {
    return {.what = Do::At, .row = row, .column = column};
}
Step Pair(int fg, int bg) {
    return {.what = Do::Pair, .a = fg, .b = bg};
}
// The function is stored, not its result, so the number is read when the message is shown.
Step Number(int (*value)(const GlobalState&)) {
    return {.what = Do::Number, .value = value};
}
Step LineEnd() {
    return {.what = Do::LineEnd};
}
// Takes a plain function pointer, so a routine that does not have this signature needs a wrapper
// such as ClearTheScreen.
Step Run(void (*call)(GlobalState&)) {
    return {.what = Do::Call, .call = call};
}
Step Title(ScreenTitle title) {
    return {.what = Do::Title, .title = title};
}
Step Msg(MessageId message) {
    return {.what = Do::Message, .message = message};
}
// Draws nothing itself. The settings hold for the later steps of the same message until another
// Bar or colour step replaces them.
Step Bar(int width, int colour) {
    return {.what = Do::Bar, .a = width, .b = colour};
}
Step BoxColourStep(int colour) {
    return {.what = Do::Colour, .a = colour};
}
// A message that draws a lowered box and also wipes it needs this step twice, as the box uses the
// offset up.
Step Offset(int rows) {
    return {.what = Do::Offset, .a = rows};
}
Step DrawBarStep() {
    return {.what = Do::DrawBar};
}
Step OpenBarStep() {
    return {.what = Do::OpenBar};
}
Step BoxStep() {
    return {.what = Do::Box};
}
Step WipeStep() {
    return {.what = Do::Wipe};
}
// The 1 makes Perform ask Beep for its pause, which keeps an alert in view before the step that
// erases it.
Step BeepPause() {
    return {.what = Do::Beep, .a = 1};
}
Step BeepOnly() {
    return {.what = Do::Beep, .a = 0};
}
Step PauseFor(int seconds) {
    return {.what = Do::Pause, .a = seconds};
}
Step ToneStep(int hz, int ticks) {
    return {.what = Do::Tone, .a = hz, .b = ticks};
}
// Works on its own copy of the step, so a condition can be put on any builder's result. It covers
// that one step: a conditional line made of several steps needs each of them wrapped.
Step If(When when, Step step) {
    step.when = when;
    return step;
}

bool Mono(const GlobalState& g) {
    return g.MonochromeMode;
}

// What the box steps of a message leave for the steps after them, nested
// messages included; every message starts afresh.
struct BoxSettings {
    // For the message box this is added on both sides of the basic size, so it may be negative: -4
    // makes the box 8 columns narrower than 0 does. The prompt bar gets it as its width.
    int width = 0;
    int colour = 0;
    int rowOffset = 0;
};

// The framed message box (message 42).
void DrawMessageBox(GlobalState& g, const BoxSettings& box) {
    // The box fills columns 24 - w to 57 + w on three rows from r + 10. With w = 20 that is 4 to
    // 77, with w = -4 it is 28 to 53; r = 5 puts it on rows 15 to 17 with the text row at 16.
    const int w = box.width;
    const int c = box.colour;
    const int r = box.rowOffset;
    if (Mono(g))
        SetColourPair(g, 15, 0);
    else
        SetColourPair(g, c, 7);
    // In colour the cells are full blocks, which show the foreground c; in monochrome they are
    // blanks, which show the background.
    const int fill = Mono(g) ? ' ' : kFullBlock;
    for (int column = 24 - w; column <= 57 + w; ++column)
        for (int row = r + 10; row <= r + 12; ++row) PutCell(g, row, column, fill);
    // The shadow lies one row below the fill and one column to its right, at column 58 + w. Half
    // blocks along the bottom and at the upper corner make it thinner than a full cell there.
    // Monochrome has no shadow.
    if (!Mono(g)) {
        SetColourPair(g, 8, 7);
        for (int column = 26 - w; column <= 58 + w; ++column)
            PutCell(g, r + 13, column, kUpperHalf);
        PutCell(g, r + 10, 58 + w, kLowerHalf);
        PutCell(g, r + 11, 58 + w, kFullBlock);
        PutCell(g, r + 12, 58 + w, kFullBlock);
    }
    // The frame is written after the fill because it replaces some of its cells, one column in
    // from each end: 25 - w and 56 + w. From here the box colour is the background, so that the
    // frame's cells match the filled ones.
    SetColourPair(g, 15, Mono(g) ? 0 : c);
    PutCell(g, r + 10, 25 - w, 201);
    PutCell(g, r + 10, 56 + w, 187);
    PutCell(g, r + 12, 25 - w, 200);
    PutCell(g, r + 12, 56 + w, 188);
    for (int column = 26 - w; column <= 55 + w; ++column) {
        PutCell(g, r + 10, column, 205);
        PutCell(g, r + 12, column, 205);
    }
    PutCell(g, r + 11, 25 - w, 186);
    PutCell(g, r + 11, 56 + w, 186);
}

// Clears the box rows to the desktop, right to left (message 29).
void WipeRows(GlobalState& g, int rowOffset) {
    SetColourEntry(g, ColourEntry::DesktopFill);
    // Clears the full width whatever the box's own was, and the shadow row as well. Columns 2 to
    // 79 cover a box of width up to 21, whose shadow ends at 58 + 21 = 79; a wider one would leave
    // cells behind.
    for (int column = 79; column >= 2; --column)
        for (int row = rowOffset + 10; row <= rowOffset + 13; ++row)
            PutCell(g, row, column, kFullBlock);
}

// The info-bar coloured band over the drive prompt line (message 2).
void DriveBand(GlobalState& g) {
    // Half blocks on row 19 and full ones on row 20 make a band that covers what stood there.
    // Message 2 then writes its return line on row 20, so the band has to be drawn first.
    SetColourEntry(g, ColourEntry::InfoBar);
    for (int column = 5; column <= 75; ++column) {
        PutCell(g, 19, column, Block(g, kLowerHalf));
        PutCell(g, 20, column, Block(g, kFullBlock));
    }
    SetColourEntry(g, ColourEntry::Shadow);
    PutCell(g, 20, 76, Block(g, kFullBlock));
}

// The selected drives' letters on the drive prompt line (message 23).
void MarkSelectedDrives(GlobalState& g) {
    for (int n = 1; n <= 6; ++n) {
        if (!g.DriveSelection[n]) continue;
        SetColourEntry(g, ColourEntry::PromptDrive);
        // The places match the letters in the drive prompt, which starts with a blank at column 6:
        // A is at 4 + 3 = 7, B at 10, F at 22. The prompt must be on screen first, as only the
        // letters of selected drives are rewritten.
        g.host.console.SetCursor(21, 4 + 3 * n);
        g.host.console.WriteText(std::string(1, DriveLetter(n)));
    }
}

// The extension being entered, as ".XYZ" between quotes (message 10).
void EchoPattern(GlobalState& g) {
    // ExtensionCount is used directly as the index of the pattern being typed, so it must point at
    // that entry while the message is shown. An index outside the table draws nothing.
    const int i = g.ExtensionCount;
    if (i < 0 || i >= static_cast<int>(g.ExtensionList.pattern.size())) return;
    const auto& p = g.ExtensionList.pattern[i];
    SetColourEntry(g, ColourEntry::ExtensionTyped);
    g.host.console.SetCursor(11, 6);
    // Three characters are written each time, whatever has been typed so far, so the echo keeps
    // its width and covers the last one. p[0] is left out and a literal dot takes its place.
    g.host.console.WriteText(std::string{'"', '.', p[1], p[2], p[3], '"'});
}

void ClearTheScreen(GlobalState& g) {
    g.host.console.ClearScreen();
}

// Any key ends the wait and is consumed.
void WaitAnyKey(GlobalState& g) {
    while (PollKey(g.host).empty()) g.host.keyboard.WaitForKey(1000);
}

// This and the next two functions turn fields into the plain int a Number step prints, so that the
// catalogue can name them without holding a GlobalState.
int ErrorBeingReported(const GlobalState& g) {
    return g.ErrorNumber;
}
int SectionNumber(const GlobalState& g) {
    return static_cast<int>(g.ProgramSection);
}
int Capacity(const GlobalState& g) {
    return g.MatchCapacity;
}

using enum ColourEntry;

// Lets a message be put together from a helper's result and further steps, as DriveNotReady adds
// the drive band to its alert. Order is kept, as the steps run in sequence.
Steps Join(std::initializer_list<Steps> parts) {
    Steps all;
    for (const Steps& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The warning box with its one or two lines.
Steps SmallAlert(int column1, std::string_view line1, int column2 = 0,
                 std::string_view line2 = {}) {
    // The order matters: the box is drawn before its lines, and it is erased only after the beep
    // and its pause. The message box settings play no part, since the warning box has its own
    // routines.
    Steps s{Run(DrawWarningBox), T(WarningText, 15, column1, line1)};
    // Column 0 means there is no second line.
    if (column2 != 0) s.push_back(T(WarningText, 16, column2, line2));
    s.push_back(BeepPause());
    s.push_back(Run(EraseWarningBox));
    return s;
}

// A red message box with its line on row 11, wiped after the pause.
Steps BoxAlert(bool wipeFirst, int width, int column, std::string_view text) {
    // The text's column has to be worked out by hand to suit the width. For DriveNotReady, width
    // -4 leaves columns 30 to 51 inside the frame and the 18 characters start at 32, with two
    // columns free on either side. No Offset is set, so the box lies on rows 10 to 12 and its text
    // on 11.
    Steps s;
    // Removes what an earlier message left on these rows, such as the wider box of
    // ValidatingDrive, which does not wipe itself and whose ends would show beside this one.
    if (wipeFirst) s.push_back(Msg(MessageId::Wipe));
    for (const Step& step : {Bar(width, 4), Msg(MessageId::MessageBox),
                             T(WarningText, 11, column, text), BeepPause(), Msg(MessageId::Wipe)})
        s.push_back(step);
    return s;
}

// A red box on rows 15 to 17 offering Enter to continue and Escape to quit.
Steps BoxPrompt(int width, int column, std::string_view opening) {
    // Only draws and beeps: no step reads the key or removes the box, so both are left to the
    // caller. A wipe has to use the same offset of 5 to reach rows 15 to 18.
    return {Bar(width, 4),
            Offset(5),
            Msg(MessageId::MessageBox),
            T(WarningFrame, 16, column, opening),
            C(WarningKeyName, kEnter),
            C(WarningFrame, "] To Continue \x04 ["),
            C(WarningKeyName, "ESC"),
            C(WarningFrame, "] To Quit"),
            LineEnd(),
            BeepOnly()};
}

// The line offering the way back to a menu, at its place.
Steps ReturnLine(int row, int column, std::string_view menu) {
    // The cursor is set first because ReturnLineStart continues from it. The menu name carries no
    // colour of its own and takes the one the last step of ReturnLineStart sets, so that message
    // has to end on the name's colour.
    return {At(row, column), Msg(MessageId::ReturnLineStart), C(menu),
            Msg(MessageId::ReturnLineEnd)};
}

// Built on the first call and kept for the rest of the run; later calls return the same map, which
// is const and so stays unchanged.
const std::map<MessageId, Steps>& Catalogue() {
    // Each entry's steps run from first to last, and several depend on what stands before them:
    // Bar before the bar or box that uses it, Offset before its Box or Wipe, and a positioned text
    // before those that continue it. VerificationError, for example, sets offset 4 for a box on
    // rows 14 to 16 with its text on 15, waits for a key, then sets 4 again to wipe rows 14 to 17.
    static const std::map<MessageId, Steps> catalogue{
        // Prompt lines in the bottom bar.
        {MessageId::ReadingDrive,
         {Title(ScreenTitle::ExtensionSearch), Bar(20, 6), DrawBarStep(),
          T(LabelCount, 21, 33, "Reading Drive @:")}},
        {MessageId::ExtensionSelectPrompt,
         {Run(ClearPromptArea), Bar(70, 2), OpenBarStep(),
          T(PromptText, 21, 10, "DISK: [ ]ave or [ ]oad "), C(Separator, kDiamond),
          C(PromptText, " EXTENSIONS: [ ]dd, [ ]lear, or [ ]ind"), K(21, 17, "S"), K(21, 27, "L"),
          K(21, 48, "A"), K(21, 55, "C"), K(21, 67, "F"), Msg(MessageId::ReturnToDrives),
          Title(ScreenTitle::ExtensionSelect)}},
        {MessageId::ExtensionEntryPrompt,
         {Run(ClearPromptArea), Bar(74, 2), OpenBarStep(),
          T(PromptText, 21, 10, "Input New File Extension ("), C(KeyLetter, "CHARACTERS ONLY"),
          C(PromptText, " - "), C(KeyLetter, "NO DECIMAL POINT"), C(PromptText, ")"),
          T(KeyLetter, 20, 5, "ESC"), C(PromptText, " - Previous Menu "), C(Separator, "\x04 "),
          C(KeyLetter, "BKSP"), C(PromptText, " - To Erase Last Character "),
          C(Separator, kDiamond), C(KeyLetter, " "), C(KeyLetter, kEnter),
          C(PromptText, " - To Accept")}},
        {MessageId::DispositionPrompt,
         {Bar(72, 2), OpenBarStep(),
          T(PromptText, 21, 7, "File Disposition - [ ]roup or [ ]ndividual File "),
          C(Separator, kDiamond), C(PromptText, " [ ]rint "), C(Separator, kDiamond),
          C(PromptText, " [ ]elist"), K(21, 27, "G"), K(21, 38, "I"), K(21, 58, "P"),
          K(21, 68, "R")}},
        {MessageId::NextPagePrompt,
         {Bar(60, 2), OpenBarStep(), T(PromptText, 21, 23, "[        ] Next Page "),
          C(Separator, kDiamond), C(PromptText, " [ ]nd Of List"), K(21, 24, "SPACEBAR"),
          K(21, 47, "E")}},
        {MessageId::NoMatchingFiles,
         {Bar(66, 4), DrawBarStep(),
          T(WarningFrame, 21, 8, "NO MATCHING FILES FOUND - RETURNING TO THE "),
          C(WarningKeyName, "EXTENSION SELECT"), C(WarningFrame, " MENU"), BeepPause(),
          Run(ClearPromptArea)}},
        {MessageId::ConfirmOperation,
         {Title(ScreenTitle::GroupOperation), Run(ClearPromptArea), Bar(66, 2), DrawBarStep(),
          If(When::Delete, At(21, 8)), If(When::NotDelete, At(21, 10)),
          C(Question, "Do You Really Want To "), If(When::Delete, C(OperationWord, "DELETE")),
          If(When::Move, C(OperationWord, "MOVE")), If(When::Copy, C(OperationWord, "COPY")),
          C(Question, " All Matching Files - "), C(PromptText, "[ ]es or [ ]o?"), K(21, 59, "Y"),
          K(21, 68, "N"), BeepOnly()}},
        {MessageId::IndividualPrompt,
         {Run(ClearPromptArea), Bar(74, 2), OpenBarStep(),
          T(PromptText, 21, 4, "[ ]ove, [ ]opy, [ ]elete, or [        ] Bypass "),
          C(Separator, kDiamond), C(PromptText, " Input Destination [ ]ath"), K(21, 5, "M"),
          K(21, 13, "C"), K(21, 21, "D"), K(21, 34, "SPACEBAR"), K(21, 72, "P")}},
        {MessageId::Printing,
         {Run(ClearPromptArea), Bar(32, 6), DrawBarStep(),
          T(Caption, 21, 27, "Files Being Printed To LPT1:")}},
        {MessageId::DriveSelectPrompt,
         {Run(ClearPromptArea), Bar(70, 2), DrawBarStep(),
          T(PromptText, 21, 6, " A, B, C, D, E, F, [ ]ave or [ ]oad "), C(Separator, kDiamond),
          C(PromptText, " [   ] To Quit "), C(Separator, kDiamond),
          C(PromptText, " [   ] To Accept"), K(21, 26, "S"), K(21, 36, "L"), K(21, 45, "ESC"),
          K(21, 61, kEnter3), Title(ScreenTitle::DriveSelect)}},
        {MessageId::Terminating,
         {If(When::Mono, Run(ClearTheScreen)), If(When::Colour, Run(ClearWorkArea)),
          Run(ClearPromptArea), Bar(30, 4), DrawBarStep(),
          T(TerminatingNotice, 21, 27, "<< PROGRAM IS TERMINATING >>"), PauseFor(1)}},
        {MessageId::ViewOrPrintPrompt,
         {Run(ClearPromptArea), Bar(66, 2), OpenBarStep(),
          T(PromptText, 21, 28, "[ ]iew or [ ]rint Files?"), K(21, 29, "V"), K(21, 39, "P")}},
        {MessageId::Deleting,
         {Run(ClearWorkArea), Run(EraseLeftLabelBox), Run(EraseRightLabelBox), Run(ClearPromptArea),
          Bar(40, 6), DrawBarStep(), T(Caption, 21, 25, "Files Being Deleted From Drive(s)")}},
        {MessageId::StatisticsPrompt,
         {Bar(50, 2), DrawBarStep(), T(PromptText, 21, 18, "["), C(KeyLetter, "ESC"),
          C(PromptText, "] To Quit "), C(Separator, kDiamond), C(PromptText, " ["),
          C(KeyLetter, kEnter), C(PromptText, "] To Re-Start The Program")}},
        {MessageId::GroupChoicePrompt,
         {Run(ClearPromptArea), Bar(58, 2), OpenBarStep(),
          T(PromptText, 21, 23, "[ ]ove, [ ]opy, or [ ]elete Files ?"), K(21, 24, "M"),
          K(21, 32, "C"), K(21, 43, "D")}},
        {MessageId::DestinationPrompt,
         {Run(ClearPromptArea), Title(ScreenTitle::DestinationPath), Bar(72, 2), OpenBarStep(),
          T(DestinationCaption, 21, 6, "Input Destination "), C(Separator, "\x04 "),
          C(KeyLetter, "BKSP"), C(PromptText, " - To Erase Last Character "),
          C(Separator, kDiamond), C(KeyLetter, " "), C(KeyLetter, kEnter),
          C(PromptText, " - To Accept")}},
        {MessageId::TransferHeading,
         {Run(EraseLeftLabelBox), Run(EraseRightLabelBox), Run(ClearPromptArea), Bar(68, 1),
          OpenBarStep(), If(When::Move, T(StatusLine, 20, 34, "Moving File:")),
          If(When::Copy, T(StatusLine, 20, 33, "Copying File:"))}},

        // Small alerts in the warning box.
        {MessageId::ExtensionListFull,
         SmallAlert(8, "MAX. # OF EXTENSIONS", 8, " HAS BEEN INPUTTED!")},
        {MessageId::ExtensionNotReady, SmallAlert(8, " DRIVE @: NOT READY")},
        {MessageId::ExtensionWriteProtected, SmallAlert(11, "DRIVE @: WRITE", 11, "  PROTECTED!")},
        {MessageId::ExtensionTooLong, SmallAlert(10, "MAXIMUM EXTENSION", 10, "LENGTH EXCEEDED !")},
        {MessageId::NothingToSearchFor,
         SmallAlert(7, "NOTHING TO SEARCH FOR-", 7, "ADD FILE EXTENSIONS !!")},
        {MessageId::InvalidDateKey, SmallAlert(9, " INVALID NUMBER OR", 9, "INVALID CHARACTER !")},
        {MessageId::NoExtensionInformation,
         SmallAlert(6, "NO EXTENSION INFORMATION", 6, " IN CONFIGURATION FILE !")},
        {MessageId::NotALeapYear,
         {Run(DrawWarningBox), T(WarningText, 15, 8, "NOT A VALID LEAP YEAR"),
          If(When::SoundOn, ToneStep(400, 4)), PauseFor(2), Run(EraseWarningBox),
          T(DatePlaceholder, 11, 27, "yy")}},
        {MessageId::PathTooLong,
         SmallAlert(6, "PATH STATEMENT EXCESSIVE", 6, "        LENGTH !        ")},

        // Message box alerts and prompts.
        {MessageId::VerificationError,
         {Bar(20, 4), Offset(4), Msg(MessageId::MessageBox),
          T(WarningText, 15, 8,
            "FILE VERIFICATION ERROR!  CHECK DESTINATION MEDIA.  PRESS ANY KEY."),
          LineEnd(), BeepPause(), Run(WaitAnyKey), Offset(4), Msg(MessageId::Wipe)}},
        // The source, not the destination, made the read-back differ.
        {MessageId::SourceChanged,
         {Bar(20, 4), Offset(4), Msg(MessageId::MessageBox),
          T(WarningText, 15, 8, "SOURCE FILE CHANGED WHILE COPIED!  LEFT PENDING.  PRESS ANY KEY."),
          LineEnd(), BeepPause(), Run(WaitAnyKey), Offset(4), Msg(MessageId::Wipe)}},
        {MessageId::Wipe, {WipeStep()}},
        {MessageId::NoDriveInformation,
         BoxAlert(false, 12, 16, "NO DRIVE INFORMATION STORED IN CONFIGURATION FILE !")},
        {MessageId::DriveNotInstalled, BoxAlert(true, -2, 30, "DRIVE @: NOT INSTALLED")},
        {MessageId::DriveNotReady, Join({BoxAlert(true, -4, 32, "DRIVE @: NOT READY"),
                                         {If(When::AnyDrive, Msg(MessageId::DriveBand))}})},
        {MessageId::PrinterNotReady, BoxAlert(false, -2, 30, "PRINTER LPT1 NOT READY")},
        {MessageId::MessageBox, {BoxStep()}},
        {MessageId::NoDestination,
         BoxAlert(false, 10, 18, "DESTINATION PATH FOR FILES IS NOT ESTABLISHED!")},
        {MessageId::NoDriveSelected,
         BoxAlert(false, 14, 13, "DRIVE(s) NOT SELECTED - SELECT DRIVE(s) THEN PRESS ENTER")},
        {MessageId::DriveWriteProtected, BoxAlert(true, -2, 29, "DRIVE @: WRITE PROTECTED")},
        {MessageId::WriteProtectedPrompt,
         BoxPrompt(20, 8, "DISK DRIVE @: WRITE PROTECTED! \x04 [")},
        {MessageId::NotReadyPrompt, BoxPrompt(18, 10, "DISK DRIVE @: NOT READY! \x04 [")},
        {MessageId::ValidatingDrive,
         {Bar(4, 1), Msg(MessageId::MessageBox), T(StatusLine, 11, 25, "VALIDATING DRIVE @: "),
          C(PleaseWait, "- Please Wait")}},
        {MessageId::InvalidDestination,
         {Bar(12, 4), Offset(5), Msg(MessageId::MessageBox),
          T(WarningText, 16, 17, "DESTINATION PATH IS NOT VALID!  ENTER VALID PATH"), BeepPause(),
          Offset(5), Msg(MessageId::Wipe)}},
        {MessageId::NoSpacePrompt, BoxPrompt(20, 6, "INSUFFICIENT SPACE - CHANGE DISK! \x04 [")},
        {MessageId::HousekeepingBypassed,
         BoxAlert(false, 21, 6,
                  "DRIVE @: WRITE PROTECTED! - BYPASSING CONFIGURATION FILE HOUSEKEEPING!")},

        // Panels, headings and notices.
        {MessageId::ExtensionsHint,
         {T(Separator, 5, 16, kRight), C(KeyLetter, " 10 "), C(PromptText, "Extensions Including "),
          C(ScreenName, kQuote), C(ScreenName, ".   "), C(ScreenName, kQuote),
          C(PromptText, " May Be Inputted "), C(Separator, "\x11 "), T(PromptText, 6, 28, "("),
          C(KeyLetter, "SPACEBAR"), C(KeyPlus, " + "), C(KeyLetter, kEnter), C(PromptText, " = "),
          C(ScreenName, kQuote), C(ScreenName, ".   "), C(ScreenName, kQuote), C(PromptText, ")")}},
        {MessageId::ExtensionHeading,
         {If(When::OneExtension, T(EntryText, 8, 7, "Extension To Be Added: ")),
          If(When::OneExtension, T(EntryBlank, 9, 7, "                        ")),
          If(When::OtherCount, T(EntryText, 8, 7, "Additional Extension To ")),
          If(When::OtherCount, T(9, 7, "      Be Added:         ")), T(11, 15, "              ")}},
        {MessageId::ExtensionEcho, {Run(EchoPattern)}},
        {MessageId::ReadOnlyNotice,
         {Title(ScreenTitle::ReadOnlyFiles),
          T(ReadOnlyParagraph, 7, 6,
            "In the process of processing the files with the selected extensions,"),
          T(ReadOnlyParagraph, 8, 6,
            "Kestrix has found files with the `READ ONLY' attribute set and has not"),
          T(ReadOnlyParagraph, 9, 6,
            "deleted them from the disk(s).  Follow the directions below to proceed."),
          T(Marker, 11, 6, "Returning to the EXTENSION SELECTION Menu will remove the `READ ONLY'"),
          T(Marker, 12, 6,
            "files, along with any undeleted files from the matching file list !!")}},
        {MessageId::FrameLine,
         {T(StatusLine, 12, 20,
            "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
            "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
            "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD")}},
        {MessageId::SelectedDrives,
         {Run(MarkSelectedDrives), BoxColourStep(2), Msg(MessageId::DriveBand)}},
        {MessageId::MovingFile,
         {T(StatusLine, 12, 25, "\x10 "), LineEnd(), T(StatusLine, 12, 53, " \x11"),
          T(PleaseWait, 12, 27, "Moving File -- Please Wait")}},
        {MessageId::ListCountCaption,
         {If(When::NormalList, T(Caption, 2, 4, "  Matching Files Found:")),
          If(When::ReadOnlyList, T(Caption, 2, 4, "Read Only Matching Files:")),
          If(When::RemainingList, T(Caption, 2, 4, "Remaining Matching Files:"))}},
        {MessageId::NotDisplayedCaption,
         {Run(DrawRightLabelBox), T(Caption, 2, 55, " Files Not Displayed:  ")}},
        {MessageId::ToBeProcessedCaption, {T(Caption, 2, 4, " Files To Be Processed:  ")}},
        {MessageId::FileSizeCaption,
         {Run(DrawRightLabelBox), T(Caption, 2, 56, "File Size In Bytes:")}},
        {MessageId::TableFull,
         {Run(ClearWorkArea), Run(ClearPromptArea), BeepOnly(),
          T(Marker, 5, 7, "Kestrix Can Store A Maximum Of"), Number(Capacity),
          C(" Files With The Matching File"),
          T(Marker, 6, 7, "Extensions At A Time.  This Amount Has Been Reached!"),
          T(WorkText, 9, 17, "To Process More Files:"),
          T(WorkText, 10, 17, "1.  Search With Less Extensions."),
          T(WorkText, 11, 17, "2.  Search Fewer Drives At A Time."),
          T(WorkText, 12, 17, "3.  Process The Files Displayed & Then Start Again."),
          T(WorkText, 15, 26, "<< Press Any Key To Continue >>")}},
        {MessageId::DrivePanel, {Run(DrawDrivePanel)}},
        {MessageId::DriveUnavailableNote,
         {Run(DrawLeftLabelBox), T(Caption, 2, 5, "** - Drive Unavailable"),
          T(Caption, 3, 5, "   For Statistics !   ")}},
        {MessageId::ValidDestination,
         {T(StatusLine, 10, 23, kRight), C(StatusLine, " VALID FILE TRANSFER DESTINATION "),
          C(StatusLine, kLeft), Msg(MessageId::FrameLine)}},
        {MessageId::DestinationHint,
         {T(StatusLine, 10, 31, kRight), C(StatusLine, " [drive:]\\[path] "),
          C(StatusLine, kLeft)}},
        {MessageId::VerifyingPath,
         {T(StatusLine, 12, 20, "\x10 "), LineEnd(), T(StatusLine, 12, 58, " \x11"),
          T(VerifyingNotice, 12, 22, "Verifying Drive & Path - Please Wait")}},

        // Bars and return lines.
        {MessageId::DriveBand, {Run(DriveBand), Msg(MessageId::ReturnToDrives)}},
        {MessageId::ReturnLineStart,
         {C(Separator, kRight), C(PromptText, " Press ["), C(KeyLetter, "ESC"),
          C(PromptText, "] To Return To The "), C(ScreenName, "")}},
        {MessageId::ReturnLineEnd, {C(PromptText, " Menu "), C(Separator, kLeft)}},
        {MessageId::ReturnToDestination, ReturnLine(20, 14, "DESTINATION PATH")},
        {MessageId::ReturnToExtensions, ReturnLine(20, 14, "EXTENSION SELECT")},
        {MessageId::ReturnToDrives, ReturnLine(20, 15, "DRIVE SELECT")},
        {MessageId::ReturnToGroupProcess, ReturnLine(20, 15, "GROUP PROCESS")},
        {MessageId::ReturnToIndividualFile, ReturnLine(20, 14, "INDIVIDUAL FILE")},
        {MessageId::ReturnToMatchingFiles, ReturnLine(20, 15, "MATCHING FILE")},

        // Whole screens: the error screen and the plain title.
        {MessageId::ErrorScreen,
         {Pair(15, 0), Run(ClearTheScreen), T(1, 1, "Error Number"), Number(ErrorBeingReported),
          C("-"), Number(SectionNumber), C("Has Been Detected.  Please Make a Note Of This"),
          T(2, 1, "Number and Report It To The Author, Along With A Description Of The"),
          T(3, 1, "Section Of The Program That Was Executing When The Program Failed."),
          T(5, 1, "The Error Causing This Problem May Or May Not Be Trapped For & May Cause"),
          T(6, 1, "An `Unclean' Exit From This Program.  Please Take The Necessary Precautions."),
          T(8, 1, "                 Press Any Key To Terminate Program"), Run(WaitAnyKey)}},
        {MessageId::TextTitle,
         {Run(ClearTheScreen), Pair(15, 0), T(2, 1, "                                   Kestrix"),
          T(3, 1, "                          < A Disk Cleanup Utility >"),
          T(6, 1, "                         Written By The Kestrix Project"),
          T(11, 1, "                                 Version " KESTRIX_VERSION),
          T(14, 1, "                        <<  Press Any Key To Begin  >>"), Run(WaitAnyKey),
          Run(ClearTheScreen)}},
    };
    return catalogue;
}

bool AnyDriveSelected(const GlobalState& g) {
    // Drives are numbered from 1, so entry 0 of DriveSelection is not looked at.
    for (int d = 1; d <= 6; ++d)
        if (g.DriveSelection[d]) return true;
    return false;
}

// Answers from the state at the moment of asking, and Show asks right before each step, so a step
// that changes a field affects the conditions after it.
bool Holds(const GlobalState& g, When when) {
    switch (when) {
        case When::Always:
            return true;
        case When::Mono:
            return Mono(g);
        case When::Colour:
            return !Mono(g);
        case When::Delete:
            return g.FileOperation == Operation::Delete;
        // Covers Move and Copy together: ConfirmOperation starts at column 10 for them and at 8
        // for the longer word DELETE.
        case When::NotDelete:
            return g.FileOperation != Operation::Delete;
        case When::Move:
            return g.FileOperation == Operation::Move;
        case When::Copy:
            return g.FileOperation == Operation::Copy;
        case When::OneExtension:
            return g.ExtensionCount == 1;
        case When::OtherCount:
            // Takes in a count of 0 as well, so exactly one of the two extension headings is
            // drawn.
            return g.ExtensionCount != 1;
        case When::NormalList:
            return g.ReadOnlyFound == ListMode::Normal;
        case When::ReadOnlyList:
            return g.ReadOnlyFound == ListMode::ReadOnly;
        case When::RemainingList:
            return g.ReadOnlyFound == ListMode::Remaining;
        case When::AnyDrive:
            return AnyDriveSelected(g);
        case When::SoundOn:
            return g.SoundOn;
    }
    return false;
}

// Fills a copy, since the catalogue's text is used again at the next showing. CurrentDrive is read
// now, so it must be set before the message: with drive 3, "DRIVE @: NOT READY" becomes "DRIVE C:
// NOT READY". Each '@' is replaced, so a catalogue text cannot show that character itself.
std::string WithDriveLetter(const GlobalState& g, std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '@') c = DriveLetter(g.CurrentDrive);
    return out;
}

// Declared ahead because Perform and Show call each other for nested messages.
void Show(GlobalState& g, MessageId id, BoxSettings& box);

// Carries out one step whose condition has already been checked. `box` is shared by the whole
// message: the setting steps write it and the bar, box and wipe steps read it, which is how
// separate steps work together.
void Perform(GlobalState& g, const Step& s, BoxSettings& box) {
    Console& console = g.host.console;
    switch (s.what) {
        case Do::Text:
            // Without an entry the colour in force stays, even one set inside a routine or a
            // nested message.
            if (s.entry) SetColourEntry(g, *s.entry);
            if (s.row != 0) console.SetCursor(s.row, s.column);
            // A step with an empty text still sets its colour and cursor.
            if (!s.text.empty()) console.WriteText(WithDriveLetter(g, s.text));
            break;
        case Do::Pair:
            SetColourPair(g, s.a, s.b);
            break;
        case Do::At:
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
            ShowScreenTitle(g, s.title);
            break;
        case Do::Message:
            // The same `box` goes down by reference, so the nested message sees the settings and
            // its changes come back: this is how BoxAlert's Bar reaches the MessageBox message.
            Show(g, s.message, box);
            break;
        case Do::Bar:
            box.width = s.a;
            box.colour = s.b;
            break;
        case Do::Colour:
            box.colour = s.a;
            break;
        case Do::Offset:
            box.rowOffset = s.a;
            break;
        case Do::DrawBar:
            DrawPromptBar(g, box.width, box.colour);
            break;
        case Do::OpenBar:
            OpenPromptBar(g, box.width, box.colour);
            break;
        case Do::Box:
            DrawMessageBox(g, box);
            // Used up here, so a later box in the same message goes back to row 10 unless it sets
            // its own offset.
            box.rowOffset = 0;
            break;
        case Do::Wipe:
            WipeRows(g, box.rowOffset);
            box.rowOffset = 0;
            break;
        case Do::Beep:
            Beep(g, s.a == 1 ? AfterBeep::Pause : AfterBeep::GoOn);
            break;
        case Do::Pause:
            Pause(g.host, s.a);
            break;
        case Do::Tone:
            Tone(g.host, s.a, s.b);
            break;
    }
}

// Plays the steps in order and returns once the last is done, pauses and key waits included.
// Nested messages come back through here, so the catalogue must not let a message contain itself,
// directly or through another: the recursion would not end.
void Show(GlobalState& g, MessageId id, BoxSettings& box) {
    const auto& catalogue = Catalogue();
    const auto found = catalogue.find(id);
    // A number without an entry is passed over with no sign to the caller.
    if (found == catalogue.end()) return;
    for (const Step& step : found->second)
        if (Holds(g, step.when)) Perform(g, step, box);
}

}  // namespace

void ShowMessage(GlobalState& g, MessageId id) {
    // Fresh settings for each call: a width, colour or offset set by one message does not reach
    // the next.
    BoxSettings box;
    Show(g, id, box);
}

void ShowMessageBox(GlobalState& g, int width, int colour, int rowOffset) {
    // Draws the box with the caller's own settings, without the catalogue. Showing
    // MessageId::MessageBox by itself would use width 0, colour 0 and no offset, as ShowMessage
    // starts from empty settings.
    DrawMessageBox(g, {width, colour, rowOffset});
}

void WipeMessageBox(GlobalState& g, int rowOffset) {
    // Takes the offset the box was drawn with: 5 clears rows 15 to 18, the three box rows and the
    // shadow.
    WipeRows(g, rowOffset);
}

}  // namespace kestrix

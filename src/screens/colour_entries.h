#pragma once
// The elements of the screen that ColourScheme gives colours, by what each
// one colours; the values are the entries' numbers in ColourFg and ColourBg.

namespace kestrix {

enum class ColourEntry : int {
    PromptText = 1,           // prompt and info bar texts
    KeyLetter = 2,            // key letters and key names
    Separator = 3,            // separators and pointers inside prompts
    DesktopFill = 4,          // the desktop that clears an area
    LabelCount = 5,           // counts in the label boxes
    WorkText = 6,             // list rows and explanatory texts
    WarningText = 7,          // warning texts
    SpareGreen = 8,           // used by no screen
    WarningFrame = 9,         // the warning box frame
    InfoBar = 10,             // the info bar
    Shadow = 11,              // shadows
    ScreenName = 12,          // the screen name and quoted examples
    KeyPlus = 13,             // the " + " of a key combination
    ReadOnlyParagraph = 14,   // the read-only screen's paragraph
    Marker = 15,              // the list-row marker and read-only cautions
    StatusLine = 16,          // highlighted status lines
    WarningKeyName = 17,      // key names inside warning lines
    Question = 18,            // the confirmation question
    Caption = 19,             // label box captions and the clock
    SpareRed = 20,            // used by no screen
    EntryText = 21,           // texts of the magenta entry boxes
    EntryValue = 22,          // extensions and dates of the panel
    DatePlaceholder = 23,     // "mm dd yyyy" of the date entry
    DateArrow = 24,           // "<= " of the date entry
    DateSeparator = 25,       // the dashes of the date entry
    EntryBlank = 26,          // the blanking of an entry field
    ExtensionTyped = 27,      // the extension being typed
    OperationWord = 28,       // DELETE, MOVE or COPY in the question
    TerminatingNotice = 29,   // the terminating notice
    PleaseWait = 30,          // please-wait notices
    DriveLetters = 31,        // the letters of the drive panel
    DestinationCaption = 32,  // the destination prompt
    VerifyingNotice = 33,     // the path verification notice
    Figure = 34,              // figures of the progress panel and the statistics
    CountAtZero = 35,         // the remaining-extension count at 0
    GaugeArrow = 36,          // arrows of the progress gauges
    PanelInterior = 37,       // the interior of the progress panel
    PanelFrame = 38,          // frame and rulers of the progress panel
    Heading = 39,             // progress captions and statistics headings
    DesktopFrame = 40,        // the desktop's double frame
    PromptDrive = 41,         // selected drives on the drive prompt line
    PanelDrive = 42,          // selected drives in the drive panel
};

constexpr int kColourEntries = 42;

constexpr int Index(ColourEntry entry) {
    return static_cast<int>(entry);
}

}  // namespace kestrix

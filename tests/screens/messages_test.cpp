/*
 * Checks the screens that ShowMessage and the message box functions draw. A shared setup gives the
 * program a known state, a case table adds variants, and the captured pages are compared with a
 * golden file. A coverage test ties the table to the message numbers, so a message that draws
 * cannot be left out of it unnoticed. The remaining tests fix details such as box geometry,
 * colours, pauses, keys consumed and what is wiped afterwards.
 */
#include "screens/messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "screens/colour_scheme.h"
#include "screens/toolkit.h"
#include "support/fakes.h"
#include "support/golden_screens.h"
#include "support/host_errors.h"
#include "support/screen_checks.h"

namespace kestrix::testing {
namespace {

// Each message as the catalogue draws it, under a few of the settings it
// depends on (the variant names what the setup changed).
struct MessageCase {
    MessageId id;
    const char* name;
    // The variant is appended to the name in the golden file, so two cases of one message need
    // different variants to keep their sections apart.
    const char* variant = "";
    // Runs after Standard and before the recorded frames are discarded, so it can change state,
    // queue keys or draw a background first.
    std::function<void(TestProgram&)> setup = nullptr;
};

// Sets the state the messages read, so that their texts come out the same on each run.
// MonochromeMode has to be set before this call, as the monochrome tests do, because the colour
// scheme is initialised here.
void Standard(TestProgram& p) {
    GlobalState& g = p.g;
    InitColourScheme(g);
    g.CurrentDrive = 3;
    g.FileOperation = Operation::Delete;
    g.ExtensionCount = 1;
    g.ReadOnlyFound = ListMode::Normal;
    g.MatchCapacity = 300;
    g.ErrorNumber = Number(ErrorCode::FileNotFound);
    g.ProgramSection = Section::ExtensionSelect;
    // The three characters stand in places 1 to 3, with a blank on either side.
    g.ExtensionList.pattern[1] = {' ', 'B', 'A', 'K', ' '};
}

// The KeyTyped variants queue one key so that a message waiting for a key can return. A new
// message that draws needs a row here and a section of the same name in the golden file.
std::vector<MessageCase> Cases() {
    return {
        {MessageId::ReadingDrive, "ReadingDrive"},
        {MessageId::DriveBand, "DriveBand"},
        {MessageId::ExtensionSelectPrompt, "ExtensionSelectPrompt"},
        {MessageId::ExtensionsHint, "ExtensionsHint"},
        {MessageId::ExtensionListFull, "ExtensionListFull"},
        {MessageId::ExtensionEntryPrompt, "ExtensionEntryPrompt"},
        {MessageId::ExtensionHeading, "ExtensionHeading"},
        {MessageId::ExtensionHeading, "ExtensionHeading", "TwoExtensions",
         [](TestProgram& p) { p.g.ExtensionCount = 2; }},
        {MessageId::ExtensionNotReady, "ExtensionNotReady"},
        {MessageId::ExtensionWriteProtected, "ExtensionWriteProtected"},
        {MessageId::ExtensionEcho, "ExtensionEcho"},
        {MessageId::ExtensionTooLong, "ExtensionTooLong"},
        {MessageId::VerificationError, "VerificationError", "KeyTyped",
         [](TestProgram& p) { p.keys.Type("x"); }},
        {MessageId::SourceChanged, "SourceChanged", "KeyTyped",
         [](TestProgram& p) { p.keys.Type("x"); }},
        {MessageId::NothingToSearchFor, "NothingToSearchFor"},
        {MessageId::ReadOnlyNotice, "ReadOnlyNotice"},
        {MessageId::DispositionPrompt, "DispositionPrompt"},
        {MessageId::FrameLine, "FrameLine"},
        {MessageId::NextPagePrompt, "NextPagePrompt"},
        {MessageId::NoMatchingFiles, "NoMatchingFiles"},
        {MessageId::ConfirmOperation, "ConfirmOperation"},
        {MessageId::IndividualPrompt, "IndividualPrompt"},
        {MessageId::Printing, "Printing"},
        {MessageId::DriveSelectPrompt, "DriveSelectPrompt"},
        {MessageId::SelectedDrives, "SelectedDrives", "BAndESelected",
         [](TestProgram& p) {
             // The selected drives are drawn over the drive prompt, so the prompt must be on the
             // page first. Drives count from A as 1, which makes 2 and 5 the drives B and E.
             ShowMessage(p.g, MessageId::DriveSelectPrompt);
             p.g.DriveSelection[2] = 1;
             p.g.DriveSelection[5] = 1;
         }},
        {MessageId::Terminating, "Terminating"},
        {MessageId::ErrorScreen, "ErrorScreen", "KeyTyped",
         [](TestProgram& p) { p.keys.Type("x"); }},
        {MessageId::ViewOrPrintPrompt, "ViewOrPrintPrompt"},
        {MessageId::TextTitle, "TextTitle", "KeyTyped", [](TestProgram& p) { p.keys.Type("x"); }},
        {MessageId::InvalidDateKey, "InvalidDateKey"},
        {MessageId::MovingFile, "MovingFile"},
        {MessageId::Deleting, "Deleting"},
        {MessageId::ListCountCaption, "ListCountCaption"},
        {MessageId::ListCountCaption, "ListCountCaption", "ReadOnly",
         [](TestProgram& p) { p.g.ReadOnlyFound = ListMode::ReadOnly; }},
        {MessageId::ListCountCaption, "ListCountCaption", "Remaining",
         [](TestProgram& p) { p.g.ReadOnlyFound = ListMode::Remaining; }},
        {MessageId::NotDisplayedCaption, "NotDisplayedCaption"},
        {MessageId::ToBeProcessedCaption, "ToBeProcessedCaption"},
        {MessageId::FileSizeCaption, "FileSizeCaption"},
        {MessageId::NoDriveInformation, "NoDriveInformation"},
        {MessageId::NoExtensionInformation, "NoExtensionInformation"},
        {MessageId::DriveNotInstalled, "DriveNotInstalled"},
        {MessageId::DriveNotReady, "DriveNotReady"},
        {MessageId::PrinterNotReady, "PrinterNotReady"},
        {MessageId::TableFull, "TableFull"},
        {MessageId::DrivePanel, "DrivePanel", "CSelected",
         [](TestProgram& p) { p.g.DriveSelection[3] = 1; }},
        {MessageId::StatisticsPrompt, "StatisticsPrompt"},
        {MessageId::NotALeapYear, "NotALeapYear"},
        {MessageId::NoDestination, "NoDestination"},
        {MessageId::NoDriveSelected, "NoDriveSelected"},
        {MessageId::DriveUnavailableNote, "DriveUnavailableNote"},
        {MessageId::DriveWriteProtected, "DriveWriteProtected"},
        {MessageId::GroupChoicePrompt, "GroupChoicePrompt"},
        {MessageId::DestinationPrompt, "DestinationPrompt"},
        {MessageId::PathTooLong, "PathTooLong"},
        {MessageId::WriteProtectedPrompt, "WriteProtectedPrompt"},
        {MessageId::NotReadyPrompt, "NotReadyPrompt"},
        {MessageId::ValidatingDrive, "ValidatingDrive"},
        {MessageId::InvalidDestination, "InvalidDestination"},
        {MessageId::ValidDestination, "ValidDestination"},
        {MessageId::DestinationHint, "DestinationHint"},
        {MessageId::ReturnLineStart, "ReturnLineStart", "AtTheCursor",
         [](TestProgram& p) { p.console.SetCursor(20, 14); }},
        {MessageId::ReturnLineEnd, "ReturnLineEnd", "AtTheCursor",
         [](TestProgram& p) { p.console.SetCursor(20, 14); }},
        {MessageId::VerifyingPath, "VerifyingPath"},
        {MessageId::NoSpacePrompt, "NoSpacePrompt"},
        {MessageId::TransferHeading, "TransferHeading", "Move",
         [](TestProgram& p) { p.g.FileOperation = Operation::Move; }},
        {MessageId::TransferHeading, "TransferHeading", "Copy",
         [](TestProgram& p) { p.g.FileOperation = Operation::Copy; }},
        {MessageId::HousekeepingBypassed, "HousekeepingBypassed"},
        {MessageId::ReturnToDestination, "ReturnToDestination"},
        {MessageId::ReturnToExtensions, "ReturnToExtensions"},
        {MessageId::ReturnToDrives, "ReturnToDrives"},
        {MessageId::ReturnToGroupProcess, "ReturnToGroupProcess"},
        {MessageId::ReturnToIndividualFile, "ReturnToIndividualFile"},
        {MessageId::ReturnToMatchingFiles, "ReturnToMatchingFiles"},
    };
}

// The section of a message in the golden file: its name, then its variant.
std::string NameOf(const MessageCase& c) {
    std::string name = c.name;
    if (*c.variant != '\0') name.append(" ").append(c.variant);
    return name;
}

// What the message shows: the first frame the device was shown (an alert is
// erased after its pause), or the page as left when nothing paused.
TextPage Drawn(const MessageCase& c) {
    // A fresh program for each message keeps one screen from leaving traces in the next.
    TestProgram p;
    FrameRecorder frames;
    p.console.AttachFrontEnd(&frames);
    Standard(p);
    if (c.setup) c.setup(p);
    // Frames recorded during the setup are dropped; otherwise the first frame could show the
    // background instead of the message.
    frames.frames.clear();
    ShowMessage(p.g, c.id);
    // With a pause, the final page may already be wiped, so the first frame is the one that holds
    // the message. Without one, no frame was recorded and the page itself is read.
    return frames.frames.empty() ? WrittenPage(p.console) : frames.frames.front();
}

// Every message against its screen as kept in tests/screens/messages.golden,
// cell by cell: glyph, foreground and background.
TEST(Messages, EveryAssignedMessageDrawsItsGoldenScreen) {
    std::vector<std::pair<std::string, std::string>> screens;
    // Only the rows a message changed go into the golden text, and the screens are gathered first
    // so that one comparison covers the whole table.
    for (const MessageCase& c : Cases()) screens.emplace_back(NameOf(c), ChangedRows(Drawn(c)));
    ExpectGoldenScreens("screens/messages.golden", screens);
}

// A message that draws something is among the cases; the box messages are
// tried on their own below.
TEST(Messages, EveryAssignedNumberIsCovered) {
    std::set<MessageId> covered;
    for (const MessageCase& c : Cases()) covered.insert(c.id);
    // These two are left out of the case table and so have to be exempted here, or they would be
    // reported as untested.
    const std::set<MessageId> boxes = {MessageId::Wipe, MessageId::MessageBox};
    // Numbers without a case must leave the page as it was, so adding a drawing message without a
    // case fails here. The loop ends at 80, and a higher message number needs a higher bound.
    for (int number = 1; number <= 80; ++number) {
        const auto id = static_cast<MessageId>(number);
        if (covered.contains(id) || boxes.contains(id)) continue;
        TestProgram p;
        Standard(p);
        const TextPage before = WrittenPage(p.console);
        // The key lets a message that waits return instead of running out of scripted input.
        p.keys.Type("x");
        ShowMessage(p.g, id);
        EXPECT_EQ(WrittenPage(p.console), before) << "message " << number << " draws, untested";
    }
}

TEST(Messages, UnassignedNumbersDrawNothing) {
    // Zero and -1 lie below the numbered messages, and the others are gaps between them. The cast
    // hands over values that the enumeration does not name, which must be ignored.
    for (int id : {0, 50, 69, 71, 74, -1}) {
        TestProgram p;
        Standard(p);
        const TextPage before = WrittenPage(p.console);
        ShowMessage(p.g, static_cast<MessageId>(id));
        EXPECT_EQ(WrittenPage(p.console), before) << id;
    }
}

TEST(Messages, TheTitleScreenNamesThisProgramAndItsVersion) {
    TestProgram p;
    FrameRecorder frames;
    p.console.AttachFrontEnd(&frames);
    Standard(p);
    p.keys.Type("x");
    ShowMessage(p.g, MessageId::TextTitle);
    // This must stop the test on failure, because taking the front of an empty list is undefined.
    // The title is read from the first frame since the page is cleared once the key is typed.
    ASSERT_FALSE(frames.frames.empty());
    const TextPage& shown = frames.frames.front();
    EXPECT_NE(TextOf(shown, 6, 1, 80).find("Kestrix"), std::string::npos);
    EXPECT_NE(TextOf(shown, 11, 1, 80).find("Version 1.0.0"), std::string::npos);
    EXPECT_EQ(At(shown, 2, 36), (Cell{'K', 15, 0}));
    // The key is consumed and the screen cleared.
    EXPECT_EQ(p.keys.Pending(), 0u);
    EXPECT_EQ(p.TextAt(2, 1, 80), std::string(80, ' '));
}

TEST(Messages, ErrorScreenWaitsForAnyKeyIncludingExtended) {
    TestProgram p;
    Standard(p);
    // The numbers 7 and 12 are easy to recognise in the text, which shows the error first and the
    // section second.
    p.g.ErrorNumber = 7;
    p.g.ProgramSection = static_cast<Section>(12);
    p.keys.TypeAt(5000, Extended(59));
    ShowMessage(p.g, MessageId::ErrorScreen);
    EXPECT_EQ(p.keys.Pending(), 0u);
    // The fake clock stands at exactly the time of the key, so the screen neither returned early
    // nor waited on after it.
    EXPECT_EQ(p.clock.monotonicMs, 5000);
    EXPECT_EQ(p.TextAt(1, 1, 22), "Error Number 7 - 12 Ha");
    EXPECT_EQ(p.CellAt(1, 1), (Cell{'E', 15, 0}));
}

TEST(Messages, ConfirmationColumnsFollowTheOperation) {
    struct Case {
        Operation operation;
        int start;
        std::string word;
    };
    // The start column depends on the length of the word. DELETE begins at 8 + 22 = 30 and MOVE at
    // 10 + 22 = 32, so both end in column 35 and the text after them can stay in place.
    for (const Case& c : {Case{Operation::Delete, 8, "DELETE"}, Case{Operation::Move, 10, "MOVE"},
                          Case{Operation::Copy, 10, "COPY"}}) {
        TestProgram p;
        Standard(p);
        p.g.FileOperation = c.operation;
        ShowMessage(p.g, MessageId::ConfirmOperation);
        EXPECT_EQ(p.TextAt(21, c.start, 22), "Do You Really Want To ") << c.word;
        EXPECT_EQ(p.TextAt(21, c.start + 22, static_cast<int>(c.word.size())), c.word);
        EXPECT_TRUE(InEntry(p.g, p.CellAt(21, c.start + 22), ColourEntry::OperationWord));
        EXPECT_EQ(p.TextAt(21, 58, 14), "[Y]es or [N]o?");
        EXPECT_EQ(p.TextAt(21, c.start - 1, 1), "\xDB");  // the bar, not text
    }
}

TEST(Messages, TheCapacityStandsBetweenItsBlanks) {
    TestProgram p;
    Standard(p);
    p.g.MatchCapacity = 32750;
    ShowMessage(p.g, MessageId::TableFull);
    // Two blanks follow the number, and the compared length of 66 includes them both.
    EXPECT_EQ(p.TextAt(5, 7, 66),
              "Kestrix Can Store A Maximum Of 32750  Files With The Matching File");
}

TEST(Messages, NotReadyRedrawsTheDriveBandOnlyWithADriveSelected) {
    // One selected drive, here number 4, is enough to bring the band back. With none selected its
    // rows stay blank, as they were on the fresh page.
    for (int selected : {0, 1}) {
        TestProgram p;
        Standard(p);
        p.g.DriveSelection[4] = selected;
        ShowMessage(p.g, MessageId::DriveNotReady);
        EXPECT_EQ(p.CellAt(20, 10).ch, selected ? 219 : ' ') << selected;
        EXPECT_EQ(p.TextAt(20, 46, 12), selected ? "DRIVE SELECT" : std::string(12, ' '));
    }
}

// The message box over rows 10..12 (+ offset), framed, with its shadow.
struct BoxCase {
    // The width is not a count of columns: the fill runs from column 24 - width to column 57 +
    // width. A width of -4 gives 28 to 53, which is 26 columns, and 21 gives 3 to 78, which is 76.
    // The offset moves the box down from row 10.
    int width, offset, fillFirst, fillLast;
};

TEST(Messages, MessageBoxGeometry) {
    for (const BoxCase& c : {BoxCase{-4, 0, 28, 53}, BoxCase{21, 0, 3, 78}, BoxCase{20, 4, 4, 77},
                             BoxCase{12, 5, 12, 69}}) {
        TestProgram p;
        Standard(p);
        ShowMessageBox(p.g, c.width, 4, c.offset);
        const int top = 10 + c.offset, mid = top + 1, bottom = top + 2;
        const std::string label = "W " + std::to_string(c.width) + " R " + std::to_string(c.offset);
        EXPECT_EQ(p.CellAt(mid, c.fillFirst), (Cell{219, 4, 7})) << label;
        EXPECT_EQ(p.CellAt(mid, c.fillLast), (Cell{219, 4, 7})) << label;
        // The cell left of the fill must be untouched, and so must the second cell to its right,
        // since the shadow takes the first.
        EXPECT_EQ(p.CellAt(mid, c.fillFirst - 1).ch, ' ') << label;
        EXPECT_EQ(p.CellAt(mid, c.fillLast + 2).ch, ' ') << label;
        // The frame stands one column inside the fill on both sides, so a fill of 28 to 53 has its
        // corners in columns 29 and 52.
        const int left = c.fillFirst + 1, right = c.fillLast - 1;
        // The glyphs are the double-line characters of code page 437: 201, 187, 200 and 188 are
        // the corners, 186 the sides and CD hexadecimal the horizontal line.
        EXPECT_EQ(p.CellAt(top, left), (Cell{201, 15, 4})) << label;
        EXPECT_EQ(p.CellAt(top, right), (Cell{187, 15, 4})) << label;
        EXPECT_EQ(p.CellAt(bottom, left), (Cell{200, 15, 4})) << label;
        EXPECT_EQ(p.CellAt(bottom, right), (Cell{188, 15, 4})) << label;
        EXPECT_EQ(p.CellAt(mid, left), (Cell{186, 15, 4})) << label;
        EXPECT_EQ(p.CellAt(mid, right), (Cell{186, 15, 4})) << label;
        EXPECT_EQ(p.TextAt(top, left + 1, right - left - 1), std::string(right - left - 1, '\xCD'));
        EXPECT_EQ(p.TextAt(bottom, left + 1, right - left - 1),
                  std::string(right - left - 1, '\xCD'));
        // Shadow: a half row under columns first+2..last+1 and a column at last+1.
        EXPECT_EQ(p.CellAt(bottom + 1, c.fillFirst + 1).ch, ' ') << label;
        // For a fill of 28 to 53 this reads 25 cells, columns 30 to 54, so the shadow is shifted
        // right and reaches one column past the box.
        EXPECT_EQ(p.TextAt(bottom + 1, c.fillFirst + 2, c.fillLast - c.fillFirst),
                  std::string(c.fillLast - c.fillFirst, '\xDF'));
        EXPECT_EQ(p.CellAt(bottom + 1, c.fillLast + 1), (Cell{223, 8, 7})) << label;
        // The top cell is a lower half block, so the shadow begins half a row below the top of the
        // box. Full blocks follow on the next two rows, and an upper half block closes it
        // underneath.
        EXPECT_EQ(p.CellAt(top, c.fillLast + 1), (Cell{220, 8, 7})) << label;
        EXPECT_EQ(p.CellAt(mid, c.fillLast + 1), (Cell{219, 8, 7})) << label;
        EXPECT_EQ(p.CellAt(bottom, c.fillLast + 1), (Cell{219, 8, 7})) << label;
        EXPECT_EQ(p.CellAt(top - 1, c.fillFirst).ch, ' ') << label;
    }
}

TEST(Messages, MonochromeMessageBoxHasNoShadowAndWhiteFrame) {
    TestProgram p;
    // Set before Standard, so that the colour scheme is initialised for monochrome.
    p.g.MonochromeMode = 1;
    Standard(p);
    ShowMessageBox(p.g, -4, 4);
    // The fill is a blank here and not the solid block of the colour box, so it takes the black
    // background.
    EXPECT_EQ(p.CellAt(11, 28), (Cell{' ', 15, 0}));
    EXPECT_EQ(p.CellAt(10, 29), (Cell{201, 15, 0}));
    EXPECT_EQ(p.CellAt(11, 52), (Cell{186, 15, 0}));
    EXPECT_EQ(p.CellAt(11, 54), (Cell{' ', 7, 0}));  // untouched: no shadow column
    EXPECT_EQ(p.CellAt(13, 40), (Cell{' ', 7, 0}));  // and no shadow row
}

// The wipe message clears the box's own rows; a lower box is wiped by its offset.
TEST(Messages, WipeClearsTheBoxRows) {
    for (int offset : {0, 5}) {
        TestProgram p;
        Standard(p);
        // The colours differ from those of the desktop, so a wiped cell is recognised by both its
        // glyph and its colours.
        p.console.SetColour(1, 3);
        for (int row = 1; row <= 25; ++row) {
            p.console.SetCursor(row, 1);
            // The last row gets one character less, which keeps the write away from the final cell
            // of the screen, where a text console may scroll.
            p.console.WriteText(std::string(row == 25 ? 79 : 80, 'x'));
        }
        if (offset == 0)
            ShowMessage(p.g, MessageId::Wipe);
        else
            WipeMessageBox(p.g, offset);
        // The loop takes in one row above and one below the wiped area. For offset 0, rows 9 and
        // 14 must keep their text while rows 10 to 13, the box and its shadow, are filled.
        for (int row = 9 + offset; row <= 14 + offset; ++row) {
            const bool wiped = row >= 10 + offset && row <= 13 + offset;
            // The wipe covers columns 2 to 79 and leaves columns 1 and 80 alone, where the desktop
            // has its frame.
            EXPECT_EQ(p.TextAt(row, 2, 78), std::string(78, wiped ? '\xDB' : 'x')) << row;
            EXPECT_EQ(p.CellAt(row, 1).ch, 'x');
            EXPECT_EQ(p.CellAt(row, 80).ch, 'x');
            if (wiped) {
                EXPECT_TRUE(InEntry(p.g, p.CellAt(row, 40), ColourEntry::DesktopFill));
            }
        }
    }
}

TEST(Messages, BoxPromptsAndWipesUseTheirOffsets) {
    // The write-protected prompt leaves its box on rows 15..17; the next
    // message box stands on its own rows again.
    TestProgram p;
    Standard(p);
    ShowMessage(p.g, MessageId::WriteProtectedPrompt);
    // Glyphs 201 and 188 are the upper left and lower right corners, so the two checks fix both
    // the rows and the width of the box.
    EXPECT_EQ(p.CellAt(15, 5).ch, 201);
    EXPECT_EQ(p.CellAt(17, 76).ch, 188);
    ShowMessage(p.g, MessageId::ValidatingDrive);
    // The corner on row 10 shows that the offset of the earlier box was not carried over.
    EXPECT_EQ(p.CellAt(10, 21).ch, 201);
    // The invalid destination wipes rows 15..18 after its pause, the
    // verification error rows 14..17.
    for (auto [id, first] : {std::pair{MessageId::InvalidDestination, 15},
                             std::pair{MessageId::VerificationError, 14}}) {
        const int number = static_cast<int>(id);
        TestProgram q;
        Standard(q);
        q.keys.TypeAt(4000, "k");
        ShowMessage(q.g, id);
        // Four rows are wiped, and the blank rows on either side show that the wipe went no
        // further. For the invalid destination, rows 15 and 18 are solid while 14 and 19 stay
        // blank.
        EXPECT_EQ(q.CellAt(first - 1, 40).ch, ' ') << number;
        EXPECT_EQ(q.CellAt(first, 40).ch, 219) << number;
        EXPECT_EQ(q.CellAt(first + 3, 40).ch, 219) << number;
        EXPECT_EQ(q.CellAt(first + 4, 40).ch, ' ') << number;
    }
}

TEST(Messages, MonochromeDriveBandIsBlank) {
    TestProgram p;
    p.g.MonochromeMode = 1;
    Standard(p);
    ShowMessage(p.g, MessageId::DriveBand);
    // Black on black differs from the grey on black of an untouched cell, so this shows that the
    // band was really written.
    EXPECT_EQ(p.CellAt(19, 5), (Cell{' ', 0, 0}));
    EXPECT_EQ(p.CellAt(20, 75), (Cell{' ', 0, 0}));
    EXPECT_EQ(p.CellAt(20, 76), (Cell{' ', 0, 0}));
}

TEST(Messages, LeapYearAlertSoundsOnlyWithSoundButAlwaysPauses) {
    for (int sound : {0, 1}) {
        TestProgram p;
        Standard(p);
        p.g.SoundOn = sound;
        ShowMessage(p.g, MessageId::NotALeapYear);
        // The pause is checked outside the sound condition, because turning the sound off must
        // drop the tone without shortening the time the alert can be read.
        EXPECT_EQ(p.sound.tones.size(), sound ? 1u : 0u);
        if (sound) {
            EXPECT_EQ(p.sound.tones[0], (RecordingSound::ToneCall{400, 4}));
        }
        EXPECT_EQ(p.clock.monotonicMs, 2000);
        // Once the alert is gone, the year placeholder stands in the date field again, ready for a
        // new entry.
        EXPECT_EQ(p.TextAt(11, 27, 2), "yy");
        EXPECT_TRUE(InEntry(p.g, p.CellAt(11, 27), ColourEntry::DatePlaceholder));
        EXPECT_EQ(p.CellAt(15, 8).ch, ' ');  // the box is erased
    }
}

TEST(Messages, ReturnLineLeavesTheMenuNameColourSet) {
    TestProgram p;
    Standard(p);
    p.console.SetCursor(20, 14);
    ShowMessage(p.g, MessageId::ReturnLineStart);
    // The message ends with these colours still set, so that the text written next takes them
    // without setting its own.
    EXPECT_EQ(p.console.Foreground(), p.g.ColourScheme.ColourFg[Index(ColourEntry::ScreenName)]);
    EXPECT_EQ(p.console.Background(), p.g.ColourScheme.ColourBg[Index(ColourEntry::ScreenName)]);
    // The line is 31 characters long and started in column 14, so the cursor must stand in column
    // 45, right where the following text continues.
    EXPECT_EQ(p.console.CursorColumn(), 14 + 31);
}

}  // namespace
}  // namespace kestrix::testing

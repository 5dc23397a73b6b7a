#include "screens/messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screens/colour_scheme.h"
#include "screens/toolkit.h"
#include "support/fakes.h"
#include "support/screen_checks.h"

namespace kestrix::testing {
namespace {

// Messages by their catalogue numbers, as the catalogue lists them.
MessageId Id(int number) {
    return static_cast<MessageId>(number);
}

const std::string D = "\x04";
const std::string R = "\x10";
const std::string L = "\x11";
const std::string EN = "\x11\xC4\xC4\xD9";
const std::string EN3 = "\x11\xC4\xD9";

// Segments of one screen: texts that follow one another from a position,
// and key marks at their own columns.
class Screen {
  public:
    Screen& At(int row, int column) {
        row_ = row;
        column_ = column;
        return *this;
    }
    Screen& Put(int entry, const std::string& text) {
        segments_.push_back({row_, column_, entry, text});
        column_ += static_cast<int>(text.size());
        return *this;
    }
    Screen& Key(int row, int column, const std::string& key) {
        segments_.push_back({row, column, 2, key});
        return *this;
    }
    Screen& Title(const std::string& name) { return At(3, 31).Put(12, name); }
    Screen& ReturnLine(int row, int column, const std::string& menu) {
        return At(row, column)
            .Put(3, R)
            .Put(1, " Press [")
            .Put(2, "ESC")
            .Put(1, "] To Return To The ")
            .Put(12, menu)
            .Put(1, " Menu ")
            .Put(3, L);
    }
    operator std::vector<Segment>() const { return segments_; }

  private:
    int row_ = 1, column_ = 1;
    std::vector<Segment> segments_;
};

struct MessageCase {
    int id;
    std::vector<Segment> expected;
    std::function<void(TestProgram&)> setup = nullptr;
};

void Standard(TestProgram& p) {
    GlobalState& g = p.g;
    InitColourScheme(g);
    g.CurrentDrive = 3;
    g.FileOperation = Operation::Delete;
    g.ExtensionCount = 1;
    g.ReadOnlyFound = ListMode::Normal;
    g.MatchCapacity = 300;
    g.ErrorNumber = 53;
    g.ProgramSection = Section::ExtensionSelect;
    g.ExtensionList.pattern[1] = {' ', 'B', 'A', 'K', ' '};
}

std::vector<MessageCase> Cases() {
    const std::string blanks24(24, ' ');
    const std::string frameLine(40, '\xCD');
    return {
        {1, Screen().At(21, 33).Put(5, "Reading Drive C:").Title(" EXTENSION  SEARCH ")},
        {2, Screen()
                .At(19, 5)
                .Put(10, "\xDC")
                .At(20, 5)
                .Put(10, "\xDB")
                .At(19, 75)
                .Put(10, "\xDC")
                .At(20, 76)
                .Put(11, "\xDB")
                .ReturnLine(20, 15, "DRIVE SELECT")},
        {3, Screen()
                .At(21, 10)
                .Put(1, "DISK: [ ]ave or [ ]oad ")
                .Put(3, D)
                .Put(1, " EXTENSIONS: [ ]dd, [ ]lear, or [ ]ind")
                .Key(21, 17, "S")
                .Key(21, 27, "L")
                .Key(21, 48, "A")
                .Key(21, 55, "C")
                .Key(21, 67, "F")
                .ReturnLine(20, 15, "DRIVE SELECT")
                .Title(" EXTENSION  SELECT ")},
        {4, Screen()
                .At(5, 16)
                .Put(3, R)
                .Put(2, " 10 ")
                .Put(1, "Extensions Including ")
                .Put(12, "\".   \"")
                .Put(1, " May Be Inputted ")
                .Put(3, L + " ")
                .At(6, 28)
                .Put(1, "(")
                .Put(2, "SPACEBAR")
                .Put(13, " + ")
                .Put(2, EN)
                .Put(1, " = ")
                .Put(12, "\".   \"")
                .Put(1, ")")},
        {5,
         Screen().At(15, 8).Put(7, "MAX. # OF EXTENSIONS").At(16, 8).Put(7, " HAS BEEN INPUTTED!")},
        {6, Screen()
                .At(21, 10)
                .Put(1, "Input New File Extension (")
                .Put(2, "CHARACTERS ONLY")
                .Put(1, " - ")
                .Put(2, "NO DECIMAL POINT")
                .Put(1, ")")
                .At(20, 5)
                .Put(2, "ESC")
                .Put(1, " - Previous Menu ")
                .Put(3, D + " ")
                .Put(2, "BKSP")
                .Put(1, " - To Erase Last Character ")
                .Put(3, D)
                .Put(2, " " + EN)
                .Put(1, " - To Accept")},
        {7, Screen()
                .At(8, 7)
                .Put(21, "Extension To Be Added: ")
                .At(9, 7)
                .Put(26, blanks24)
                .At(11, 15)
                .Put(26, std::string(14, ' '))},
        {7,
         Screen()
             .At(8, 7)
             .Put(21, "Additional Extension To ")
             .At(9, 7)
             .Put(21, "      Be Added:         ")
             .At(11, 15)
             .Put(21, std::string(14, ' ')),
         [](TestProgram& p) { p.g.ExtensionCount = 2; }},
        {8, Screen().At(15, 8).Put(7, " DRIVE C: NOT READY")},
        {9, Screen().At(15, 11).Put(7, "DRIVE C: WRITE").At(16, 11).Put(7, "  PROTECTED!")},
        {10, Screen().At(11, 6).Put(27, "\".BAK\"")},
        {11,
         Screen().At(15, 10).Put(7, "MAXIMUM EXTENSION").At(16, 10).Put(7, "LENGTH EXCEEDED !")},
        {12,
         Screen()
             .At(15, 8)
             .Put(7, "FILE VERIFICATION ERROR!  CHECK DESTINATION MEDIA.  PRESS ANY KEY.")
             .At(14, 5)
             .Put(0, "\xC9"),
         [](TestProgram& p) { p.keys.Type("x"); }},
        {13, Screen()
                 .At(15, 7)
                 .Put(7, "NOTHING TO SEARCH FOR-")
                 .At(16, 7)
                 .Put(7, "ADD FILE EXTENSIONS !!")},
        {14, Screen()
                 .Title("  READ ONLY FILES  ")
                 .At(7, 6)
                 .Put(14, "In the process of processing the files with the selected extensions,")
                 .At(8, 6)
                 .Put(14, "Kestrix has found files with the `READ ONLY' attribute set and has not")
                 .At(9, 6)
                 .Put(14, "deleted them from the disk(s).  Follow the directions below to proceed.")
                 .At(11, 6)
                 .Put(15, "Returning to the EXTENSION SELECTION Menu will remove the `READ ONLY'")
                 .At(12, 6)
                 .Put(15, "files, along with any undeleted files from the matching file list !!")},
        {15, Screen()
                 .At(21, 7)
                 .Put(1, "File Disposition - [ ]roup or [ ]ndividual File ")
                 .Put(3, D)
                 .Put(1, " [ ]rint ")
                 .Put(3, D)
                 .Put(1, " [ ]elist")
                 .Key(21, 27, "G")
                 .Key(21, 38, "I")
                 .Key(21, 58, "P")
                 .Key(21, 68, "R")},
        {16, Screen().At(12, 20).Put(16, frameLine)},
        {17, Screen()
                 .At(21, 23)
                 .Put(1, "[        ] Next Page ")
                 .Put(3, D)
                 .Put(1, " [ ]nd Of List")
                 .Key(21, 24, "SPACEBAR")
                 .Key(21, 47, "E")},
        {18, Screen()
                 .At(21, 8)
                 .Put(9, "NO MATCHING FILES FOUND - RETURNING TO THE ")
                 .Put(17, "EXTENSION SELECT")
                 .Put(9, " MENU")},
        {19, Screen()
                 .At(21, 8)
                 .Put(18, "Do You Really Want To ")
                 .Put(28, "DELETE")
                 .Put(18, " All Matching Files - ")
                 .Put(1, "[ ]es or [ ]o?")
                 .Key(21, 59, "Y")
                 .Key(21, 68, "N")
                 .Title("   GROUP  DELETE   ")},
        {20, Screen()
                 .At(21, 4)
                 .Put(1, "[ ]ove, [ ]opy, [ ]elete, or [        ] Bypass ")
                 .Put(3, D)
                 .Put(1, " Input Destination [ ]ath")
                 .Key(21, 5, "M")
                 .Key(21, 13, "C")
                 .Key(21, 21, "D")
                 .Key(21, 34, "SPACEBAR")
                 .Key(21, 72, "P")},
        {21, Screen().At(21, 27).Put(19, "Files Being Printed To LPT1:")},
        {22, Screen()
                 .At(21, 6)
                 .Put(1, " A, B, C, D, E, F, [ ]ave or [ ]oad ")
                 .Put(3, D)
                 .Put(1, " [   ] To Quit ")
                 .Put(3, D)
                 .Put(1, " [   ] To Accept")
                 .Key(21, 26, "S")
                 .Key(21, 36, "L")
                 .Key(21, 45, "ESC")
                 .Key(21, 61, EN3)
                 .Title("    DRIVE SELECT   ")},
        {23,
         Screen()
             .At(21, 10)
             .Put(41, "B")
             .At(21, 19)
             .Put(41, "E")
             .At(20, 5)
             .Put(10, "\xDB")
             .ReturnLine(20, 15, "DRIVE SELECT"),
         [](TestProgram& p) {
             ShowMessage(p.g, Id(22));
             p.g.DriveSelection[2] = 1;
             p.g.DriveSelection[5] = 1;
         }},
        {24, Screen().At(21, 27).Put(29, "<< PROGRAM IS TERMINATING >>")},
        {25,
         Screen()
             .At(1, 1)
             .Put(0, "Error Number 53 - 2 Has Been Detected.  Please Make a Note Of This")
             .At(2, 1)
             .Put(0, "Number and Report It To The Author, Along With A Description Of The")
             .At(3, 1)
             .Put(0, "Section Of The Program That Was Executing When The Program Failed.")
             .At(4, 1)
             .Put(0, std::string(80, ' '))
             .At(5, 1)
             .Put(0, "The Error Causing This Problem May Or May Not Be Trapped For & May Cause")
             .At(6, 1)
             .Put(0, "An `Unclean' Exit From This Program.  Please Take The Necessary Precautions.")
             .At(7, 1)
             .Put(0, std::string(80, ' '))
             .At(8, 1)
             .Put(0, "                 Press Any Key To Terminate Program"),
         [](TestProgram& p) { p.keys.Type("x"); }},
        {26,
         Screen().At(21, 28).Put(1, "[ ]iew or [ ]rint Files?").Key(21, 29, "V").Key(21, 39, "P")},
        {28,
         Screen()
             .At(1, 1)
             .Put(0, std::string(80, ' '))
             .At(2, 1)
             .Put(0, "                                   Kestrix")
             .At(3, 1)
             .Put(0, "                          < A Disk Cleanup Utility >")
             .At(14, 1)
             .Put(0, "                        <<  Press Any Key To Begin  >>"),
         [](TestProgram& p) { p.keys.Type("x"); }},
        {27,
         Screen().At(15, 9).Put(7, " INVALID NUMBER OR").At(16, 9).Put(7, "INVALID CHARACTER !")},
        {30, Screen()
                 .At(12, 25)
                 .Put(16, R + " ")
                 .At(12, 53)
                 .Put(16, " " + L)
                 .At(12, 27)
                 .Put(30, "Moving File -- Please Wait")},
        {31, Screen().At(21, 25).Put(19, "Files Being Deleted From Drive(s)")},
        {32, Screen().At(2, 4).Put(19, "  Matching Files Found:")},
        {32, Screen().At(2, 4).Put(19, "Read Only Matching Files:"),
         [](TestProgram& p) { p.g.ReadOnlyFound = ListMode::ReadOnly; }},
        {32, Screen().At(2, 4).Put(19, "Remaining Matching Files:"),
         [](TestProgram& p) { p.g.ReadOnlyFound = ListMode::Remaining; }},
        {33, Screen().At(2, 55).Put(19, " Files Not Displayed:  ").At(2, 52).Put(0, "\xDB")},
        {34, Screen().At(2, 4).Put(19, " Files To Be Processed:  ")},
        {35, Screen().At(2, 56).Put(19, "File Size In Bytes:").At(2, 52).Put(0, "\xDB")},
        {36, Screen().At(11, 16).Put(7, "NO DRIVE INFORMATION STORED IN CONFIGURATION FILE !")},
        {37, Screen()
                 .At(15, 6)
                 .Put(7, "NO EXTENSION INFORMATION")
                 .At(16, 6)
                 .Put(7, " IN CONFIGURATION FILE !")},
        {38, Screen().At(11, 30).Put(7, "DRIVE C: NOT INSTALLED")},
        {39, Screen().At(11, 32).Put(7, "DRIVE C: NOT READY")},
        {40, Screen().At(11, 30).Put(7, "PRINTER LPT1 NOT READY")},
        {41, Screen()
                 .At(5, 7)
                 .Put(15, "Kestrix Can Store A Maximum Of 300  Files With The Matching File")
                 .At(6, 7)
                 .Put(15, "Extensions At A Time.  This Amount Has Been Reached!")
                 .At(9, 17)
                 .Put(6, "To Process More Files:")
                 .At(10, 17)
                 .Put(6, "1.  Search With Less Extensions.")
                 .At(11, 17)
                 .Put(6, "2.  Search Fewer Drives At A Time.")
                 .At(12, 17)
                 .Put(6, "3.  Process The Files Displayed & Then Start Again.")
                 .At(15, 26)
                 .Put(6, "<< Press Any Key To Continue >>")},
        {43,
         Screen()
             .At(2, 6)
             .Put(19, "Disk Drives Selected: ")
             .At(3, 6)
             .Put(31, "A   B   C   D   E   F")
             .At(3, 14)
             .Put(42, "C"),
         [](TestProgram& p) { p.g.DriveSelection[3] = 1; }},
        {44, Screen()
                 .At(21, 18)
                 .Put(1, "[")
                 .Put(2, "ESC")
                 .Put(1, "] To Quit ")
                 .Put(3, D)
                 .Put(1, " [")
                 .Put(2, EN)
                 .Put(1, "] To Re-Start The Program")},
        {45, Screen().At(15, 8).Put(7, "NOT A VALID LEAP YEAR")},
        {46, Screen().At(11, 18).Put(7, "DESTINATION PATH FOR FILES IS NOT ESTABLISHED!")},
        {47,
         Screen().At(11, 13).Put(7, "DRIVE(s) NOT SELECTED - SELECT DRIVE(s) THEN PRESS ENTER")},
        {48, Screen()
                 .At(2, 5)
                 .Put(19, "** - Drive Unavailable")
                 .At(3, 5)
                 .Put(19, "   For Statistics !   ")},
        {49, Screen().At(11, 29).Put(7, "DRIVE C: WRITE PROTECTED")},
        {51, Screen()
                 .At(21, 23)
                 .Put(1, "[ ]ove, [ ]opy, or [ ]elete Files ?")
                 .Key(21, 24, "M")
                 .Key(21, 32, "C")
                 .Key(21, 43, "D")},
        {52, Screen()
                 .At(21, 6)
                 .Put(32, "Input Destination ")
                 .Put(3, D + " ")
                 .Put(2, "BKSP")
                 .Put(1, " - To Erase Last Character ")
                 .Put(3, D)
                 .Put(2, " " + EN)
                 .Put(1, " - To Accept")
                 .Title(" DESTINATION  PATH ")},
        {53, Screen()
                 .At(15, 6)
                 .Put(7, "PATH STATEMENT EXCESSIVE")
                 .At(16, 6)
                 .Put(7, "        LENGTH !        ")},
        {54, Screen()
                 .At(16, 8)
                 .Put(9, "DISK DRIVE C: WRITE PROTECTED! " + D + " [")
                 .Put(17, EN)
                 .Put(9, "] To Continue " + D + " [")
                 .Put(17, "ESC")
                 .Put(9, "] To Quit")},
        {55, Screen()
                 .At(16, 10)
                 .Put(9, "DISK DRIVE C: NOT READY! " + D + " [")
                 .Put(17, EN)
                 .Put(9, "] To Continue " + D + " [")
                 .Put(17, "ESC")
                 .Put(9, "] To Quit")},
        {56, Screen().At(11, 25).Put(16, "VALIDATING DRIVE C: ").Put(30, "- Please Wait")},
        {57, Screen().At(16, 17).Put(7, "DESTINATION PATH IS NOT VALID!  ENTER VALID PATH")},
        {58, Screen()
                 .At(10, 23)
                 .Put(16, R + " VALID FILE TRANSFER DESTINATION " + L)
                 .At(12, 20)
                 .Put(16, frameLine)},
        {59, Screen().At(10, 31).Put(16, R + " [drive:]\\[path] " + L)},
        {60,
         Screen()
             .At(20, 14)
             .Put(3, R)
             .Put(1, " Press [")
             .Put(2, "ESC")
             .Put(1, "] To Return To The "),
         [](TestProgram& p) { p.console.SetCursor(20, 14); }},
        {61, Screen().At(20, 14).Put(1, " Menu ").Put(3, L),
         [](TestProgram& p) { p.console.SetCursor(20, 14); }},
        {62, Screen()
                 .At(12, 20)
                 .Put(16, R + " ")
                 .At(12, 58)
                 .Put(16, " " + L)
                 .At(12, 22)
                 .Put(33, "Verifying Drive & Path - Please Wait")},
        {63, Screen()
                 .At(16, 6)
                 .Put(9, "INSUFFICIENT SPACE - CHANGE DISK! " + D + " [")
                 .Put(17, EN)
                 .Put(9, "] To Continue " + D + " [")
                 .Put(17, "ESC")
                 .Put(9, "] To Quit")},
        {64, Screen().At(20, 34).Put(16, "Moving File:"),
         [](TestProgram& p) { p.g.FileOperation = Operation::Move; }},
        {64, Screen().At(20, 33).Put(16, "Copying File:"),
         [](TestProgram& p) { p.g.FileOperation = Operation::Copy; }},
        {65, Screen().At(11, 6).Put(
                 7, "DRIVE C: WRITE PROTECTED! - BYPASSING CONFIGURATION FILE HOUSEKEEPING!")},
        {66, Screen().ReturnLine(20, 14, "DESTINATION PATH")},
        {67, Screen().ReturnLine(20, 14, "EXTENSION SELECT")},
        {68, Screen().ReturnLine(20, 15, "DRIVE SELECT")},
        {70, Screen().ReturnLine(20, 15, "GROUP PROCESS")},
        {72, Screen().ReturnLine(20, 14, "INDIVIDUAL FILE")},
        {73, Screen().ReturnLine(20, 15, "MATCHING FILE")},
    };
}

// Each message's texts where they stand, as first shown on the device (alerts
// are erased after their pause), or as left on the screen when nothing paused.
TEST(Messages, EveryAssignedMessageWritesItsTexts) {
    for (const MessageCase& c : Cases()) {
        TestProgram p;
        FrameRecorder frames;
        p.console.AttachFrontEnd(&frames);
        Standard(p);
        if (c.setup) c.setup(p);
        frames.frames.clear();
        ShowMessage(p.g, Id(c.id));
        const TextPage page =
            frames.frames.empty() ? WrittenPage(p.console) : frames.frames.front();
        ExpectSegments(p.g, page, c.expected, "message " + std::to_string(c.id));
    }
}

TEST(Messages, EveryAssignedNumberIsCovered) {
    std::vector<bool> covered(80, false);
    for (const MessageCase& c : Cases()) covered[c.id] = true;
    for (int id = 1; id <= 73; ++id) {
        if (id == 50 || id == 69 || id == 71 || id == 29 || id == 42) continue;  // box tests below
        EXPECT_TRUE(covered[id]) << id;
    }
}

TEST(Messages, UnassignedNumbersDrawNothing) {
    for (int id : {0, 50, 69, 71, 74, -1}) {
        TestProgram p;
        Standard(p);
        p.g.BoxWidth = 7;
        p.g.BoxColour = 3;
        p.g.BoxRowOffset = 4;
        const TextPage before = WrittenPage(p.console);
        ShowMessage(p.g, Id(id));
        EXPECT_EQ(WrittenPage(p.console), before) << id;
        EXPECT_EQ(p.g.BoxWidth, 7);
        EXPECT_EQ(p.g.BoxColour, 3);
        EXPECT_EQ(p.g.BoxRowOffset, 4);
    }
}

TEST(Messages, TheTitleScreenNamesThisProgramAndItsVersion) {
    TestProgram p;
    FrameRecorder frames;
    p.console.AttachFrontEnd(&frames);
    Standard(p);
    p.keys.Type("x");
    ShowMessage(p.g, Id(28));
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
    p.g.ErrorNumber = 7;
    p.g.ProgramSection = static_cast<Section>(12);
    p.keys.TypeAt(5000, Extended(59));
    ShowMessage(p.g, Id(25));
    EXPECT_EQ(p.keys.Pending(), 0u);
    EXPECT_EQ(p.clock.monotonicMs, 5000);
    EXPECT_EQ(p.TextAt(1, 1, 22), "Error Number 7 - 12 Ha");
    EXPECT_EQ(p.CellAt(1, 1), (Cell{'E', 15, 0}));
}

TEST(Messages, ConfirmationColumnsFollowTheOperation) {
    struct Case {
        int operation;
        int start;
        std::string word;
    };
    for (const Case& c : {Case{0, 8, "DELETE"}, Case{1, 10, "MOVE"}, Case{2, 10, "COPY"}}) {
        TestProgram p;
        Standard(p);
        p.g.FileOperation = static_cast<Operation>(c.operation);
        ShowMessage(p.g, Id(19));
        EXPECT_EQ(p.TextAt(21, c.start, 22), "Do You Really Want To ") << c.word;
        EXPECT_EQ(p.TextAt(21, c.start + 22, static_cast<int>(c.word.size())), c.word);
        EXPECT_TRUE(InEntry(p.g, p.CellAt(21, c.start + 22), 28));
        EXPECT_EQ(p.TextAt(21, 58, 14), "[Y]es or [N]o?");
        EXPECT_EQ(p.TextAt(21, c.start - 1, 1), "\xDB");  // the bar, not text
    }
}

TEST(Messages, TheCapacityStandsBetweenItsBlanks) {
    TestProgram p;
    Standard(p);
    p.g.MatchCapacity = 32750;
    ShowMessage(p.g, Id(41));
    EXPECT_EQ(p.TextAt(5, 7, 66),
              "Kestrix Can Store A Maximum Of 32750  Files With The Matching File");
}

TEST(Messages, NotReadyRedrawsTheDriveBandOnlyWithADriveSelected) {
    for (int selected : {0, 1}) {
        TestProgram p;
        Standard(p);
        p.g.DriveSelection[4] = selected;
        ShowMessage(p.g, Id(39));
        EXPECT_EQ(p.CellAt(20, 10).ch, selected ? 219 : ' ') << selected;
        EXPECT_EQ(p.TextAt(20, 46, 12), selected ? "DRIVE SELECT" : std::string(12, ' '));
    }
}

// The message box over rows 10..12 (+ offset), framed, with its shadow.
struct BoxCase {
    int width, offset, fillFirst, fillLast;
};

TEST(Messages, MessageBoxGeometry) {
    for (const BoxCase& c : {BoxCase{-4, 0, 28, 53}, BoxCase{21, 0, 3, 78}, BoxCase{20, 4, 4, 77},
                             BoxCase{12, 5, 12, 69}}) {
        TestProgram p;
        Standard(p);
        p.g.BoxWidth = c.width;
        p.g.BoxColour = 4;
        p.g.BoxRowOffset = c.offset;
        ShowMessage(p.g, Id(42));
        const int top = 10 + c.offset, mid = top + 1, bottom = top + 2;
        const std::string label = "W " + std::to_string(c.width) + " R " + std::to_string(c.offset);
        EXPECT_EQ(p.CellAt(mid, c.fillFirst), (Cell{219, 4, 7})) << label;
        EXPECT_EQ(p.CellAt(mid, c.fillLast), (Cell{219, 4, 7})) << label;
        EXPECT_EQ(p.CellAt(mid, c.fillFirst - 1).ch, ' ') << label;
        EXPECT_EQ(p.CellAt(mid, c.fillLast + 2).ch, ' ') << label;
        const int left = c.fillFirst + 1, right = c.fillLast - 1;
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
        EXPECT_EQ(p.TextAt(bottom + 1, c.fillFirst + 2, c.fillLast - c.fillFirst),
                  std::string(c.fillLast - c.fillFirst, '\xDF'));
        EXPECT_EQ(p.CellAt(bottom + 1, c.fillLast + 1), (Cell{223, 8, 7})) << label;
        EXPECT_EQ(p.CellAt(top, c.fillLast + 1), (Cell{220, 8, 7})) << label;
        EXPECT_EQ(p.CellAt(mid, c.fillLast + 1), (Cell{219, 8, 7})) << label;
        EXPECT_EQ(p.CellAt(bottom, c.fillLast + 1), (Cell{219, 8, 7})) << label;
        EXPECT_EQ(p.CellAt(top - 1, c.fillFirst).ch, ' ') << label;
        EXPECT_EQ(p.g.BoxRowOffset, 0);
    }
}

TEST(Messages, MonochromeMessageBoxHasNoShadowAndWhiteFrame) {
    TestProgram p;
    p.g.MonochromeMode = 1;
    Standard(p);
    p.g.BoxWidth = -4;
    p.g.BoxColour = 4;
    ShowMessage(p.g, Id(42));
    EXPECT_EQ(p.CellAt(11, 28), (Cell{' ', 15, 0}));
    EXPECT_EQ(p.CellAt(10, 29), (Cell{201, 15, 0}));
    EXPECT_EQ(p.CellAt(11, 52), (Cell{186, 15, 0}));
    EXPECT_EQ(p.CellAt(11, 54), (Cell{' ', 7, 0}));  // untouched: no shadow column
    EXPECT_EQ(p.CellAt(13, 40), (Cell{' ', 7, 0}));  // and no shadow row
}

TEST(Messages, WipeClearsTheBoxRowsAndResetsTheOffset) {
    for (int offset : {0, 5}) {
        TestProgram p;
        Standard(p);
        p.console.SetColour(1, 3);
        for (int row = 1; row <= 25; ++row) {
            p.console.SetCursor(row, 1);
            p.console.WriteText(std::string(row == 25 ? 79 : 80, 'x'));
        }
        p.g.BoxRowOffset = offset;
        ShowMessage(p.g, Id(29));
        for (int row = 9 + offset; row <= 14 + offset; ++row) {
            const bool wiped = row >= 10 + offset && row <= 13 + offset;
            EXPECT_EQ(p.TextAt(row, 2, 78), std::string(78, wiped ? '\xDB' : 'x')) << row;
            EXPECT_EQ(p.CellAt(row, 1).ch, 'x');
            EXPECT_EQ(p.CellAt(row, 80).ch, 'x');
            if (wiped) {
                EXPECT_TRUE(InEntry(p.g, p.CellAt(row, 40), 4));
            }
        }
        EXPECT_EQ(p.g.BoxRowOffset, 0);
    }
}

TEST(Messages, BoxPromptsAndWipesUseTheirOffsets) {
    // 54 leaves its box on rows 15..17 and the offset back at 0.
    TestProgram p;
    Standard(p);
    ShowMessage(p.g, Id(54));
    EXPECT_EQ(p.CellAt(15, 5).ch, 201);
    EXPECT_EQ(p.CellAt(17, 76).ch, 188);
    EXPECT_EQ(p.g.BoxRowOffset, 0);
    // 57 wipes rows 15..18 after its pause, 12 rows 14..17.
    for (auto [id, first] : {std::pair{57, 15}, std::pair{12, 14}}) {
        TestProgram q;
        Standard(q);
        q.keys.TypeAt(4000, "k");
        ShowMessage(q.g, Id(id));
        EXPECT_EQ(q.CellAt(first - 1, 40).ch, ' ') << id;
        EXPECT_EQ(q.CellAt(first, 40).ch, 219) << id;
        EXPECT_EQ(q.CellAt(first + 3, 40).ch, 219) << id;
        EXPECT_EQ(q.CellAt(first + 4, 40).ch, ' ') << id;
        EXPECT_EQ(q.g.BoxRowOffset, 0);
    }
}

TEST(Messages, MonochromeDriveBandIsBlank) {
    TestProgram p;
    p.g.MonochromeMode = 1;
    Standard(p);
    ShowMessage(p.g, Id(2));
    EXPECT_EQ(p.CellAt(19, 5), (Cell{' ', 0, 0}));
    EXPECT_EQ(p.CellAt(20, 75), (Cell{' ', 0, 0}));
    EXPECT_EQ(p.CellAt(20, 76), (Cell{' ', 0, 0}));
}

TEST(Messages, LeapYearAlertSoundsOnlyWithSoundButAlwaysPauses) {
    for (int sound : {0, 1}) {
        TestProgram p;
        Standard(p);
        p.g.SoundOn = sound;
        ShowMessage(p.g, Id(45));
        EXPECT_EQ(p.sound.tones.size(), sound ? 1u : 0u);
        if (sound) {
            EXPECT_EQ(p.sound.tones[0], (RecordingSound::ToneCall{400, 4}));
        }
        EXPECT_EQ(p.clock.monotonicMs, 2000);
        EXPECT_EQ(p.TextAt(11, 27, 2), "yy");
        EXPECT_TRUE(InEntry(p.g, p.CellAt(11, 27), 23));
        EXPECT_EQ(p.CellAt(15, 8).ch, ' ');  // the box is erased
    }
}

TEST(Messages, ReturnLineLeavesTheMenuNameColourSet) {
    TestProgram p;
    Standard(p);
    p.console.SetCursor(20, 14);
    ShowMessage(p.g, Id(60));
    EXPECT_EQ(p.console.Foreground(), p.g.ColourScheme.ColourFg[12]);
    EXPECT_EQ(p.console.Background(), p.g.ColourScheme.ColourBg[12]);
    EXPECT_EQ(p.console.CursorColumn(), 14 + 31);
}

}  // namespace
}  // namespace kestrix::testing

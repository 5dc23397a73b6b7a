/*
 * Checks saving, loading and tidying of the configuration file, mostly byte for byte. A full file
 * is ten extension records followed by six drive records, 12 bytes each, 192 in all; the helpers
 * build such images from parts. ConfigProgram gives a program whose drive C is a temporary
 * directory: a test puts a file or a selection in place, makes its calls, then compares memory and
 * file. The calls ending in Shown also put up messages, which a ScreenLog records if it is
 * attached before the call. Later tests cover file errors, linked files, refused write tests and a
 * read-only mount.
 */
#include "engine/config_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "flow/program.h"
#include "flow/termination.h"
#include "screens/colour_scheme.h"
#include "screens/config_screen.h"
#include "screens/messages.h"
#include "screens/panels.h"
#include "support/fakes.h"
#include "support/forwarding_disk.h"

namespace kestrix {
namespace {

using testing::ForwardingDisk;
using testing::TempDir;
using testing::TestProgram;

// One file under two names: kPath as the program sees it on drive C, kFile inside the temporary
// directory.
const std::string kPath = "C:\\CONFIG.KSX";
const std::string kFile = "CONFIG.KSX";

std::string Nuls(size_t n) {
    return std::string(n, '\0');
}
// Fields of 1, 3, 2, 2 and 4 bytes make the 12; nothing is padded here, so the strings must come
// in those widths.
std::string ExtRecord(char present, const std::string& pattern, const std::string& day,
                      const std::string& month, const std::string& year) {
    return std::string(1, present) + pattern + day + month + year;
}
std::string EmptyExt(char present) {
    return std::string(1, present) + Nuls(11);
}
// Two flag bytes and ten more. The length 10 is given because the literal holds NUL bytes, at the
// first of which it would otherwise end.
std::string DriveRecord(char present, char selected) {
    return std::string{present, selected} + std::string("\0\0\0 \0 \0   ", 10);
}
// One record per character, A first: "101000" marks A and C, and a shorter string gives fewer
// records.
std::string Drives(char present, const std::string& selected) {
    std::string s;
    for (char c : selected) s += DriveRecord(present, c);
    return s;
}
std::string Repeat(const std::string& record, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += record;
    return s;
}

// A program whose drive C is a temporary directory, started in its root.
struct ConfigProgram {
    TempDir dir;
    // The third entry is drive C; A and B have no root and count as not installed. dir is declared
    // first because its path is needed here, and g refers into p.
    TestProgram p{DriveMap{{std::nullopt, std::nullopt, dir.path()}, dir.path()}};
    GlobalState& g = p.g;
    ConfigProgram() { g.ConfigPath = kPath; }
    std::string File() const { return dir.Read(kFile); }
    bool Exists() const { return dir.Exists(kFile); }
    // Replaces the whole selection. Letters must be A to F: "C" becomes slot 'C' - 'A' + 1 = 3.
    void Select(const std::string& letters) {
        g.DriveSelection = {};
        for (char c : letters) g.DriveSelection[c - 'A' + 1] = 1;
    }
    // Raises the count first, so the first extension lands in slot 1, its characters at indexes 1
    // to 3. The pattern must have three characters, blanks included, and nothing here stops at
    // ten.
    void AddExtension(const std::string& pattern, const std::string& day, const std::string& month,
                      const std::string& year) {
        const int i = ++g.ExtensionCount;
        for (int k = 0; k < 3; ++k) g.ExtensionList.pattern[i][k + 1] = pattern[k];
        Assign(g.ExtensionList.limitDay[i], day);
        Assign(g.ExtensionList.limitMonth[i], month);
        Assign(g.ExtensionList.limitYear[i], year);
    }
    std::string Selected() const {
        std::string s;
        for (int d = 1; d <= 6; ++d)
            if (g.DriveSelection[d] == 1) s += static_cast<char>('A' + d - 1);
        return s;
    }
};

// Keeps what the screen showed each time the program brought the terminal up to date.
class ScreenLog : public FrontEnd {
  public:
    std::vector<std::vector<std::string>> screens;  // rows 1..25 as [0..24]
    // Copies the rows of the page on show, so text that is later erased stays on record, and text
    // on a hidden page does not count until it is shown.
    void Present(const Console& console) override {
        std::vector<std::string> rows;
        for (int row = 1; row <= kRows; ++row)
            rows.push_back(console.TextRow(console.ShownPage(), row));
        screens.push_back(rows);
    }
    bool Showed(const std::string& text) const {
        for (const auto& s : screens)
            for (const auto& row : s)
                if (row.find(text) != std::string::npos) return true;
        return false;
    }
    // Row and column count from 1, and the text must begin exactly there on at least one screen.
    bool ShowedAt(int row, int column, const std::string& text) const {
        for (const auto& s : screens)
            if (s[row - 1].compare(column - 1, text.size(), text) == 0) return true;
        return false;
    }
};

// All ten records say Y though three hold an extension: the byte marks the section as saved, and
// an unused slot is told by its NUL fields.
const std::string kThreeExtensions =
    ExtRecord('Y', "BAK", "??", "??", "19??") + ExtRecord('Y', "TMP", "15", "03", "1991") +
    ExtRecord('Y', "  $", "01", "12", "1990") + Repeat(EmptyExt('Y'), 7);

struct SaveCase {
    std::string name;
    std::optional<std::string> before;  // the file before the save, or none
    std::function<void(ConfigProgram&)> setUp;
    ConfigSection section;
    std::string after;
};
void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveBytes : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveBytes, WritesTheSectionAndKeepsTheOther) {
    ConfigProgram c;
    if (GetParam().before) c.dir.Write(kFile, *GetParam().before);
    GetParam().setUp(c);
    SaveConfig(c.g, kPath, GetParam().section);
    EXPECT_EQ(c.File(), GetParam().after);
    EXPECT_EQ(c.g.CurrentDrive, 3);
}

// Saving one section rewrites its own records and, in the other, repairs just a `present` byte
// that is neither Y nor N. In NoDriveSelected the fifth extension record starts at byte 4 x 12 =
// 48: its X becomes N and its 11 bytes stay. ThreeExtensionsAfterAReset shows the same for drive
// C, where Q1 becomes N1. In FiveByteFile, YBAK1 is filled up with 7 NULs to a whole record that
// keeps its Y, and the nine records after it, read as NULs, get N.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveBytes,
    ::testing::Values(
        SaveCase{"DrivesAandCIntoANewFile", std::nullopt, [](ConfigProgram& c) { c.Select("AC"); },
                 ConfigSection::Drives, Repeat(EmptyExt('N'), 10) + Drives('Y', "101000")},
        // The extension records are kept byte for byte but for a bad `present` byte.
        SaveCase{"NoDriveSelected",
                 kThreeExtensions.substr(0, 48) + "X" + Nuls(11) + kThreeExtensions.substr(60) +
                     Drives('Y', "001000"),
                 [](ConfigProgram& c) { c.Select(""); }, ConfigSection::Drives,
                 kThreeExtensions.substr(0, 48) + "N" + Nuls(11) + kThreeExtensions.substr(60) +
                     Drives('N', "000000")},
        SaveCase{"ThreeExtensionsAfterAReset",
                 Repeat(EmptyExt('N'), 10) + DriveRecord('Y', '0') + DriveRecord('Y', '0') + "Q1" +
                     Nuls(10) + Drives('Y', "000"),
                 [](ConfigProgram& c) {
                     ResetTables(c.g, 50);
                     c.AddExtension("BAK", "??", "??", "19??");
                     c.AddExtension("TMP", "15", "03", "1991");
                     c.AddExtension("  $", "01", "12", "1990");
                 },
                 ConfigSection::Extensions,
                 kThreeExtensions + DriveRecord('Y', '0') + DriveRecord('Y', '0') + "N1" +
                     Nuls(10) + Drives('Y', "000")},
        SaveCase{"EmptyListIsSavedAsNoInformation", std::nullopt,
                 [](ConfigProgram& c) { ResetTables(c.g, 50); }, ConfigSection::Extensions,
                 Repeat(EmptyExt('N'), 10) + Repeat(EmptyExt('N'), 6)},
        // A file cut short reads as NUL bytes past its end.
        SaveCase{"FiveByteFile", std::string("YBAK1"), [](ConfigProgram& c) { c.Select("F"); },
                 ConfigSection::Drives,
                 "YBAK1" + Nuls(7) + Repeat(EmptyExt('N'), 9) + Drives('Y', "000001")}),
    [](const auto& instance) { return instance.param.name; });

TEST(LoadConfig, DrivesReplaceTheSelectionInMemory) {
    ConfigProgram c;
    c.Select("C");
    SaveConfig(c.g, kPath, ConfigSection::Drives);
    const std::string saved = c.File();
    c.Select("B");
    // Cleared so that the 1 below can come from nothing but the load.
    c.g.DrivesChosen = 0;
    LoadConfig(c.g, kPath, ConfigSection::Drives, c.g.DrivesChosen);
    EXPECT_EQ(c.Selected(), "C");
    EXPECT_EQ(c.g.DrivesChosen, 1);
    EXPECT_EQ(c.File(), saved);
}

TEST(LoadConfig, NoDriveStoredClearsTheSelection) {
    ConfigProgram c;
    c.Select("");
    SaveConfig(c.g, kPath, ConfigSection::Drives);
    c.Select("BD");
    bool loaded = false;
    LoadConfig(c.g, kPath, ConfigSection::Drives, loaded);
    EXPECT_EQ(c.Selected(), "");
    EXPECT_EQ(loaded, 0);
}

// Saved where drives A, C, D and F were set up, loaded where only C and E are
// (D's root is missing): only C is taken, as the drive-selection screen would
// refuse the others, and the prompt line marks only what was loaded.
TEST(LoadConfig, DrivesOfAnotherSetupAreLeftOut) {
    TempDir dir;
    // C and E share the temporary directory, D has a root that does not exist, and A, B and F are
    // not installed.
    TestProgram p{DriveMap{{std::nullopt, std::nullopt, dir.path(), dir / "missing", dir.path()},
                           dir.path()}};
    GlobalState& g = p.g;
    InitColourScheme(g);
    dir.Write(kFile, Repeat(EmptyExt('N'), 10) + Drives('Y', "101101"));
    ShowMessage(g, MessageId::DriveSelectPrompt);
    g.DriveSelection = {};
    g.DriveSelection[5] = true;  // E, chosen before the load
    ShowMessage(g, MessageId::SelectedDrives);
    g.DrivesChosen = false;
    LoadConfigShown(g, kPath, ConfigSection::Drives, g.DrivesChosen);
    // Slot 0, then A to F. E goes although this setup has it, because the load replaces the
    // earlier choice and the file holds 0 for E.
    EXPECT_EQ(g.DriveSelection, (decltype(g.DriveSelection){0, 0, 0, 1, 0, 0, 0}));
    EXPECT_TRUE(g.DrivesChosen);
    const auto colour = [&](int column) {
        const Cell cell = p.console.ShownCell(21, column);
        return std::pair{cell.fg, cell.bg};
    };
    // The letters stand three columns apart from column 7 for A, so C is at 7 + 2 x 3 = 13 and F
    // at 22. B serves as the reference since neither the file nor the earlier choice marks it.
    const auto unmarked = colour(10);  // B, never selected
    EXPECT_NE(colour(13), unmarked);   // C
    for (int column : {7, 16, 19, 22}) EXPECT_EQ(colour(column), unmarked) << column;
    EXPECT_EQ(g.CurrentDrive, 3);
}

TEST(LoadConfig, NoDriveOfThisSetupLeftSaysNoneStored) {
    ConfigProgram c;
    // The file marks every drive but C, the one drive this setup has, so nothing is left to take.
    c.dir.Write(kFile, Repeat(EmptyExt('N'), 10) + Drives('Y', "110111"));
    ScreenLog log;
    c.p.console.AttachFrontEnd(&log);
    c.Select("C");
    bool loaded = false;
    LoadConfigShown(c.g, kPath, ConfigSection::Drives, loaded);
    EXPECT_EQ(c.Selected(), "");
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(log.Showed("NO DRIVE INFORMATION STORED IN CONFIGURATION FILE !"));
}

TEST(LoadConfig, ThreeExtensionsComeBack) {
    ConfigProgram c;
    c.dir.Write(kFile, kThreeExtensions + Drives('N', "000000"));
    // Has to be replaced rather than added to: the count below is 3, not 4.
    c.AddExtension("OLD", "??", "??", "19??");
    bool loaded = false;
    LoadConfig(c.g, kPath, ConfigSection::Extensions, loaded);
    EXPECT_EQ(c.g.ExtensionCount, 3);
    const auto& list = c.g.ExtensionList;
    EXPECT_EQ(std::string(list.pattern[2].begin() + 1, list.pattern[2].begin() + 4), "TMP");
    EXPECT_EQ(std::string(list.pattern[3].begin() + 1, list.pattern[3].begin() + 4), "  $");
    EXPECT_EQ(Text(list.limitDay[2]), "15");
    EXPECT_EQ(Text(list.limitMonth[2]), "03");
    EXPECT_EQ(Text(list.limitYear[3]), "1990");
    EXPECT_EQ(list.limitMonth[4][0], '\0');
}

// Limits of this century are stored and read as the four digits they are.
TEST(LoadConfig, YearsAfter1999ComeBackAsTheyAre) {
    const std::string file = ExtRecord('Y', "LOG", "01", "01", "2000") +
                             ExtRecord('Y', "TMP", "24", "12", "2024") +
                             ExtRecord('Y', "OLD", "31", "12", "2079") +
                             ExtRecord('Y', "BAK", "??", "??", "19??") + Repeat(EmptyExt('Y'), 6);
    ConfigProgram c;
    c.dir.Write(kFile, file + Drives('N', "000000"));
    bool loaded = false;
    LoadConfig(c.g, kPath, ConfigSection::Extensions, loaded);
    ASSERT_EQ(c.g.ExtensionCount, 4);
    const auto& list = c.g.ExtensionList;
    EXPECT_EQ(Text(list.limitYear[1]), "2000");
    EXPECT_EQ(Text(list.limitYear[2]), "2024");
    EXPECT_EQ(Text(list.limitYear[3]), "2079");
    EXPECT_EQ(Text(list.limitYear[4]), "19??");
    SaveConfig(c.g, kPath, ConfigSection::Extensions);
    EXPECT_EQ(c.File(), file + Drives('N', "000000"));
}

TEST(LoadConfig, RecordOneSayingNLeavesTheListAsItWas) {
    ConfigProgram c;
    // Record one decides for the section: it says N, so its BAK is not taken and the list in
    // memory stays.
    const std::string file = ExtRecord('N', "BAK", "??", "??", "19??") + Repeat(EmptyExt('N'), 9);
    c.dir.Write(kFile, file);
    c.AddExtension("OLD", "??", "??", "19??");
    c.AddExtension("TMP", "01", "02", "1990");
    const ExtensionTables before = c.g.ExtensionList;
    bool loaded = false;
    LoadConfig(c.g, kPath, ConfigSection::Extensions, loaded);
    EXPECT_EQ(c.g.ExtensionCount, 2);
    EXPECT_EQ(c.g.ExtensionList.pattern, before.pattern);
    EXPECT_EQ(c.g.ExtensionList.limitMonth, before.limitMonth);
    EXPECT_EQ(c.File(), file);
}

TEST(LoadConfig, AnAbsentFileIsCreatedEmpty) {
    ConfigProgram c;
    c.Select("C");
    bool loaded = false;
    LoadConfig(c.g, kPath, ConfigSection::Drives, loaded);
    EXPECT_TRUE(c.Exists());
    // Zero bytes, not sixteen empty records: a load writes no records. Such a file reads as
    // nothing stored, which is why C is dropped too.
    EXPECT_EQ(c.File(), "");
    EXPECT_EQ(c.Selected(), "");
}

// A fixed seed gives the same bytes on each run, so a failure can be repeated.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& ch : s) ch = static_cast<char>(gen() & 0xFF);
    return s;
}

// Whatever the file holds, a load reads it without harm and never changes it.
TEST(LoadConfig, AnyContentIsReadWithoutChangingIt) {
    // Too short, far too long, random drive records, random bytes behind valid flags, and control
    // characters that the panel then has to draw.
    const std::vector<std::string> contents = {
        "YBAK1",
        RandomBytes(size_t{5} * 1024 * 1024, 7),
        Repeat(EmptyExt('N'), 10) + RandomBytes(72, 11),
        Repeat(EmptyExt('N'), 10) + Repeat("Y1" + RandomBytes(10, 3), 6),
        Repeat("Y" + std::string(11, '\xFF'), 16),
        Repeat(std::string("Y\x01\x1b[2J\t\r\n\x7f\x80zz"), 16),
    };
    for (const std::string& content : contents) {
        ConfigProgram c;
        c.dir.Write(kFile, content);
        bool loaded = false;
        LoadConfig(c.g, kPath, ConfigSection::Drives, loaded);
        LoadConfig(c.g, kPath, ConfigSection::Extensions, loaded);
        DrawExtensionPanel(c.g);  // what the screen does with whatever was loaded
        EXPECT_LE(c.g.ExtensionCount, 10);
        EXPECT_TRUE(c.Selected().empty() || c.Selected() == "C") << c.Selected();
        // Compared outside EXPECT_EQ so that a failure prints the size, not megabytes of content.
        EXPECT_TRUE(c.File() == content) << "size " << content.size();
    }
}

// A directory in the file's place is a file error: it reaches the program-wide trap.
TEST(ConfigFile, ADirectoryInItsPlaceEndsThroughTheTrap) {
    const std::vector<std::function<void(GlobalState&)>> calls = {
        [](GlobalState& g) { SaveConfig(g, kPath, ConfigSection::Drives); },
        [](GlobalState& g) { SaveConfig(g, kPath, ConfigSection::Extensions); },
        [](GlobalState& g) { LoadConfig(g, kPath, ConfigSection::Drives, g.DrivesChosen); },
        [](GlobalState& g) { LoadConfig(g, kPath, ConfigSection::Extensions, g.DrivesChosen); },
        [](GlobalState& g) { ConfigHousekeeping(g, kPath); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        ConfigProgram c;
        c.dir.MakeDir(kFile);
        c.p.keys.Type("x");
        // The trap returns 0 after an error too, so ErrorNumber is what tells a trapped error from
        // a run without one, where it stays 0.
        EXPECT_EQ(UnderProgramTrap(c.g, [&] { calls[i](c.g); }), 0) << i;
        EXPECT_NE(c.g.ErrorNumber, 0) << i;
        EXPECT_TRUE(c.dir.Exists(kFile)) << i;
    }
}

// A CONFIG.KSX that is another name of a file of the user's (a hard link)
// is never written nor deleted: the save and the housekeeping are passed
// over as on a write-protected drive, and the file keeps its bytes, whichever
// name it is read by.
TEST(ConfigFile, AHardLinkedFileIsLeftAsItIs) {
    struct Call {
        const char* name;
        // Goes into ProgramSection before the call, because the wording and place of the message
        // depend on it.
        Section section;
        std::function<void(GlobalState&)> run;
        std::string shown;
    };
    const std::vector<Call> calls = {
        {"save drives", Section::DriveSelect,
         [](GlobalState& g) { SaveConfigShown(g, kPath, ConfigSection::Drives); },
         "DRIVE C: WRITE PROTECTED"},
        {"save extensions", Section::ExtensionSelect,
         [](GlobalState& g) { SaveConfigShown(g, kPath, ConfigSection::Extensions); },
         "  PROTECTED!"},
        {"housekeeping", Section::Termination,
         [](GlobalState& g) { ConfigHousekeepingShown(g, kPath); },
         "BYPASSING CONFIGURATION FILE HOUSEKEEPING!"},
    };
    const std::string other = Repeat(EmptyExt('N'), 16);  // housekeeping would delete it
    for (const Call& call : calls) {
        ConfigProgram c;
        c.dir.Write("OTHER.DAT", other);
        // Both names now lead to the same bytes, so a write through CONFIG.KSX would change
        // OTHER.DAT as well.
        ASSERT_EQ(::link((c.dir / "OTHER.DAT").c_str(), (c.dir / kFile).c_str()), 0);
        c.Select("C");
        c.AddExtension("BAK", "??", "??", "19??");
        ScreenLog log;
        c.p.console.AttachFrontEnd(&log);
        c.g.ProgramSection = call.section;
        call.run(c.g);
        EXPECT_EQ(c.File(), other) << call.name;
        EXPECT_EQ(c.dir.Read("OTHER.DAT"), other) << call.name;
        EXPECT_TRUE(log.Showed(call.shown)) << call.name;
    }
}

struct KeepCase {
    std::string name;
    std::function<void(ConfigProgram&)> setUp;
    bool kept;
};
void PrintTo(const KeepCase& c, std::ostream* os) {
    *os << c.name;
}

class Housekeeping : public ::testing::TestWithParam<KeepCase> {};

TEST_P(Housekeeping, DeletesAFileWithNothingInIt) {
    ConfigProgram c;
    GetParam().setUp(c);
    ASSERT_TRUE(c.Exists());
    const std::string before = c.File();
    ConfigHousekeeping(c.g, kPath);
    EXPECT_EQ(c.Exists(), GetParam().kept);
    if (GetParam().kept) {
        EXPECT_EQ(c.File(), before);
    }
}

// A file goes when its size fits this program's records and it holds nothing to keep. Three N
// records and one byte make 37 bytes, not a multiple of 12, and 17 records make 204, past the 192
// of a full file; both stay though no record says Y. Zero bytes and sixteen N records are deleted.
// So is a file one drive record short, 15 x 12 = 180 bytes, even though it marks C.
INSTANTIATE_TEST_SUITE_P(
    Cases, Housekeeping,
    ::testing::Values(
        KeepCase{"CreatedByALoad",
                 [](ConfigProgram& c) {
                     LoadConfig(c.g, kPath, ConfigSection::Extensions, c.g.DrivesChosen);
                 },
                 false},
        KeepCase{"DriveCSaved",
                 [](ConfigProgram& c) {
                     c.Select("C");
                     SaveConfig(c.g, kPath, ConfigSection::Drives);
                 },
                 true},
        KeepCase{"ExtensionsSaved", [](ConfigProgram& c) { c.dir.Write(kFile, kThreeExtensions); },
                 true},
        KeepCase{"BothSectionsSavedEmpty",
                 [](ConfigProgram& c) {
                     c.Select("");
                     SaveConfig(c.g, kPath, ConfigSection::Drives);
                     SaveConfig(c.g, kPath, ConfigSection::Extensions);
                 },
                 false},
        // Not a file this program could have written: someone else's, left alone.
        KeepCase{"ForeignTenMegabytes",
                 [](ConfigProgram& c) {
                     c.dir.Write(kFile, std::string(size_t{10} * 1024 * 1024, 'x'));
                 },
                 true},
        KeepCase{"NotWholeRecords",
                 [](ConfigProgram& c) { c.dir.Write(kFile, Repeat(EmptyExt('N'), 3) + "N"); },
                 true},
        KeepCase{"SeventeenRecords",
                 [](ConfigProgram& c) { c.dir.Write(kFile, Repeat(EmptyExt('N'), 17)); }, true},
        KeepCase{"OneDriveRecordMissing",
                 [](ConfigProgram& c) {
                     c.dir.Write(kFile, Repeat(EmptyExt('N'), 10) + Drives('Y', "00100"));
                 },
                 false}),
    [](const auto& instance) { return instance.param.name; });

TEST(Termination, EndsOnABlankScreenAfterTidyingTheFile) {
    ConfigProgram c;
    LoadConfig(c.g, kPath, ConfigSection::Drives, c.g.DrivesChosen);
    ASSERT_TRUE(c.Exists());
    c.p.console.SetCursor(3, 3);
    c.p.console.WriteText("left over");
    EXPECT_EQ(UnderProgramTrap(c.g, [&] { TerminateProgram(c.g); }), 0);
    EXPECT_EQ(c.g.ErrorNumber, 0);
    EXPECT_EQ(c.g.ProgramSection, Section::Termination);
    EXPECT_FALSE(c.Exists());
    // ASSERT stops at the first wrong cell instead of reporting each one.
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column)
            ASSERT_EQ(c.p.console.ShownCell(row, column), (Cell{' ', 15, 0}))
                << row << "," << column;
}

// The drive under the file refuses the write test: drive C as an access error
// (5) or write-protected (3), a missing drive root as not ready (2).
struct CheckCase {
    std::string name;
    bool driveD;        // the file on drive D, whose root is missing
    ErrorCode refusal;  // how drive C refuses the write test
    // Cast to Section: 1, 2 and 3 are the drive, extension and ending screens, which word and
    // place the message differently.
    int programSection;
    std::function<void(GlobalState&, const std::string&)> call;
    int row, column;
    std::string shown;  // "" when no message is expected
    // Whether CONFIG.KSX is there afterwards. The load in LoadGoesOn creates it, since a refused
    // write test stops saving and tidying but not loading.
    bool fileMade;
};
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr ErrorCode kAccessError = ErrorCode::PathFileAccessError;

class WriteCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(WriteCheck, ChoosesTheMessageAndTouchesNothing) {
    const CheckCase& x = GetParam();
    TempDir dir;
    TestProgram p{DriveMap{{std::nullopt, std::nullopt, dir.path(), dir / "missing"}, dir.path()}};
    ForwardingDisk disk(*p.disk);
    // Runs ahead of the write test and refuses it while the current directory is on C. For a file
    // on D it throws nothing and the missing root is what fails, so `refusal` plays no part there.
    disk.beforeWriteCheck = [&] {
        if (disk.CurrentDirectory()[0] == 'C') throw HostError(x.refusal);
    };
    // A second host over p's fakes, with the wrapped disk in place of p's own; the calls therefore
    // work on g, not on p.g.
    Host host{p.console, p.keys, p.clock, p.sound, p.printer, disk, MemoryFigures{}, std::string{}};
    GlobalState g(host);
    ScreenLog log;
    p.console.AttachFrontEnd(&log);
    g.ProgramSection = static_cast<Section>(x.programSection);
    const std::string path = x.driveD ? "D:\\CONFIG.KSX" : kPath;
    x.call(g, path);
    if (x.shown.empty()) {
        EXPECT_FALSE(log.Showed("DRIVE"));
    } else {
        EXPECT_TRUE(log.ShowedAt(x.row, x.column, x.shown)) << x.shown;
    }
    EXPECT_EQ(dir.Exists(kFile), x.fileMade);
    EXPECT_EQ(g.CurrentDrive, x.driveD ? 4 : 3);
}

void Save1(GlobalState& g, const std::string& path) {
    SaveConfigShown(g, path, ConfigSection::Drives);
}
void Save2(GlobalState& g, const std::string& path) {
    SaveConfigShown(g, path, ConfigSection::Extensions);
}
void Load1(GlobalState& g, const std::string& path) {
    LoadConfigShown(g, path, ConfigSection::Drives, g.DrivesChosen);
}
void Tidy(GlobalState& g, const std::string& path) {
    ConfigHousekeepingShown(g, path);
}

// NotReadyOnTheExtensionScreen loads the drive section, yet its message appears at row 15, column
// 8: the place follows ProgramSection, not the part of the file asked for. With section 3 a
// missing drive is passed over in silence, while a refused write test is announced.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteCheck,
    ::testing::Values(
        CheckCase{"SaveOnTheDriveScreen", false, kAccessError, 1, Save1, 11, 29,
                  "DRIVE C: WRITE PROTECTED", false},
        CheckCase{"SaveOnTheExtensionScreen", false, kAccessError, 2, Save2, 16, 11, "  PROTECTED!",
                  false},
        // Only writing needs the write test to pass: the load goes on.
        CheckCase{"LoadGoesOn", false, kAccessError, 1, Load1, 11, 16,
                  "NO DRIVE INFORMATION STORED", true},
        CheckCase{"HousekeepingBypassed", false, kAccessError, 3, Tidy, 11, 6,
                  "DRIVE C: WRITE PROTECTED! - BYPASSING CONFIGURATION FILE HOUSEKEEPING!", false},
        CheckCase{"NotReadyOnTheDriveScreen", true, kAccessError, 1, Save1, 11, 32,
                  "DRIVE D: NOT READY", false},
        CheckCase{"NotReadyOnTheExtensionScreen", true, kAccessError, 2, Load1, 15, 8,
                  " DRIVE D: NOT READY", false},
        CheckCase{"NotReadyAtTheEndSaysNothing", true, kAccessError, 3, Tidy, 0, 0, "", false}),
    [](const auto& instance) { return instance.param.name; });

// Set for the inner run of the test below; its value is the directory mounted read-only.
constexpr const char* kReadOnlyDirVariable = "KESTRIX_TEST_READ_ONLY_DIR";

// Run inside a private mount namespace where the directory is mounted read-only.
void EndOnReadOnlyDrive(const std::string& dir) {
    TestProgram p{DriveMap{{std::nullopt, std::nullopt, dir}, dir}};
    ScreenLog log;
    p.console.AttachFrontEnd(&log);
    p.g.ConfigPath = kPath;
    EXPECT_EQ(UnderProgramTrap(p.g, [&] { TerminateProgram(p.g); }), 0);
    EXPECT_EQ(p.g.ErrorNumber, 0);
    EXPECT_TRUE(
        log.Showed("DRIVE C: WRITE PROTECTED! - BYPASSING CONFIGURATION FILE HOUSEKEEPING!"));
    // The message began at this cell; it is blank again, so the log is needed to tell that it was
    // shown.
    EXPECT_EQ(p.console.ShownCell(11, 6), (Cell{' ', 15, 0}));
}

// Runs itself twice. The outer run finds the variable unset, prepares the file and starts this
// same program again inside a private mount namespace, filtered to this test. The inner run finds
// the variable set, does its checks on the read-only directory and returns before it could start a
// third. The mount stays inside that namespace, so the outer run still has an ordinary directory
// to read and remove.
TEST(Termination, WriteProtectedDriveKeepsTheFile) {
    if (const char* dir = std::getenv(kReadOnlyDirVariable)) {
        EndOnReadOnlyDrive(dir);
        return;
    }
    if (std::system("unshare -rm true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no private mount namespace here";
    TempDir dir;
    const std::string content = Repeat(EmptyExt('N'), 16);  // would be deleted if writable
    dir.Write(kFile, content);
    char self[4096];
    // readlink adds no NUL, hence the byte kept free here and the one written below.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    const std::string d = "'" + dir.path() + "'";
    // Exit status 77 from the shell: the read-only mount itself was refused.
    const std::string command = std::string(kReadOnlyDirVariable) + "=" + d +
                                " unshare -rm sh -c \"mount --bind " + d + " " + d +
                                " && mount -o remount,bind,ro " + d + " || exit 77; exec '" + self +
                                "' --gtest_filter=Termination.WriteProtectedDriveKeepsTheFile\"";
    const int status = std::system(command.c_str());
    // system gives a wait status, whose exit code is valid only after a normal exit. Since exec
    // replaces the shell, that code is the inner test's own, nonzero if a check failed.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "read-only bind mount not permitted";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the run on the read-only drive failed";
    EXPECT_EQ(dir.Read(kFile), content);
}

}  // namespace
}  // namespace kestrix

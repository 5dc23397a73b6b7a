#include "flow/runs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/delete_file.h"
#include "flow/flow_screens.h"
#include "screens/colour_scheme.h"
#include "screens/key_wait.h"
#include "screens/list_view.h"
#include "screens/toolkit.h"
#include "support/fileops_fixture.h"
#include "support/host_errors.h"
#include "support/isolated.h"
#include "support/long_paths.h"
#include "support/screen_checks.h"
#include "support/search_helpers.h"

namespace kestrix {
namespace {

using namespace kestrix::testing;
namespace fs = std::filesystem;

void MakeReadOnly(const std::string& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

TEST(GroupRun, DeleteChecksEachDriveOnceAndMarksWhatItMeets) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    for (const char* name :
         {"c/A/1.BAK", "c/A/2.BAK", "d/3.BAK", "d/4.BAK", "c/5.BAK", "c/7.BAK", "c/8.BAK"}) {
        tmp.Write(name, name);
    }
    MakeReadOnly(tmp / "d/4.BAK");
    const int s1 = f.Add("C:\\A\\1.BAK", 32);
    const int s2 = f.Add("C:\\A\\2.BAK", 0);
    const int s3 = f.Add("D:\\3.BAK", 32);
    const int s4 = f.Add("D:\\4.BAK", 33);
    const int s5 = f.Add("C:\\5.BAK", 32);
    const int s6 = f.Add("C:\\A\\1.BAK", 32);  // listed twice
    const int s7 = f.Add("C:\\7.BAK", 32);
    const int s8 = f.Add("C:\\8.BAK", 32);
    MakeReadOnly(tmp / "c/7.BAK");  // became read-only after the search
    tmp.Write("c/8.NEW", "another file");
    fs::rename(tmp / "c/8.NEW", tmp / "c/8.BAK");  // another file now stands there
    f.g.FileOperation = Operation::Delete;

    EXPECT_EQ(GroupRun(f.g), FlowState::ReadOnlyScreen);
    EXPECT_EQ(f.disk.writeCheckedOn, (std::vector<char>{'C', 'D', 'C'}));
    for (int s : {s1, s2, s3, s5, s6}) EXPECT_EQ(f.State(s), EntryState::Done) << s;
    EXPECT_EQ(f.State(s4), EntryState::ReadOnly);
    EXPECT_EQ(f.State(s7), EntryState::ReadOnly);
    EXPECT_EQ(f.State(s8), EntryState::Replaced);
    for (const char* gone : {"c/A/1.BAK", "c/A/2.BAK", "d/3.BAK", "c/5.BAK"})
        EXPECT_FALSE(tmp.Exists(gone));
    EXPECT_EQ(tmp.Read("d/4.BAK"), "d/4.BAK");
    EXPECT_EQ(tmp.Read("c/7.BAK"), "c/7.BAK");
    EXPECT_EQ(tmp.Read("c/8.BAK"), "another file");
    EXPECT_EQ(f.g.ReadOnlyFound, ListMode::ReadOnly);
    EXPECT_EQ(f.g.FileOperation, Operation::None);
    EXPECT_EQ(f.g.CancelFlag, Cancel::GoOn);

    // A second run leaves every marked entry as it is.
    const std::vector<MatchEntry> before = f.g.MatchTable;
    const size_t checks = f.disk.writeCheckedOn.size();
    EXPECT_EQ(GroupRun(f.g), FlowState::ReadOnlyScreen);
    for (int s = 1; s <= f.g.MatchCount; ++s)
        EXPECT_EQ(f.State(s), before[static_cast<size_t>(s)].state);
    EXPECT_EQ(f.disk.writeCheckedOn.size(), checks);
    EXPECT_EQ(tmp.Read("c/8.BAK"), "another file");
}

// Enough files in enough directories that the disk deletes several at once.
TEST(GroupRun, ADeleteOfManyDirectoriesMarksEachEntryAndCountsWhatItFreed) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    RecreateMatchTable(f.g, 200);
    f.g.MatchCapacity = 200;
    std::vector<int> slots;
    std::vector<std::string> hosts;
    for (int d = 0; d < 10; ++d)
        for (int n = 0; n < 10; ++n) {
            const std::string dos =
                "C:\\D" + std::to_string(d) + "\\F" + std::to_string(n) + ".BAK";
            tmp.Write("c/D" + std::to_string(d) + "/F" + std::to_string(n) + ".BAK",
                      std::string(5000, 'x'));
            hosts.push_back(f.HostPath(dos));
            slots.push_back(f.Add(dos, 32));
        }
    const int twice = f.Add("C:\\D0\\F0.BAK", 32);
    MakeReadOnly(hosts[13]);
    tmp.Write("c/D2/F4.NEW", "another file");
    fs::rename(tmp / "c/D2/F4.NEW", hosts[24]);
    fs::remove(hosts[35]);
    int64_t freed = 0;
    for (size_t i = 0; i < hosts.size(); ++i) {
        struct stat st {};
        if (i != 13 && i != 24 && ::stat(hosts[i].c_str(), &st) == 0) freed += st.st_blocks * 512;
    }
    f.g.FileOperation = Operation::Delete;

    EXPECT_EQ(GroupRun(f.g), FlowState::ReadOnlyScreen);
    for (size_t i = 0; i < slots.size(); ++i) {
        const EntryState expected = i == 13   ? EntryState::ReadOnly
                                    : i == 24 ? EntryState::Replaced
                                              : EntryState::Done;
        EXPECT_EQ(f.State(slots[i]), expected) << hosts[i];
        EXPECT_EQ(fs::exists(hosts[i]), i == 13 || i == 24) << hosts[i];
    }
    EXPECT_EQ(f.State(twice), EntryState::Done);
    EXPECT_EQ(tmp.Read("c/D2/F4.BAK"), "another file");
    EXPECT_EQ(f.g.DriveStats[3].netChange, -freed);
    EXPECT_EQ(f.disk.writeCheckedOn, std::vector<char>{'C'});
}

// An error that ends the run is told once the other files were dealt with;
// the table says what became of each.
TEST(GroupRun, AnErrorEndsTheDeleteOnceTheOthersAreMarked) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    for (const char* name : {"c/A/1.BAK", "c/A/2.BAK", "c/B/3.BAK"}) tmp.Write(name, name);
    const int s1 = f.Add("C:\\A\\1.BAK", 32);
    const int s2 = f.Add("C:\\A\\2.BAK", 32);
    const int s3 = f.Add("C:\\B\\3.BAK", 32);
    f.disk.beforeDelete = [](std::string_view path) {
        if (path.ends_with("2.BAK")) throw HostError(ErrorCode::DiskNotReady, std::string(path));
    };
    f.g.FileOperation = Operation::Delete;

    EXPECT_EQ(CodeOf([&] { GroupRun(f.g); }), ErrorCode::DiskNotReady);
    EXPECT_EQ(f.State(s1), EntryState::Done);
    EXPECT_EQ(f.State(s2), EntryState::Pending);
    EXPECT_EQ(f.State(s3), EntryState::Done);
    EXPECT_EQ(tmp.Read("c/A/2.BAK"), "c/A/2.BAK");
    EXPECT_FALSE(tmp.Exists("c/B/3.BAK"));
}

TEST(GroupRun, EndsAtTheFirstEmptySlot) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    tmp.Write("c/1.BAK", "1");
    tmp.Write("c/3.BAK", "3");
    f.Add("C:\\1.BAK", 32);
    f.Add("C:\\2.BAK", 32);
    f.Add("C:\\3.BAK", 32);
    f.g.MatchTable[2] = MatchEntry{};
    EXPECT_EQ(GroupRun(f.g), FlowState::MatchList);
    EXPECT_FALSE(tmp.Exists("c/1.BAK"));
    EXPECT_TRUE(tmp.Exists("c/3.BAK"));
}

TEST(GroupRun, CopyThenMove) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    tmp.MakeDir("d/OUT");
    for (const char* name : {"c/P.BAK", "c/R.BAK", "c/M.BAK", "c/O.BAK"}) tmp.Write(name, name);
    MakeReadOnly(tmp / "c/R.BAK");
    MakeReadOnly(tmp / "c/O.BAK");
    const int plain = f.Add("C:\\P.BAK", 32);
    const int readOnly = f.Add("C:\\R.BAK", 33);
    const int moved = f.Add("C:\\M.BAK", 32);
    const int markedRo = f.Add("C:\\O.BAK", 33);
    f.g.MatchTable[static_cast<size_t>(moved)].state = EntryState::Done;
    f.g.MatchTable[static_cast<size_t>(markedRo)].state = EntryState::ReadOnly;

    f.g.FileOperation = Operation::Copy;
    f.g.DestinationPath = "D:\\OUT\\";
    EXPECT_EQ(GroupRun(f.g), FlowState::MatchList);
    EXPECT_EQ(tmp.Read("d/OUT/P.BAK"), "c/P.BAK");
    EXPECT_TRUE(StatOf(tmp / "d/OUT/R.BAK").readOnly);
    EXPECT_TRUE(StatOf(tmp / "d/OUT/O.BAK").readOnly);
    EXPECT_FALSE(StatOf(tmp / "d/OUT/P.BAK").readOnly);
    EXPECT_FALSE(tmp.Exists("d/OUT/M.BAK"));
    EXPECT_EQ(f.State(plain), EntryState::Pending);  // a copy is never marked
    EXPECT_EQ(f.State(readOnly), EntryState::Pending);
    EXPECT_EQ(f.g.FileOperation, Operation::None);
    EXPECT_EQ(f.g.DestinationPath, "");
    EXPECT_EQ(f.program.TextAt(21, 8, 8), "C:\\O.BAK");

    // Written to since the search: no longer the file the user saw listed,
    // so the move leaves it, listed as pending.
    tmp.Write("c/P.BAK", "newer contents");
    f.g.FileOperation = Operation::Move;
    f.g.DestinationPath = "D:\\OUT\\";
    EXPECT_EQ(GroupRun(f.g), FlowState::ReadOnlyScreen);
    EXPECT_EQ(f.State(plain), EntryState::Replaced);
    EXPECT_EQ(tmp.Read("c/P.BAK"), "newer contents");
    EXPECT_EQ(tmp.Read("d/OUT/P.BAK"), "c/P.BAK");
    EXPECT_EQ(f.State(readOnly), EntryState::ReadOnly);
    EXPECT_TRUE(tmp.Exists("c/R.BAK"));
    EXPECT_EQ(f.State(moved), EntryState::Done);
    EXPECT_EQ(f.State(markedRo), EntryState::ReadOnly);
    EXPECT_TRUE(tmp.Exists("c/M.BAK"));
}

TEST(GroupRun, NoTransferReplacesAFileAMoveHasPutThere) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    tmp.MakeDir("d/OUT");
    tmp.Write("c/X/A.BAK", "from X");
    tmp.Write("c/Y/A.BAK", "from Y");
    tmp.Write("c/Z/A.BAK", "from Z");
    const int x = f.Add("C:\\X\\A.BAK", 32);
    const int y = f.Add("C:\\Y\\A.BAK", 32);
    const int z = f.Add("C:\\Z\\A.BAK", 32);
    f.g.FileOperation = Operation::Move;
    f.g.DestinationPath = "D:\\OUT\\";
    EXPECT_EQ(GroupRun(f.g), FlowState::MatchList);
    EXPECT_EQ(f.State(x), EntryState::Done);
    EXPECT_EQ(f.State(y), EntryState::Pending);
    EXPECT_EQ(f.State(z), EntryState::Pending);
    EXPECT_EQ(tmp.Read("d/OUT/A.BAK"), "from X");
    EXPECT_EQ(tmp.Read("c/Y/A.BAK"), "from Y");
    EXPECT_EQ(tmp.Read("c/Z/A.BAK"), "from Z");

    // Nor does a later copy; a file that was there before any move is replaced.
    tmp.Write("d/OUT/B.BAK", "older");
    tmp.Write("c/B.BAK", "newer");
    f.Add("C:\\B.BAK", 32);
    f.g.FileOperation = Operation::Copy;
    f.g.DestinationPath = "D:\\OUT\\";
    GroupRun(f.g);
    EXPECT_EQ(tmp.Read("d/OUT/A.BAK"), "from X");
    EXPECT_EQ(tmp.Read("d/OUT/B.BAK"), "newer");
}

// A front end that only notes the last console version it was shown.
struct LastShown : FrontEnd {
    std::optional<uint64_t> version;
    void Present(const Console& console) override { version = console.Version(); }
};

// Each piece of work that may block (the space figures, the copy, the
// delete) starts only once the screen drawn before it has been shown.
TEST(GroupRun, TheScreenIsShownBeforeEachPieceOfWork) {
    for (const Operation op : {Operation::Move, Operation::Copy, Operation::Delete}) {
        TempDir tmp;
        FileOpsProgram f(tmp.path());
        LastShown shown;
        f.program.console.AttachFrontEnd(&shown);
        tmp.MakeDir("d/OUT");
        tmp.Write("c/A.BAK", "a");
        tmp.Write("c/B.BAK", "b");
        f.Add("C:\\A.BAK", 32);
        f.Add("C:\\B.BAK", 32);
        std::vector<std::string> seen, unseen;
        const auto check = [&](const std::string& work) {
            const bool current = shown.version == f.program.console.Version();
            (current ? seen : unseen).push_back(work + " " + f.program.TextAt(21, 8, 9));
        };
        f.disk.beforeWrite = [&](int) { check("write"); };
        f.disk.beforeDelete = [&](std::string_view p) { check("delete " + std::string(p)); };
        f.disk.beforeDriveSpace = [&](int) { check("space"); };
        f.g.FileOperation = op;
        f.g.DestinationPath = "D:\\OUT\\";
        GroupRun(f.g);
        EXPECT_FALSE(seen.empty());
        EXPECT_EQ(unseen, std::vector<std::string>{}) << static_cast<int>(op);
        f.program.console.AttachFrontEnd(nullptr);
    }
}

// Deletes from C: and a write-protected D:, given up at D:'s prompt: what
// differs from the expected end, or nothing.
std::string EscapeAtTheDrivePrompt() {
    TempDir tmp;
    for (const char* name : {"c/1.BAK", "c/2.BAK", "d/3.BAK", "c/4.BAK"}) tmp.Write(name, name);
    if (!MountReadOnly(tmp / "d")) return "read-only mount failed";
    FileOpsProgram f(tmp.path());
    for (const char* path : {"C:\\1.BAK", "C:\\2.BAK", "D:\\3.BAK", "C:\\4.BAK"}) f.Add(path, 32);
    f.program.keys.Type("\r");  // try again: still write-protected
    f.program.keys.Type("\x1b");
    const FlowState next = GroupRun(f.g);
    std::string failed;
    if (next != FlowState::MatchList) failed += "next screen; ";
    if (f.State(1) != EntryState::Done || f.State(2) != EntryState::Done)
        failed += "done entries not marked; ";
    if (f.State(3) != EntryState::Pending || f.State(4) != EntryState::Pending)
        failed += "rest not pending; ";
    if (tmp.Exists("c/1.BAK") || tmp.Exists("c/2.BAK")) failed += "deleted files remain; ";
    if (!tmp.Exists("d/3.BAK") || !tmp.Exists("c/4.BAK")) failed += "a file was lost; ";
    if (f.g.CancelFlag != Cancel::Abandon || f.g.FileOperation != Operation::None)
        failed += "flags; ";
    if (f.g.LastDeletePath != "") failed += "LastDeletePath kept; ";
    if (f.program.keys.Pending() != 0) failed += "keys left; ";
    return failed;
}

TEST(GroupRun, EscapeAtTheDrivePromptKeepsWhatWasDone) {
    const auto result = RunInMountNamespace(EscapeAtTheDrivePrompt);
    if (!result) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(*result, "");
}

TEST(DeleteFile, ANotReadyDriveAsksWithTheClockUntilEscape) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    tmp.Write("d/X.BAK", "x");
    fs::remove_all(f.dRoot);
    f.g.LastDeletePath = "C:\\OLD.BAK";
    f.program.keys.Type("\r");  // try again: still not ready
    f.program.keys.Type("\x1b");
    DeleteFile(f.g, "D:\\X.BAK", nullptr, f.prompts);
    EXPECT_EQ(f.g.CancelFlag, Cancel::Abandon);
    EXPECT_EQ(f.g.LastDeletePath, "");
    EXPECT_EQ(f.g.CurrentDrive, 4);
    EXPECT_EQ(f.program.TextAt(16, 10, 25), "DISK DRIVE D: NOT READY! ");
    EXPECT_EQ(f.program.TextAt(2, 53, 6), WeekdayText(f.program.clock.now));
    EXPECT_EQ(f.program.keys.Pending(), 0u);
}

TEST(IndividualRun, KeysDecideEachEntryAndBypassedOnesComeBack) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    tmp.MakeDir("d/OUT");
    for (const char* name : {"c/E1.BAK", "c/E2.BAK", "c/E3.BAK", "c/E4.BAK", "c/E5.BAK"})
        tmp.Write(name, name);
    MakeReadOnly(tmp / "c/E3.BAK");
    const int e1 = f.Add("C:\\E1.BAK", 32);
    const int e2 = f.Add("C:\\E2.BAK", 32);
    const int e3 = f.Add("C:\\E3.BAK", 33);
    const int e4 = f.Add("C:\\E4.BAK", 32);
    const int e5 = f.Add("C:\\E5.BAK", 32);
    f.g.MatchTable[static_cast<size_t>(e5)].state = EntryState::Done;
    f.g.IndividualMode = 1;
    // X is not a choice; D deletes; Space bypasses; M without a destination
    // is refused; D on a read-only file marks it; Escape leaves the run.
    for (const char* key : {"X", "D", " ", "M", "D", "\x1b"}) f.program.keys.Type(key);
    EXPECT_EQ(IndividualRun(f.g), FlowState::MatchList);
    EXPECT_EQ(f.State(e1), EntryState::Done);
    EXPECT_EQ(f.State(e2), EntryState::Pending);
    EXPECT_EQ(f.State(e3), EntryState::ReadOnly);
    EXPECT_EQ(f.State(e4), EntryState::Pending);
    EXPECT_FALSE(tmp.Exists("c/E1.BAK"));
    EXPECT_TRUE(tmp.Exists("c/E2.BAK") && tmp.Exists("c/E3.BAK") && tmp.Exists("c/E4.BAK"));
    EXPECT_EQ(f.g.ReadOnlyFound, ListMode::Remaining);
    EXPECT_EQ(f.g.IndividualMode, 0);
    EXPECT_EQ(f.g.FileOperation, Operation::None);
    EXPECT_EQ(f.program.keys.Pending(), 0u);
    // The last entry offered stands on the screen.
    EXPECT_NE(f.program.TextAt(10, 3, 40).find("C:\\E4.BAK"), std::string::npos);

    // A second run offers the bypassed entry again; every delete is checked.
    f.g.IndividualMode = 1;
    f.g.DestinationPath = "D:\\OUT\\";
    for (const char* key : {"D", "C"}) f.program.keys.Type(key);
    EXPECT_EQ(IndividualRun(f.g), FlowState::ReadOnlyScreen);
    EXPECT_EQ(f.State(e2), EntryState::Done);
    EXPECT_FALSE(tmp.Exists("c/E2.BAK"));
    EXPECT_EQ(f.State(e4), EntryState::Pending);
    EXPECT_EQ(tmp.Read("d/OUT/E4.BAK"), "c/E4.BAK");
    EXPECT_EQ(f.disk.writeCheckedOn, (std::vector<char>{'C', 'C'}));
    EXPECT_EQ(f.g.FileOperation, Operation::None);
}

TEST(IndividualRun, MonochromeSizeLeavesNoDigitOfTheSizeBefore) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    tmp.Write("c/BIG.BAK", std::string(1'048'576, 'x'));
    tmp.Write("c/A.BAK", "abcdef");
    f.Add("C:\\BIG.BAK", 32);
    f.Add("C:\\A.BAK", 32);
    f.g.MonochromeMode = 1;
    InitColourScheme(f.g);
    f.g.IndividualMode = 1;
    for (const char* key : {" ", "\x1b"}) f.program.keys.Type(key);
    IndividualRun(f.g);
    // Only the 6-byte size stands in the right label box.
    EXPECT_EQ(f.program.TextAt(3, 52, 26), std::string(18, ' ') + "6" + std::string(7, ' '));
}

// A size too wide for its picture takes a binary unit inside the right label
// box, the box's shadow and the desktop's border beside it stay as they are,
// and the next, shorter size leaves nothing of it behind, in either presentation.
TEST(IndividualRun, SizeOfAGigabyteFileStaysInsideItsBox) {
    for (const bool mono : {false, true}) {
        TestProgram reference;
        reference.g.MonochromeMode = mono;
        InitColourScheme(reference.g);
        DrawDesktop(reference.g);
        DrawRightLabelBox(reference.g);

        TempDir tmp;
        FileOpsProgram f(tmp.path());
        ASSERT_EQ(::truncate(tmp.Write("c/BIG.BAK").c_str(), 1'500'000'000), 0);  // sparse
        tmp.Write("c/A.BAK", "abcdef");
        f.Add("C:\\BIG.BAK", 32);
        f.Add("C:\\A.BAK", 32);
        f.g.MonochromeMode = mono;
        InitColourScheme(f.g);
        DrawDesktop(f.g);
        f.g.IndividualMode = 1;
        f.program.keys.idleLimitMs = 1000;
        EXPECT_THROW(IndividualRun(f.g), KeysExhausted);  // waiting at the big file
        EXPECT_EQ(f.program.TextAt(3, 64, 12), "   1.4 GiB  ") << mono;

        for (const char* key : {" ", "\x1b"}) f.program.keys.Type(key);
        IndividualRun(f.g);
        const std::string box = mono ? std::string(5, ' ') : std::string(5, '\xDB');
        EXPECT_EQ(f.program.TextAt(3, 61, 17), "         6  " + box) << mono;
        for (int column = 78; column <= 80; ++column)
            EXPECT_EQ(f.program.CellAt(3, column), reference.CellAt(3, column)) << mono;
    }
}

// A path too long for its row, in the individual run's row and on the group
// copy's prompt bar: the drive and the file name in view, and nothing outside
// the row's cells changed.
TEST(IndividualRun, ALongPathStaysInsideItsRowAndTheGroupRunsBar) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    tmp.MakeDir("d/OUT");
    const std::string path = DosPathOf(106, "DEEP.BAK");
    std::filesystem::create_directories(std::filesystem::path(f.HostPath(path)).parent_path());
    tmp.Write(f.HostPath(path).substr(tmp.path().size() + 1), "deep");
    f.Add(path, 32);
    DrawDesktop(f.g);
    const TextPage before = WrittenPage(f.program.console);

    f.g.IndividualMode = 1;
    f.program.keys.idleLimitMs = 1000;
    EXPECT_THROW(IndividualRun(f.g), KeysExhausted);  // waiting at the entry
    std::string shown = f.program.TextAt(10, 18, 62);
    shown.erase(shown.find_last_not_of(" \xDB") + 1);  // the cleared work area is solid
    EXPECT_EQ(shown.substr(0, 3), "C:\\") << shown;
    EXPECT_EQ(shown.substr(shown.size() - 9), "\\DEEP.BAK") << shown;
    for (int row = 5; row <= 18; ++row)
        for (const int column : {1, 80})
            EXPECT_EQ(f.program.CellAt(row, column), At(before, row, column)) << row;

    f.g.IndividualMode = 0;
    f.g.FileOperation = Operation::Copy;
    f.g.DestinationPath = "D:\\OUT\\";
    EXPECT_EQ(GroupRun(f.g), FlowState::MatchList);
    EXPECT_EQ(tmp.Read("d/OUT/DEEP.BAK"), "deep");
    const std::string bar = f.program.TextAt(21, 8, 66);
    EXPECT_EQ(bar.substr(0, 3), "C:\\") << bar;
    EXPECT_NE(bar.find("\\DEEP.BAK"), std::string::npos) << bar;
    EXPECT_NE(f.program.CellAt(21, 74).ch, 'K');
}

// A file forty directories down is found with its whole path, listed with
// its name in view, copied and deleted.
TEST(GroupRun, AFileFortyLevelsDeepIsFoundListedCopiedAndDeleted) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    tmp.MakeDir("d/OUT");
    std::string host = "c";
    std::string dos = "C:";
    for (int level = 10; level < 50; ++level) {
        host += "/LEVEL" + std::to_string(level);
        dos += "\\LEVEL" + std::to_string(level);
    }
    tmp.MakeDir(host);
    tmp.Write(host + "/DEEP.BAK", "deep");
    GiveCapacity(f.g, 300);
    SelectOnly(f.g, 3);
    AddExtension(f.g, "BAK");
    SearchOnScreen(f.g);
    ASSERT_EQ(f.g.MatchCount, 1);
    EXPECT_EQ(f.g.MatchTable[1].path, dos + "\\DEEP.BAK");
    EXPECT_GT(f.g.MatchTable[1].path.size(), 300u);

    ShowMatchList(f.g);
    std::string row = f.program.TextAt(5, 18, 62);
    row.erase(row.find_last_not_of(" \xDB") + 1);
    EXPECT_EQ(row.substr(0, 3), "C:\\") << row;
    EXPECT_EQ(row.substr(row.size() - 17), "\\LEVEL49\\DEEP.BAK") << row;

    f.g.FileOperation = Operation::Copy;
    f.g.DestinationPath = "D:\\OUT\\";
    GroupRun(f.g);
    EXPECT_EQ(tmp.Read("d/OUT/DEEP.BAK"), "deep");
    f.g.FileOperation = Operation::Delete;
    GroupRun(f.g);
    EXPECT_EQ(f.State(1), EntryState::Done);
    EXPECT_FALSE(tmp.Exists(host + "/DEEP.BAK"));
}

// The group confirmation says what the run will take, on a row of the work
// area it leaves blank: a delete the pending files that may be written, a
// copy every file not yet gone. The row is blank again once it is answered.
TEST(GroupRun, TheConfirmationSaysHowManyFilesAndBytesTheRunTakes) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    tmp.Write("c/A.BAK", std::string(1'000, 'a'));
    tmp.Write("c/B.BAK", std::string(234, 'b'));
    tmp.Write("c/R.BAK", std::string(5'000, 'r'));
    tmp.Write("c/GONE.BAK", std::string(70'000, 'g'));
    f.Add("C:\\A.BAK", 32);
    f.Add("C:\\B.BAK", 32);
    f.Add("C:\\R.BAK", 33);
    f.g.MatchTable[static_cast<size_t>(f.Add("C:\\GONE.BAK", 32))].state = EntryState::Done;
    DrawDesktop(f.g);
    const std::string blank = f.program.TextAt(16, 3, 76);
    const auto scope = [&] {
        std::string text = f.program.TextAt(16, 3, 76);
        text.erase(0, text.find_first_not_of('\xDB'));
        return text.erase(text.find_last_not_of('\xDB') + 1);
    };

    f.program.keys.Type("D");
    EXPECT_EQ(GroupMenuScreen(f.g), FlowState::GroupConfirmation);
    EXPECT_EQ(scope(), " 2 Files, 1,234 Bytes ");
    f.program.keys.Type("N");
    GroupConfirmationScreen(f.g);
    EXPECT_EQ(f.program.TextAt(16, 3, 76), blank);

    f.g.DestinationPath = "D:\\";
    f.program.keys.Type("C");
    EXPECT_EQ(GroupDestinationMenuScreen(f.g), FlowState::GroupConfirmation);
    EXPECT_EQ(scope(), " 3 Files, 6,234 Bytes ");
    f.program.keys.Type("Y");
    EXPECT_EQ(GroupConfirmationScreen(f.g), FlowState::GroupRun);
    EXPECT_EQ(f.program.TextAt(16, 3, 76), blank);
}

// Two matches of one name and one destination: the run puts the first in
// place and leaves the second pending rather than replacing its own work; a
// file that stood there before the run is replaced as ever.
TEST(GroupRun, ARunNeverReplacesAFileItPutInPlace) {
    for (const Operation op : {Operation::Copy, Operation::Move}) {
        TempDir tmp;
        FileOpsProgram f(tmp.path());
        tmp.MakeDir("c/PHONE");
        tmp.MakeDir("d/OUT");
        tmp.Write("c/IMG.JPG", "first, 3 MB");
        tmp.Write("c/PHONE/IMG.JPG", "second, 4000 bytes");
        tmp.Write("c/OLD.JPG", "new");
        tmp.Write("d/OUT/OLD.JPG", "there before the run");
        const int first = f.Add("C:\\IMG.JPG", 32);
        const int second = f.Add("C:\\PHONE\\IMG.JPG", 32);
        f.Add("C:\\OLD.JPG", 32);
        // Put there by an earlier run: this run may replace it.
        const StatFacts before = StatOf(tmp / "d/OUT/OLD.JPG");
        f.g.WrittenThisRun.push_back({before.device, before.inode, 0, before.birth, {}, {}});
        f.g.FileOperation = op;
        f.g.DestinationPath = "D:\\OUT\\";
        GroupRun(f.g);
        const bool move = op == Operation::Move;
        EXPECT_EQ(tmp.Read("d/OUT/IMG.JPG"), "first, 3 MB") << move;
        EXPECT_EQ(tmp.Read("d/OUT/OLD.JPG"), "new") << move;
        EXPECT_EQ(tmp.Read("c/PHONE/IMG.JPG"), "second, 4000 bytes") << move;
        EXPECT_EQ(f.State(second), EntryState::Pending) << move;
        EXPECT_EQ(f.State(first), move ? EntryState::Done : EntryState::Pending);
        EXPECT_EQ(tmp.Exists("c/IMG.JPG"), !move);
    }
}

// A copy's name need not be on the device until the run ends: one flush of
// the destination for the batch. A move's source goes only after its copy's
// name is flushed.
TEST(GroupRun, CopiesFlushTheirDirectoryOnceAndAMoveBeforeEachRemoval) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    tmp.MakeDir("d/OUT");
    for (const char* name : {"c/A.BAK", "c/B.BAK", "c/C.BAK"}) tmp.Write(name, name);
    for (const char* path : {"C:\\A.BAK", "C:\\B.BAK", "C:\\C.BAK"}) f.Add(path, 32);
    f.g.FileOperation = Operation::Copy;
    f.g.DestinationPath = "D:\\OUT\\";
    GroupRun(f.g);
    EXPECT_EQ(f.disk.Steps(),
              (std::vector<std::string>{"rename", "rename", "rename", "flush D:\\OUT\\"}));
    EXPECT_TRUE(f.g.UnflushedDirectories.empty());

    f.disk.events.clear();
    f.g.FileOperation = Operation::Move;
    f.g.DestinationPath = "D:\\OUT\\";
    GroupRun(f.g);
    std::vector<std::string> moves;
    for (const char* path : {"C:\\A.BAK", "C:\\B.BAK", "C:\\C.BAK"})
        moves.insert(moves.end(), {"rename", "flush D:\\OUT\\", std::string("delete ") + path});
    EXPECT_EQ(f.disk.Steps(), moves);
    EXPECT_EQ(tmp.Read("d/OUT/C.BAK"), "c/C.BAK");
}

// File by file, each copy is flushed before the next key is awaited.
TEST(IndividualRun, ACopyIsFlushedBeforeTheNextKey) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    tmp.MakeDir("d/OUT");
    tmp.Write("c/A.BAK", "a");
    tmp.Write("c/B.BAK", "b");
    f.Add("C:\\A.BAK", 32);
    f.Add("C:\\B.BAK", 32);
    f.g.IndividualMode = true;
    f.g.DestinationPath = "D:\\OUT\\";
    f.program.keys.Type("C");
    // B's key never comes: the run is left waiting for it.
    EXPECT_THROW(IndividualRun(f.g), KeysExhausted);
    EXPECT_EQ(f.disk.Steps(), (std::vector<std::string>{"rename", "flush D:\\OUT\\"}));
}

// Two files whose names differ only in case are two aliases on screen; their
// host paths tell them apart: below the individual run's row, and in the
// list on H, the page and its count unchanged, H again back to DOS paths.
TEST(IndividualRun, SameNamedFilesAreToldApartByTheirHostPaths) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    tmp.MakeDir("c/Docs");
    tmp.Write("c/Docs/Draft.BAK", "2020");
    tmp.Write("c/Docs/draft.bak", "2019");
    tmp.Write("c/Docs/x\x1b[2J.bak", "escape");
    GiveCapacity(f.g, 300);
    SelectOnly(f.g, 3);
    AddExtension(f.g, "BAK");
    SearchOnScreen(f.g);
    ASSERT_EQ(f.g.MatchCount, 3);
    DrawDesktop(f.g);
    const auto path = [&](int row) {
        std::string text = f.program.TextAt(row, 18, 61);
        return text.erase(text.find_last_not_of(" \xDB") + 1);
    };

    ShowMatchList(f.g);
    const std::vector<std::string> dos = {path(5), path(6), path(7)};
    EXPECT_EQ(dos, (std::vector<std::string>{"C:\\DOCS\\DRAFT~1.BAK", "C:\\DOCS\\DRAFT~2.BAK",
                                             "C:\\DOCS\\X2J~1.BAK"}));
    const std::string count = f.program.TextAt(3, 4, 25);
    f.program.keys.Type("H");
    EXPECT_EQ(FileDispositionScreen(f.g), FlowState::FileDisposition);
    EXPECT_EQ(path(5), "C:/Docs/Draft.BAK");
    EXPECT_EQ(path(6), "C:/Docs/draft.bak");
    EXPECT_EQ(path(7), "C:/Docs/x\\x1B[2J.bak");
    EXPECT_EQ(f.program.TextAt(3, 4, 25), count);
    f.program.keys.Type("H");
    FileDispositionScreen(f.g);
    EXPECT_EQ((std::vector<std::string>{path(5), path(6), path(7)}), dos);

    f.g.IndividualMode = 1;
    f.program.keys.idleLimitMs = 1000;
    EXPECT_THROW(IndividualRun(f.g), KeysExhausted);  // waiting at the first entry
    EXPECT_EQ(path(10), "C:\\DOCS\\DRAFT~1.BAK");
    EXPECT_EQ(f.program.TextAt(11, 3, 15), "   Host Path   ");
    EXPECT_EQ(path(11), "C:/Docs/Draft.BAK");
}

// H at a page break switches the page shown, and the pages after it follow.
TEST(IndividualRun, HostPathsAtAPageBreakHoldForThePagesAfterIt) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    for (int i = 10; i < 25; ++i) tmp.Write("c/File" + std::to_string(i) + ".bak", "x");
    GiveCapacity(f.g, 300);
    SelectOnly(f.g, 3);
    AddExtension(f.g, "BAK");
    SearchOnScreen(f.g);
    ASSERT_EQ(f.g.MatchCount, 15);
    const auto path = [&](int row) {
        std::string text = f.program.TextAt(row, 18, 61);
        return text.erase(text.find_last_not_of(" \xDB") + 1);
    };
    f.program.keys.Type("H");
    f.program.keys.idleLimitMs = 1000;
    EXPECT_THROW(ShowMatchList(f.g), KeysExhausted);  // still at the page break
    EXPECT_EQ(path(5), "C:/File10.bak");
    EXPECT_EQ(path(18), "C:/File23.bak");
    f.program.keys.Type(" ");
    ShowMatchList(f.g);
    EXPECT_EQ(path(5), "C:/File24.bak");
    EXPECT_EQ(f.g.ListPaths, PathForm::Host);
}

TEST(IndividualRun, LeavingTheDestinationEditorEndsTheRun) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    tmp.Write("c/E1.BAK", "1");
    f.Add("C:\\E1.BAK", 32);
    f.g.IndividualMode = 1;
    f.g.FileOperation = Operation::Copy;
    f.g.DestinationPath = "D:\\";
    f.program.keys.Type("P");
    f.program.keys.Type("\x1b");
    EXPECT_EQ(IndividualRun(f.g), FlowState::MatchList);
    EXPECT_EQ(f.g.FileOperation, Operation::None);
    EXPECT_EQ(f.g.DestinationPath, "");
    EXPECT_TRUE(tmp.Exists("c/E1.BAK"));
}

TEST(ReadOnlyScreen, EscapeGoesBackToTheOrdinaryList) {
    TestProgram p;
    p.g.ReadOnlyFound = ListMode::ReadOnly;
    p.g.IndividualMode = 1;
    p.keys.Type("Z");
    p.keys.Type("\x1b");
    EXPECT_EQ(ReadOnlyScreen(p.g), FlowState::MatchList);
    EXPECT_EQ(p.g.ReadOnlyFound, ListMode::Normal);
    EXPECT_EQ(p.g.IndividualMode, 0);
}

TEST(ReadOnlyScreen, PrintsTheReadOnlyEntries) {
    for (bool printerReady : {true, false}) {
        TestProgram p;
        p.g.MatchCapacity = MatchTableUpper(p.g);
        for (int i = 1; i <= 3; ++i) {
            MatchEntry& e = p.g.MatchTable[static_cast<size_t>(i)];
            e.state = i == 2 ? EntryState::ReadOnly : EntryState::Pending;
            e.attribute = 32;
            e.date = {1991, 1, 1};
            e.path = "C:\\F" + std::to_string(i) + ".BAK";
        }
        p.g.MatchCount = 3;
        p.g.ReadOnlyFound = ListMode::ReadOnly;
        if (!printerReady) p.printer.failCode = ErrorCode::OutOfPaper;
        p.keys.Type("P");
        p.keys.Type("\x1b");
        const FlowState next = ReadOnlyScreen(p.g);
        if (printerReady) {
            EXPECT_NE(p.printer.bytes.find("C:\\F2.BAK"), std::string::npos);
            EXPECT_EQ(p.printer.bytes.find("C:\\F1.BAK"), std::string::npos);
        } else {
            EXPECT_EQ(p.printer.bytes, "");
        }
        // The list view decides: back to the extension selection, or this screen's Escape.
        EXPECT_EQ(next, p.g.ListReturn == 1 ? FlowState::ExtensionSelect : FlowState::MatchList);
    }
}

TEST(EndOfRun, ClearsTheRunAndChoosesTheNextScreen) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    for (const ListMode list : {ListMode::Normal, ListMode::ReadOnly}) {
        f.g.FileOperation = Operation::Move;
        f.g.DestinationPath = "D:\\";
        f.g.ReadOnlyFound = list;
        f.disk.ChangeDrive("D:");
        EXPECT_EQ(EndOfRun(f.g),
                  list == ListMode::ReadOnly ? FlowState::ReadOnlyScreen : FlowState::MatchList);
        EXPECT_EQ(f.g.FileOperation, Operation::None);
        EXPECT_EQ(f.g.DestinationPath, "");
        EXPECT_EQ(f.disk.CurrentDirectory().substr(0, 2), "C:");
    }
}

}  // namespace
}  // namespace kestrix

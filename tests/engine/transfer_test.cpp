#include "engine/transfer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/delete_file.h"
#include "engine/new_names.h"
#include "flow/run_steps.h"
#include "screens/colour_scheme.h"
#include "screens/key_wait.h"
#include "support/fileops_fixture.h"
#include "support/isolated.h"
#include "support/screen_checks.h"

namespace kestrix {
namespace {

using namespace kestrix::testing;
namespace fs = std::filesystem;

// An even second (time stamps are kept to two seconds) in the past.
constexpr time_t kStamp = 1'590'000'000;

// Gives repeatable content in which misplaced blocks show. The i / 251 term breaks the 256-byte
// period that i * 131 alone would have: with seed 1, byte 0 is 7 and byte 256 is 8. Small
// different seeds shift every byte, so old and new contents differ throughout.
std::string Bytes(size_t n, unsigned seed = 1) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + size_t{seed} * 7 + i / 251) & 0xFF);
    return s;
}

// Sets access and modification time alike, with zero nanoseconds. A failed ASSERT here leaves only
// this helper; the calling test is marked failed but runs on.
void SetStamp(const std::string& path, time_t t) {
    const struct timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class TransferTest : public TransferFixture {};

// A match as the search found it, with its attribute byte.
MatchEntry Found(uint8_t attribute) {
    MatchEntry e;
    e.attribute = attribute;
    return e;
}
// A match a run kept because the host would not delete it.
MatchEntry KeptReadOnly() {
    // The attribute 32 lacks the read-only bit, so only the state can make IsReadOnlySource answer
    // true for this entry.
    MatchEntry e = Found(32);
    e.state = EntryState::ReadOnly;
    return e;
}

TEST_F(TransferTest, CopiesReplaceEntirelyKeepTheStampAndSetAttributes) {
    struct Case {
        const char* name;
        size_t length;
        MatchEntry source;
        // Empty means that no earlier file is made, so an existing destination of zero length
        // cannot be expressed here.
        std::string earlier;  // an existing destination of that name
        bool earlierReadOnly;
        bool expectReadOnly;
    };
    // The lengths fall on and off a 32767-byte boundary: 65534 is 2 x 32767, and 100001 is 3 x
    // 32767 plus a tail of 1700. The read-only sources are so by their entry alone; their host
    // files keep the mode they were written with.
    const std::vector<Case> cases = {
        {"empty file", 0, Found(32), "", false, false},
        {"one buffer exactly", 32767, Found(32), "", false, false},
        {"two buffers exactly", 65534, Found(0), "", false, false},
        {"several buffers and a tail", 100'001, Found(32), "", false, false},
        {"longer destination replaced", 10, Found(32), Bytes(50'000, 9), false, false},
        {"read-only destination replaced", 5000, Found(32), Bytes(70, 3), true, false},
        {"read-only source, attr 33", 700, Found(33), "", false, true},
        {"read-only source, attr 1", 700, Found(1), "", false, true},
        {"entry kept as read-only", 700, KeptReadOnly(), "", false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter names the file and seeds its content. The two earlier destinations use seeds
        // 9 and 3 while their sources get 5 and 6, so any old byte left in place shows up.
        const std::string name = "F" + std::to_string(++n) + ".BAK";
        const std::string content = Bytes(c.length, static_cast<unsigned>(n));
        // Src gives a full host path but Write takes one relative to the temporary root, so the
        // root and its slash are cut off.
        tmp.Write(Src(name).substr(tmp.path().size() + 1), content);
        // Must follow the write, which would set the modification time to now.
        SetStamp(Src(name), kStamp);
        if (!c.earlier.empty()) {
            tmp.Write(Dst(name).substr(tmp.path().size() + 1), c.earlier);
            if (c.earlierReadOnly)
                fs::permissions(Dst(name), fs::perms::owner_write, fs::perm_options::remove);
        }
        f.g.FileOperation = Operation::Copy;
        // Starts from the opposite value, so that GoOn afterwards proves the call set the flag
        // itself.
        f.g.CancelFlag = Cancel::Abandon;
        TransferFile(f.g, "C:\\SRC\\" + name, "C:\\", IsReadOnlySource(c.source), f.prompts,
                     f.progress);
        EXPECT_EQ(f.g.CancelFlag, Cancel::GoOn) << c.name;
        EXPECT_EQ(tmp.Read(Dst(name).substr(tmp.path().size() + 1)), content) << c.name;
        EXPECT_EQ(tmp.Read(Src(name).substr(tmp.path().size() + 1)), content) << c.name;
        const StatFacts copy = StatOf(Dst(name));
        EXPECT_EQ(copy.mtime, kStamp) << c.name;
        EXPECT_EQ(copy.readOnly, c.expectReadOnly) << c.name;
        // Asked through the program's own disk to get the attribute byte rather than the host's
        // mode bits.
        const auto status = f.disk.Status("D:\\OUT\\" + name);
        ASSERT_TRUE(status) << c.name;
        // The archive bit (32) is expected even where the source lacked it: attribute 0 gives 32,
        // and attribute 1 gives 32 + 1 = 33.
        EXPECT_EQ(status->attribute, c.expectReadOnly ? 33 : 32) << c.name;
    }
    // Nothing but the copies is left behind in the destination.
    EXPECT_EQ(Names(f.dRoot + "/OUT").size(), cases.size());
}

TEST_F(TransferTest, MoveDeletesTheSourceAndGivesAPlainCopy) {
    tmp.Write("c/SRC/M.BAK", "moved");
    // The host file is writable although the call below is told the source was read-only. A source
    // whose host file is read-only is refused instead, as
    // AMoveOfASourceThatBecameReadOnlyDoesNothing shows.
    fs::permissions(Src("M.BAK"), fs::perms::owner_write, fs::perm_options::add);
    f.g.FileOperation = Operation::Move;
    TransferFile(f.g, "C:\\SRC\\M.BAK", "C:\\", true, f.prompts, f.progress);
    EXPECT_EQ(f.g.CancelFlag, Cancel::GoOn);
    EXPECT_FALSE(StatOf(Src("M.BAK")).exists);
    EXPECT_EQ(tmp.Read("d/OUT/M.BAK"), "moved");
    // Unlike a copy, a move does not carry the read-only mark over to the new file.
    EXPECT_FALSE(StatOf(Dst("M.BAK")).readOnly);
}

// A copy's directory is flushed later, once: before anything is deleted,
// and passed over when it is gone (nothing is left there to keep).
TEST_F(TransferTest, CopiesNamesAreFlushedBeforeADeleteAndOnlyOnce) {
    tmp.Write("c/SRC/C.BAK", "copied");
    tmp.Write("c/SRC/D.BAK", "deleted");
    f.g.FileOperation = Operation::Copy;
    for (const char* path : {"C:\\SRC\\C.BAK", "C:\\SRC\\D.BAK"})
        TransferFile(f.g, path, "C:\\", false, f.prompts, f.progress);
    // Two copies into one directory leave a single entry: a directory already noted is not added
    // again.
    EXPECT_EQ(f.g.UnflushedDirectories, std::vector<std::string>{"D:\\OUT\\"});
    tmp.MakeDir("d/GONE");
    // Noted while it exists and removed before the flush, so the delete below meets a directory it
    // cannot flush.
    NoteNewName(f.g, "D:\\GONE\\");
    fs::remove(f.dRoot + "/GONE");

    // Drops the events of the copies, leaving only what the delete causes.
    f.disk.events.clear();
    EXPECT_EQ(DeleteFile(f.g, "C:\\SRC\\D.BAK", nullptr, f.prompts), DeleteOutcome::Deleted);
    EXPECT_EQ(f.disk.events,
              (std::vector<std::string>{"flush D:\\OUT\\", "delete C:\\SRC\\D.BAK"}));
    EXPECT_TRUE(f.g.UnflushedDirectories.empty());
}

TEST_F(TransferTest, KeepsTheSourceHostName) {
    tmp.Write("c/SRC/Mixed.Name.bak", "x");
    DirectoryEntry entry;
    // The search writes its result into this entry, so it has to be set before FindFirst.
    f.disk.SetTransferArea(&entry);
    ASSERT_TRUE(f.disk.FindFirst("C:\\SRC\\*.BAK", 0));
    const std::string alias = entry.name.data();
    f.g.FileOperation = Operation::Copy;
    // The engine is given only the DOS-style alias, yet the copy must bear the long, mixed-case
    // host name.
    TransferFile(f.g, "C:\\SRC\\" + alias, "C:\\", false, f.prompts, f.progress);
    EXPECT_EQ(Names(f.dRoot + "/OUT"), std::vector<std::string>{"Mixed.Name.bak"});
}

TEST_F(TransferTest, TheSourceItselfIsNeverWritten) {
    const std::string content = Bytes(40'000);
    tmp.Write("c/SRC/SAME.BAK", content);
    fs::create_directories(f.dRoot + "/LINKS");
    // The link gives the same file a second path on another drive, which comparing path spellings
    // cannot reveal. Both names lie under one temporary root, as a hard link cannot cross file
    // systems.
    ASSERT_EQ(::link(Src("SAME.BAK").c_str(), (f.dRoot + "/LINKS/SAME.BAK").c_str()), 0);
    // Needed for the path that goes through SUB and back up; it also appears in the final listing
    // of SRC.
    fs::create_directories(f.cRoot + "/SRC/SUB");
    struct Case {
        const char* name;
        std::string destination;
    };
    const std::vector<Case> cases = {
        {"same spelling", "C:\\SRC\\"}, {"lower case", "c:\\src\\"},
        {"dotted", "C:\\SRC\\.\\"},     {"through a parent", "C:\\SRC\\SUB\\..\\"},
        {"hard link", "D:\\LINKS\\"},
    };
    for (int op : {1, 2}) {
        for (const Case& c : cases) {
            f.g.FileOperation = static_cast<Operation>(op);
            f.g.DestinationPath = c.destination;
            // Meeting the source itself passes over one file only, so the flag must come back as
            // GoOn.
            f.g.CancelFlag = Cancel::Abandon;
            const TransferOutcome outcome = TransferMatchFile(
                f.g, "C:\\SRC\\SAME.BAK", "C:\\", false, nullptr, f.prompts, f.progress);
            EXPECT_EQ(outcome, TransferOutcome::SameFile) << c.name << " op " << op;
            EXPECT_EQ(f.g.CancelFlag, Cancel::GoOn) << c.name;
            EXPECT_EQ(tmp.Read("c/SRC/SAME.BAK"), content) << c.name;
        }
    }
    EXPECT_EQ(Names(f.cRoot + "/SRC"), (std::vector<std::string>{"SAME.BAK", "SUB"}));
    EXPECT_EQ(Names(f.dRoot + "/LINKS"), std::vector<std::string>{"SAME.BAK"});
}

// A program the host is running is copied as any file (it cannot be opened
// for writing).
TEST_F(TransferTest, ARunningProgramIsCopied) {
    fs::copy_file("/bin/sleep", Src("PROG.BAK"));
    const std::string bytes = tmp.Read("c/SRC/PROG.BAK");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child either becomes the copied program or leaves by _exit, which skips the exit
    // handlers it inherited from the test process.
    if (pid == 0) {
        ::execl(Src("PROG.BAK").c_str(), "PROG.BAK", "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const fs::path exe = "/proc/" + std::to_string(pid) + "/exe";
    // Until exec has happened the link still names the test program. The wait ends after at most
    // 500 x 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && fs::read_symlink(exe) != fs::path(Src("PROG.BAK")); ++i)
        ::usleep(10'000);
    f.g.FileOperation = Operation::Copy;
    // EXPECT rather than ASSERT, so that a failure still reaches the lines below that kill and
    // reap the child.
    EXPECT_EQ(
        TransferMatchFile(f.g, "C:\\SRC\\PROG.BAK", "C:\\", false, nullptr, f.prompts, f.progress),
        TransferOutcome::Done);
    EXPECT_EQ(tmp.Read("d/OUT/PROG.BAK"), bytes);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// A copy or move only reads its source: nothing ever opens it for writing,
// which the host reports as a close after writing even when nothing was written.
TEST_F(TransferTest, TheSourceIsNeverOpenedForWriting) {
    for (const Operation op : {Operation::Copy, Operation::Move}) {
        // Written anew for each operation, since a move removes it, and before the watch is added,
        // so that the test's own write is not reported.
        tmp.Write("c/SRC/READ.BAK", Bytes(70'000));
        // Non-blocking, because having no event is a good result: read then returns -1 and the
        // loop below does not run.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, Src("READ.BAK").c_str(), IN_CLOSE_WRITE), 0);
        f.g.FileOperation = op;
        EXPECT_EQ(TransferMatchFile(f.g, "C:\\SRC\\READ.BAK", "C:\\", false, nullptr, f.prompts,
                                    f.progress),
                  TransferOutcome::Done);
        alignas(struct inotify_event) char events[4096];
        const ssize_t length = ::read(watch, events, sizeof events);
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(events + at);
            // The mask is tested rather than the number of events: when a move deletes the watched
            // file, inotify sends an IN_IGNORED event unasked.
            EXPECT_FALSE(event->mask & IN_CLOSE_WRITE) << "opened for writing, op " << int(op);
            // Events vary in size: the fixed header is followed by len bytes of name.
            at += static_cast<ssize_t>(sizeof *event + event->len);
        }
        ::close(watch);
        fs::remove(Dst("READ.BAK"));
    }
}

// D:\N.BAK and C:\SRC\N.BAK are one file although the paths share no directory. It builds its own
// program because the drive roots must be nested.
TEST(TransferNested, ADriveRootInsideAnotherIsTheSameDirectory) {
    TempDir tmp;
    // D: is the directory C:\SRC itself.
    FileOpsProgram f(tmp.path(), tmp.path() + "/c", tmp.path() + "/c/SRC");
    tmp.Write("c/SRC/N.BAK", "nested");
    f.g.DestinationPath = "D:\\";
    for (int op : {1, 2}) {
        f.g.FileOperation = static_cast<Operation>(op);
        EXPECT_EQ(
            TransferMatchFile(f.g, "C:\\SRC\\N.BAK", "C:\\", false, nullptr, f.prompts, f.progress),
            TransferOutcome::SameFile);
        EXPECT_EQ(tmp.Read("c/SRC/N.BAK"), "nested");
    }
}

// A file over 16 MiB shows how far its copy has gone at the right end of the
// status line, a few times a second, and the line is as it was once the file
// is done; a file of 16 MiB shows nothing.
TEST_F(TransferTest, ALargeFileShowsItsProgressOnTheStatusLine) {
    InitColourScheme(f.g);
    f.g.FileOperation = Operation::Copy;
    // Each piece written takes 100 ms of the fake clock.
    int pieces = 0;
    f.disk.beforeWrite = [&](int) {
        ++pieces;
        f.program.clock.Advance(100);
    };
    std::string line;
    // The 66 letters fill columns 8 to 73, and the figure takes columns 69 to 73. It therefore
    // covers the last five letters, which must come back afterwards.
    for (int i = 0; i < 66; ++i) line += static_cast<char>('A' + i % 26);
    // The limit is exclusive: 17 MiB shows a figure, exactly 16 MiB does not.
    for (const int64_t length : {int64_t{17} << 20, int64_t{16} << 20}) {
        const std::string name = length > (16 << 20) ? "BIG.BAK" : "EDGE.BAK";
        tmp.Write("c/SRC/" + name);
        ASSERT_EQ(::truncate(Src(name).c_str(), length), 0);  // sparse
        ShowTransferPath(f.g, line);                          // a path as long as the line
        FrameRecorder frames;
        f.program.console.AttachFrontEnd(&frames);
        pieces = 0;
        TransferFile(f.g, "C:\\SRC\\" + name, "C:\\", false, f.prompts, f.progress);
        // Detached before the recorder goes out of scope at the end of this pass, so the console
        // keeps no pointer to it.
        f.program.console.AttachFrontEnd(nullptr);
        EXPECT_EQ(fs::file_size(Dst(name)), static_cast<uintmax_t>(length));

        std::vector<int> shown;
        for (const TextPage& frame : frames.frames) {
            const std::string figure = TextOf(frame, 21, 69, 5);
            // Frames without a figure have letters of the path here, so the percent sign tells
            // them apart; stoi skips leading blanks and stops at the sign.
            if (figure.back() == '%') shown.push_back(std::stoi(figure));
        }
        if (length > (16 << 20)) {
            // Pieces of 100 ms: a figure at most every 250 ms, but one then.
            const auto quarters = static_cast<size_t>(pieces) * 100 / 250;
            // Four pieces last 400 ms, and 400 / 250 is 1, so the lower bound below asks for at
            // least one figure. With 17 pieces it would be 1700 / 250 = 6, allowing 6 to 8
            // figures, the first of them at most 100 / 17 + 1 = 6.
            ASSERT_GE(pieces, 4);
            EXPECT_GE(shown.size(), quarters);
            EXPECT_LE(shown.size(), quarters + 2);
            EXPECT_LE(shown.front(), 100 / pieces + 1);  // the first piece's share
            EXPECT_EQ(shown.back(), 100);
            EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
            ASSERT_FALSE(frames.frames.empty());
            EXPECT_EQ(TextOf(frames.frames.back(), 21, 8, 66), line);  // gone from the terminal
        } else {
            EXPECT_TRUE(shown.empty());
        }
        // Checks the console's own contents, for both lengths; the check on the last frame above
        // covers what was presented.
        EXPECT_EQ(f.program.TextAt(21, 8, 66), line) << length;
    }
}

TEST_F(TransferTest, AFailedReadBackLeavesNoCopyAndKeepsTheSource) {
    tmp.Write("c/SRC/V.BAK", Bytes(50'000));
    tmp.Write("d/OUT/V.BAK", "earlier");
    // The device gives back other bytes than were written to the copy on D:.
    f.disk.afterRead = [&](int number, std::span<char> bytes) {
        // Only reads from D: are altered, so the source is still read correctly. The empty check
        // covers a read that returns no bytes.
        if (f.disk.openPaths[number].rfind("D:", 0) == 0 && !bytes.empty()) bytes[0] ^= 1;
    };
    for (int op : {2, 1}) {
        f.g.FileOperation = static_cast<Operation>(op);
        // Typed before the call, which blocks on the error; the check that no key is pending then
        // proves the error did wait.
        f.program.keys.Type("X");  // the verification error waits for a key
        TransferFile(f.g, "C:\\SRC\\V.BAK", "C:\\", false, f.prompts, f.progress);
        EXPECT_EQ(f.g.CancelFlag, Cancel::Abandon) << op;
        EXPECT_EQ(f.program.keys.Pending(), 0u) << op;
        EXPECT_EQ(tmp.Read("c/SRC/V.BAK"), Bytes(50'000)) << op;
        // The earlier file survives, so it may be replaced only after the new copy has passed its
        // check.
        EXPECT_EQ(tmp.Read("d/OUT/V.BAK"), "earlier") << op;
        EXPECT_EQ(Names(f.dRoot + "/OUT"), std::vector<std::string>{"V.BAK"}) << op;
    }
}

TEST_F(TransferTest, ASourceThatIsNotTheFileFoundIsLeftAlone) {
    tmp.Write("c/SRC/R.BAK", "first");
    // Only device, inode and size are filled in; 5 is the length of "first".
    const MatchIdentity found{
        StatOf(Src("R.BAK")).device, StatOf(Src("R.BAK")).inode, 5, {}, {}, {}};
    // Written while R.BAK still exists, so the two must have different inodes. Deleting R.BAK and
    // creating it again might reuse the number.
    tmp.Write("c/SRC/R.NEW", "second");
    fs::rename(Src("R.NEW"), Src("R.BAK"));
    f.g.FileOperation = Operation::Move;
    EXPECT_EQ(
        TransferMatchFile(f.g, "C:\\SRC\\R.BAK", "C:\\", false, &found, f.prompts, f.progress),
        TransferOutcome::Replaced);
    EXPECT_EQ(tmp.Read("c/SRC/R.BAK"), "second");
    EXPECT_TRUE(Names(f.dRoot + "/OUT").empty());
    fs::remove(Src("R.BAK"));
    EXPECT_EQ(
        TransferMatchFile(f.g, "C:\\SRC\\R.BAK", "C:\\", false, &found, f.prompts, f.progress),
        TransferOutcome::Gone);
}

// Another program puts a file of the same name in the destination while a
// move is written: that file stays, the source stays, and the run goes on.
TEST_F(TransferTest, AMoveKeepsItsSourceWhenAnotherFileTookItsName) {
    tmp.Write("c/SRC/F.BAK", Bytes(50'000));
    f.disk.beforeWrite = [&](int) {
        // Acts at the first write only, as the file exists from then on. It relies on the copy not
        // yet bearing its final name while it is written; otherwise Exists would be true and no
        // rival file would appear.
        if (!tmp.Exists("d/OUT/F.BAK")) tmp.Write("d/OUT/F.BAK", "another program's file");
    };
    f.g.FileOperation = Operation::Move;
    EXPECT_EQ(
        TransferMatchFile(f.g, "C:\\SRC\\F.BAK", "C:\\", false, nullptr, f.prompts, f.progress),
        TransferOutcome::Occupied);
    EXPECT_EQ(f.g.CancelFlag, Cancel::GoOn);
    EXPECT_EQ(tmp.Read("c/SRC/F.BAK"), Bytes(50'000));
    EXPECT_EQ(tmp.Read("d/OUT/F.BAK"), "another program's file");
    EXPECT_EQ(Names(f.dRoot + "/OUT"), std::vector<std::string>{"F.BAK"});
}

TEST_F(TransferTest, NoDestinationEndsTheRunAndTouchesNothing) {
    tmp.Write("c/SRC/N.BAK", "stays");
    f.g.DestinationPath.clear();
    f.g.FileOperation = Operation::Move;
    EXPECT_EQ(
        TransferMatchFile(f.g, "C:\\SRC\\N.BAK", "C:\\", false, nullptr, f.prompts, f.progress),
        TransferOutcome::Cancelled);
    // Without a destination no further file could succeed either, so the whole run ends, not just
    // this file.
    EXPECT_EQ(f.g.CancelFlag, Cancel::Abandon);
    EXPECT_EQ(tmp.Read("c/SRC/N.BAK"), "stays");
}

TEST_F(TransferTest, AMoveOfASourceThatBecameReadOnlyDoesNothing) {
    tmp.Write("c/SRC/RO.BAK", "keep");
    // The call is told the source was writable when found, but the host file has lost its write
    // bits since; the host's present state decides.
    fs::permissions(Src("RO.BAK"),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    f.g.FileOperation = Operation::Move;
    EXPECT_EQ(
        TransferMatchFile(f.g, "C:\\SRC\\RO.BAK", "C:\\", false, nullptr, f.prompts, f.progress),
        TransferOutcome::ReadOnly);
    EXPECT_EQ(tmp.Read("c/SRC/RO.BAK"), "keep");
    EXPECT_TRUE(Names(f.dRoot + "/OUT").empty());
}

// Longer than the free space: the prompt, Enter tries again, Escape gives up.
std::string NoSpaceGivesUpAtThePrompt(FileOpsProgram& f, TempDir& tmp, const std::string& big) {
    f.program.keys.Type("\r");
    f.program.keys.Type("\x1b");
    TransferFile(f.g, "C:\\BIG.BAK", "C:\\", false, f.prompts, f.progress);
    // Failures are returned as text, the first one only, and an empty string means that all held.
    // The caller hands the text out of RunInMountNamespace and compares it there.
    if (f.g.CancelFlag != Cancel::Abandon) return "no space: CancelFlag not 1";
    if (tmp.Read("c/BIG.BAK") != big) return "no space: source changed";
    if (fs::exists(tmp.path() + "/d/BIG.BAK")) return "no space: a copy was made";
    // Both keys must be used up: Enter brings the prompt back, and Escape answers it the second
    // time.
    if (f.program.keys.Pending() != 0) return "no space: keys left";
    if (f.program.TextAt(2, 53, 6) != WeekdayText(f.program.clock.now))
        return "no space: the prompt waited without the clock";
    return "";
}

// Room at the test, then another writer fills the disk meanwhile.
std::string ADiskThatFillsKeepsBothFiles(FileOpsProgram& f, TempDir& tmp, const std::string& mid) {
    bool filled = false;
    f.disk.beforeWrite = [&](int) {
        if (filled) return;
        filled = true;
        // Drive D: has 512 KiB. The 200 KiB copy fits when the space is tested, but 400 + 200 =
        // 600 KiB does not, so a later write fails.
        std::string rest(size_t{400} * 1024, 'x');
        FILE* out = std::fopen((tmp.path() + "/d/FILLER").c_str(), "wb");
        if (out) {
            std::fwrite(rest.data(), 1, rest.size(), out);
            std::fclose(out);
        }
    };
    // A disk that fills during the copy does not lead to the prompt: the HostError leaves
    // TransferFile, and returning normally counts as a failure.
    try {
        TransferFile(f.g, "C:\\MID.BAK", "C:\\", false, f.prompts, f.progress);
        return "disk full: no error";
    } catch (const HostError& e) {
        if (!e.Is(ErrorCode::DiskFull)) return "disk full: error " + std::to_string(e.Code());
    }
    // The caller chose a move, so the source must outlive the failed copy.
    if (tmp.Read("c/MID.BAK") != mid) return "disk full: source changed";
    if (tmp.Read("d/MID.BAK") != "earlier copy") return "disk full: earlier copy changed";
    if (Names(tmp.path() + "/d") != std::vector<std::string>{"FILLER", "MID.BAK"})
        return "disk full: something was left behind";
    return "";
}

// A small tmpfs as drive D: the space prompt, and a disk that fills while the
// copy is being written.
TEST(TransferSmallDisk, NoSpaceAndADiskThatFills) {
    const auto result = RunInMountNamespace([]() -> std::string {
        TempDir tmp;
        fs::create_directories(tmp.path() + "/d");
        // Mounted before the program is built and before any file is written to d, so that MID.BAK
        // lands on the small disk and not beneath it.
        if (!MountSmallTmpfs(tmp.path() + "/d", uint64_t{512} * 1024)) return "tmpfs mount failed";
        FileOpsProgram f(tmp.path());
        // At 1 MiB it is larger than the whole 512 KiB drive, so trying again cannot succeed.
        const std::string big = Bytes(size_t{1024} * 1024);
        const std::string mid = Bytes(size_t{200} * 1024, 5);
        tmp.Write("c/BIG.BAK", big);
        tmp.Write("c/MID.BAK", mid);
        tmp.Write("d/MID.BAK", "earlier copy");
        f.g.DestinationPath = "D:\\";
        f.g.FileOperation = Operation::Move;
        const std::string failed = NoSpaceGivesUpAtThePrompt(f, tmp, big);
        // The prompt case goes first, while D: holds only MID.BAK; the other case fills the drive
        // and leaves FILLER there.
        return failed.empty() ? ADiskThatFillsKeepsBothFiles(f, tmp, mid) : failed;
    });
    // No result means the host gave no private namespace, which is a skip; a failed mount inside
    // one is returned as text and fails the test.
    if (!result) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(*result, "");
}

}  // namespace
}  // namespace kestrix

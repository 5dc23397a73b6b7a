// What a copy keeps of its source beyond the bytes, and the moves and deletes
// that must not happen: a source written to since it was seen, and a source
// that could not be removed after its copy is made.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "engine/copy_engine.h"
#include "engine/delete_file.h"
#include "engine/transfer.h"
#include "flow/runs.h"
#include "support/fileops_fixture.h"
#include "support/host_errors.h"

namespace kestrix {
namespace {

using namespace kestrix::testing;
namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;  // nobody
constexpr gid_t kOtherGroup = 65534;

struct stat Lstat(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

void SetTimes(const std::string& path, timespec t) {
    const timespec times[2] = {t, t};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Runs `body` in a child process as the other user; "" when it passed, else
// what went wrong; nullopt where the test cannot change users.
std::optional<std::string> AsOtherUser(const std::function<std::string()>& body) {
    if (::geteuid() != 0) return std::nullopt;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string result = "could not become the other user";
        if (::setgroups(0, nullptr) == 0 &&
            ::setresgid(kOtherGroup, kOtherGroup, kOtherGroup) == 0 &&
            ::setresuid(kOtherUser, kOtherUser, kOtherUser) == 0) {
            try {
                result = body();
            } catch (const std::exception& e) {
                result = std::string("threw: ") + e.what();
            }
        }
        ssize_t ignored = ::write(pipeFds[1], result.data(), result.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string result;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the child died";
    return result;
}

class TransferSafety : public TransferFixture {
  protected:
    TransferOutcome Transfer(Operation op, const std::string& name, int attribute = 32) {
        f.g.FileOperation = op;
        f.g.MatchCount = 0;
        const int slot = f.Add("C:\\SRC\\" + name, attribute);
        const auto s = static_cast<size_t>(slot);
        return TransferMatchFile(f.g, "C:\\SRC\\" + name, "C:\\",
                                 IsReadOnlySource(f.g.MatchTable[s]), &f.g.MatchIdentities[s],
                                 f.prompts, f.progress);
    }
};

// The copy has the source's permission bits without set-id bits, with the
// read-only attribute on top, and its owner and group where the program may
// give them (it runs as root here when it can).
TEST_F(TransferSafety, ACopyKeepsPermissionBitsOwnerAndGroup) {
    struct Case {
        const char* name;
        Operation op;
        mode_t source;
        int attribute;
        mode_t copy;
    };
    const Case cases[] = {
        {"private file moved", Operation::Move, 0600, 32, 0600},
        {"program copied", Operation::Copy, 0755, 32, 0755},
        {"set-id bits dropped", Operation::Copy, 06755, 32, 0755},
        {"group-writable moved", Operation::Move, 0660, 32, 0660},
        {"read-only copied", Operation::Copy, 0440, 33, 0440},
        {"no owner write but marked writable", Operation::Copy, 0555, 32, 0755},
    };
    const bool root = ::geteuid() == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tmp.Write("c/SRC/P.BAK", "private");
        ASSERT_EQ(::chmod(Src("P.BAK").c_str(), c.source), 0);
        if (root) {
            ASSERT_EQ(::chown(Src("P.BAK").c_str(), kOtherUser, kOtherGroup), 0);
        }
        EXPECT_EQ(Transfer(c.op, "P.BAK", c.attribute), TransferOutcome::Done);
        const struct stat copy = Lstat(Dst("P.BAK"));
        EXPECT_EQ(copy.st_mode & 07777, c.copy);
        if (root) {
            EXPECT_EQ(copy.st_uid, kOtherUser);
            EXPECT_EQ(copy.st_gid, kOtherGroup);
        }
        ::chmod(Dst("P.BAK").c_str(), 0600);
        fs::remove(Dst("P.BAK"));
        if (fs::exists(Src("P.BAK"))) ::chmod(Src("P.BAK").c_str(), 0600);
        fs::remove(Src("P.BAK"));
    }
}

// A user who may not give the copy the source's group keeps it in their own
// group: with no more rights for that group than the source gives others.
TEST(TransferSafetyOtherUser, ACopyInTheUsersOwnGroupGivesItNoMoreThanOthers) {
    TempDir tmp;
    ::chmod(tmp.path().c_str(), 0755);
    tmp.Write("c/SRC/G.BAK", "group");
    tmp.MakeDir("d/OUT");
    ::chmod((tmp / "c/SRC/G.BAK").c_str(), 0664);
    ::chmod((tmp / "d/OUT").c_str(), 0777);
    const auto result = AsOtherUser([&]() -> std::string {
        FileOpsProgram f(tmp.path());
        f.g.DestinationPath = "D:\\OUT\\";
        f.g.FileOperation = Operation::Copy;
        f.Add("C:\\SRC\\G.BAK", 32);
        const TransferOutcome outcome = TransferMatchFile(
            f.g, "C:\\SRC\\G.BAK", "C:\\", false, &f.g.MatchIdentities[1], f.prompts, f.progress);
        if (outcome != TransferOutcome::Done) return "not copied";
        const struct stat copy = Lstat(tmp / "d/OUT/G.BAK");
        if (copy.st_uid != kOtherUser || copy.st_gid != kOtherGroup) return "owner";
        if ((copy.st_mode & 0777) != 0644) return "mode " + std::to_string(copy.st_mode & 0777);
        return "";
    });
    if (!result) GTEST_SKIP() << "needs root to become another user";
    EXPECT_EQ(*result, "");
}

// The host's exact modification time, nanoseconds and all, even where the
// DOS time stamp cannot hold it (odd seconds, before 1980, after 2107).
TEST_F(TransferSafety, ACopyKeepsTheExactModificationTime) {
    const timespec times[] = {
        {1'590'000'001, 123'456'789},  // an odd second
        {1, 500'000'000},              // 1970
        {4'200'000'000, 999'999'999},  // 2103
        {7'000'000'000, 1},            // 2191
    };
    for (Operation op : {Operation::Copy, Operation::Move}) {
        for (const timespec& t : times) {
            SCOPED_TRACE(t.tv_sec);
            tmp.Write("c/SRC/T.BAK", "timed");
            SetTimes(Src("T.BAK"), t);
            EXPECT_EQ(Transfer(op, "T.BAK"), TransferOutcome::Done);
            const struct stat copy = Lstat(Dst("T.BAK"));
            EXPECT_EQ(copy.st_mtim.tv_sec, t.tv_sec);
            EXPECT_EQ(copy.st_mtim.tv_nsec, t.tv_nsec);
            fs::remove(Dst("T.BAK"));
            fs::remove(Src("T.BAK"));
        }
    }
}

// The temporary copy is hidden, names what it is, and is its owner's alone
// while it is written.
TEST_F(TransferSafety, TheTemporaryCopyIsHiddenAndPrivate) {
    tmp.Write("c/SRC/W.BAK", std::string(100'000, 'w'));
    ::chmod(Src("W.BAK").c_str(), 0644);
    std::vector<std::string> seen;  // the destination's names just before the rename
    f.disk.beforeRename = [&](std::string_view, std::string_view) {
        seen = Names(f.dRoot + "/OUT");
    };
    const std::string temporary = CreateTemporary(f.disk, "D:\\OUT\\");
    const std::vector<std::string> names = Names(f.dRoot + "/OUT");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind(".kestrix-copy-", 0), 0u) << names[0];
    EXPECT_EQ(Lstat(f.dRoot + "/OUT/" + names[0]).st_mode & 0777, 0600u);
    f.disk.Delete(temporary);

    EXPECT_EQ(Transfer(Operation::Copy, "W.BAK"), TransferOutcome::Done);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].rfind(".kestrix-copy-", 0), 0u);
    EXPECT_EQ(Names(f.dRoot + "/OUT"), std::vector<std::string>{"W.BAK"});
    EXPECT_EQ(Lstat(Dst("W.BAK")).st_mode & 0777, 0644u);
}

// Written to after the copy was verified and before the source is removed:
// the source stays with what was written, the verified copy stays, and the
// entry stays pending. A chmod or a same-size rewrite with its old time
// shows in the change time alone.
TEST_F(TransferSafety, AMoveKeepsASourceWrittenToDuringTheCopy) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> write;
        std::string after;
    };
    const Case cases[] = {
        {"appended",
         [](const std::string& p) {
             std::FILE* out = std::fopen(p.c_str(), "a");
             std::fputs(" and more", out);
             std::fclose(out);
         },
         "original and more"},
        {"rewritten with its old time",
         [](const std::string& p) {
             const struct stat before = Lstat(p);
             std::FILE* out = std::fopen(p.c_str(), "r+");
             std::fputs("ORIGINAL", out);
             std::fclose(out);
             SetTimes(p, before.st_mtim);
         },
         "ORIGINAL"},
        {"chmod", [](const std::string& p) { ::chmod(p.c_str(), 0640); }, "original"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tmp.Write("c/SRC/M.BAK", "original");
        ::chmod(Src("M.BAK").c_str(), 0644);
        f.disk.beforeRename = [&](std::string_view, std::string_view) { c.write(Src("M.BAK")); };
        EXPECT_EQ(Transfer(Operation::Move, "M.BAK"), TransferOutcome::Replaced);
        f.disk.beforeRename = nullptr;
        EXPECT_EQ(tmp.Read("c/SRC/M.BAK"), c.after);
        EXPECT_EQ(tmp.Read("d/OUT/M.BAK"), "original");
        fs::remove(Dst("M.BAK"));
        fs::remove(Src("M.BAK"));
    }
}

// A front end that calls `shown` each time the screen is shown.
struct Watching : FrontEnd {
    std::function<void()> shown;
    void Present(const Console&) override { shown(); }
};

// The destination directory renamed away and another made under its name
// while a run goes on: every copy lands in the directory the path names, and
// nothing more is put in the one renamed away, whether the swap comes while
// a copy is written, just before it is put in place, or between two files.
TEST(TransferSafetyRun, ADestinationReplacedDuringARunGetsNoFileOfIt) {
    enum class When { Writing, Renaming, BetweenFiles };
    for (const When when : {When::Writing, When::Renaming, When::BetweenFiles}) {
        SCOPED_TRACE(static_cast<int>(when));
        TempDir tmp;
        FileOpsProgram f(tmp.path());
        tmp.MakeDir("d/OUT");
        tmp.Write("c/SRC/A.BAK", "first");
        tmp.Write("c/SRC/B.BAK", "second");
        f.Add("C:\\SRC\\A.BAK", 32);
        f.Add("C:\\SRC\\B.BAK", 32);
        bool swapped = false;
        const auto swap = [&] {
            if (swapped) return;
            swapped = true;
            fs::rename(f.dRoot + "/OUT", f.dRoot + "/OLD");
            tmp.Write("d/OUT/B.BAK", "older");  // replaced as in any destination
        };
        Watching watching;
        watching.shown = [&] {
            if (f.program.TextAt(21, 8, 12) == "C:\\SRC\\B.BAK") swap();
        };
        if (when == When::Writing) f.disk.beforeWrite = [&](int) { swap(); };
        if (when == When::Renaming)
            f.disk.beforeRename = [&](std::string_view, std::string_view) { swap(); };
        if (when == When::BetweenFiles) f.program.console.AttachFrontEnd(&watching);
        f.g.FileOperation = Operation::Copy;
        f.g.DestinationPath = "D:\\OUT\\";
        GroupRun(f.g);
        f.program.console.AttachFrontEnd(nullptr);
        EXPECT_TRUE(swapped);
        // A copy in place before the swap went with its directory.
        const bool firstBefore = when == When::BetweenFiles;
        EXPECT_EQ(Names(f.dRoot + "/OLD"),
                  firstBefore ? std::vector<std::string>{"A.BAK"} : std::vector<std::string>{});
        EXPECT_EQ(Names(f.dRoot + "/OUT"), firstBefore
                                               ? std::vector<std::string>{"B.BAK"}
                                               : (std::vector<std::string>{"A.BAK", "B.BAK"}));
        EXPECT_EQ(tmp.Read(firstBefore ? "d/OLD/A.BAK" : "d/OUT/A.BAK"), "first");
        EXPECT_EQ(tmp.Read("d/OUT/B.BAK"), "second");
    }
}

// A file the copy was to replace, its directory renamed away and another
// made under its name while the copy is written: the file of that name in
// the new directory was never looked at, and is kept, as is the old one.
TEST(TransferSafetyRun, AFileInADestinationSwappedDuringTheCopyIsNotReplaced) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    tmp.Write("d/OUT/A.BAK", "older");
    tmp.Write("c/SRC/A.BAK", "first");
    const int slot = f.Add("C:\\SRC\\A.BAK", 32);
    f.disk.beforeWrite = [&](int) {
        f.disk.beforeWrite = nullptr;
        fs::rename(f.dRoot + "/OUT", f.dRoot + "/OLD");
        tmp.Write("d/OUT/A.BAK", "unseen");
    };
    f.g.FileOperation = Operation::Move;
    f.g.DestinationPath = "D:\\OUT\\";
    GroupRun(f.g);
    EXPECT_EQ(tmp.Read("d/OUT/A.BAK"), "unseen");
    EXPECT_EQ(Names(f.dRoot + "/OLD"), std::vector<std::string>{"A.BAK"});
    EXPECT_EQ(tmp.Read("d/OLD/A.BAK"), "older");
    EXPECT_EQ(tmp.Read("c/SRC/A.BAK"), "first");
    EXPECT_EQ(f.State(slot), EntryState::Pending);
}

// The destination drive's root renamed away and another directory put in its
// place while a copy is written: the drive is not ready, and neither root
// gets the copy or its temporary file.
TEST(TransferSafetyRun, ADestinationRootReplacedDuringACopyGetsNothing) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    tmp.MakeDir("d/OUT");
    tmp.Write("c/SRC/A.BAK", "first");
    f.Add("C:\\SRC\\A.BAK", 32);
    f.disk.beforeWrite = [&](int) {
        f.disk.beforeWrite = nullptr;
        fs::rename(f.dRoot, tmp / "moved");
        tmp.MakeDir("d/OUT");
    };
    f.g.FileOperation = Operation::Copy;
    f.g.DestinationPath = "D:\\OUT\\";
    EXPECT_EQ(CodeOf([&] { GroupRun(f.g); }), ErrorCode::DiskNotReady);
    EXPECT_EQ(Names(tmp / "moved/OUT"), std::vector<std::string>{});
    EXPECT_EQ(Names(f.dRoot + "/OUT"), std::vector<std::string>{});
}

// Every entry below `directory`, however deep, as paths relative to it.
std::vector<std::string> Tree(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(directory))
        names.push_back(fs::relative(entry.path(), directory).string());
    std::sort(names.begin(), names.end());
    return names;
}

// The destination directory goes away while a copy is written (renamed,
// removed, a link put in its place): the program goes on. The temporary file
// is gone, the entry stays pending, and the run asks as for a drive that is
// not ready: Enter while the directory is still missing asks again, Escape
// ends the run.
TEST(TransferSafetyRun, ADestinationThatGoesAwayDuringACopyIsNotReady) {
    const std::vector<std::pair<const char*, std::function<void(TempDir&)>>> ways = {
        {"renamed", [](TempDir& tmp) { fs::rename(tmp / "d/OUT", tmp / "d/OLD"); }},
        {"removed", [](TempDir& tmp) { fs::remove_all(tmp / "d/OUT"); }},
        {"a link in its place",
         [](TempDir& tmp) {
             fs::rename(tmp / "d/OUT", tmp / "d/OLD");
             fs::create_directory_symlink(tmp / "elsewhere", tmp / "d/OUT");
         }},
    };
    for (const auto& [how, away] : ways) {
        SCOPED_TRACE(how);
        TempDir tmp;
        FileOpsProgram f(tmp.path());
        tmp.MakeDir("d/OUT");
        tmp.MakeDir("elsewhere");
        tmp.Write("c/SRC/A.BAK", "first");
        const int slot = f.Add("C:\\SRC\\A.BAK", 32);
        bool gone = false;
        f.disk.beforeWrite = [&, away = away](int) {
            if (!gone) away(tmp);
            gone = true;
        };
        f.program.keys.Type("\r");  // try again: still not there
        f.program.keys.Type("\x1b");
        f.g.FileOperation = Operation::Move;
        f.g.DestinationPath = "D:\\OUT\\";
        EXPECT_EQ(GroupRun(f.g), FlowState::MatchList);
        EXPECT_EQ(f.g.CancelFlag, Cancel::Abandon);
        EXPECT_EQ(f.State(slot), EntryState::Pending);
        EXPECT_EQ(tmp.Read("c/SRC/A.BAK"), "first");
        const std::vector<std::string> left = Tree(f.dRoot);
        for (const std::string& name : left)
            EXPECT_EQ(name.find(".kestrix-copy-"), std::string::npos) << name;
        EXPECT_TRUE(Names(tmp / "elsewhere").empty());
        EXPECT_EQ(f.program.TextAt(16, 10, 25), "DISK DRIVE D: NOT READY! ");
        EXPECT_EQ(f.program.keys.Pending(), 0u);
    }
}

// The source is written to while it is copied: the read-back differs through
// no fault of the destination's. The message names the source, the copy is
// removed, the entry stays pending and the run goes on to the next file.
TEST(TransferSafetyRun, ASourceWrittenToDuringTheCopyIsNamedAndLeftPending) {
    for (Operation op : {Operation::Copy, Operation::Move}) {
        SCOPED_TRACE(static_cast<int>(op));
        TempDir tmp;
        FileOpsProgram f(tmp.path());
        tmp.MakeDir("d/OUT");
        tmp.Write("c/SRC/A.BAK", "first");
        tmp.Write("c/SRC/B.BAK", "second");
        const int changed = f.Add("C:\\SRC\\A.BAK", 32);
        const int next = f.Add("C:\\SRC\\B.BAK", 32);
        bool written = false;
        f.disk.beforeWrite = [&](int) {
            if (written) return;
            written = true;
            std::FILE* out = std::fopen((tmp / "c/SRC/A.BAK").c_str(), "a");
            std::fputs(" and more", out);
            std::fclose(out);
        };
        f.program.keys.Type("x");  // the message's key
        bool named = false;
        Watching watching;
        watching.shown = [&] {
            const Console& c = f.program.console;
            named =
                named || c.TextRow(c.ShownPage(), 15).find("SOURCE FILE CHANGED WHILE COPIED!") !=
                             std::string::npos;
        };
        f.program.console.AttachFrontEnd(&watching);
        f.g.FileOperation = op;
        f.g.DestinationPath = "D:\\OUT\\";
        GroupRun(f.g);
        f.program.console.AttachFrontEnd(nullptr);
        EXPECT_EQ(f.g.CancelFlag, Cancel::GoOn);
        EXPECT_EQ(f.State(changed), EntryState::Pending);
        EXPECT_EQ(tmp.Read("c/SRC/A.BAK"), "first and more");
        EXPECT_EQ(Names(f.dRoot + "/OUT"), std::vector<std::string>{"B.BAK"});
        EXPECT_EQ(tmp.Read("d/OUT/B.BAK"), "second");
        EXPECT_EQ(f.State(next), op == Operation::Move ? EntryState::Done : EntryState::Pending);
        EXPECT_TRUE(named);
        EXPECT_EQ(f.program.keys.Pending(), 0u);
    }
}

// Modified since the search (size or modification time): no longer the file
// the user saw listed, so delete and move leave it, pending; a copy takes it.
TEST(TransferSafetyRun, AFileModifiedSinceTheSearchIsOnlyCopied) {
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> changes = {
        {"longer",
         [](const std::string& p) {
             std::FILE* out = std::fopen(p.c_str(), "a");
             std::fputs("+", out);
             std::fclose(out);
         }},
        {"same size, later time",
         [](const std::string& p) {
             SetTimes(p, {Lstat(p).st_mtim.tv_sec + 10, 0});
         }},
    };
    for (const auto& [what, change] : changes) {
        for (Operation op : {Operation::Delete, Operation::Move, Operation::Copy}) {
            SCOPED_TRACE(std::string(what) + " " + std::to_string(static_cast<int>(op)));
            TempDir tmp;
            FileOpsProgram f(tmp.path());
            tmp.Write("c/F.BAK", "seen");
            tmp.Write("c/G.BAK", "unchanged");
            tmp.MakeDir("d/OUT");
            const int changed = f.Add("C:\\F.BAK", 32);
            const int plain = f.Add("C:\\G.BAK", 32);
            change(tmp / "c/F.BAK");
            const std::string now = tmp.Read("c/F.BAK");
            f.g.FileOperation = op;
            f.g.DestinationPath = op == Operation::Delete ? "" : "D:\\OUT\\";
            GroupRun(f.g);
            EXPECT_EQ(tmp.Read("c/F.BAK"), now);
            if (op == Operation::Copy) {
                EXPECT_EQ(tmp.Read("d/OUT/F.BAK"), now);
            } else {
                EXPECT_EQ(f.State(changed), EntryState::Replaced);
                EXPECT_FALSE(tmp.Exists("d/OUT/F.BAK"));
                EXPECT_EQ(f.State(plain), EntryState::Done) << "the run did not go on";
                EXPECT_FALSE(tmp.Exists("c/G.BAK"));
            }
        }
    }
}

// Sources the program could copy but never remove, found before anything is
// copied: a directory it may not write, and a sticky directory where neither
// the file nor the directory is its own. The other user's own file in a
// sticky directory moves.
TEST(TransferSafetyOtherUser, AMoveThatCouldNotRemoveItsSourceCopiesNothing) {
    struct Case {
        const char* name;
        mode_t directory;
        bool ownFile;
        bool moves;
    };
    const Case cases[] = {
        {"directory not writable", 0755, false, false},
        {"sticky, another's file", 01777, false, false},
        {"sticky, own file", 01777, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        ::chmod(tmp.path().c_str(), 0755);
        tmp.Write("c/S/F.BAK", "source");
        tmp.MakeDir("d/OUT");
        ::chmod((tmp / "c/S/F.BAK").c_str(), 0666);
        ::chmod((tmp / "c/S").c_str(), c.directory);
        ::chmod((tmp / "c").c_str(), 0777);
        ::chmod((tmp / "d/OUT").c_str(), 0777);
        if (c.ownFile && ::geteuid() == 0) {
            ASSERT_EQ(::chown((tmp / "c/S/F.BAK").c_str(), kOtherUser, kOtherGroup), 0);
        }
        const auto result = AsOtherUser([&]() -> std::string {
            FileOpsProgram f(tmp.path());
            f.g.DestinationPath = "D:\\OUT\\";
            f.g.FileOperation = Operation::Move;
            const int slot = f.Add("C:\\S\\F.BAK", 32);
            GroupRun(f.g);
            const bool moved = !fs::exists(tmp / "c/S/F.BAK");
            const bool copied = fs::exists(tmp / "d/OUT/F.BAK");
            if (moved != c.moves || copied != c.moves) return "moved or copied as not expected";
            if (f.State(slot) != (c.moves ? EntryState::Done : EntryState::ReadOnly))
                return "marked " + StateName(f.State(slot));
            return "";
        });
        if (!result) GTEST_SKIP() << "needs root to become another user";
        EXPECT_EQ(*result, "");
    }
}

}  // namespace
}  // namespace kestrix

// Runs over trees that changed after the search, or whose names are taken by
// things that are not files: nothing is lost, nothing outside the drives is
// touched, and the run goes on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/delete_file.h"
#include "engine/tree_search.h"
#include "flow/runs.h"
#include "platform/seam/console.h"
#include "support/fileops_fixture.h"
#include "support/host_errors.h"
#include "support/isolated.h"
#include "support/search_helpers.h"

namespace kestrix {
namespace {

using namespace kestrix::testing;
namespace fs = std::filesystem;

// The entry itself (a link is not followed); all zero when there is none.
struct stat EntryOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

bool SameEntry(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_mode == b.st_mode && a.st_size == b.st_size;
}

constexpr Operation kDelete = Operation::Delete;
constexpr Operation kMove = Operation::Move;
constexpr Operation kCopy = Operation::Copy;

const char* NameOf(Operation op) {
    return op == kDelete ? "delete" : op == kMove ? "move" : "copy";
}

// What stands at C:\S\F.BAK when the run comes to it.
struct SourceChange {
    const char* name;
    void (*change)(const TempDir& tmp);
    bool gone;  // the file is simply not there: a delete or move marks it done
};

const SourceChange kSourceChanges[] = {
    {"file removed", [](const TempDir& t) { fs::remove(t / "c/S/F.BAK"); }, true},
    {"other file",
     [](const TempDir& t) {
         t.Write("c/S/F.NEW", "other");
         fs::rename(t / "c/S/F.NEW", t / "c/S/F.BAK");
     },
     false},
    {"link to a file outside",
     [](const TempDir& t) {
         fs::remove(t / "c/S/F.BAK");
         fs::create_symlink(t / "outside/F.BAK", t / "c/S/F.BAK");
     },
     false},
    {"fifo",
     [](const TempDir& t) {
         fs::remove(t / "c/S/F.BAK");
         ASSERT_EQ(::mkfifo((t / "c/S/F.BAK").c_str(), 0644), 0);
     },
     false},
    {"directory",
     [](const TempDir& t) {
         fs::remove(t / "c/S/F.BAK");
         t.MakeDir("c/S/F.BAK");
     },
     false},
    {"its directory removed", [](const TempDir& t) { fs::remove_all(t / "c/S"); }, false},
    {"its directory a link outside",
     [](const TempDir& t) {
         fs::remove_all(t / "c/S");
         fs::create_directory_symlink(t / "outside", t / "c/S");
     },
     false},
};

TEST(ChangedTree, ASourcePathThatNoLongerNamesTheFileFoundIsLeftAlone) {
    for (const SourceChange& c : kSourceChanges) {
        for (const Operation op : {kDelete, kMove, kCopy}) {
            const std::string what = std::string(c.name) + ", " + NameOf(op);
            TempDir tmp;
            FileOpsProgram f(tmp.path());
            tmp.Write("outside/F.BAK", "outside");
            tmp.Write("c/S/F.BAK", "found");
            tmp.Write("c/LAST.BAK", "last");
            tmp.MakeDir("d/OUT");
            const int changed = f.Add("C:\\S\\F.BAK", 32);
            f.Add("C:\\LAST.BAK", 32);
            f.disk.Status("C:\\S\\F.BAK");  // its directory read, as the search reads it
            c.change(tmp);
            const struct stat standing = EntryOf(tmp / "c/S/F.BAK");
            f.g.FileOperation = op;
            f.g.DestinationPath = op == kDelete ? "" : "D:\\OUT\\";

            EXPECT_NO_THROW(GroupRun(f.g)) << what;
            // A copy never marks its entry.
            const EntryState left = op == kCopy ? EntryState::Pending
                                    : c.gone    ? EntryState::Done
                                                : EntryState::Replaced;
            EXPECT_EQ(f.State(changed), left) << what;
            EXPECT_EQ(tmp.Read("outside/F.BAK"), "outside") << what;
            EXPECT_TRUE(SameEntry(EntryOf(tmp / "c/S/F.BAK"), standing)) << what;
            // The run went on to the next entry.
            EXPECT_EQ(tmp.Exists("c/LAST.BAK"), op == kCopy) << what;
            if (op != kDelete) {
                EXPECT_EQ(Names(tmp / "d/OUT"), std::vector<std::string>{"LAST.BAK"}) << what;
            }
        }
    }
}

// Deletes dir/name and makes files beside it until one gets its inode number;
// that one takes the name. False when the file system gave the number to none.
bool ReplaceUnderTheSameInode(const std::string& dir, const std::string& name,
                              const std::string& contents) {
    const std::string target = dir + "/" + name;
    const ino_t old = EntryOf(target).st_ino;
    fs::remove(target);
    std::vector<std::string> spares;
    bool taken = false;
    for (int i = 0; i < 64 && !taken; ++i) {
        const std::string spare = (dir + "/SPARE").append(std::to_string(i));
        std::ofstream(spare) << contents;
        if (EntryOf(spare).st_ino == old) {
            fs::rename(spare, target);
            taken = true;
        } else {
            spares.push_back(spare);
        }
    }
    for (const std::string& spare : spares) fs::remove(spare);
    return taken;
}

// The found file is deleted and a new one made at its path gets its inode
// number back (ext4 reuses them at once): only the birth time tells them apart.
TEST(ChangedTree, ANewFileUnderTheFoundFilesInodeNumberIsLeftAlone) {
    for (const Operation op : {kDelete, kMove, kCopy}) {
        TempDir tmp;
        FileOpsProgram f(tmp.path());
        tmp.Write("c/S/F.BAK", "found");
        tmp.Write("c/LAST.BAK", "last");
        tmp.MakeDir("d/OUT");
        if (!StatOf(tmp / "c/S/F.BAK").birth.known)
            GTEST_SKIP() << "the file system keeps no birth times";
        GiveCapacity(f.g, 50);
        SelectOnly(f.g, 3);
        AddExtension(f.g, "BAK");
        SearchOnScreen(f.g);
        ASSERT_EQ(MatchPaths(f.g), (std::vector<std::string>{"C:\\LAST.BAK", "C:\\S\\F.BAK"}));
        const int found = 2;

        // Past the clock tick the first file was born in.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!ReplaceUnderTheSameInode(tmp / "c/S", "F.BAK", "new"))
            GTEST_SKIP() << "the file system gave the inode number to no new file";
        const struct stat standing = EntryOf(tmp / "c/S/F.BAK");
        ASSERT_EQ(standing.st_ino, f.g.MatchIdentities[static_cast<size_t>(found)].inode);
        f.g.FileOperation = op;
        f.g.DestinationPath = op == kDelete ? "" : "D:\\OUT\\";

        EXPECT_NO_THROW(GroupRun(f.g)) << NameOf(op);
        EXPECT_EQ(f.State(found), op == kCopy ? EntryState::Pending : EntryState::Replaced)
            << NameOf(op);
        EXPECT_EQ(tmp.Read("c/S/F.BAK"), "new") << NameOf(op);
        EXPECT_TRUE(SameEntry(EntryOf(tmp / "c/S/F.BAK"), standing)) << NameOf(op);
        // The run went on to the other entry.
        EXPECT_EQ(tmp.Exists("c/LAST.BAK"), op == kCopy) << NameOf(op);
        if (op != kDelete) {
            EXPECT_EQ(Names(tmp / "d/OUT"), std::vector<std::string>{"LAST.BAK"}) << NameOf(op);
        }
    }
}

// A file rewritten in place since the search is still the same file, but
// changed; the same inode number with another birth time is another file.
// Where one side has no birth time (a file system that keeps none), device
// and inode decide which file it is.
TEST(ChangedTree, TheFileFoundIsKnownByDeviceInodeAndBirthTime) {
    struct Case {
        const char* name;
        void (*alter)(MatchIdentity& found);
        MatchState expected;
    };
    const Case cases[] = {
        {"as found", [](MatchIdentity&) {}, MatchState::Changed},
        {"identity alone", [](MatchIdentity& id) { id.modifiedNs.reset(); }, MatchState::Present},
        {"other birth time", [](MatchIdentity& id) { id.birth.nanoseconds ^= 1; },
         MatchState::Replaced},
        {"no birth time kept", [](MatchIdentity& id) { id.birth = {}; }, MatchState::Changed},
        {"other inode", [](MatchIdentity& id) { ++id.inode; }, MatchState::Replaced},
    };
    for (const Case& c : cases) {
        TempDir tmp;
        FileOpsProgram f(tmp.path());
        tmp.Write("c/F.BAK", "found");
        const int slot = f.Add("C:\\F.BAK", 32);
        MatchIdentity found = f.g.MatchIdentities[static_cast<size_t>(slot)];
        if (!found.birth.known) GTEST_SKIP() << "the file system keeps no birth times";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        tmp.Write("c/F.BAK", "rewritten in place, longer");
        c.alter(found);
        const MatchLookup lookup = LookUpMatch(f.disk, "C:\\F.BAK", &found);
        EXPECT_EQ(lookup.state, c.expected) << c.name;
    }
}

// What already holds the name D:\OUT\F.BAK.
struct TakenName {
    const char* name;
    void (*make)(const TempDir& tmp);
};

const TakenName kTakenNames[] = {
    {"directory", [](const TempDir& t) { t.Write("d/OUT/F.BAK/INSIDE", "inside"); }},
    {"link to a file outside",
     [](const TempDir& t) { fs::create_symlink(t / "outside/F.BAK", t / "d/OUT/F.BAK"); }},
    {"fifo", [](const TempDir& t) { ASSERT_EQ(::mkfifo((t / "d/OUT/F.BAK").c_str(), 0644), 0); }},
};

TEST(ChangedTree, ADestinationNameHeldByNoFileIsKept) {
    for (const TakenName& c : kTakenNames) {
        for (const Operation op : {kMove, kCopy}) {
            const std::string what = std::string(c.name) + ", " + NameOf(op);
            TempDir tmp;
            FileOpsProgram f(tmp.path());
            tmp.Write("outside/F.BAK", "outside");
            tmp.Write("c/F.BAK", "source");
            tmp.Write("c/LAST.BAK", "last");
            tmp.MakeDir("d/OUT");
            c.make(tmp);
            const struct stat before = EntryOf(tmp / "d/OUT/F.BAK");
            const int held = f.Add("C:\\F.BAK", 32);
            f.Add("C:\\LAST.BAK", 32);
            f.g.FileOperation = op;
            f.g.DestinationPath = "D:\\OUT\\";

            EXPECT_NO_THROW(GroupRun(f.g)) << what;
            EXPECT_EQ(f.State(held), EntryState::Pending) << what;
            EXPECT_EQ(tmp.Read("c/F.BAK"), "source") << what;
            EXPECT_EQ(tmp.Read("outside/F.BAK"), "outside") << what;
            EXPECT_TRUE(SameEntry(EntryOf(tmp / "d/OUT/F.BAK"), before)) << what;
            // No temporary copy is left, and the run went on.
            EXPECT_EQ(Names(tmp / "d/OUT"), (std::vector<std::string>{"F.BAK", "LAST.BAK"}))
                << what;
        }
    }
}

// A delete run keeps the directory of one file for the next; a directory on
// the way moved away (and another put in its place) as the first file goes is
// never used in its old place, and a file of the same name in its new place
// is not the file found.
TEST(ChangedTree, ADirectoryChangedBetweenTwoDeletesIsNeverUsedInItsOldPlace) {
    for (const std::string level : {"A/B", "A"}) {
        for (const bool replaced : {false, true}) {
            SCOPED_TRACE(level + (replaced ? ", replaced" : ", moved"));
            TempDir tmp;
            FileOpsProgram f(tmp.path());
            tmp.Write("c/A/B/F1.BAK", "first");
            tmp.Write("c/A/B/F2.BAK", "second");
            tmp.MakeDir("outside");
            const int first = f.Add("C:\\A\\B\\F1.BAK", 32);
            const int second = f.Add("C:\\A\\B\\F2.BAK", 32);
            // Just before the first file goes, once it was looked at.
            f.disk.beforeDelete = [&](std::string_view path) {
                if (!path.ends_with("F1.BAK")) return;
                fs::rename(tmp / ("c/" + level), tmp / "outside/moved");
                if (replaced) tmp.Write("c/A/B/F2.BAK", "new");
            };
            f.g.FileOperation = Operation::Delete;

            EXPECT_NO_THROW(GroupRun(f.g));
            EXPECT_EQ(f.State(first), EntryState::Done);
            EXPECT_EQ(f.State(second), EntryState::Replaced);
            const std::string oldPlace = level == "A" ? "outside/moved/B" : "outside/moved";
            EXPECT_EQ(Names(tmp / oldPlace), std::vector<std::string>{"F2.BAK"});
            if (replaced) {
                EXPECT_EQ(tmp.Read("c/A/B/F2.BAK"), "new");
            }
        }
    }
}

// The directory kept within a run goes with the run: the next run checks the
// drive's root first, and a root replaced in between is not ready.
TEST(ChangedTree, TheNextRunChecksTheDrivesRootAfresh) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    tmp.Write("c/D/A.BAK", "a");
    tmp.Write("c/D/B.BAK", "b");
    f.g.FileOperation = Operation::Delete;
    const int a = f.Add("C:\\D\\A.BAK", 32);
    GroupRun(f.g);
    ASSERT_EQ(f.State(a), EntryState::Done);
    f.Add("C:\\D\\B.BAK", 32);
    fs::rename(tmp / "c", tmp / "moved");
    tmp.Write("c/D/B.BAK", "new");

    EXPECT_EQ(CodeOf([&] { GroupRun(f.g); }), ErrorCode::DiskNotReady);
    EXPECT_EQ(tmp.Read("moved/D/B.BAK"), "b");
    EXPECT_EQ(tmp.Read("c/D/B.BAK"), "new");
}

// Host names that differ only in case get aliases; each entry moves its own file.
TEST(ChangedTree, CaseTwinsAreMovedEachAsItselfAndAListingTwiceIsDone) {
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    tmp.Write("c/S/a.bak", "lower");
    tmp.Write("c/S/A.BAK", "upper");
    tmp.MakeDir("d/OUT");
    std::vector<std::string> aliases;
    DirectoryEntry entry;
    f.disk.SetTransferArea(&entry);
    for (bool more = f.disk.FindFirst("C:\\S\\*.BAK", 0); more; more = f.disk.FindNext())
        aliases.push_back(entry.name.data());
    ASSERT_EQ(aliases.size(), 2u);
    std::vector<int> slots;
    for (int twice = 0; twice < 2; ++twice) {
        for (const std::string& alias : aliases) {
            const int slot = ++f.g.MatchCount;
            MatchEntry& e = f.g.MatchTable[static_cast<size_t>(slot)];
            e.attribute = 32;
            e.path = "C:\\S\\" + alias;
            slots.push_back(slot);
        }
    }
    f.g.FileOperation = Operation::Move;
    f.g.DestinationPath = "D:\\OUT\\";
    GroupRun(f.g);
    for (int s : slots) EXPECT_EQ(f.State(s), EntryState::Done) << s;
    EXPECT_EQ(tmp.Read("d/OUT/a.bak"), "lower");
    EXPECT_EQ(tmp.Read("d/OUT/A.BAK"), "upper");
    EXPECT_TRUE(Names(tmp / "c/S").empty());
}

// A directory inside a writable drive that refuses removals: the drive's
// write check passes, but its files cannot be deleted.
TEST(ChangedTree, AFileTheHostWillNotDeleteIsKeptAsReadOnly) {
    for (const Operation op : {kDelete, kMove}) {
        SCOPED_TRACE(NameOf(op));
        TempDir tmp;
        FileOpsProgram f(tmp.path());
        tmp.Write("c/RO/F.BAK", "kept");
        tmp.Write("c/G.BAK", "gone");
        tmp.MakeDir("d/OUT");
        if (!RefuseRemovals(tmp / "c/RO", true)) GTEST_SKIP() << "no directory can refuse removals";
        const int kept = f.Add("C:\\RO\\F.BAK", 32);
        const int gone = f.Add("C:\\G.BAK", 32);
        f.g.FileOperation = op;
        f.g.DestinationPath = op == kDelete ? "" : "D:\\OUT\\";
        const FlowState state = GroupRun(f.g);
        RefuseRemovals(tmp / "c/RO", false);
        EXPECT_EQ(state, FlowState::ReadOnlyScreen);
        EXPECT_EQ(f.State(kept), EntryState::ReadOnly);
        EXPECT_EQ(f.State(gone), EntryState::Done) << "the run did not go on";
        EXPECT_EQ(tmp.Read("c/RO/F.BAK"), "kept");
        EXPECT_FALSE(tmp.Exists("c/G.BAK"));
    }
}

// A match that is a file bound in from elsewhere (its delete got EBUSY): no
// part of the drive, so it is neither deleted nor moved, and the run goes on.
std::string BoundFileRun(Operation op) {
    const std::string what = NameOf(op);
    TempDir tmp;
    FileOpsProgram f(tmp.path());
    tmp.Write("c/BIND.BAK", "own");
    tmp.Write("c/G.BAK", "gone");
    tmp.Write("elsewhere.bak", "elsewhere");
    tmp.MakeDir("d/OUT");
    const std::string bound = tmp / "c/BIND.BAK";
    if (::mount((tmp / "elsewhere.bak").c_str(), bound.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return "bind failed";
    const int kept = f.Add("C:\\BIND.BAK", 32);
    const int gone = f.Add("C:\\G.BAK", 32);
    f.g.FileOperation = op;
    f.g.DestinationPath = op == kDelete ? "" : "D:\\OUT\\";
    try {
        GroupRun(f.g);
    } catch (const HostError& e) {
        return what + ": error " + std::to_string(e.Code());
    }
    if (f.State(kept) == EntryState::Done) return what + ": marked done";
    if (f.State(gone) != EntryState::Done) return what + ": the run did not go on";
    if (tmp.Exists("d/OUT/BIND.BAK")) return what + ": copied";
    if (::umount(bound.c_str()) != 0) return "umount failed";
    if (tmp.Read("c/BIND.BAK") != "own" || tmp.Read("elsewhere.bak") != "elsewhere")
        return what + ": a file changed";
    return "";
}

TEST(ChangedTree, AFileBoundInFromElsewhereIsLeftAlone) {
    const auto result = RunInMountNamespace([]() -> std::string {
        for (const Operation op : {kDelete, kMove})
            if (std::string fault = BoundFileRun(op); !fault.empty()) return fault;
        return "";
    });
    if (!result) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(*result, "");
}

// A move out of a read-only mount could never remove its source: it is
// read-only from the start, and nothing is copied.
TEST(ChangedTree, AMoveOutOfAReadOnlyMountCopiesNothing) {
    const auto result = RunInMountNamespace([]() -> std::string {
        TempDir tmp;
        tmp.Write("c/F.BAK", "moving");
        tmp.MakeDir("d/OUT");
        FileOpsProgram f(tmp.path());
        if (!MountReadOnly(f.cRoot)) return "read-only mount failed";
        const int slot = f.Add("C:\\F.BAK", 32);
        f.g.FileOperation = Operation::Move;
        f.g.DestinationPath = "D:\\OUT\\";
        GroupRun(f.g);
        if (f.State(slot) != EntryState::ReadOnly) return "marked " + StateName(f.State(slot));
        if (tmp.Read("c/F.BAK") != "moving") return "the source changed";
        if (!Names(tmp / "d/OUT").empty()) return "something was copied";
        if (f.program.keys.Pending() != 0) return "a prompt was skipped";
        return "";
    });
    if (!result) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(*result, "");
}

// Sets or clears inode flags (immutable, append-only) on a file or directory;
// false where the file system or the user cannot.
bool SetInodeFlags(const std::string& path, int wanted, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | wanted) : (flags & ~wanted);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// Files the host never lets go of whatever the permissions say: an immutable
// or append-only file, or any file of an append-only directory. A move of one
// would leave a duplicate, so it is read-only from the start: nothing copied.
TEST(ChangedTree, AMoveOfAFileTheHostWillNeverRemoveCopiesNothing) {
    struct Case {
        const char* name;
        const char* flagged;  // relative to the tree
        int flag;
    };
    const Case cases[] = {
        {"immutable file", "c/S/F.BAK", FS_IMMUTABLE_FL},
        {"append-only file", "c/S/F.BAK", FS_APPEND_FL},
        {"append-only directory", "c/S", FS_APPEND_FL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        tmp.Write("c/S/F.BAK", "moving");
        tmp.MakeDir("d/OUT");
        FileOpsProgram f(tmp.path());
        if (!SetInodeFlags(tmp / c.flagged, c.flag, true)) GTEST_SKIP() << "no inode flags here";
        const int slot = f.Add("C:\\S\\F.BAK", 32);
        f.g.FileOperation = Operation::Move;
        f.g.DestinationPath = "D:\\OUT\\";
        GroupRun(f.g);
        SetInodeFlags(tmp / c.flagged, c.flag, false);
        EXPECT_EQ(f.State(slot), EntryState::ReadOnly);
        EXPECT_EQ(tmp.Read("c/S/F.BAK"), "moving");
        EXPECT_TRUE(Names(tmp / "d/OUT").empty()) << "a duplicate was left";
    }
}

// The destination lies inside the searched tree, so one of the matches already
// stands under the name another match would be moved to: whichever comes
// first, neither is lost.
TEST(ChangedTree, AMoveNeverPutsOneMatchOverAnother) {
    for (bool insideFirst : {true, false}) {
        TempDir tmp;
        FileOpsProgram f(tmp.path());
        tmp.Write("c/S/F.BAK", "in S");
        tmp.Write("c/F.BAK", "top");
        const char* order[] = {"C:\\S\\F.BAK", "C:\\F.BAK"};
        if (!insideFirst) std::swap(order[0], order[1]);
        for (const char* path : order) f.Add(path, 32);
        f.g.FileOperation = Operation::Move;
        f.g.DestinationPath = "C:\\S\\";
        GroupRun(f.g);
        EXPECT_EQ(tmp.Read("c/S/F.BAK"), "in S") << insideFirst;
        EXPECT_EQ(tmp.Read("c/F.BAK"), "top") << insideFirst;
        EXPECT_EQ(Names(tmp / "c/S"), std::vector<std::string>{"F.BAK"}) << insideFirst;
    }
}

// The destination directory becomes a link to a directory outside the drives
// after it was accepted: nothing is written through it.
TEST(ChangedTree, ADestinationTurnedIntoALinkIsNeverFollowed) {
    for (const Operation op : {kMove, kCopy}) {
        TempDir tmp;
        FileOpsProgram f(tmp.path());
        tmp.Write("c/F.BAK", "source");
        tmp.MakeDir("outside");
        tmp.MakeDir("d/OUT");
        f.Add("C:\\F.BAK", 32);
        f.g.FileOperation = op;
        f.g.DestinationPath = "D:\\OUT\\";
        f.disk.Status("D:\\OUT\\");  // seen when it was accepted
        fs::remove(tmp / "d/OUT");
        fs::create_directory_symlink(tmp / "outside", tmp / "d/OUT");
        try {
            GroupRun(f.g);
        } catch (const HostError&) {
            // The program-wide trap reports a path that is not found.
        }
        EXPECT_EQ(tmp.Read("c/F.BAK"), "source") << NameOf(op);
        EXPECT_TRUE(Names(tmp / "outside").empty()) << NameOf(op);
    }
}

// The rename that puts the verified copy in place fails (a full disk): the
// earlier file of that name, the source, and the directory are as they were.
TEST(ChangedTree, AFailedRenameLeavesEverythingAsItWas) {
    for (const Operation op : {kMove, kCopy}) {
        TempDir tmp;
        FileOpsProgram f(tmp.path());
        tmp.Write("c/F.BAK", "source");
        tmp.Write("d/OUT/F.BAK", "earlier");
        f.Add("C:\\F.BAK", 32);
        f.g.FileOperation = op;
        f.g.DestinationPath = "D:\\OUT\\";
        f.disk.beforeRename = [](std::string_view, std::string_view) {
            Raise(ErrorCode::DiskFull);
        };
        try {
            GroupRun(f.g);
            ADD_FAILURE() << "no error, " << NameOf(op);
        } catch (const HostError& e) {
            EXPECT_EQ(CodeOf(e), ErrorCode::DiskFull);
        }
        EXPECT_EQ(tmp.Read("c/F.BAK"), "source") << NameOf(op);
        EXPECT_EQ(tmp.Read("d/OUT/F.BAK"), "earlier") << NameOf(op);
        EXPECT_EQ(Names(tmp / "d/OUT"), std::vector<std::string>{"F.BAK"}) << NameOf(op);
    }
}

}  // namespace
}  // namespace kestrix

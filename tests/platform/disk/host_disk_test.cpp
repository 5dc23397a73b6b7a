/*
 * Checks the Disk that MakeHostDisk builds over host directories, which shows them as DOS drives
 * with 8.3 names, attributes and error codes. Typically a test lays out a host tree in a TempDir,
 * maps it with DriveC or its own DriveMap (roots are indexed from A, so roots[2] is C:), acts
 * through DOS paths and then compares with what lies on the host. Searches deliver through a
 * transfer area that has to be set first, while failures are caught as error codes with CodeOf.
 * Two tests start this same binary again inside a private mount namespace, and an environment
 * variable tells the inner test that it may run there.
 */
#include "platform/disk/host_disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/disk/host_status.h"
#include "platform/seam/error_codes.h"
#include "support/fakes.h"
#include "support/host_errors.h"

namespace kestrix {
namespace {

using testing::CodeOf;
using testing::CreateTemporary;
using testing::DriveC;
using testing::ListedNames;
using testing::ReadBytes;
using testing::TempDir;

// The DOS names of a directory as FindFirst and FindNext give them.
std::vector<std::string> Names(Disk& disk, const std::string& pattern, int attributes = 16) {
    // The search writes each result into this one entry, so it has to be set as the transfer area
    // before FindFirst. Attributes 16 adds directories to the files found; 0 gives files only.
    DirectoryEntry e;
    disk.SetTransferArea(&e);
    std::vector<std::string> names;
    // The name is copied out in each round, because the next FindNext overwrites the same entry.
    for (bool found = disk.FindFirst(pattern, attributes); found; found = disk.FindNext())
        names.emplace_back(e.name.data());
    return names;
}

// Reads a whole file through the disk. Binary mode does not create a missing file, so this also
// serves as the probe for whether a DOS name resolves: a failing lookup throws from Open, before
// there is anything to close.
std::string ReadAll(Disk& disk, const std::string& path) {
    // A free number, not a fixed one, lets this be called while a test holds another file open.
    const int n = disk.FreeFileNumber();
    disk.Open(path, OpenMode::Binary, n);
    std::string bytes = ReadBytes(disk, n, static_cast<size_t>(disk.Length(n)));
    disk.Close(n);
    return bytes;
}

// Turns a local wall-clock moment into a time_t. A tm counts years from 1900 and months from 0, so
// 2001, 2, 3 is stored as 101, 1, 3.
time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value leaves it to mktime to work out whether daylight saving applies on that
    // date. A fixed 0 would shift summer times by an hour where it does.
    t.tm_isdst = -1;
    return mktime(&t);
}

// Sets access and modification time to the same whole second. It returns void because ASSERT_EQ
// leaves the function with a plain return; a failure here is recorded but does not by itself stop
// the calling test.
void SetModified(const std::string& hostPath, time_t when) {
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, hostPath.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Each file holds its own host name as content, so reading it through a DOS name proves which host
// file that name reached.
TEST(HostDiskNames, HostNamesShowAsDosNamesAndResolveBack) {
    struct Case {
        const char* host;
        const char* dos;  // nullptr: never listed
    };
    // An alias is made from the upper-cased name without blanks and other unusable characters:
    // "Long File Name.txt" becomes LONGFILENAME, is cut to LONGFI, gets ~1, and keeps an extension
    // of at most three characters. A lower-case name that otherwise fits 8.3 is only shown in
    // upper case and takes no number.
    const Case cases[] = {
        {"README.TXT", "README.TXT"},            // valid 8.3
        {"setup.cfg", "SETUP.CFG"},              // lower case
        {"Long File Name.txt", "LONGFI~1.TXT"},  // long, blanks
        {"archive.tar.gz", "ARCHIV~1.GZ"},       // several dots: extension after the last
        {"a b.c", "AB~1.C"},                     // blank in a short name
        {"caf\xc3\xa9.txt", "CAF~1.TXT"},        // non-ASCII
        {"page.html", "PAGE~1.HTM"},             // extension too long
        {"NOTES", "NOTES~1"},                    // two names differing only in case:
        {"Notes", "NOTES~2"},                    //   both aliased, in sorted order
        {"trailing.", "TRAILI~1"},
        {"back\\slash.txt", "BACKSL~1.TXT"},  // a backslash is no separator on the host
        {".profile", nullptr},                // hidden
    };
    TempDir dir;
    for (const Case& c : cases) dir.Write(c.host, c.host);
    auto disk = MakeHostDisk(DriveC(dir));

    // The hidden file has no expected name, so it makes the comparison fail if it is listed at
    // all.
    std::set<std::string> expected;
    for (const Case& c : cases)
        if (c.dos) expected.insert(c.dos);
    const auto listed = Names(*disk, "C:\\*.*");
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
    // The sets alone would hide a name that is listed twice; comparing the counts catches it.
    EXPECT_EQ(listed.size(), expected.size());
    for (const Case& c : cases) {
        if (!c.dos) continue;
        SCOPED_TRACE(c.host);
        EXPECT_EQ(ReadAll(*disk, std::string("C:\\") + c.dos), c.host);
        // Typed in lower case, the name is the same.
        std::string lower = c.dos;
        // tolower is undefined for negative values other than EOF, hence the detour through
        // unsigned char.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(ReadAll(*disk, "c:\\" + lower), c.host);
    }
}

// An alias belongs to its host file from the moment it is first given and does not move when files
// that sort earlier appear. Only a new disk, which starts without any aliases, numbers all names
// together.
TEST(HostDiskNames, AliasesHoldForTheRunAndFollowSortedOrderOnAFreshRun) {
    TempDir dir;
    dir.Write("Long Name B.txt", "B");
    dir.Write("readme", "r");
    auto disk = MakeHostDisk(DriveC(dir));
    // This first listing is what hands out the names: "Long Name B.txt" takes ~1, and "readme",
    // alone so far, takes the plain README.
    EXPECT_EQ(Names(*disk, "C:\\*.*"), (std::vector<std::string>{"LONGNA~1.TXT", "README"}));

    dir.Write("Long Name A.txt", "A");
    dir.Write("README", "R");
    // "Long Name A.txt" sorts before B but comes too late for ~1. The host file README has to
    // accept README~1, although its own name is valid 8.3, because "readme" already holds that
    // name.
    const auto again = Names(*disk, "C:\\*.*");
    EXPECT_EQ(std::set<std::string>(again.begin(), again.end()),
              (std::set<std::string>{"LONGNA~1.TXT", "LONGNA~2.TXT", "README", "README~1"}));
    EXPECT_EQ(ReadAll(*disk, "C:\\LONGNA~1.TXT"), "B");
    EXPECT_EQ(ReadAll(*disk, "C:\\LONGNA~2.TXT"), "A");
    EXPECT_EQ(ReadAll(*disk, "C:\\README"), "r");
    EXPECT_EQ(ReadAll(*disk, "C:\\README~1"), "R");

    // A new run names them all at once, in sorted order of host names.
    auto fresh = MakeHostDisk(DriveC(dir));
    // Seen together, A sorts before B, and "README" before "readme" since upper-case letters have
    // the smaller byte values. Names that differ only in case are both numbered, so neither keeps
    // the plain README.
    EXPECT_EQ(ReadAll(*fresh, "C:\\LONGNA~1.TXT"), "A");
    EXPECT_EQ(ReadAll(*fresh, "C:\\LONGNA~2.TXT"), "B");
    EXPECT_EQ(ReadAll(*fresh, "C:\\README~1"), "R");
    EXPECT_EQ(ReadAll(*fresh, "C:\\README~2"), "r");
}

// Alias numbers follow the host names' byte order, also past the eighth byte
// and for bytes above 127.
TEST(HostDiskNames, AliasNumbersFollowByteOrderOfNamesAlikeInTheirFirstBytes) {
    // The first five compare as blank, blank, '.', 0xC3 after "Photograph", and 0xC3 already after
    // "Photogr", where the others have 'a'. Between the two with a blank, '1' comes before '2', so
    // "10" precedes "2". Treating bytes as signed would put the 0xC3 names first. "Photo.jpeg" has
    // a different stem and therefore starts its own numbering at ~1.
    const struct {
        const char* host;
        const char* dos;
    } cases[] = {
        {"Photograph 10.jpeg", "PHOTOG~1.JPE"},      {"Photograph 2.jpeg", "PHOTOG~2.JPE"},
        {"Photograph\xc3\xa9.jpeg", "PHOTOG~4.JPE"}, {"Photograph.jpeg", "PHOTOG~3.JPE"},
        {"Photogr\xc3\xa9.jpeg", "PHOTOG~5.JPE"},    {"Photo.jpeg", "PHOTO~1.JPE"},
    };
    TempDir dir;
    for (const auto& c : cases) dir.Write(c.host, c.host);
    auto disk = MakeHostDisk(DriveC(dir));
    for (const auto& c : cases) EXPECT_EQ(ReadAll(*disk, std::string("C:\\") + c.dos), c.host);
}

TEST(HostDiskSearch, HiddenAndSystemEntriesAreNeverListed) {
    TempDir dir;
    dir.Write("SUB/FILE.TXT", "x");
    dir.Write(".hidden/INSIDE.TXT");
    dir.Write("SUB/.secret");
    // A link to its own directory: a listing or path lookup that followed it could descend without
    // end.
    ASSERT_EQ(symlink(".", (dir / "SUB/LOOP").c_str()), 0);
    ASSERT_EQ(symlink("FILE.TXT", (dir / "SUB/LINK.TXT").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "SUB/PIPE").c_str(), 0644), 0);
    dir.MakeDir("SUB/INNER");
    auto disk = MakeHostDisk(DriveC(dir));

    // The drive's root has no "." and ".." entries, while each subdirectory starts with them. With
    // attributes 0 they disappear along with the other directories.
    EXPECT_EQ(Names(*disk, "C:\\*.*"), (std::vector<std::string>{"SUB"}));
    EXPECT_EQ(Names(*disk, "C:\\SUB\\*.*"),
              (std::vector<std::string>{".", "..", "FILE.TXT", "INNER"}));
    EXPECT_EQ(Names(*disk, "C:\\SUB\\*.*", 0), (std::vector<std::string>{"FILE.TXT"}));
    EXPECT_EQ(Names(*disk, "C:\\SUB\\INNER\\*.*"), (std::vector<std::string>{".", ".."}));
    EXPECT_TRUE(Names(*disk, "C:\\SUB\\INNER\\*.*", 0).empty());
    // Links, pipes and hidden names cannot be reached by any DOS name.
    EXPECT_EQ(CodeOf([&] { ReadAll(*disk, "C:\\SUB\\LINK.TXT"); }), ErrorCode::FileNotFound);
    EXPECT_EQ(CodeOf([&] { disk->ChangeDirectory("C:\\SUB\\LOOP"); }), ErrorCode::PathNotFound);
    // A name that begins with a dot is refused as a name, whereas LOOP above is a valid DOS name
    // that finds no directory. Hence the two different error codes.
    EXPECT_EQ(CodeOf([&] { disk->ChangeDirectory("C:\\.HIDDEN"); }), ErrorCode::BadFileName);
    // A search in a missing directory finds nothing and returns false; it does not throw as
    // ChangeDirectory does.
    EXPECT_FALSE(disk->FindFirst("C:\\NOWHERE\\*.*", 16));
}

// Holds ListEntries to the FindFirst and FindNext search, first without a filter and then with one
// that wants only .BAK files. The unfiltered list of the first half is the reference for the
// second.
TEST(HostDiskSearch, ListEntriesGivesWhatTheSearchGivesAndSkipsUnwantedFiles) {
    TempDir dir;
    dir.Write("D/keep.bak", "12345");
    dir.Write("D/skip.txt", "1");
    dir.Write("D/skip2.txt", "1");
    dir.Write("D/also.txt", "1");
    dir.Write("D/Some Long Name.bak", "");
    dir.Write("D/SUBDIRX.TXT", "1");
    dir.MakeDir("D/SUBDIR");
    auto disk = MakeHostDisk(DriveC(dir));

    for (int attributes : {0, 16}) {
        SCOPED_TRACE(attributes);
        std::vector<FoundEntry> all;
        // Accepting every name leaves nothing to fold together, so each entry comes filled and
        // stands for itself.
        disk->ListEntries(
            "C:\\D", attributes, [](std::string_view) { return true; }, all);
        DirectoryEntry e;
        disk->SetTransferArea(&e);
        size_t i = 0;
        for (bool found = disk->FindFirst("C:\\D\\*.*", attributes); found;
             found = disk->FindNext(), ++i) {
            // Has to stop the test, since the next line would otherwise index past the end of the
            // list.
            ASSERT_LT(i, all.size());
            // Comparing the whole entry, not just the name, also covers the attribute, time, size
            // and the bytes behind the end of the name.
            EXPECT_EQ(std::memcmp(&e, &all[i].entry, sizeof e), 0) << e.name.data();
            EXPECT_TRUE(all[i].filled);
        }
        // The loop shows that nothing is missing from the list; this shows that it has nothing
        // extra.
        EXPECT_EQ(i, all.size());

        std::vector<FoundEntry> some;
        // The filter is handed the DOS name, in upper case, which is why ".BAK" matches the host
        // file keep.bak.
        disk->ListEntries(
            "C:\\D", attributes, [](std::string_view n) { return n.ends_with(".BAK"); }, some);
        // Unwanted files are counted in the entry of the file just before
        // them: SUBDIRX.TXT, after the directory or first, comes unfilled;
        // ALSO.TXT goes with SOMELO~1.BAK, SKIP.TXT and SKIP2.TXT with KEEP.BAK.
        struct Expected {
            std::string name;
            bool filled;
            uint32_t files;
        };
        std::vector<Expected> expected;
        // The directories come filled with a count of 1 although none of them ends in .BAK: the
        // filter applies to files only.
        if (attributes == 16) expected = {{".", true, 1}, {"..", true, 1}, {"SUBDIR", true, 1}};
        // The order is that of the host names' bytes: SUBDIR, SUBDIRX.TXT, "Some Long Name.bak",
        // also.txt, keep.bak, skip.txt, skip2.txt. The counts 1 + 2 + 3 cover the six files, and
        // with the three directories they cover all nine entries.
        expected.insert(
            expected.end(),
            {{"SUBDIRX.TXT", false, 1}, {"SOMELO~1.BAK", true, 2}, {"KEEP.BAK", true, 3}});
        ASSERT_EQ(some.size(), expected.size());
        // Each entry's count moves this on to the entry that begins the next group. For attributes
        // 0 it takes the values 0, 1 and 3 and ends at 6; for 16 it goes through 0, 1, 2, 3, 4 and
        // 6 and ends at 9.
        size_t k = 0;  // where in `all` each entry begins
        for (size_t n = 0; n < some.size(); ++n) {
            const FoundEntry& f = some[n];
            const Expected& x = expected[n];
            EXPECT_EQ(std::string(f.entry.name.data()), x.name);
            EXPECT_EQ(f.filled, x.filled) << x.name;
            EXPECT_EQ(f.files, x.files) << x.name;
            ASSERT_LT(k, all.size());
            EXPECT_EQ(std::string(all[k].entry.name.data()), x.name);
            // An unfilled entry is held only to its name and count; the rest of its fields are not
            // compared.
            if (f.filled) {
                EXPECT_EQ(std::memcmp(&f.entry, &all[k].entry, sizeof(DirectoryEntry)), 0);
            }
            k += f.files;
        }
        // The counts have to add up to the full listing, so that a caller can still tell how many
        // files there are without having them filled in.
        EXPECT_EQ(k, all.size());
    }
}

// Leaving out the dot entries must drop exactly those two and change nothing else, with and
// without a session that keeps directories open.
TEST(HostDiskSearch, ListEntriesCanLeaveOutTheDotEntries) {
    TempDir dir;
    dir.Write("D/A.TXT");
    dir.MakeDir("D/SUB");
    auto disk = MakeHostDisk(DriveC(dir));
    const auto all = [](std::string_view) { return true; };
    for (const bool session : {false, true}) {
        SCOPED_TRACE(session);
        if (session) disk->OpenListingSession();
        std::vector<FoundEntry> listed, omitted;
        disk->ListEntries("C:\\D", 16, all, listed, DotEntries::Listed);
        disk->ListEntries("C:\\D", 16, all, omitted, DotEntries::Omitted);
        // Four entries: ".", "..", A.TXT and SUB. The size has to be right before the entries are
        // indexed.
        ASSERT_EQ(listed.size(), 4u);
        EXPECT_STREQ(listed[0].entry.name.data(), ".");
        EXPECT_STREQ(listed[1].entry.name.data(), "..");
        ASSERT_EQ(omitted.size(), 2u);
        // Without the two dot entries, entry i must equal entry i + 2 of the full list, byte for
        // byte.
        for (size_t i = 0; i < omitted.size(); ++i)
            EXPECT_EQ(std::memcmp(&omitted[i].entry, &listed[i + 2].entry, sizeof(DirectoryEntry)),
                      0);
        if (session) disk->CloseListingSession();
    }
}

// Counts the process's open descriptors. The iterator's own descriptor is among them on every
// call, so the figures are meaningful only when compared with one another.
size_t OpenDescriptors() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

enum class Change { Replaced, Moved, Removed, LinkedToItself };

// What a listing of a path that names no directory of the drive gives.
const std::vector<std::string> kNoDirectory = {"(no directory)"};

// The names listed in the directory, or kNoDirectory where there is none.
std::vector<std::string> ListedOrNone(Disk& disk, const std::string& directory) {
    try {
        return ListedNames(disk, directory);
    } catch (const HostError& e) {
        // Only a missing directory becomes the marker; any other error goes on and fails the test.
        // An existing but empty directory gives an empty vector, so the two cases stay distinct.
        if (!e.Is(ErrorCode::PathNotFound)) throw;
        return kNoDirectory;
    }
}

// What C lists after the change: in the session, and on a disk that starts
// then, which follows the root path afresh.
struct ListedAfter {
    // The defaults describe a level below the root that was moved or removed. ApplyChange
    // overwrites them only where a directory can still be listed.
    std::vector<std::string> inSession = kNoDirectory;
    std::vector<std::string> fromStart = kNoDirectory;
};

// Listed breadth-first, the directories above are kept by what their own
// listings saw, and C is told by its entry in B; listed at once, by handles
// opened on the way.
void ListBeforeTheChange(Disk& disk, bool breadthFirst) {
    if (breadthFirst) {
        // C is first listed after the change, told by what B's listing gave.
        ASSERT_EQ(ListedNames(disk, "C:\\A"), std::vector<std::string>{"B"});
        ASSERT_EQ(ListedNames(disk, "C:\\A\\B"), (std::vector<std::string>{"C", "SIBLING"}));
    } else {
        ASSERT_EQ(ListedNames(disk, "C:\\A\\B\\C"), std::vector<std::string>{"OLD.TXT"});
        // Going on to SIBLING takes the session away from C to another child of B before C is
        // asked for again.
        ASSERT_TRUE(ListedNames(disk, "C:\\A\\B\\SIBLING").empty());
    }
}

// Changes the directory `level` of the drive (dir/drive).
void ApplyChange(const TempDir& dir, const std::string& level, Change change, ListedAfter& after) {
    // An empty level stands for the drive's root itself: "" gives "drive", and "A/B" gives
    // "drive/A/B".
    const std::string path = dir / (level.empty() ? "drive" : "drive/" + level);
    // The target lies in the same temporary directory, so rename keeps the very same directory
    // alive under another name. A handle the disk still holds on it stays valid, which is the trap
    // these cases set.
    const std::string away = dir / "elsewhere/moved";
    switch (change) {
        case Change::Replaced:
            // Another directory of the same name, with the rest of the path in it.
            ASSERT_EQ(std::rename(path.c_str(), away.c_str()), 0);
            // Write creates the missing parents, so for level "A/B" the old A stays and only B and
            // C are new directories.
            dir.Write("drive/A/B/C/new.txt");
            after.inSession = after.fromStart = {"NEW.TXT"};
            // The session's disk still holds the old root and goes on reading it there, while a
            // new disk follows the path and finds the replacement.
            if (level.empty()) after.inSession = {"OLD.TXT"};
            break;
        case Change::Moved:
            ASSERT_EQ(std::rename(path.c_str(), away.c_str()), 0);
            // The held root is still complete in its new place. A new disk has no path left to
            // start from, so the caller leaves that comparison out.
            if (level.empty()) after.inSession = {"OLD.TXT"};
            break;
        case Change::Removed:
            // Removing the root empties the held directory as well, so even there the path to C
            // finds nothing and both defaults stand.
            std::filesystem::remove_all(path);
            break;
        case Change::LinkedToItself:
            // The very same directory, reached through a link.
            ASSERT_EQ(std::rename(path.c_str(), away.c_str()), 0);
            ASSERT_EQ(symlink(away.c_str(), path.c_str()), 0);
            // The drive's own root may be a link; links inside it are never followed.
            if (level.empty()) after.inSession = after.fromStart = {"OLD.TXT"};
            break;
    }
}

// A session keeps directories open between listings: whatever happens to
// them in between, each listing reads what its DOS path names right then,
// exactly as a listing without a session does. The drive's root is the one
// held since its first use: whatever its host path names later, a listing
// never reads anything else.
TEST(HostDiskListingSession, ADirectoryChangedBetweenListingsIsNeverReadInItsOldPlace) {
    // Two ways of listing, four levels and four changes make 32 cases, each with a tree, disk and
    // session of its own, so that no case sees what an earlier one left behind.
    for (const bool breadthFirst : {false, true})
        for (const std::string level : {"", "A", "A/B", "A/B/C"}) {
            for (const Change change :
                 {Change::Replaced, Change::Moved, Change::Removed, Change::LinkedToItself}) {
                SCOPED_TRACE("level '" + level + "', change " + std::to_string(int(change)) +
                             (breadthFirst ? ", breadth-first" : ""));
                TempDir dir;
                dir.Write("drive/A/B/C/old.txt");
                dir.MakeDir("drive/A/B/SIBLING");
                // Must exist before ApplyChange renames into it, and lies beside the drive, so
                // that whatever is moved there is outside the mapped root.
                dir.MakeDir("elsewhere");
                DriveMap map;
                map.roots[2] = dir / "drive";
                // The start directory has to lie on one of the mapped drives, or MakeHostDisk
                // refuses the map.
                map.startDirectory = dir / "drive";
                auto disk = MakeHostDisk(map);
                // Declared after the disk, so it ends before the disk is destroyed.
                const ListingSession session(*disk);
                // A failed ASSERT in a helper only leaves that helper; this wrapper makes it end
                // the test as well.
                ASSERT_NO_FATAL_FAILURE(ListBeforeTheChange(*disk, breadthFirst));
                ListedAfter after;
                ASSERT_NO_FATAL_FAILURE(ApplyChange(dir, level, change, after));
                EXPECT_EQ(ListedOrNone(*disk, "C:\\A\\B\\C"), after.inSession);
                // exists follows links, so a root replaced by a link counts as present. It is
                // false only when the root itself was moved or removed; a disk could not be
                // started on it then.
                if (std::filesystem::exists(dir / "drive")) {
                    auto fresh = MakeHostDisk(map);
                    EXPECT_EQ(ListedOrNone(*fresh, "C:\\A\\B\\C"), after.fromStart)
                        << "without a session";
                }
            }
        }
}

TEST(HostDiskListingSession, DirectoriesMadeInAKeptOneAreFoundEveryTime) {
    TempDir dir;
    dir.Write("A/B/C/c.txt");
    auto disk = MakeHostDisk(DriveC(dir));
    const ListingSession session(*disk);
    ASSERT_EQ(ListedNames(*disk, "C:\\A\\B\\C"), std::vector<std::string>{"C.TXT"});
    // Each new name makes the adapter read B again, through what it keeps.
    for (const std::string name : {"D", "E", "F"}) {
        dir.Write("A/B/" + name + "/in.txt");
        EXPECT_EQ(ListedNames(*disk, "C:\\A\\B\\" + name), std::vector<std::string>{"IN.TXT"})
            << name;
    }
}

// Run inside a private user and mount namespace by the test below.
TEST(HostDiskListingSession, InsideMountNamespace) {
    // An ordinary run lacks the right to mount anything, so without the variable set by the outer
    // test this one steps aside.
    if (!std::getenv("KESTRIX_TEST_MOUNT_NAMESPACE"))
        GTEST_SKIP() << "run by HostDiskListingSession.AFileSystemMountedOverAKeptDirectory";
    TempDir dir;
    dir.Write("A/B/C/old.txt");
    auto disk = MakeHostDisk(DriveC(dir));
    const ListingSession session(*disk);
    // Listed breadth-first, A and B are kept by what their listings saw.
    ASSERT_EQ(ListedNames(*disk, "C:\\A"), std::vector<std::string>{"B"});
    ASSERT_EQ(ListedNames(*disk, "C:\\A\\B"), std::vector<std::string>{"C"});
    ASSERT_EQ(ListedNames(*disk, "C:\\A\\B\\C"), std::vector<std::string>{"OLD.TXT"});
    // From here on the host path shows the empty tmpfs, while handles opened earlier would still
    // reach the old B with C in it. The listings below must go by what the path names now.
    ASSERT_EQ(::mount("none", (dir / "A/B").c_str(), "tmpfs", 0, nullptr), 0) << errno;
    // A\B now names another file system's root, which is no part of the drive.
    EXPECT_EQ(ListedOrNone(*disk, "C:\\A\\B\\C"), kNoDirectory);
    EXPECT_EQ(ListedOrNone(*disk, "C:\\A\\B"), kNoDirectory);
    // A itself is still listed, but B is left out of it, because it is now the root of another
    // file system.
    EXPECT_EQ(ListedNames(*disk, "C:\\A"), std::vector<std::string>{});
    ASSERT_EQ(::umount((dir / "A/B").c_str()), 0) << errno;
    // With the mount gone the original directory is back, and the same session has to find it
    // again: the refusals above must not stick.
    EXPECT_EQ(ListedNames(*disk, "C:\\A\\B\\C"), std::vector<std::string>{"OLD.TXT"});
}

TEST(HostDiskListingSession, AFileSystemMountedOverAKeptDirectory) {
    // Tries whether the system lets this user create a user namespace mapped to root together with
    // a mount namespace. Many containers forbid it, and then there is nothing to test.
    if (std::system("unshare -rm true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "unshare is not permitted here";
    TempDir logs;
    // readlink does not end its result with a NUL. The zero-filled buffer and the one byte held
    // back supply it, even for a path that fills the rest.
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // Runs this same executable again, limited to the one inner test, with the variable that lets
    // it proceed. All its output goes to the log, which is shown if a check below fails.
    const std::string command = std::string("KESTRIX_TEST_MOUNT_NAMESPACE=1 unshare -rm \"") +
                                self +
                                "\" --gtest_filter=HostDiskListingSession.InsideMountNamespace >" +
                                (logs / "log") + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string log = logs.Read("log");
    // The exit status alone is not enough: a gtest run whose only test was skipped, or whose
    // filter matched nothing, also ends with 0. The log must therefore report one passed test and
    // no skipped one.
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(log.find("[  PASSED  ] 1 test."), std::string::npos) << log;
    EXPECT_EQ(log.find("SKIPPED"), std::string::npos) << log;
}

TEST(HostDiskListingSession, WhatASessionKeepsOpenIsClosedWithIt) {
    TempDir dir;
    dir.MakeDir("A/B/C/D");
    auto disk = MakeHostDisk(DriveC(dir));
    // Taken after the disk is made, so descriptors it opened while starting are part of the base
    // figure.
    const size_t before = OpenDescriptors();
    {
        const ListingSession outer(*disk);
        {
            const ListingSession inner(*disk);
            ListedNames(*disk, "C:\\A\\B\\C\\D");
            EXPECT_GT(OpenDescriptors(), before);
        }
        // Ending the inner session must leave the outer one in force: what this listing opens
        // stays open afterwards.
        ListedNames(*disk, "C:\\A\\B\\C\\D");
        EXPECT_GT(OpenDescriptors(), before);  // still within the outer one
    }
    EXPECT_EQ(OpenDescriptors(), before);
    // Without a session, a listing closes whatever it opened before it returns.
    ListedNames(*disk, "C:\\A\\B\\C\\D");
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(HostDiskSearch, DirectoryEntryBytesOfAKnownFile) {
    TempDir dir;
    const std::string host = dir.Write("data.bin", std::string(1234, 'x'));
    SetModified(host, LocalTime(2001, 2, 3, 4, 5, 6));
    chmod(host.c_str(), 0444);
    auto disk = MakeHostDisk(DriveC(dir));
    DirectoryEntry e;
    // Filling the entry with a non-zero pattern first shows up any byte the search leaves
    // unwritten: the first 21 bytes and the tail of the name are expected to be zero.
    std::memset(static_cast<void*>(&e), 0xEE, sizeof e);
    disk->SetTransferArea(&e);
    ASSERT_TRUE(disk->FindFirst("C:\\*.*", 0));

    // The fields are compared as raw bytes, low byte first. The time is 4 << 11 | 5 << 5 | 6 / 2 =
    // 8355 = 0x20A3, with seconds halved. The date is (2001 - 1980) << 9 | 2 << 5 | 3 = 10819 =
    // 0x2A43, and the size is 1234 = 0x04D2. The attribute 33 is 32 for archive plus 1 for
    // read-only.
    std::array<uint8_t, 43> expected{};
    expected[21] = 33;                          // archive, read-only
    expected[22] = 0xA3, expected[23] = 0x20;   // 04:05:06
    expected[24] = 0x43, expected[25] = 0x2A;   // 2001-02-03
    expected[26] = 0xD2, expected[27] = 0x04;   // 1234 bytes
    std::memcpy(&expected[30], "DATA.BIN", 8);  // NUL-ended, NUL-filled
    EXPECT_EQ(std::memcmp(&e, expected.data(), 43), 0);
    EXPECT_FALSE(disk->FindNext());
}

TEST(HostDiskSearch, SizePastFourGigabytesSaturatesButLengthIsTrue) {
    TempDir dir;
    const std::string host = dir.Write("BIG.DAT");
    // More than the 4,294,967,295 that the entry's 32-bit size can hold. Cut to 32 bits it would
    // pass for 705,032,704 bytes; the entry must show the largest value instead, while Length
    // gives the true 64-bit figure.
    const int64_t size = 5'000'000'000;
    ASSERT_EQ(truncate(host.c_str(), size), 0);  // sparse
    auto disk = MakeHostDisk(DriveC(dir));
    DirectoryEntry e;
    disk->SetTransferArea(&e);
    ASSERT_TRUE(disk->FindFirst("C:\\*.*", 0));
    EXPECT_EQ(uint32_t{e.size}, 0xFFFFFFFFu);
    disk->Open("C:\\BIG.DAT", OpenMode::Binary, 1);
    EXPECT_EQ(disk->Length(1), size);
}

// However long its DOS path, every entry is listed and reached: forty levels
// of eight characters, far past what DOS could name.
TEST(HostDiskSearch, EntriesPastTheDosPathLimitsAreListedAndReached) {
    TempDir dir;
    std::string host, dos = "C:";
    // Numbers from 10 to 49 keep every name at exactly eight characters, so no aliases come into
    // play. Each level adds nine characters with its backslash: 2 + 40 * 9 = 362.
    for (int i = 0; i < 40; ++i) {
        host += "DIRNAM" + std::to_string(10 + i) + "/";
        dos += "\\DIRNAM" + std::to_string(10 + i);
    }
    ASSERT_EQ(dos.size(), 362u);
    dir.MakeDir(host + "ABCDEF.GHI");
    dir.Write(host + "ABCDEF.GHI/ABCDEFGH.IJK", "deep");
    auto disk = MakeHostDisk(DriveC(dir));
    EXPECT_EQ(Names(*disk, dos + "\\*.*"), (std::vector<std::string>{".", "..", "ABCDEF.GHI"}));
    const std::string file = dos + "\\ABCDEF.GHI\\ABCDEFGH.IJK";
    EXPECT_EQ(Names(*disk, file, 0), (std::vector<std::string>{"ABCDEFGH.IJK"}));
    disk->Open(file, OpenMode::BinaryRead, 1);
    EXPECT_EQ(ReadBytes(*disk, 1, 4), "deep");
    disk->Close(1);
    disk->Delete(file);
    EXPECT_FALSE(dir.Exists(host + "ABCDEF.GHI/ABCDEFGH.IJK"));
}

TEST(HostDiskDrives, StartDirectoryCurrentDirectoriesAndDriveErrors) {
    TempDir dir;
    dir.MakeDir("outer/inner dir/deep");
    dir.MakeDir("other/Tools");
    dir.Write("plain.txt");
    DriveMap map;
    map.roots[2] = dir.path();
    map.roots[3] = dir / "outer";  // nested: the deepest root holds the start
    map.roots[4] = dir / "missing";
    map.roots[5] = dir / "other";
    map.startDirectory = dir / "outer/inner dir/deep";
    auto disk = MakeHostDisk(map);
    // The start lies under the roots of both C: and D:, and the deeper root wins. "inner dir" has
    // a blank and therefore appears under its alias.
    EXPECT_EQ(disk->CurrentDirectory(), "D:\\INNERD~1\\DEEP");

    disk->ChangeDrive("f");
    EXPECT_EQ(disk->CurrentDirectory(), "F:\\");
    disk->ChangeDirectory("F:\\TOOLS");
    // Each drive has a current directory of its own. Naming another drive here changes that
    // drive's directory without switching to it.
    disk->ChangeDirectory("D:\\");  // another drive: F: stays current
    EXPECT_EQ(disk->CurrentDirectory(), "F:\\TOOLS");
    // From F:\TOOLS the first ".." reaches the root and the other two stay there without an error.
    disk->ChangeDirectory("..\\..\\..");  // ".." at a root stays there
    EXPECT_EQ(disk->CurrentDirectory(), "F:\\");
    disk->ChangeDrive("D");
    // D: started in DEEP, but the ChangeDirectory made while F: was current has already moved it
    // to its root.
    EXPECT_EQ(disk->CurrentDirectory(), "D:\\");
    // An empty drive name is accepted and leaves the current drive as it is.
    disk->ChangeDrive("");
    EXPECT_EQ(disk->CurrentDirectory(), "D:\\");

    // A drive without a root gives DeviceUnavailable, while a mapped root that is missing on the
    // host gives DiskNotReady. DriveSpace counts drives from 1 for A, so 1 is the unmapped A: and
    // 5 is E:, whose root is missing.
    const struct {
        const char* what;
        std::function<void()> action;
        ErrorCode code;
    } cases[] = {
        {"not a letter", [&] { disk->ChangeDrive("1"); }, ErrorCode::IllegalFunctionCall},
        {"unmapped drive", [&] { disk->ChangeDrive("A"); }, ErrorCode::DeviceUnavailable},
        {"past F", [&] { disk->ChangeDrive("G"); }, ErrorCode::DeviceUnavailable},
        {"missing root", [&] { disk->ChangeDrive("E"); }, ErrorCode::DiskNotReady},
        {"missing root directory", [&] { disk->ChangeDirectory("E:\\"); }, ErrorCode::DiskNotReady},
        {"unmapped directory", [&] { disk->ChangeDirectory("B:\\"); },
         ErrorCode::DeviceUnavailable},
        {"missing directory", [&] { disk->ChangeDirectory("C:\\NOPE"); }, ErrorCode::PathNotFound},
        {"file as directory", [&] { disk->ChangeDirectory("C:\\PLAIN.TXT"); },
         ErrorCode::PathNotFound},
        {"missing file", [&] { ReadAll(*disk, "C:\\NOPE.TXT"); }, ErrorCode::FileNotFound},
        {"missing path of a file", [&] { ReadAll(*disk, "C:\\NOPE\\X.TXT"); },
         ErrorCode::PathNotFound},
        {"delete missing", [&] { disk->Delete("C:\\NOPE.TXT"); }, ErrorCode::FileNotFound},
        {"wildcard name", [&] { disk->Delete("C:\\*.TXT"); }, ErrorCode::BadFileName},
        {"too long a name", [&] { disk->ChangeDirectory("C:\\ABCDEFGHI"); },
         ErrorCode::BadFileName},
        {"space unmapped", [&] { disk->DriveSpace(1); }, ErrorCode::DeviceUnavailable},
        {"space not ready", [&] { disk->DriveSpace(5); }, ErrorCode::DiskNotReady},
    };
    for (const auto& c : cases) EXPECT_EQ(CodeOf(c.action), c.code) << c.what;
    // DriveAllocation reports a drive it has no figures for with the value 255, where DriveSpace
    // throws. Here 1 is the unmapped A: and 7 lies past F:.
    EXPECT_EQ(disk->DriveAllocation(1), 255);
    EXPECT_EQ(disk->DriveAllocation(7), 255);
}

TEST(HostDiskDrives, StartOutsideEveryDriveIsRefusedNamingTheSettings) {
    TempDir dir, elsewhere;
    DriveMap map = DriveC(dir);
    map.startDirectory = elsewhere.path();
    try {
        MakeHostDisk(map);
        FAIL() << "accepted a start directory on no drive";
    } catch (const std::runtime_error& e) {
        // The message has to carry the prefix of the settings, so that whoever starts the program
        // learns what to change.
        EXPECT_NE(std::string(e.what()).find("KESTRIX_DRIVE_"), std::string::npos);
    }
}

TEST(HostDiskDrives, NothingOutsideTheRootsIsReached) {
    TempDir dir;
    dir.Write("OUTSIDE.TXT", "secret");
    dir.MakeDir("ROOT");
    DriveMap map;
    map.roots[2] = dir / "ROOT";
    map.startDirectory = dir / "ROOT";
    auto disk = MakeHostDisk(map);
    // ".." at the root stays at the root, so this looks for OUTSIDE.TXT inside ROOT, where there
    // is none.
    EXPECT_EQ(CodeOf([&] { ReadAll(*disk, "C:\\..\\OUTSIDE.TXT"); }), ErrorCode::FileNotFound);
    // Angle brackets hold a host name as hex digits; the blank among them makes this one
    // malformed.
    EXPECT_EQ(CodeOf([&] { ReadAll(*disk, "C:\\<2e2e2f4f555453494445 2e545854>"); }),
              ErrorCode::BadFileName);
    // Well-formed hex is no way out either: it has to name a single entry of the directory, so one
    // that contains a path separator is refused as a name.
    EXPECT_EQ(CodeOf([&] { ReadAll(*disk, "C:\\<2e2e2f4f5554534944452e545854>"); }),
              ErrorCode::BadFileName);  // "../OUTSIDE.TXT"
    EXPECT_EQ(CodeOf([&] { disk->ChangeDirectory("C:\\<2e2e>"); }), ErrorCode::BadFileName);
    EXPECT_EQ(CodeOf([&] { ReadAll(*disk, "C:\\A/B"); }), ErrorCode::BadFileName);
}

TEST(HostDiskDirectories, MakeAndRemove) {
    TempDir dir;
    // The file inside is there to make the directory non-empty, which the removal of FULL below
    // relies on.
    dir.Write("full/x");
    auto disk = MakeHostDisk(DriveC(dir));
    for (int round = 0; round < 2; ++round) {  // the write test runs again and again
        disk->MakeDirectory("testdir");
        EXPECT_TRUE(dir.Exists("TESTDIR"));  // made in upper case
        EXPECT_EQ(CodeOf([&] { disk->MakeDirectory("TESTDIR"); }), ErrorCode::PathFileAccessError);
        disk->RemoveDirectory("TESTDIR");
        EXPECT_FALSE(dir.Exists("TESTDIR"));
    }
    // Removing a missing directory and making one under a missing parent both give PathNotFound,
    // while a directory that exists but is not empty gives an access error.
    EXPECT_EQ(CodeOf([&] { disk->RemoveDirectory("TESTDIR"); }), ErrorCode::PathNotFound);
    EXPECT_EQ(CodeOf([&] { disk->RemoveDirectory("FULL"); }), ErrorCode::PathFileAccessError);
    EXPECT_EQ(CodeOf([&] { disk->MakeDirectory("NOPE\\TESTDIR"); }), ErrorCode::PathNotFound);
}

TEST(HostDiskFiles, RecordsAreCreatedReadPastTheEndAndExtended) {
    TempDir dir;
    auto disk = MakeHostDisk(DriveC(dir));
    for (OpenMode mode :
         {OpenMode::RecordRead, OpenMode::RecordDefault, OpenMode::RecordReadWrite}) {
        const int n = disk->FreeFileNumber();
        disk->Open("CONFIG.KSX", mode, n);  // absent: created empty in every mode
        EXPECT_EQ(disk->Length(n), 0);
        disk->Close(n);
        EXPECT_TRUE(dir.Exists("CONFIG.KSX"));
        // The next mode must again start from an absent file.
        disk->Delete("C:\\CONFIG.KSX");
    }
    const int n = disk->FreeFileNumber();
    EXPECT_EQ(n, 1);
    disk->Open("C:\\CONFIG.KSX", OpenMode::RecordReadWrite, n);
    const std::array<char, 12> record{'Y', 'B', 'A', 'K', '0', '1', '0', '2', '1', '9', '9', '1'};
    // Records are 12 bytes long and numbered from 1, so record 3 covers bytes 24 to 35. Writing it
    // to the empty file makes the length 36, counted in bytes.
    disk->WriteRecord(n, 3, record);
    EXPECT_EQ(disk->Length(n), 36);
    EXPECT_EQ(disk->ReadRecord(n, 3), record);
    // Record 1 lies in the gap before the written one, record 16 wholly past the end. Both read as
    // zeros, and neither is an error.
    EXPECT_EQ(disk->ReadRecord(n, 1), (std::array<char, 12>{}));
    EXPECT_EQ(disk->ReadRecord(n, 16), (std::array<char, 12>{}));
    // Number 1 is still open, so the lowest free one is now 2.
    EXPECT_EQ(disk->FreeFileNumber(), 2);
    disk->Close(n);
    EXPECT_EQ(dir.Read("CONFIG.KSX"), std::string(24, '\0') + std::string(record.data(), 12));
}

// A new name would be created in upper case, but a DOS name that once stood for config.ksx goes
// back to that host name when it is made again. Otherwise a rewritten file would change its name
// on the host.
TEST(HostDiskFiles, AFileDeletedAndMadeAgainKeepsItsHostName) {
    TempDir dir;
    dir.Write("config.ksx", "old");
    auto disk = MakeHostDisk(DriveC(dir));
    for (int round = 0; round < 2; ++round) {
        disk->Delete("CONFIG.KSX");
        disk->Open("CONFIG.KSX", OpenMode::RecordReadWrite, 1);
        disk->WriteRecord(1, 1, {'Y'});
        disk->Close(1);
        EXPECT_EQ(Names(*disk, "C:\\*.*"), (std::vector<std::string>{"CONFIG.KSX"}));
        EXPECT_EQ(dir.Read("config.ksx").substr(0, 1), "Y");
    }
}

// Follows one read-only file through reading, a refused delete, clearing and setting the
// attribute, and finally removal.
TEST(HostDiskFiles, BinaryFilesNeedToExistAndReadOnlyOnesOpenForReading) {
    TempDir dir;
    const std::string ro = dir.Write("RO.TXT", "hello");
    chmod(ro.c_str(), 0444);
    auto disk = MakeHostDisk(DriveC(dir));
    EXPECT_EQ(CodeOf([&] { disk->Open("C:\\NEW.TXT", OpenMode::Binary, 1); }),
              ErrorCode::FileNotFound);
    EXPECT_FALSE(dir.Exists("NEW.TXT"));
    disk->Open("C:\\RO.TXT", OpenMode::Binary, 1);
    // Reads continue from where the last one stopped: three bytes of "hello", then the two that
    // are left although ten are asked for.
    EXPECT_EQ(ReadBytes(*disk, 1, 3), "hel");
    EXPECT_EQ(ReadBytes(*disk, 1, 10), "lo");
    disk->Close(1);
    // Read-only: refused for deleting; the attribute comes and goes with the owner's write bit.
    EXPECT_EQ(CodeOf([&] { disk->Delete("C:\\RO.TXT"); }), ErrorCode::PermissionDenied);
    // 33 is 32 for archive plus 1 for read-only, taken from the missing owner write bit.
    EXPECT_EQ(disk->Status("C:\\RO.TXT")->attribute, 33);
    disk->SetAttributes("C:\\RO.TXT", 32);
    EXPECT_EQ(disk->Status("C:\\RO.TXT")->attribute, 32);
    disk->Open("C:\\RO.TXT", OpenMode::Binary, 1);
    // Writing starts at the first byte and replaces only what it covers; opening in Binary mode
    // does not truncate, so "ello" remains.
    disk->WriteBytes(1, "J");
    disk->Close(1);
    EXPECT_EQ(dir.Read("RO.TXT"), "Jello");
    disk->SetAttributes("C:\\RO.TXT", 33);
    struct stat st {};
    stat(ro.c_str(), &st);
    // Clearing the attribute and setting it again must touch only the owner's write bit, so the
    // mode is back at exactly 0444.
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    // Without read-only set, the delete that was refused above goes through.
    disk->SetAttributes("C:\\RO.TXT", 0);
    disk->Delete("C:\\RO.TXT");
    EXPECT_FALSE(dir.Exists("RO.TXT"));
}

TEST(HostDiskFiles, LinksAndPipesAreNeverFollowedOrOpened) {
    TempDir dir;
    const std::string target = dir.Write("TARGET.TXT", "keep");
    chmod(target.c_str(), 0644);
    ASSERT_EQ(symlink("TARGET.TXT", (dir / "link.txt").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    auto disk = MakeHostDisk(DriveC(dir));
    // Named exactly (as a copy names its host name), the link is still refused.
    const std::string link = "C:\\<6c696e6b2e747874>";
    const std::string pipe = "C:\\<70697065>";
    // The code depends on the mode. Binary needs an existing regular file and reports none; the
    // record modes would create a missing file, and find the name already taken by something they
    // may not open.
    EXPECT_EQ(CodeOf([&] { disk->Open(link, OpenMode::Binary, 1); }), ErrorCode::FileNotFound);
    EXPECT_EQ(CodeOf([&] { disk->Open(link, OpenMode::RecordDefault, 1); }),
              ErrorCode::PathFileAccessError);
    // A plain open of a pipe for reading waits until a writer appears, so without the refusal the
    // test would hang here.
    EXPECT_EQ(CodeOf([&] { disk->Open(pipe, OpenMode::RecordRead, 1); }),
              ErrorCode::PathFileAccessError);
    EXPECT_EQ(CodeOf([&] { disk->SetAttributes(link, 33); }), ErrorCode::PathFileAccessError);
    EXPECT_EQ(CodeOf([&] { disk->Delete(link); }), ErrorCode::FileNotFound);
    EXPECT_EQ(CodeOf([&] { disk->Delete(pipe); }), ErrorCode::FileNotFound);
    // Status describes the link itself, with the system attribute, and not the file it points to.
    EXPECT_EQ(disk->Status(link)->attribute, 4);
    struct stat st {};
    stat(target.c_str(), &st);
    // Unchanged mode and contents show that neither SetAttributes nor Delete went through the link
    // to its target.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_TRUE(dir.Exists("link.txt"));
    EXPECT_EQ(dir.Read("TARGET.TXT"), "keep");
}

// A file's modification time as its directory entry packs it, in local time.
TEST(HostDiskFiles, TimeStampsPackAndClamp) {
    TempDir dir;
    const std::string host = dir.Write("STAMP.TXT", "x");
    auto disk = MakeHostDisk(DriveC(dir));
    DirectoryEntry e;
    disk->SetTransferArea(&e);
    // Time packs as hour << 11 | minute << 5 | second / 2 and date as (year - 1980) << 9 | month
    // << 5 | day. Four seconds are thus stored as 2, and 1 January 1980 is 1 << 5 | 1 = 33. A host
    // time of 0 falls in 1969 or 1970 depending on the time zone, and both clamp to that first
    // day.
    const struct {
        time_t hostTime;
        uint16_t time;
        uint16_t date;
    } cases[] = {
        {LocalTime(1991, 3, 15, 13, 0, 4), (13 << 11) | 2, (11 << 9) | (3 << 5) | 15},
        {LocalTime(1980, 1, 1, 0, 0, 0), 0, 33},
        {LocalTime(2107, 12, 31, 23, 59, 58), (23 << 11) | (59 << 5) | 29,
         (127 << 9) | (12 << 5) | 31},
        // Outside what DOS can hold: clamped to its first and last moments.
        {LocalTime(1975, 6, 1, 12, 0, 0), 0, 33},
        {0, 0, 33},
        {LocalTime(2150, 6, 1, 12, 0, 0), (23 << 11) | (59 << 5) | 29, (127 << 9) | (12 << 5) | 31},
    };
    for (const auto& c : cases) {
        SetModified(host, c.hostTime);
        // Each round searches anew, because the entry holds the time as it was when the search
        // filled it.
        ASSERT_TRUE(disk->FindFirst("C:\\STAMP.TXT", 0));
        EXPECT_EQ(e.time, c.time) << c.hostTime;
        EXPECT_EQ(e.date, c.date) << c.hostTime;
    }
}

TEST(HostDiskSpace, GeometryFitsTheRootsFigures) {
    TempDir dir;
    auto disk = MakeHostDisk(DriveC(dir));
    const DriveBytes bytes = disk->DriveSpace(3);
    EXPECT_GT(bytes.capacity, 0u);
    EXPECT_LE(bytes.free, bytes.capacity);
    const FreeSpaceInfo info = Geometry(bytes.capacity, bytes.free);
    // Multiplied in 64 bits and used to turn the geometry back into bytes.
    const uint64_t cluster = uint64_t{info.sectorsPerCluster} * info.bytesPerSector;
    // The cluster count tops out at 65535. Below that it must be exact, with less than one cluster
    // lost to rounding; above it the drive simply reports the maximum.
    if (bytes.capacity / cluster <= 65535) {
        EXPECT_EQ(info.totalClusters, bytes.capacity / cluster);
        EXPECT_LT(bytes.capacity - uint64_t{info.totalClusters} * cluster, cluster);
    } else {
        EXPECT_EQ(info.totalClusters, 65535);
    }
    EXPECT_EQ(disk->DriveAllocation(3), info.sectorsPerCluster);
    EXPECT_EQ(disk->DriveAllocation(0), info.sectorsPerCluster);  // 0: the current drive
}

// Copies made into a directory before it is listed leave the aliases of its
// own files as they would be: the temporaries take none.
TEST(HostDiskSafeCopy, TemporariesTakeNoAliasOfTheDirectorysFiles) {
    TempDir dir;
    // This host name shortens to KESTRI~1.TMP. If the temporaries below took numbers from the same
    // stem, it would end up with a higher one.
    dir.Write("DST/kestrix-notes.tmp", "the user's");
    auto disk = MakeHostDisk(DriveC(dir));
    for (const char* name : {"<412e42494e>", "<422e42494e>"}) {  // A.BIN, B.BIN
        const std::string temporary = CreateTemporary(*disk, "C:\\DST\\");
        // The rename happens before anything lists DST, so the first listing sees only the
        // finished names.
        disk->Rename(temporary, std::string("C:\\DST\\") + name);
    }
    EXPECT_EQ(Names(*disk, "C:\\DST\\*.*", 0),
              (std::vector<std::string>{"A.BIN", "B.BIN", "KESTRI~1.TMP"}));
}

TEST(HostDiskSafeCopy, JoinedHostNamesTemporariesRenameAndStatus) {
    TempDir dir;
    dir.Write("SRC/My Report.doc", "report");
    dir.Write("DST/My Report.doc", "old");
    dir.MakeDir("DST");
    auto disk = MakeHostDisk(DriveC(dir));
    const std::string source = "C:\\SRC\\MYREPO~1.DOC";
    // Looks up the host name behind the source's alias and attaches it to the target directory in
    // hex. A copy thus keeps the long name, which the alias alone could not give back.
    const std::string joined = disk->JoinHostName("C:\\DST\\", source);
    EXPECT_EQ(joined, "C:\\DST\\<4d79205265706f72742e646f63>");
    const auto old = disk->Status(joined);
    ASSERT_TRUE(old);
    // Three bytes for "old" against six for "report": the joined name reached the file in DST, not
    // the source. SameFile confirms that they are two different files.
    EXPECT_EQ(old->size, 3u);
    EXPECT_FALSE(old->SameFile(*disk->Status(source)));

    const std::string temporary = CreateTemporary(*disk, "C:\\DST\\");
    EXPECT_EQ(disk->Status(temporary)->size, 0u);
    const int n = disk->FreeFileNumber();
    disk->Open(temporary, OpenMode::Binary, n);
    // ReadAll takes a file number of its own while n is still open.
    disk->WriteBytes(n, ReadAll(*disk, source));
    // The order matters: contents are flushed before the rename makes them visible under the final
    // name, and the directory is flushed after it, so that an interruption leaves either the old
    // file or the complete new one.
    disk->Flush(n);
    disk->Close(n);
    // Taken before the rename, because the temporary name no longer resolves afterwards. It is
    // what proves that the file under the joined name is the one just written.
    const FileStatus written = *disk->Status(temporary);
    disk->Rename(temporary, joined);
    disk->FlushDirectory("C:\\DST");
    EXPECT_FALSE(disk->Status(temporary));
    EXPECT_TRUE(disk->Status(joined)->SameFile(written));
    EXPECT_EQ(dir.Read("DST/My Report.doc"), "report");
    EXPECT_EQ(Names(*disk, "C:\\DST\\*.*", 0), (std::vector<std::string>{"MYREPO~1.DOC"}));
    EXPECT_EQ(ReadAll(*disk, "C:\\DST\\MYREPO~1.DOC"), "report");

    EXPECT_TRUE(disk->Status("C:\\DST")->isDirectory);
    EXPECT_TRUE(disk->Status("C:\\")->isDirectory);
    // A missing file gives an empty result, but a missing directory on the way to it throws.
    EXPECT_FALSE(disk->Status("C:\\DST\\NONE.TXT"));
    EXPECT_EQ(CodeOf([&] { disk->Status("C:\\NONE\\X.TXT"); }), ErrorCode::PathNotFound);
    EXPECT_EQ(CodeOf([&] { disk->JoinHostName("C:\\DST\\", "C:\\SRC\\NONE.TXT"); }),
              ErrorCode::FileNotFound);
}

// Run inside a private user and mount namespace by the test below, with the
// drive's root bind-mounted read-only and a tmpfs mounted on its MNT.
TEST(HostDiskWriteProtection, InsideReadOnlyMount) {
    const char* root = std::getenv("KESTRIX_TEST_READ_ONLY_ROOT");
    if (!root) GTEST_SKIP() << "run by HostDiskWriteProtection.ReadOnlyBindMount";
    DriveMap map;
    map.roots[2] = root;
    map.startDirectory = root;
    auto disk = MakeHostDisk(map);
    EXPECT_EQ(CodeOf([&] { disk->MakeDirectory("TESTDIR"); }), ErrorCode::PermissionDenied);
    // Lets a caller find out that the drive is write-protected without trying to create something
    // on it.
    EXPECT_EQ(CodeOf([&] { disk->CheckWritable(); }), ErrorCode::PermissionDenied);
    // A record mode would create the absent file, so on a read-only mount the open itself fails.
    EXPECT_EQ(CodeOf([&] { disk->Open("CONFIG.KSX", OpenMode::RecordReadWrite, 1); }),
              ErrorCode::PermissionDenied);
    EXPECT_EQ(CodeOf([&] { disk->Delete("FILE.TXT"); }), ErrorCode::PermissionDenied);
    EXPECT_EQ(CodeOf([&] { disk->SetAttributes("FILE.TXT", 33); }), ErrorCode::PermissionDenied);
    // Another file system mounted inside the drive is not part of it.
    EXPECT_EQ(Names(*disk, "C:\\*.*"), (std::vector<std::string>{"FILE.TXT"}));
    EXPECT_EQ(CodeOf([&] { disk->ChangeDirectory("C:\\MNT"); }), ErrorCode::PathNotFound);
    EXPECT_FALSE(disk->FindFirst("C:\\MNT\\*.*", 16));
    disk->Open("FILE.TXT", OpenMode::Binary, 1);  // still readable
    EXPECT_EQ(ReadBytes(*disk, 1, 5), "data");
    // Binary mode still opens a file it cannot write, so the refusal comes only with the write.
    EXPECT_EQ(CodeOf([&] { disk->WriteBytes(1, "x"); }), ErrorCode::PermissionDenied);
}

TEST(HostDiskWriteProtection, ReadOnlyBindMount) {
    if (std::system("unshare -rm true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "unshare is not permitted here";
    TempDir dir, logs;
    dir.Write("FILE.TXT", "data");
    // The mount point has to be made now: once the root is mounted read-only, nothing can be
    // created in it.
    dir.MakeDir("MNT");
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string& root = dir.path();
    // The bind mount is made first and turned read-only by a second mount, since the flag takes
    // effect on an existing bind mount. The shell receives the root as $0 and the executable as
    // $1, so the paths are not pasted into its script. Through exec the test takes the shell's
    // place and its exit status is the one returned.
    const std::string command =
        "unshare -rm sh -c 'mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && "
        "mount -t tmpfs none \"$0/MNT\" && "
        "KESTRIX_TEST_READ_ONLY_ROOT=\"$0\" exec \"$1\" "
        "--gtest_filter=HostDiskWriteProtection.InsideReadOnlyMount' \"" +
        root + "\" \"" + self + "\" >" + (logs / "log") + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string log = logs.Read("log");
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(log.find("[  PASSED  ] 1 test."), std::string::npos) << log;
    EXPECT_EQ(log.find("SKIPPED"), std::string::npos) << log;
    // The mounts ended with the namespace, so this looks at the plain directory and confirms that
    // the refused MakeDirectory left nothing behind.
    EXPECT_FALSE(dir.Exists("TESTDIR"));
}

}  // namespace
}  // namespace kestrix

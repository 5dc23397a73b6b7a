/*
 * Runs DriveCheck and DiskSpace against drives in several states and compares the result, or the
 * byte figure, with what that state calls for. All but the last test build a FlowProgram: `p.g` is
 * the state passed to the calls, and `drives.root` is the host tree behind the DOS drives, so a
 * test can look for effects on the host side too. DriveCheck takes a drive by path and DiskSpace
 * by number, counted from 1 for A:. Write protection comes from a read-only mount in one test and
 * from a throwing disk wrapper in another.
 */
#include "engine/drive_check.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <string>

#include "platform/seam/error_codes.h"
#include "screens/drive_prompts.h"
#include "screens/search_progress_screen.h"
#include "support/fakes.h"
#include "support/flow_drives.h"
#include "support/forwarding_disk.h"

namespace kestrix {
namespace {

using testing::FlowProgram;
using testing::ForwardingDisk;
using testing::TempDir;
using testing::TestProgram;

struct CheckCase {
    const char* path;
    DriveCheckMode mode;
    DriveCheckResult result;
};

class DriveCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DriveCheckTest, TurnsDeviceErrorsIntoResults) {
    const CheckCase& c = GetParam();
    FlowProgram f;
    auto& p = f.p;
    EXPECT_EQ(DriveCheck(p.g, p.g.StartDirectory, c.path, c.mode), c.result);
    // The check may leave the current directory on the drive it tests, so it has to go back to the
    // home directory given as its second argument, after a refusal as well as after Ok.
    EXPECT_EQ(p.disk->CurrentDirectory(), p.g.StartDirectory);
    EXPECT_FALSE(f.drives.root.Exists("c/TESTDIR"));
    EXPECT_FALSE(f.drives.root.Exists("d/TESTDIR"));
}

const CheckCase kCheckCases[] = {
    {"A:", DriveCheckMode::Ready, DriveCheckResult::Unavailable},
    {"B:", DriveCheckMode::Ready, DriveCheckResult::NotReady},
    {"C:", DriveCheckMode::Ready, DriveCheckResult::Ok},
    {"A:", DriveCheckMode::Writable, DriveCheckResult::Unavailable},
    {"B:", DriveCheckMode::Writable, DriveCheckResult::NotReady},
    {"C:", DriveCheckMode::Writable, DriveCheckResult::Ok},
    {"D:", DriveCheckMode::Writable, DriveCheckResult::Ok},
    {"C:\\", DriveCheckMode::DirectoryExists, DriveCheckResult::Ok},
    {"C:\\DEST\\", DriveCheckMode::DirectoryExists, DriveCheckResult::Ok},
    {"C:\\NOPE\\", DriveCheckMode::DirectoryExists, DriveCheckResult::Unavailable},
    {"E:\\", DriveCheckMode::DirectoryExists, DriveCheckResult::Unavailable},
    {"C:\\NOTES.TXT\\", DriveCheckMode::DirectoryExists, DriveCheckResult::Unavailable},
};

INSTANTIATE_TEST_SUITE_P(Drives, DriveCheckTest, ::testing::ValuesIn(kCheckCases));

TEST(DriveCheck, WriteTestRunsAgainAndAgain) {
    FlowProgram f;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(DriveCheck(f.p.g, f.p.g.StartDirectory, "C:", DriveCheckMode::Writable),
                  DriveCheckResult::Ok);
    EXPECT_FALSE(f.drives.root.Exists("c/TESTDIR"));
}

// The test makes nothing: a directory of the user's named TESTDIR, or
// anything else, is neither a refusal nor touched.
TEST(DriveCheck, AUsersTestDirectoryIsLeftAndTheDriveWritable) {
    FlowProgram f;
    f.drives.root.MakeDir("d/TESTDIR");
    f.drives.root.Write("d/TESTDIR/KEEP.TXT", "kept");
    // Making or removing an entry changes a directory's modification time, so an equal time
    // afterwards also rules out a file that was created and deleted again. It is read after the
    // set-up, which itself adds TESTDIR to this directory.
    const auto before = std::filesystem::last_write_time(f.drives.root / "d");
    EXPECT_EQ(DriveCheck(f.p.g, f.p.g.StartDirectory, "D:", DriveCheckMode::Writable),
              DriveCheckResult::Ok);
    EXPECT_EQ(f.drives.root.Read("d/TESTDIR/KEEP.TXT"), "kept");
    EXPECT_EQ(std::filesystem::last_write_time(f.drives.root / "d"), before);
}

// With no home to go back to, the current directory stays on the drive that was checked.
TEST(DriveCheck, EmptyHomeLeavesTheTestedDrive) {
    FlowProgram f;
    EXPECT_EQ(DriveCheck(f.p.g, "", "D:", DriveCheckMode::Writable), DriveCheckResult::Ok);
    EXPECT_EQ(f.p.disk->CurrentDirectory().substr(0, 2), "D:");
}

TEST(DriveCheck, WriteProtectedDrive) {
    FlowProgram f;
    // The callback hands back a plain int, so the result is cast to int here and back to the enum
    // below. Negative values mean that the mount could not be made.
    const int status = testing::WithReadOnlyMount(f.drives.root / "f", [&] {
        return static_cast<int>(
            DriveCheck(f.p.g, f.p.g.StartDirectory, "F:", DriveCheckMode::Writable));
    });
    if (status < 0) GTEST_SKIP() << "no read-only mounts here";
    EXPECT_EQ(static_cast<DriveCheckResult>(status), DriveCheckResult::WriteProtected);
}

TEST(DiskSpace, SixtyFourBitFiguresOfTheRoot) {
    FlowProgram f;
    struct statvfs vfs {};
    ASSERT_EQ(statvfs((f.drives.root / "c").c_str(), &vfs), 0);
    DriveNoticeScreen notice(f.p.g);
    const int64_t capacity = DiskSpace(f.p.g, 3, SpaceFigure::Capacity, notice);
    const int64_t free = DiskSpace(f.p.g, 3, SpaceFigure::Free, notice);
    // statvfs counts f_blocks in units of f_frsize. Both are widened before the multiplication so
    // that the product is formed in 64 bits.
    EXPECT_EQ(capacity, static_cast<int64_t>(vfs.f_blocks) * static_cast<int64_t>(vfs.f_frsize));
    EXPECT_GT(free, 0);
    // Free space can change between two calls on a live host, so it is only held between bounds,
    // while the capacity must match exactly.
    EXPECT_LE(free, capacity);
}

TEST(DiskSpace, FloppyNotReadyHasNoBytes) {
    FlowProgram f;
    DriveNoticeScreen notice(f.p.g);
    EXPECT_EQ(DiskSpace(f.p.g, 2, SpaceFigure::Capacity, notice), 0);
    EXPECT_EQ(DiskSpace(f.p.g, 2, SpaceFigure::Free, notice), 0);
}

// A: or B: that cannot be written has no figures, and its write-protected
// prompt is drawn (without a key wait) by whichever screen asked.
TEST(DiskSpace, AWriteProtectedFloppyShowsItsPrompt) {
    TempDir dir;
    for (const bool searching : {false, true}) {
        TestProgram p{DriveMap{{dir.path()}, dir.path()}};
        ForwardingDisk disk(*p.disk);
        // Throwing from the hook gives the refusal without changing permissions on the host
        // directory, which would not stop a test run as root.
        disk.beforeWriteCheck = [] { throw HostError(ErrorCode::PermissionDenied); };
        // This second host shares the console of `p` but has the wrapped disk, so whatever is
        // drawn through `g` can be read back with `p.TextAt`.
        Host host{p.console, p.keys, p.clock, p.sound, p.printer, disk, MemoryFigures{}, {}};
        GlobalState g(host);
        DriveNoticeScreen notice(g);
        SearchProgressScreen search(g);
        // The cast gives both branches of the conditional the common base type; the two screen
        // classes alone would offer none.
        DriveNotice& screen = searching ? static_cast<DriveNotice&>(search) : notice;
        EXPECT_EQ(DiskSpace(g, 1, SpaceFigure::Free, screen), 0) << searching;
        EXPECT_EQ(g.CurrentDrive, 1);
        EXPECT_EQ(p.TextAt(16, 8, 31), "DISK DRIVE A: WRITE PROTECTED! ") << searching;
        EXPECT_EQ(p.keys.Pending(), 0u);
    }
}

}  // namespace
}  // namespace kestrix

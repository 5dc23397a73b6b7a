// The drives' roots held from their first use, directories kept open between
// operations, the drives kept to their own mounts, and programs the host is
// running read as any file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/disk/host_disk.h"
#include "platform/disk/host_status.h"
#include "platform/seam/dos_attributes.h"
#include "platform/seam/error_codes.h"
#include "support/fakes.h"
#include "support/host_errors.h"
#include "support/isolated.h"

namespace kestrix {
namespace {

using namespace kestrix::testing;
namespace fs = std::filesystem;

std::string Read(Disk& disk, const std::string& path, OpenMode mode) {
    const int n = disk.FreeFileNumber();
    disk.Open(path, mode, n);
    std::string bytes = ReadBytes(disk, n, static_cast<size_t>(disk.Length(n)));
    disk.Close(n);
    return bytes;
}

DriveMap DriveCAt(const std::string& root, const std::string& start) {
    DriveMap map;
    map.roots[2] = root;
    map.startDirectory = start;
    return map;
}

// Every use of a drive whose root was renamed and replaced: by a link to
// another directory, or by another directory of that name.
TEST(DriveRoots, ARootReplacedAfterItsFirstUseIsNotReady) {
    for (const bool byLink : {true, false}) {
        SCOPED_TRACE(byLink ? "link" : "directory");
        TempDir tmp;
        tmp.Write("drive/DEST/OLD.TXT", "old");
        tmp.MakeDir("other/DEST");
        auto disk = MakeHostDisk(DriveCAt(tmp / "drive", tmp / "drive"));
        ASSERT_EQ(ListedNames(*disk, "C:\\DEST"), std::vector<std::string>{"OLD.TXT"});

        fs::rename(tmp / "drive", tmp / "moved");
        if (byLink)
            fs::create_directory_symlink(tmp / "other", tmp / "drive");
        else
            fs::rename(tmp / "other", tmp / "drive");
        const std::vector<std::function<void()>> uses = {
            [&] { disk->Open("C:\\DEST\\NEW.TXT", OpenMode::RecordReadWrite, 1); },
            [&] { CreateTemporary(*disk, "C:\\DEST"); },
            [&] { disk->MakeDirectory("C:\\DEST\\SUB"); },
            [&] { disk->ChangeDirectory("C:\\DEST"); },
            [&] { disk->ChangeDrive("C:"); },
            [&] { disk->Status("C:\\DEST\\OLD.TXT"); },
            [&] { disk->DriveSpace(3); },
            [&] { ListedNames(*disk, "C:\\DEST"); },
        };
        for (size_t i = 0; i < uses.size(); ++i)
            EXPECT_EQ(CodeOf(uses[i]), ErrorCode::DiskNotReady) << "use " << i;
        EXPECT_TRUE(fs::is_empty(byLink ? tmp / "other/DEST" : tmp / "drive/DEST"));
        EXPECT_EQ(tmp.Read("moved/DEST/OLD.TXT"), "old");
    }
}

// A root the drive map names before it exists is not ready, and is taken up
// once it is there.
TEST(DriveRoots, ARootThatAppearsLaterIsTakenUp) {
    TempDir tmp;
    DriveMap map = DriveCAt(tmp / "c", tmp / "c");
    tmp.MakeDir("c");
    map.roots[3] = tmp / "stick";
    auto disk = MakeHostDisk(map);
    EXPECT_EQ(CodeOf([&] { disk->ChangeDrive("D:"); }), ErrorCode::DiskNotReady);
    EXPECT_EQ(CodeOf([&] { disk->Status("D:\\F.TXT"); }), ErrorCode::DiskNotReady);
    tmp.Write("stick/F.TXT", "on the stick");
    EXPECT_EQ(Read(*disk, "D:\\F.TXT", OpenMode::BinaryRead), "on the stick");
    EXPECT_EQ(ListedNames(*disk, "D:\\"), std::vector<std::string>{"F.TXT"});
}

// A file system mounted on a drive's root path after its first use (a stick
// put in) is the drive from then on; a link put there never is.
TEST(DriveRoots, AFileSystemMountedOnTheRootIsTakenUp) {
    const auto result = RunInMountNamespace([]() -> std::string {
        TempDir tmp;
        tmp.Write("stick/UNDER.TXT");
        auto disk = MakeHostDisk(DriveCAt(tmp / "stick", tmp / "stick"));
        if (ListedNames(*disk, "C:\\") != std::vector<std::string>{"UNDER.TXT"})
            return "first listing";
        if (!MountSmallTmpfs(tmp / "stick", 1 << 20)) return "mount failed";
        if (!ListedNames(*disk, "C:\\").empty()) return "the mounted stick is not listed";
        disk->MakeDirectory("C:\\NEW");
        if (!fs::is_directory(tmp / "stick/NEW")) return "not made on the stick";
        return "";
    });
    if (!result) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(*result, "");
}

bool Found(Disk& disk, const std::string& path) {
    try {
        return disk.Status(path).has_value();
    } catch (const HostError&) {
        return false;
    }
}

// Directories kept open from one operation to the next: whatever happens to
// them in between, each operation acts on what its DOS path names right then.
TEST(HeldDirectories, AnOperationNeverUsesADirectoryInItsOldPlace) {
    enum class Change { Replaced, Moved, Linked };
    for (const std::string level : {"A", "A/B"}) {
        for (const Change change : {Change::Replaced, Change::Moved, Change::Linked}) {
            SCOPED_TRACE(level + ", change " + std::to_string(static_cast<int>(change)));
            TempDir tmp;
            tmp.Write("drive/A/B/OLD.TXT", "old");
            tmp.MakeDir("elsewhere");
            auto disk = MakeHostDisk(DriveCAt(tmp / "drive", tmp / "drive"));
            ASSERT_TRUE(Found(*disk, "C:\\A\\B\\OLD.TXT"));
            const std::string moved = tmp / "elsewhere/moved";
            fs::rename(tmp / ("drive/" + level), moved);
            if (change == Change::Replaced) tmp.Write("drive/A/B/NEW.TXT", "new");
            if (change == Change::Linked)
                fs::create_directory_symlink(moved, tmp / ("drive/" + level));

            EXPECT_FALSE(Found(*disk, "C:\\A\\B\\OLD.TXT"));
            const std::optional<ErrorCode> made =
                CodeOf([&] { CreateTemporary(*disk, "C:\\A\\B"); });
            if (change == Change::Replaced) {
                EXPECT_TRUE(Found(*disk, "C:\\A\\B\\NEW.TXT"));
                EXPECT_EQ(made, std::nullopt);
            } else {
                EXPECT_EQ(made, ErrorCode::PathNotFound);
            }
            const std::string oldPlace = level == "A" ? moved + "/B" : moved;
            EXPECT_EQ(std::distance(fs::directory_iterator(oldPlace), {}), 1)
                << "written in the old place";
        }
    }
}

// What is wrong with how the disk treats a file bound in from elsewhere.
std::string BoundFileFault(Disk& disk, const std::string& file) {
    const auto status = disk.Status(file);
    if (!status || !IsSystem(status->attribute)) return "not a system entry";
    if (CodeOf([&] { Read(disk, file, OpenMode::BinaryRead); }) != ErrorCode::FileNotFound)
        return "opened";
    if (CodeOf([&] { disk.Delete(file); }) != ErrorCode::PermissionDenied)
        return "delete not refused";
    return "";
}

// Files and directories bound into a drive from elsewhere (another file
// system, or the same one) are no part of it: never listed, entered, opened
// or removed, and a delete the host refuses with EBUSY is a refusal.
TEST(DriveMounts, WhatIsBoundInFromElsewhereIsNoPartOfTheDrive) {
    const auto result = RunInMountNamespace([]() -> std::string {
        TempDir tmp;
        tmp.Write("drive/KEEP.TXT");
        tmp.Write("drive/FILE.BAK", "own");
        tmp.Write("drive/SAME.BAK", "same");
        tmp.MakeDir("drive/DIR");
        tmp.Write("elsewhere/INSIDE.BAK", "elsewhere");
        tmp.Write("outside.bak", "outside");
        tmp.MakeDir("tmpfs");
        if (!MountSmallTmpfs(tmp / "tmpfs", 1 << 20)) return "tmpfs failed";
        tmp.Write("tmpfs/other.bak", "other file system");
        const auto bind = [&](const std::string& from, const std::string& to) {
            return ::mount(from.c_str(), (tmp / to).c_str(), nullptr, MS_BIND, nullptr) == 0;
        };
        if (!bind(tmp / "tmpfs/other.bak", "drive/FILE.BAK") ||
            !bind(tmp / "outside.bak", "drive/SAME.BAK") || !bind(tmp / "elsewhere", "drive/DIR"))
            return "bind failed";
        auto disk = MakeHostDisk(DriveCAt(tmp / "drive", tmp / "drive"));
        if (ListedNames(*disk, "C:\\") != std::vector<std::string>{"KEEP.TXT"})
            return "listed what is bound in";
        DirectoryEntry e;
        disk->SetTransferArea(&e);
        if (!disk->FindFirst("C:\\*.*", 16) || std::string(e.name.data()) != "KEEP.TXT" ||
            disk->FindNext())
            return "found what is bound in";
        if (CodeOf([&] { disk->ChangeDirectory("C:\\DIR"); }) != ErrorCode::PathNotFound)
            return "entered DIR";
        for (const std::string file : {"C:\\FILE.BAK", "C:\\SAME.BAK"})
            if (std::string fault = BoundFileFault(*disk, file); !fault.empty())
                return fault.insert(0, file + ": ");
        if (tmp.Read("drive/FILE.BAK") != "other file system" ||
            tmp.Read("drive/SAME.BAK") != "outside")
            return "a bound file changed";
        return "";
    });
    if (!result) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(*result, "");
}

// A directory of the drive bound over itself after it was used (the same
// directory, on another mount) is left from then on.
// The mount id decides where both are known (an overlay's files report their
// layer's device); the device only where the host gives no mount id.
TEST(DriveMounts, TheMountDecidesAndTheDeviceOnlyWithoutOne) {
    const struct {
        dev_t device;
        uint64_t mount;
        uint64_t rootMount;
        bool on;
    } cases[] = {
        {47, 12, 12, true},   // an overlay's file: the layer's device, the overlay's mount
        {45, 13, 12, false},  // bound in from the same file system
        {45, 0, 12, true},    // no mount id for the entry: the device decides
        {47, 0, 12, false},  {45, 13, 0, true},  // none for the root
        {47, 13, 0, false},
    };
    for (const auto& c : cases) {
        EntryStat entry;
        entry.st.st_dev = c.device;
        entry.mount = c.mount;
        EXPECT_EQ(OnMount(entry, 45, c.rootMount), c.on) << c.device << " " << c.mount;
    }
}

TEST(DriveMounts, ADirectoryBoundOverItselfIsLeftAtOnce) {
    const auto result = RunInMountNamespace([]() -> std::string {
        TempDir tmp;
        tmp.Write("drive/OWN/F.TXT");
        auto disk = MakeHostDisk(DriveCAt(tmp / "drive", tmp / "drive"));
        if (!Found(*disk, "C:\\OWN\\F.TXT")) return "not found before";
        const std::string own = tmp / "drive/OWN";
        if (::mount(own.c_str(), own.c_str(), nullptr, MS_BIND, nullptr) != 0) return "bind failed";
        if (Found(*disk, "C:\\OWN\\F.TXT")) return "used on its other mount";
        return "";
    });
    if (!result) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(*result, "");
}

// A program the host is running cannot be opened for writing (ETXTBSY): a
// copy's source opens for reading, and a plain opening falls back to it.
TEST(RunningPrograms, AreReadAsAnyFile) {
    TempDir tmp;
    const std::string program = tmp / "PROG.BAK";
    fs::copy_file("/bin/sleep", program);
    fs::permissions(program, fs::perms::owner_all);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::execl(program.c_str(), program.c_str(), "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Until the exec has happened the file is no running program yet.
    for (int i = 0;
         i < 500 && fs::read_symlink("/proc/" + std::to_string(pid) + "/exe") != fs::path(program);
         ++i)
        ::usleep(10'000);
    auto disk = MakeHostDisk(DriveCAt(tmp.path(), tmp.path()));
    const std::string bytes = tmp.Read("PROG.BAK");
    std::string read;
    EXPECT_EQ(CodeOf([&] { read = Read(*disk, "C:\\PROG.BAK", OpenMode::BinaryRead); }),
              std::nullopt);
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(CodeOf([&] { read = Read(*disk, "C:\\PROG.BAK", OpenMode::Binary); }), std::nullopt);
    EXPECT_EQ(read, bytes);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

}  // namespace
}  // namespace kestrix

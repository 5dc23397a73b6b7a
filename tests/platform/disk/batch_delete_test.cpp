// A batch of deletes on the real disk adapter: helpers delete in several
// directories at once, and each file is the one looked at, in a directory
// its path still names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/host_disk.h"
#include "platform/seam/disk.h"
#include "support/fakes.h"

namespace kestrix {
namespace {

using testing::DriveC;
using testing::TempDir;
namespace fs = std::filesystem;

// Enough files in enough directories that helpers take part.
constexpr int kDirectories = 8;
constexpr int kFilesEach = 12;

// The place in the batch of file `file` of directory `directory`.
size_t At(int directory, int file) {
    return static_cast<size_t>(directory) * kFilesEach + static_cast<size_t>(file);
}

std::string Dos(int directory, int file) {
    return "C:\\D" + std::to_string(directory) + "\\F" + std::to_string(file) + ".BAK";
}
std::string Host(int directory, int file) {
    return "D" + std::to_string(directory) + "/F" + std::to_string(file) + ".BAK";
}

TEST(BatchDelete, EachFileIsLookedAtAndOnlyOrdinaryWritableOnesGo) {
    TempDir tmp;
    tmp.Write("outside/TARGET.BAK", "target");
    std::vector<std::string> paths;
    for (int d = 0; d < kDirectories; ++d)
        for (int f = 0; f < kFilesEach; ++f) {
            tmp.Write(Host(d, f), Host(d, f));
            paths.push_back(Dos(d, f));
        }
    // What stands at some of the paths, and what becomes of it. Links and
    // pipes have no DOS names: nothing is there.
    fs::permissions(tmp / Host(1, 3), fs::perms::owner_write, fs::perm_options::remove);
    fs::remove(tmp / Host(2, 4));
    fs::create_symlink(tmp / "outside/TARGET.BAK", tmp / Host(2, 4));
    fs::remove(tmp / Host(2, 7));
    tmp.MakeDir(Host(2, 7));
    fs::remove(tmp / Host(3, 5));
    const size_t refused = At(1, 3);
    const size_t link = At(2, 4);
    const size_t directory = At(2, 7);
    const size_t gone = At(3, 5);
    const size_t kept = At(4, 6);         // `wanted` says no
    paths.push_back("C:\\NONE\\F1.BAK");  // no such directory
    const size_t noDirectory = paths.size() - 1;

    const auto disk = MakeHostDisk(DriveC(tmp));
    std::mutex seenMutex;
    std::vector<std::string> seenOnPaths;
    const std::vector<std::string_view> views(paths.begin(), paths.end());
    const std::vector<DeleteAttempt> attempts =
        disk->DeleteEachIf(views, [&](size_t i, const FileStatus& status) {
            const std::lock_guard lock(seenMutex);
            seenOnPaths.push_back(paths[i]);
            return i != kept && (status.isRegular || i == directory);
        });

    ASSERT_EQ(attempts.size(), paths.size());
    EXPECT_EQ(seenOnPaths.size(), paths.size() - 3);  // no link, file or directory there
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        const DeleteAttempt& a = attempts[i];
        const bool goes = i != refused && i != link && i != directory && i != gone && i != kept &&
                          i != noDirectory;
        EXPECT_EQ(a.deleted, goes);
        if (goes) {
            EXPECT_FALSE(a.error);
            ASSERT_TRUE(a.seen);
            EXPECT_TRUE(a.seen->isRegular);
        }
    }
    ASSERT_TRUE(attempts[refused].error && attempts[refused].seen);
    EXPECT_TRUE(attempts[refused].error->Is(ErrorCode::PermissionDenied));
    ASSERT_TRUE(attempts[directory].error && attempts[directory].seen);
    EXPECT_TRUE(attempts[directory].error->Is(ErrorCode::FileNotFound));
    EXPECT_FALSE(attempts[directory].seen->isRegular);
    for (const size_t none : {link, gone})
        EXPECT_FALSE(attempts[none].seen || attempts[none].error);
    EXPECT_TRUE(attempts[kept].seen && !attempts[kept].error);
    ASSERT_TRUE(attempts[noDirectory].error);
    EXPECT_FALSE(attempts[noDirectory].seen);
    EXPECT_TRUE(attempts[noDirectory].error->Is(ErrorCode::PathNotFound));

    EXPECT_TRUE(tmp.Exists(Host(1, 3)));
    EXPECT_TRUE(fs::is_symlink(tmp / Host(2, 4)));
    EXPECT_TRUE(fs::is_directory(tmp / Host(2, 7)));
    EXPECT_EQ(tmp.Read("outside/TARGET.BAK"), "target");
    EXPECT_TRUE(tmp.Exists(Host(4, 6)));
    EXPECT_EQ(testing::Names(tmp / "D0"), std::vector<std::string>{});
}

// A directory moved away in the middle of its files is not used in its new
// place: the files after the move are looked for where their path leads.
TEST(BatchDelete, ADirectoryMovedMidwayIsNeverUsedInItsNewPlace) {
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "moved");
        TempDir tmp;
        std::vector<std::string> paths;
        for (int d = 0; d < kDirectories; ++d)
            for (int f = 0; f < kFilesEach; ++f) {
                tmp.Write("c/" + Host(d, f), Host(d, f));
                paths.push_back(Dos(d, f));
            }
        tmp.MakeDir("outside");
        DriveMap map;
        map.roots[2] = tmp / "c";
        map.startDirectory = tmp / "c";
        const auto disk = MakeHostDisk(map);
        const std::vector<std::string_view> views(paths.begin(), paths.end());
        const std::vector<DeleteAttempt> attempts =
            disk->DeleteEachIf(views, [&](size_t i, const FileStatus&) {
                if (paths[i] == Dos(5, 0)) {
                    fs::rename(tmp / "c/D5", tmp / "outside/D5");
                    if (replaced) tmp.Write("c/" + Host(5, 1), "new");
                }
                return true;
            });
        const auto inMoved = [&](int f) -> const DeleteAttempt& { return attempts[At(5, f)]; };
        // The first file was looked at before the move and goes; the rest stay.
        EXPECT_TRUE(inMoved(0).deleted);
        std::vector<std::string> left;
        for (int f = 1; f < kFilesEach; ++f) left.push_back("F" + std::to_string(f) + ".BAK");
        std::sort(left.begin(), left.end());
        EXPECT_EQ(testing::Names(tmp / "outside/D5"), left);
        for (int f = 1; f < kFilesEach; ++f) {
            EXPECT_FALSE(inMoved(f).deleted && !(replaced && f == 1));
        }
        if (replaced) {
            // What now stands at the path is what the path names: shown to `wanted`.
            EXPECT_TRUE(inMoved(1).deleted);
            EXPECT_FALSE(tmp.Exists("c/" + Host(5, 1)));
        } else {
            ASSERT_TRUE(inMoved(1).error);
            EXPECT_TRUE(inMoved(1).error->Is(ErrorCode::PathNotFound));
        }
        EXPECT_FALSE(tmp.Exists("c/" + Host(6, 0)));
    }
}

}  // namespace
}  // namespace kestrix

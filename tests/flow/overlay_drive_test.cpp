/*
 * Searches, copies and deletes on a C: drive that is an overlay mount, checking the host files
 * after each run. The scenario works inside a private mount namespace and reports as a string:
 * empty for success, otherwise a short phrase for the first check that failed. A host that refuses
 * the overlay is flagged separately, so the test skips there instead of failing. The copy runs
 * before the delete, which removes the same sources.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "flow/runs.h"
#include "support/fileops_fixture.h"
#include "support/isolated.h"
#include "support/search_helpers.h"

namespace kestrix {
namespace {

using namespace kestrix::testing;

// What failed, or "" (and `refused` where the host will not mount an overlay here).
std::string OverlayDriveRun(bool& refused) {
    TempDir tmp;
    // The lower layer on the temporary directory's file system, the upper on a tmpfs.
    tmp.Write("lower/LOW.BAK", "from below");
    tmp.Write("lower/SUB/DEEP.BAK", "deep below");
    tmp.Write("lower/SUB/KEEP.TXT", "kept");
    tmp.Write("elsewhere.bak", "elsewhere");
    tmp.MakeDir("layers");
    tmp.MakeDir("c");
    tmp.MakeDir("d/OUT");
    if (!MountSmallTmpfs(tmp / "layers", 1 << 20)) return "tmpfs failed";
    // Made only after the tmpfs is mounted, which would hide anything created in layers before; an
    // overlay needs its upper and work directories on one file system.
    tmp.MakeDir("layers/upper");
    tmp.MakeDir("layers/work");
    const std::string options = "lowerdir=" + (tmp / "lower") +
                                ",upperdir=" + (tmp / "layers/upper") +
                                ",workdir=" + (tmp / "layers/work");
    if (::mount("overlay", (tmp / "c").c_str(), "overlay", 0, options.c_str()) != 0) {
        refused = true;
        return std::string("overlay refused: ") + std::strerror(errno);
    }
    tmp.Write("c/UP.BAK", "from above");
    // Gives the bind mount below an existing file to cover.
    tmp.Write("c/BIND.BAK", "own");
    // A file bound in from elsewhere is still no part of the drive.
    if (::mount((tmp / "elsewhere.bak").c_str(), (tmp / "c/BIND.BAK").c_str(), nullptr, MS_BIND,
                nullptr) != 0)
        return "bind failed";

    FileOpsProgram f(tmp.path(), tmp / "c", tmp / "d");
    AddExtension(f.g, "BAK");
    SelectOnly(f.g, 3);
    SearchOnScreen(f.g);
    // The order counts: the root's matches come before those of SUB. BIND.BAK has the extension
    // too, so only its being a mount keeps it out.
    const std::vector<std::string> found{"C:\\LOW.BAK", "C:\\UP.BAK", "C:\\SUB\\DEEP.BAK"};
    if (MatchPaths(f.g) != found) {
        std::string got;
        for (const std::string& path : MatchPaths(f.g)) got += " " + path;
        return "searched:" + got;
    }
    if (ListedNames(*f.program.disk, "C:\\SUB") != std::vector<std::string>{"DEEP.BAK", "KEEP.TXT"})
        return "listed";

    f.g.FileOperation = Operation::Copy;
    f.g.DestinationPath = "D:\\OUT\\";
    GroupRun(f.g);
    if (tmp.Read("d/OUT/LOW.BAK") != "from below" || tmp.Read("d/OUT/UP.BAK") != "from above" ||
        tmp.Read("d/OUT/DEEP.BAK") != "deep below")
        return "copied";

    FileOpsProgram again(tmp.path(), tmp / "c", tmp / "d");
    AddExtension(again.g, "BAK");
    SelectOnly(again.g, 3);
    SearchOnScreen(again.g);
    again.g.FileOperation = Operation::Delete;
    GroupRun(again.g);
    if (tmp.Exists("c/LOW.BAK") || tmp.Exists("c/UP.BAK") || tmp.Exists("c/SUB/DEEP.BAK"))
        return "deleted";
    // Deleting a lower-layer file through the overlay only hides it with a whiteout in the upper
    // layer, so the original must survive.
    if (tmp.Read("c/SUB/KEEP.TXT") != "kept" || tmp.Read("lower/LOW.BAK") != "from below")
        return "a file it should keep changed";
    // Reading "elsewhere" rather than "own" shows that the bind mount still stands.
    if (tmp.Read("c/BIND.BAK") != "elsewhere" || tmp.Read("elsewhere.bak") != "elsewhere")
        return "the bound file changed";
    return "";
}

// An overlay whose layers lie on two file systems: its files report their
// layer's device, yet they are the drive's.
TEST(OverlayDrive, LayersOnTwoFileSystemsAreSearchedCopiedAndDeleted) {
    const auto result = RunInMountNamespace([]() -> std::string {
        bool overlayRefused = false;
        std::string fault = OverlayDriveRun(overlayRefused);
        // The flag is local to this lambda, so it leaves as a prefix on the text.
        return overlayRefused ? "refused: " + fault : fault;
    });
    if (!result) GTEST_SKIP() << "no private mount namespace here";
    if (result->rfind("refused: ", 0) == 0)
        GTEST_SKIP() << "the host mounts no overlay in a user namespace (Linux 5.11 or later "
                        "does): "
                     << *result;
    EXPECT_EQ(*result, "");
}

}  // namespace
}  // namespace kestrix

#include "platform/disk/directory_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <string>

#include "support/fakes.h"

namespace kestrix::testing {
namespace {

// A directory read once with the program's clock at `readAt` seconds after
// its last change, then given a new file that left its times as they were
// (as a change in the same tick of the file system's clock does): whether
// the new name is found, that is whether the directory is read again.
bool FoundAfterReadingAt(time_t seconds, long nanoseconds) {
    TempDir dir;
    dir.Write("OLD.TXT");
    Place place;
    place.fd = Fd(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    EXPECT_EQ(::fstat(place.fd.get(), &place.st), 0);
    const time_t lastChange = std::max(place.st.st_mtim.tv_sec, place.st.st_ctim.tv_sec);
    NameCache names([&] { return timespec{lastChange + seconds, nanoseconds}; });
    names.Read(place);
    dir.Write("NEW.TXT");
    return names.HostNameOf(place, "NEW.TXT").has_value();
}

// Read more than three whole seconds after its last change, a directory has
// settled: a name missing from what it listed counts as absent. Read sooner,
// a name missing is looked for again.
TEST(DirectoryNames, ADirectorySettlesMoreThanThreeSecondsAfterItsLastChange) {
    EXPECT_TRUE(FoundAfterReadingAt(0, 0));
    EXPECT_TRUE(FoundAfterReadingAt(3, 999'999'999));
    EXPECT_FALSE(FoundAfterReadingAt(4, 0));
    EXPECT_FALSE(FoundAfterReadingAt(60, 0));
}

}  // namespace
}  // namespace kestrix::testing

#include "platform/disk/read_ahead.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/fakes.h"

namespace kestrix::testing {
namespace {

// Waits (boundedly) for the read-ahead to reach a count; the count it reached.
size_t WaitFor(const ReadAhead& ahead, size_t count) {
    for (int i = 0; i < 2000 && ahead.DirectoriesRead() < count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return ahead.DirectoriesRead();
}

// A directory's status as the walk's opening gives it.
struct stat Opened(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// The read-ahead of a tree, from its root held open as the walk holds it.
class ReadAheadTest : public ::testing::Test {
  protected:
    std::unique_ptr<ReadAhead> Start(unsigned threads, size_t window,
                                     size_t mostQueued = ReadAhead::kMostQueued) {
        // Older than the host's clock tick, as a tree not being written to is.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        auto held = std::make_shared<const Fd>(::open(root.path().c_str(), O_RDONLY | O_DIRECTORY));
        EntryStat at;
        EXPECT_EQ(StatHandle(held->get(), at), 0);
        device = at.st.st_dev;
        mount = at.mount;
        return std::make_unique<ReadAhead>(
            held, at, [](std::string_view ext) { return ext == "BAK"; }, threads, window,
            mostQueued);
    }
    std::unique_ptr<ListingAhead> Take(ReadAhead& ahead, const std::string& relative) {
        return ahead.Take(Opened(relative.empty() ? root.path() : root / relative), device, mount);
    }

    TempDir root;
    dev_t device = 0;
    uint64_t mount = 0;
};

// The names of a listing, and of those of its entries it holds a status of.
std::vector<std::string> NamesIn(const ListingAhead& l, bool statusedOnly) {
    std::vector<std::string> names;
    for (const HostEntry& e : l.listing.entries)
        if (!statusedOnly || l.StatusOf(e)) names.emplace_back(l.listing.Name(e));
    std::sort(names.begin(), names.end());
    return names;
}

const ListingAhead::Status* StatusNamed(const ListingAhead& l, std::string_view name) {
    for (const HostEntry& e : l.listing.entries)
        if (l.listing.Name(e) == name) return l.StatusOf(e);
    return nullptr;
}

TEST_F(ReadAheadTest, HandsTheWalkTheListingsOfTheDirectoriesItOpensInItsOrder) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            const std::string dir = "d" + std::to_string(i) + "/s" + std::to_string(j);
            root.Write(dir + "/f.bak", "1234");
            root.Write(dir + "/f.txt");
        }
    root.Write(".hidden/inside/f.bak");  // never entered, nor what is below
    std::filesystem::create_directory_symlink(root / "d0", root / "link");
    std::vector<std::string> walk{""};  // breadth first: 1 + 3 + 6 directories
    for (int i = 0; i < 3; ++i) walk.push_back("d" + std::to_string(i));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) walk.push_back(walk[1 + i] + "/s" + std::to_string(j));
    // With no threads of its own the walk reads each directory as the readers would.
    for (const unsigned threads : {0u, 4u}) {
        auto ahead = Start(threads, 3);
        if (threads > 0) {
            EXPECT_EQ(WaitFor(*ahead, 3), 3u);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ(ahead->DirectoriesRead(), 3u) << "stays within its window";
        }
        for (const std::string& dir : walk) {
            const auto listing = Take(*ahead, dir);
            ASSERT_TRUE(listing) << dir;
            if (dir.empty()) {
                EXPECT_EQ(NamesIn(*listing, false), (std::vector<std::string>{"d0", "d1", "d2"}));
                // The walk checks a subdirectory as it enters it: none is asked for.
                EXPECT_TRUE(NamesIn(*listing, true).empty());
            } else if (dir.find('/') != std::string::npos) {
                EXPECT_EQ(NamesIn(*listing, false), (std::vector<std::string>{"f.bak", "f.txt"}));
                ASSERT_EQ(NamesIn(*listing, true), std::vector<std::string>{"f.bak"});
                EXPECT_EQ(StatusNamed(*listing, "f.bak")->at.size, 4);
            }
        }
        EXPECT_EQ(ahead->ListingsTaken(), walk.size()) << threads;
        EXPECT_EQ(ahead->DirectoriesRead(), walk.size()) << threads;
    }
}

TEST_F(ReadAheadTest, ADirectoryChangedOrReplacedSinceItWasReadIsNotHandedOver) {
    for (const char* dir : {"changed", "replaced", "same"}) root.Write(std::string(dir) + "/f.bak");
    auto ahead = Start(2, 100);
    EXPECT_EQ(WaitFor(*ahead, 4), 4u);
    EXPECT_TRUE(Take(*ahead, ""));
    root.Write("changed/new.bak");
    std::filesystem::rename(root / "replaced", root / "old");
    root.Write("replaced/f.bak");
    EXPECT_FALSE(Take(*ahead, "changed"));
    EXPECT_FALSE(Take(*ahead, "replaced"));
    EXPECT_TRUE(Take(*ahead, "same"));
    // Opened on another mount than the drive's root, or on another device
    // where the host gives no mount id: not the drive's.
    if (mount != 0) {
        EXPECT_FALSE(Start(1, 100)->Take(Opened(root.path()), device, mount + 1));
    }
    EXPECT_FALSE(Start(1, 100)->Take(Opened(root.path()), device + 1, 0));
}

// Before the walk opens a directory: the reader's handle comes with the
// listing only for the path the reader opened it by, and only while the
// directory is as it was read (a rename sets its change time). Otherwise the
// listing still goes to the walk's own opening where that finds it unchanged.
TEST_F(ReadAheadTest, HandsOverTheReadersHandleOnlyForTheSamePathAndAnUnchangedDirectory) {
    for (const char* dir : {"a", "b", "c"}) root.Write(std::string(dir) + "/f.bak");
    const auto inode = [&](const char* dir) { return Opened(root / dir).st_ino; };
    const uint64_t a = inode("a"), b = inode("b"), c = inode("c");
    auto ahead = Start(2, 100);
    EXPECT_EQ(WaitFor(*ahead, 4), 4u);
    EXPECT_TRUE(Take(*ahead, ""));
    const auto opened = ahead->TakeOpened(a, "a", device, mount);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(opened->fd.valid());
    EntryStat held;
    ASSERT_EQ(StatHandle(opened->fd.get(), held), 0);
    EXPECT_EQ(held.st.st_ino, a);
    EXPECT_EQ(NamesIn(*opened, false), std::vector<std::string>{"f.bak"});
    EXPECT_FALSE(ahead->TakeOpened(b, "elsewhere/b", device, mount));
    const auto own = Take(*ahead, "b");
    ASSERT_TRUE(own) << "kept for the walk's own opening";
    EXPECT_FALSE(own->fd.valid()) << "the walk lists through its own handle";
    std::filesystem::rename(root / "c", root / "moved");
    EXPECT_FALSE(ahead->TakeOpened(c, "c", device, mount));
    EXPECT_EQ(ahead->ListingsTaken(), 3u);
}

// Times without a fraction stand for a whole second (two at an even second,
// as FAT keeps them): a listing is settled only once all of that span and a
// tick of the clock lie before its reading.
TEST(ListingSettled, AtTheResolutionTheTimesAreKeptIn) {
    constexpr long kMs = 1'000'000;
    const struct {
        timespec modified;
        timespec changed;
        timespec readFrom;
        bool settled;
    } cases[] = {
        {{1001, 500 * kMs}, {1001, 500 * kMs}, {1001, 510 * kMs}, false},  // within a tick
        {{1001, 500 * kMs}, {1001, 500 * kMs}, {1001, 530 * kMs}, true},
        {{1001, 0}, {1001, 400 * kMs}, {1001, 600 * kMs}, false},  // the same whole second
        {{1001, 0}, {1001, 0}, {1002, 10 * kMs}, false},           // and a tick past it
        {{1001, 0}, {1001, 0}, {1002, 30 * kMs}, true},
        {{1000, 0}, {1000, 0}, {1001, 500 * kMs}, false},  // perhaps a pair of seconds
        {{1000, 0}, {1000, 0}, {1002, 30 * kMs}, true},
        {{990, 0}, {1001, 0}, {1001, 900 * kMs}, false},  // either time decides
    };
    for (const auto& c : cases) {
        struct stat st {};
        st.st_mtim = c.modified;
        st.st_ctim = c.changed;
        EXPECT_EQ(ListingSettled(st, c.readFrom), c.settled)
            << c.modified.tv_sec << "." << c.modified.tv_nsec << " read from " << c.readFrom.tv_sec
            << "." << c.readFrom.tv_nsec;
    }
}

// The current second of the host's clock once it is an even one (a wait of
// under a second at worst), so that times set to it, taken as perhaps a pair
// of seconds, span a reading made soon after.
time_t CurrentEvenSecond() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    if (t.tv_sec % 2 == 0) return t.tv_sec;
    std::this_thread::sleep_for(std::chrono::nanoseconds(1'000'000'000 - t.tv_nsec));
    return t.tv_sec + 1;
}

// A directory whose times carry no fraction, read in the second they name:
// a file made there later in that second would leave them as they are, so
// the walk reads it itself.
TEST_F(ReadAheadTest, AWholeSecondDirectoryReadInItsSecondIsNotHandedOver) {
    root.Write("before/f.bak");
    root.Write("now/f.bak");
    const time_t second = CurrentEvenSecond();
    const timespec now[2] = {{second, 0}, {second, 0}};
    const timespec before[2] = {{second - 10, 0}, {second - 10, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (root / "now").c_str(), now, 0), 0);
    ASSERT_EQ(utimensat(AT_FDCWD, (root / "before").c_str(), before, 0), 0);
    auto ahead = Start(2, 100);
    EXPECT_EQ(WaitFor(*ahead, 3), 3u);
    EXPECT_TRUE(Take(*ahead, ""));
    EXPECT_TRUE(Take(*ahead, "before"));  // its whole second long past
    EXPECT_FALSE(Take(*ahead, "now"));
}

// A tree the host has in its cache (this one was just written) is read
// ahead to its end while the readers keep ahead of the walk and its
// directories are worth handing over. Where the walk keeps coming to
// directories before the readers (here with none), or the directories are
// too small to pay for being handed over, it reads on alone after a run.
TEST_F(ReadAheadTest, ReadsATreeInTheCacheAheadWhileThatPays) {
    constexpr size_t kDirectories = 600;
    constexpr size_t kWindow = 32;
    struct Case {
        int files;  // in each directory
        unsigned threads;
        size_t taken;
    };
    const Case cases[] = {{8, 2, kDirectories + 1}, {8, 0, 256}, {1, 2, 256}};
    std::vector<std::string> walk{""};
    for (size_t i = 0; i < kDirectories; ++i) walk.push_back("d" + std::to_string(i));
    std::sort(walk.begin() + 1, walk.end());  // the readers' order: host names sorted
    for (const Case& c : cases) {
        for (const auto& e : std::filesystem::directory_iterator(root.path()))
            std::filesystem::remove_all(e.path());
        for (size_t i = 1; i < walk.size(); ++i)
            for (int f = 0; f < c.files; ++f)
                root.Write(walk[i] + "/f" + std::to_string(f) + ".bak");
        auto ahead = Start(c.threads, kWindow);
        size_t taken = 0;
        for (const std::string& dir : walk) {
            // As a walk slower than its readers: it comes to each directory
            // once they have read a few beyond it.
            if (c.threads > 0) WaitFor(*ahead, std::min(walk.size(), taken + 4));
            taken += Take(*ahead, dir) ? 1 : 0;
        }
        EXPECT_EQ(taken, c.taken) << c.files << " " << c.threads;
    }
}

TEST_F(ReadAheadTest, LeavesTheWalkToReadOnAloneOnceItsQueueWouldHoldTooMany) {
    constexpr size_t kWide = 30;  // the root's subdirectories: the whole frontier at once
    for (size_t i = 0; i < kWide; ++i) root.Write("d" + std::to_string(i) + "/f.bak");
    std::vector<std::string> walk{""};
    for (size_t i = 0; i < kWide; ++i) walk.push_back("d" + std::to_string(i));
    std::sort(walk.begin() + 1, walk.end());  // the readers' order: host names sorted
    for (const size_t mostQueued : {kWide + 1, kWide}) {
        auto ahead = Start(2, 64, mostQueued);
        size_t taken = 0;
        for (const std::string& dir : walk) {
            // As a walk slower than its readers, until they stop.
            for (int i = 0; i < 2000 && !ahead->Stopped() &&
                            ahead->DirectoriesRead() < std::min(walk.size(), taken + 4);
                 ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            taken += Take(*ahead, dir) ? 1 : 0;
        }
        // The root and its 30 subdirectories make 31 queued, one more than
        // the smaller bound allows: then nothing is handed over.
        EXPECT_EQ(taken, mostQueued > kWide ? walk.size() : 0u) << mostQueued;
        EXPECT_EQ(ahead->Stopped(), mostQueued == kWide) << mostQueued;
    }
}

TEST(JudgeRun, TheWalkGoesOnAloneWhereTheTreeIsInTheCacheAndReadingAheadDoesNotPay) {
    using enum AheadVerdict;
    struct Case {
        AheadRun run;
        AheadVerdict verdict;
    };
    // The entries of 256 directories of twenty, four and eight entries.
    constexpr int64_t kLarge = int64_t{256} * 20;
    constexpr int64_t kSmall = int64_t{256} * 4;
    constexpr int64_t kEight = int64_t{256} * 8;
    const Case cases[] = {
        {{256, 256, 256, 0, kLarge}, ReadOn},        // cached, the readers ahead
        {{256, 256, 256, 31, kLarge}, ReadOn},       //
        {{256, 256, 256, 40, kLarge}, WalkAlone},    // cached, the walk often first
        {{256, 224, 256, 32, kLarge}, WalkAlone},    // at both limits
        {{256, 223, 256, 32, kLarge}, MoreReaders},  // readers and walk wait for the disk
        {{256, 0, 256, 0, kLarge}, ReadOn},       // the disk is slow, the readers ahead of the walk
        {{256, 256, 256, 0, kSmall}, WalkAlone},  // cached, too small to hand over
        {{256, 224, 256, 0, kEight - 1}, WalkAlone},  // at both limits
        {{256, 224, 256, 0, kEight}, ReadOn},         //
        {{256, 223, 256, 0, kSmall}, ReadOn},         // small, but the disk makes them wait
        {{256, 0, 256, 256, kSmall}, MoreReaders},    //
        {{0, 0, 256, 256, 0}, ReadOn},                // nothing read: nothing known
    };
    for (const Case& c : cases)
        EXPECT_EQ(JudgeRun(c.run), c.verdict)
            << c.run.reads << " " << c.run.unblocked << " " << c.run.reached << " " << c.run.early
            << " " << c.run.entries;
}

TEST_F(ReadAheadTest, StopsWhenDestroyedMidTree) {
    for (int i = 0; i < 50; ++i) root.MakeDir("d" + std::to_string(i) + "/s");
    auto ahead = Start(3, 10);
    EXPECT_EQ(WaitFor(*ahead, 10), 10u) << "the readers wait for the walk";
    // Destroyed (joining the readers) on a thread of its own, so that a reader
    // that does not stop fails the test instead of hanging it.
    auto stopped = std::make_shared<std::promise<void>>();
    std::future<void> done = stopped->get_future();
    std::thread([ahead = std::move(ahead), stopped]() mutable {
        ahead.reset();
        stopped->set_value();
    }).detach();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready)
        << "the readers did not stop";
}

}  // namespace
}  // namespace kestrix::testing

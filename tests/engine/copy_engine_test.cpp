// The copy engine on its own: the real disk adapter over temporary trees, no
// screen, keyboard or clock.
#include "engine/copy_engine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/disk/host_disk.h"
#include "platform/seam/dos_attributes.h"
#include "platform/seam/error_codes.h"
#include "support/fakes.h"
#include "support/fileops_fixture.h"
#include "support/forwarding_disk.h"

namespace kestrix {
namespace {

using namespace kestrix::testing;
namespace fs = std::filesystem;

constexpr time_t kStamp = 1'590'000'000;  // an even second: stamps keep two seconds

std::string Bytes(size_t n, unsigned seed = 1) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + size_t{seed} * 7 + i / 251) & 0xFF);
    return s;
}

// Drives C: (tree/c) and D: (tree/d) on the real adapter, seen through a
// ForwardingDisk so that a test can disturb chosen calls.
struct Drives {
    TempDir tmp;
    std::unique_ptr<Disk> host;
    ForwardingDisk disk;
    CopyEngine engine{disk};
    Drives() : host(MakeHostDisk(TwoDrives(tmp.MakeDir("c"), tmp.MakeDir("d")))), disk(*host) {
        tmp.MakeDir("d/OUT");
    }
    std::string Source(const std::string& name, const std::string& bytes) {
        std::string path = tmp.Write("c/SRC/" + name, bytes);
        const struct timespec times[2] = {{kStamp, 0}, {kStamp, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        return path;
    }
    static CopyRequest Request(const std::string& name, CopyKind kind = CopyKind::Copy) {
        CopyRequest r;
        r.source = "C:\\SRC\\" + name;
        r.destination = "D:\\OUT\\";
        r.kind = kind;
        r.attributes = kArchiveOnly;
        return r;
    }
};

TEST(CopyEngine, CopiesInPiecesKeepTheStampSetTheAttributesAndReportProgress) {
    struct Case {
        const char* name;
        size_t length;
        int64_t freeMemory;
        int attributes;
        std::string earlier;  // a file of the destination's name before the copy
    };
    const std::vector<Case> cases = {
        {"empty", 0, 1 << 20, kArchiveOnly, ""},
        {"one piece exactly", 32767, 1 << 20, kArchiveOnly, ""},
        {"large pieces, a tail", (2 << 20) + 5, 1 << 20, kArchiveOnly, ""},
        {"small buffers, a tail", 10'001, 1000, kArchiveOnly, ""},
        {"one-byte buffers", 7, 1, kArchiveOnly, ""},
        {"replaces a longer file", 100, 1 << 20, kArchiveOnly, Bytes(5000, 9)},
        {"kept read-only", 300, 1 << 20, kArchiveReadOnly, ""},
    };
    for (const Case& c : cases) {
        Drives d;
        const std::string content = Bytes(c.length);
        d.Source("F.BAK", content);
        if (!c.earlier.empty()) d.tmp.Write("d/OUT/F.BAK", c.earlier);
        CopyRequest request = Drives::Request("F.BAK");
        request.freeMemory = c.freeMemory;
        request.attributes = c.attributes;
        std::vector<std::pair<int64_t, int64_t>> reports;
        const CopyOutcome out = d.engine.Transfer(
            request, [&](int64_t done, int64_t total) { reports.emplace_back(done, total); });
        ASSERT_EQ(out.result, CopyResult::Copied) << c.name;
        EXPECT_EQ(d.tmp.Read("d/OUT/F.BAK"), content) << c.name;
        EXPECT_EQ(d.tmp.Read("c/SRC/F.BAK"), content) << c.name;
        EXPECT_EQ(Names(d.tmp / "d/OUT"), std::vector<std::string>{"F.BAK"}) << c.name;
        const StatFacts copy = StatOf(d.tmp / "d/OUT/F.BAK");
        EXPECT_EQ(copy.mtime, kStamp) << c.name;
        EXPECT_EQ(copy.readOnly, c.attributes == kArchiveReadOnly) << c.name;
        ASSERT_TRUE(out.placed) << c.name;
        EXPECT_EQ(out.placed->inode, copy.inode) << c.name;
        // Progress climbs to the whole length in pieces no larger than the
        // buffer: a MiB where the free memory holds one, else at most 32,767.
        const int64_t buffer =
            c.freeMemory >= 1 << 20 ? 1 << 20 : std::min<int64_t>(c.freeMemory, 32767);
        int64_t before = 0;
        for (const auto& [done, total] : reports) {
            EXPECT_EQ(total, static_cast<int64_t>(c.length)) << c.name;
            EXPECT_GT(done, before) << c.name;
            EXPECT_LE(done - before, buffer) << c.name;
            before = done;
        }
        EXPECT_EQ(before, static_cast<int64_t>(c.length)) << c.name;
    }
}

TEST(CopyEngine, AMoveRemovesItsSourceOnlyOnceTheCopyIsInPlace) {
    Drives d;
    d.Source("M.BAK", "moved");
    const CopyOutcome out = d.engine.Transfer(Drives::Request("M.BAK", CopyKind::Move));
    EXPECT_EQ(out.result, CopyResult::Copied);
    EXPECT_EQ(out.removal, DeleteOutcome::Deleted);
    EXPECT_FALSE(d.tmp.Exists("c/SRC/M.BAK"));
    EXPECT_EQ(d.tmp.Read("d/OUT/M.BAK"), "moved");

    // A read-only source is not moved at all.
    d.Source("R.BAK", "stays");
    ::chmod((d.tmp / "c/SRC/R.BAK").c_str(), 0444);
    EXPECT_EQ(d.engine.Transfer(Drives::Request("R.BAK", CopyKind::Move)).result,
              CopyResult::ReadOnly);
    EXPECT_EQ(d.tmp.Read("c/SRC/R.BAK"), "stays");
    EXPECT_FALSE(d.tmp.Exists("d/OUT/R.BAK"));
}

// Carry leaves a copy's directory to its caller, flushing a move's before it
// returns; the whole Transfer flushes either before it ends, a move's before
// its source goes.
TEST(CopyEngine, AMovesNameIsFlushedBeforeItsSourceGoes) {
    Drives d;
    d.Source("C.BAK", "copied");
    d.Source("M.BAK", "moved");
    const CopyRequest copy = Drives::Request("C.BAK");
    const CopyPlan plan = d.engine.Plan(copy);
    ASSERT_EQ(d.engine.Carry(copy, plan).result, CopyResult::Copied);
    EXPECT_EQ(d.disk.Steps(), std::vector<std::string>{"rename"});

    d.disk.events.clear();
    d.tmp.Write("c/SRC/C.BAK", "copied again");
    ASSERT_EQ(d.engine.Transfer(copy).result, CopyResult::Copied);
    EXPECT_EQ(d.disk.Steps(), (std::vector<std::string>{"rename", "flush D:\\OUT\\"}));

    d.disk.events.clear();
    ASSERT_EQ(d.engine.Transfer(Drives::Request("M.BAK", CopyKind::Move)).result,
              CopyResult::Copied);
    EXPECT_EQ(d.disk.Steps(),
              (std::vector<std::string>{"rename", "flush D:\\OUT\\", "delete C:\\SRC\\M.BAK"}));
}

// Every check that stops a transfer before a byte is written.
TEST(CopyEngine, ChecksStopBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        std::function<void(Drives&, CopyRequest&)> arrange;
        CopyResult result;
    };
    const std::vector<Case> cases = {
        {"into its own directory", [](Drives&, CopyRequest& r) { r.destination = "c:\\src\\"; },
         CopyResult::SameFile},
        {"onto a hard link of itself",
         [](Drives& d, CopyRequest&) {
             ::link((d.tmp / "c/SRC/F.BAK").c_str(), (d.tmp / "d/OUT/F.BAK").c_str());
         },
         CopyResult::SameFile},
        {"source gone", [](Drives& d, CopyRequest&) { fs::remove(d.tmp / "c/SRC/F.BAK"); },
         CopyResult::Gone},
        {"source replaced",
         [](Drives&, CopyRequest& r) {
             static const MatchIdentity other{1, 2, 3, {}, {}, {}};
             r.expected = &other;
         },
         CopyResult::Replaced},
        {"a directory at the name", [](Drives& d, CopyRequest&) { d.tmp.MakeDir("d/OUT/F.BAK"); },
         CopyResult::Occupied},
        {"a file the caller keeps",
         [](Drives& d, CopyRequest& r) {
             d.tmp.Write("d/OUT/F.BAK", "kept");
             r.keep = [](const FileStatus&) { return true; };
         },
         CopyResult::Occupied},
    };
    for (const Case& c : cases) {
        Drives d;
        d.Source("F.BAK", "source");
        CopyRequest request = Drives::Request("F.BAK", CopyKind::Move);
        c.arrange(d, request);
        std::vector<std::string> before = Names(d.tmp / "d/OUT");
        int writes = 0;
        d.disk.beforeWrite = [&](int) { ++writes; };
        EXPECT_EQ(d.engine.Transfer(request).result, c.result) << c.name;
        EXPECT_EQ(writes, 0) << c.name;
        EXPECT_EQ(Names(d.tmp / "d/OUT"), before) << c.name;
    }
}

TEST(CopyEngine, FailuresLeaveNoTemporaryAndTheEarlierFileAsItWas) {
    // The copy reads back differently.
    {
        Drives d;
        d.Source("V.BAK", Bytes(50'000));
        d.tmp.Write("d/OUT/V.BAK", "earlier");
        d.disk.afterRead = [&](int number, std::span<char> bytes) {
            if (d.disk.openPaths[number].rfind("D:", 0) == 0 && !bytes.empty()) bytes[0] ^= 1;
        };
        EXPECT_EQ(d.engine.Transfer(Drives::Request("V.BAK", CopyKind::Move)).result,
                  CopyResult::VerifyFailed);
        EXPECT_EQ(d.tmp.Read("d/OUT/V.BAK"), "earlier");
        EXPECT_EQ(d.tmp.Read("c/SRC/V.BAK"), Bytes(50'000));
        EXPECT_EQ(Names(d.tmp / "d/OUT"), std::vector<std::string>{"V.BAK"});
    }
    // The disk fills while the copy is written: the error reaches the caller.
    {
        Drives d;
        d.Source("W.BAK", Bytes((1 << 20) + 70'000));  // more than one piece
        d.tmp.Write("d/OUT/W.BAK", "earlier");
        int writes = 0;
        d.disk.beforeWrite = [&](int) {
            if (++writes == 2) throw HostError(ErrorCode::DiskFull);
        };
        EXPECT_THROW(d.engine.Transfer(Drives::Request("W.BAK", CopyKind::Move)), HostError);
        EXPECT_EQ(d.tmp.Read("d/OUT/W.BAK"), "earlier");
        EXPECT_TRUE(d.tmp.Exists("c/SRC/W.BAK"));
        EXPECT_EQ(Names(d.tmp / "d/OUT"), std::vector<std::string>{"W.BAK"});
    }
    // Longer than the free space: nothing is written.
    {
        Drives d;
        d.disk.driveSpace = [](int) { return DriveBytes{1000, 10}; };
        d.Source("S.BAK", Bytes(11));
        EXPECT_EQ(d.engine.Transfer(Drives::Request("S.BAK")).result, CopyResult::NoSpace);
        EXPECT_TRUE(Names(d.tmp / "d/OUT").empty());
        d.Source("T.BAK", Bytes(10));
        EXPECT_EQ(d.engine.Transfer(Drives::Request("T.BAK")).result, CopyResult::Copied);
    }
}

// Another program (another run moving a file of the same name, say) puts a
// file at the destination name while the copy is written: the copy never
// replaces what it did not see there when it began. The source stays, and
// only a file that is still the one seen before is replaced.
TEST(CopyEngine, AFileThatTookTheDestinationNameMeanwhileIsKept) {
    struct Case {
        const char* name;
        std::string earlier;  // at the name when the copy began; "" for nothing
        bool swapped;         // another file put there before the rename
        CopyResult result;
    };
    const std::vector<Case> cases = {
        {"a name that was free", "", true, CopyResult::Occupied},
        {"another file over the earlier one", "earlier", true, CopyResult::Occupied},
        {"the earlier file, still there", "earlier", false, CopyResult::Copied},
    };
    for (const CopyKind kind : {CopyKind::Copy, CopyKind::Move}) {
        for (const Case& c : cases) {
            Drives d;
            d.Source("F.BAK", "source");
            if (!c.earlier.empty()) d.tmp.Write("d/OUT/F.BAK", c.earlier);
            // While the copy is written.
            d.disk.beforeWrite = [&](int) {
                if (!c.swapped) return;
                d.tmp.Write("d/OUT/OTHER", "the only copy of another file");
                fs::rename(d.tmp / "d/OUT/OTHER", d.tmp / "d/OUT/F.BAK");
            };
            const CopyOutcome out = d.engine.Transfer(Drives::Request("F.BAK", kind));
            EXPECT_EQ(out.result, c.result) << c.name;
            EXPECT_EQ(d.tmp.Read("d/OUT/F.BAK"),
                      c.swapped ? "the only copy of another file" : "source")
                << c.name;
            EXPECT_EQ(d.tmp.Exists("c/SRC/F.BAK"), kind == CopyKind::Copy || c.swapped) << c.name;
            EXPECT_EQ(Names(d.tmp / "d/OUT"), std::vector<std::string>{"F.BAK"}) << c.name;
        }
    }
}

TEST(CopyEngine, DeleteIfUnchangedKeepsWhatIsNotTheFileFound) {
    Drives d;
    d.Source("A.BAK", "a");
    d.Source("B.BAK", "b");
    ::chmod((d.tmp / "c/SRC/B.BAK").c_str(), 0444);
    const StatFacts a = StatOf(d.tmp / "c/SRC/A.BAK");
    const MatchIdentity other{a.device, a.inode + 1000, 1, {}, {}, {}};
    EXPECT_EQ(DeleteIfUnchanged(d.disk, "C:\\SRC\\A.BAK", &other), DeleteOutcome::Replaced);
    EXPECT_EQ(DeleteIfUnchanged(d.disk, "C:\\SRC\\B.BAK", nullptr), DeleteOutcome::ReadOnly);
    EXPECT_EQ(DeleteIfUnchanged(d.disk, "C:\\SRC\\A.BAK", nullptr), DeleteOutcome::Deleted);
    EXPECT_EQ(DeleteIfUnchanged(d.disk, "C:\\SRC\\A.BAK", nullptr), DeleteOutcome::Gone);
    EXPECT_EQ(Names(d.tmp / "c/SRC"), std::vector<std::string>{"B.BAK"});
}

}  // namespace
}  // namespace kestrix

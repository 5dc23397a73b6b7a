#pragma once
// Drives C: and D: over a temporary tree, a program on the real disk adapter
// (seen through a ForwardingDisk), and a table filled the way a search fills it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "screens/run_prompts_screen.h"
#include "screens/transfer_progress.h"
#include "state/global_state.h"
#include "support/fakes.h"
#include "support/forwarding_disk.h"

namespace kestrix {

inline std::string StateName(EntryState state) {
    switch (state) {
        case EntryState::Pending:
            return "pending";
        case EntryState::Done:
            return "done";
        case EntryState::ReadOnly:
            return "read-only";
        case EntryState::Replaced:
            return "replaced";
    }
    return "?";
}

inline void PrintTo(EntryState state, std::ostream* os) {
    *os << StateName(state);
}

}  // namespace kestrix

namespace kestrix::testing {

inline DriveMap TwoDrives(const std::string& c, const std::string& d) {
    DriveMap map;
    map.roots[2] = c;
    map.roots[3] = d;
    map.startDirectory = c;
    return map;
}

struct StatFacts {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t mtime = 0;
    bool readOnly = false;
    BirthTime birth;
    int64_t mtimeNs = 0;
};

inline StatFacts StatOf(const std::string& hostPath) {
    struct stat st {};
    if (::lstat(hostPath.c_str(), &st) != 0) return {};
    StatFacts facts{
        true, st.st_dev, st.st_ino, st.st_size, st.st_mtime, (st.st_mode & S_IWUSR) == 0, {}};
    struct statx x {};
    if (::statx(AT_FDCWD, hostPath.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &x) == 0 &&
        (x.stx_mask & STATX_BTIME))
        facts.birth = {x.stx_btime.tv_sec, x.stx_btime.tv_nsec, true};
    facts.mtimeNs = st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec;
    return facts;
}

class FileOpsProgram {
  public:
    // Drive C: is `root`/c and D: is `root`/d unless other roots are given.
    explicit FileOpsProgram(const std::string& root, const std::string& c = {},
                            const std::string& d = {})
        : cRoot(c.empty() ? root + "/c" : c),
          dRoot(d.empty() ? root + "/d" : d),
          program(TwoDrives(MakeDirs(cRoot), MakeDirs(dRoot))),
          disk(*program.disk),
          host{program.console, program.keys, program.clock,   program.sound,
               program.printer, disk,         MemoryFigures{}, std::string{}},
          g(host) {
        g.StartDirectory = "C:\\";
        g.MatchCapacity = MatchTableUpper(g);
    }

    // Adds a table entry for a file as the search would: attribute byte,
    // path, and the identity of the host file (when it exists).
    int Add(const std::string& dosPath, int attribute) {
        const int slot = ++g.MatchCount;
        MatchEntry& e = g.MatchTable[static_cast<size_t>(slot)];
        e.attribute = static_cast<uint8_t>(attribute);
        e.date = {1991, 3, 15};
        const StatFacts facts = StatOf(HostPath(dosPath));
        e.size = static_cast<uint64_t>(facts.size);
        e.path = dosPath;
        if (facts.exists)
            g.MatchIdentities[static_cast<size_t>(slot)] = {
                facts.device, facts.inode,   static_cast<uint64_t>(facts.size),
                facts.birth,  facts.mtimeNs, {}};
        return slot;
    }
    EntryState State(int slot) const { return g.MatchTable[static_cast<size_t>(slot)].state; }

    // "C:\A\B.BAK" -> the host file (the tests use upper-case host names).
    std::string HostPath(const std::string& dosPath) const {
        std::string rest = dosPath.substr(3);
        for (char& ch : rest)
            if (ch == '\\') ch = '/';
        return (dosPath[0] == 'C' ? cRoot : dRoot) + "/" + rest;
    }

    std::string cRoot;
    std::string dRoot;
    TestProgram program;
    ForwardingDisk disk;
    Host host;
    GlobalState g;
    RunPromptsScreen prompts{g};  // what a run asks, on the screen
    TransferProgress progress{g};

  private:
    static const std::string& MakeDirs(const std::string& dir);
};

// Sources in C:\SRC, and D:\OUT\ set as the destination of a copy or move.
class TransferFixture : public ::testing::Test {
  protected:
    TempDir tmp;
    FileOpsProgram f{tmp.path()};
    std::string Src(const std::string& name) { return f.cRoot + "/SRC/" + name; }
    std::string Dst(const std::string& name) { return f.dRoot + "/OUT/" + name; }
    void SetUp() override {
        std::filesystem::create_directories(f.cRoot + "/SRC");
        std::filesystem::create_directories(f.dRoot + "/OUT");
        f.g.DestinationPath = "D:\\OUT\\";
    }
};

}  // namespace kestrix::testing

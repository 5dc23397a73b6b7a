// Any host names for the DOS-name table, and any text as a DOS path for the
// disk: every name gets one valid, unique, lasting DOS name that leads back to
// it; a path never reaches past its drive's root, through a link or into a
// hidden entry, and fails only with a numbered error.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/disk/dos_names.h"
#include "platform/seam/disk.h"
#include "platform/seam/error_codes.h"
#include "support/fakes.h"

namespace kestrix {
namespace {

using fuzz::Require;
using testing::ReadBytes;
using testing::TempDir;

// Names split at NUL and "/", as no host name holds either.
std::vector<std::string> HostNames(std::string_view bytes) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    std::string name;
    for (size_t i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\0' && bytes[i] != '/') {
            name += bytes[i];
            continue;
        }
        if (!name.empty() && name != "." && name != ".." && name.size() <= 255 &&
            seen.insert(name).second)
            names.push_back(name);
        name.clear();
    }
    return names;
}

void CheckTable(std::string_view bytes) {
    const std::vector<std::string> names = HostNames(bytes);
    const size_t half = names.size() / 2;
    DosNameTable table;
    table.Add({names.begin(), names.begin() + static_cast<std::ptrdiff_t>(half)});
    std::vector<std::string> first;
    for (size_t i = 0; i < half; ++i) first.emplace_back(table.DosName(names[i]).value_or(""));
    table.Add({names.begin() + static_cast<std::ptrdiff_t>(half), names.end()});
    std::set<std::string> given;
    for (size_t i = 0; i < names.size(); ++i) {
        const auto dos = table.DosName(names[i]);
        Require(dos.has_value(), "a host name without a DOS name");
        const std::string d(*dos);
        Require(ValidDosForm(d) == d, "a DOS name that is not a valid 8.3 upper-case name");
        Require(given.insert(d).second, "two host names with one DOS name");
        Require(table.HostName(d) == names[i], "a DOS name leading to another host name");
        if (i < half) Require(first[i] == d, "a DOS name changed once given");
    }
    Require(table.size() == names.size(), "the table holds other names than it was given");
}

// C: holds a few names of each kind; beside its root lie a secret file and a
// link to it, which no DOS path may reach.
struct PathTree {
    TempDir dir;
    PathTree() {
        dir.Write("c/SUB/INNER.TXT", "inner");
        dir.Write("c/SUB/DEEP/X.BAK", "x");
        dir.Write("c/long name file.txt", "long");
        dir.Write("c/Mixed.Case", "mixed");
        dir.Write("c/.hidden", "SECRET");
        dir.Write("outside/SECRET.TXT", "SECRET");
        Require(::symlink((dir / "outside").c_str(), (dir / "c/LINK").c_str()) == 0, "symlink");
        Require(::symlink((dir / "outside/SECRET.TXT").c_str(), (dir / "c/FILE.LNK").c_str()) == 0,
                "symlink");
    }
    DriveMap Map() const {
        return DriveMap{{std::nullopt, std::nullopt, dir / "c", dir / "d"}, dir / "c"};
    }
};

void ListAll(Disk& disk, const std::string& pattern) {
    DirectoryEntry entry;
    disk.SetTransferArea(&entry);
    int n = 0;
    for (bool found = disk.FindFirst(pattern, 16); found && n < 64; found = disk.FindNext(), ++n) {
        const std::string name(entry.name.data());
        Require(name != "SECRET.TXT" && name != "LINK" && name != "FILE.LNK",
                "a listing reached past the drive or through a link");
        Require(name == "." || name == ".." || ValidDosForm(name) == name,
                "a listed name that is no DOS name");
    }
    disk.SetTransferArea(nullptr);
}

template <class Step>
void Try(Step&& step) {
    try {
        step();
    } catch (const HostError& e) {
        Require(e.Code() > 0, "an error without a number");
    }
}

void CheckPath(const PathTree& tree, const std::string& path) {
    const std::unique_ptr<Disk> disk = MakeHostDisk(tree.Map());
    Try([&] { ListAll(*disk, path); });
    Try([&] {
        const int n = disk->FreeFileNumber();
        disk->Open(path, OpenMode::Binary, n);
        const std::string bytes = ReadBytes(*disk, n, 64);
        disk->Close(n);
        Require(bytes != "SECRET", "a path opened a file past the drive or a hidden one");
    });
    Try([&] {
        disk->ChangeDirectory(path);
        ListAll(*disk, "*.*");
    });
    Try([&] { (void)disk->Status(path); });
}

}  // namespace
}  // namespace kestrix

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kestrix::PathTree tree;
    if (size == 0 || size > 2048) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        kestrix::CheckTable(rest);
    } else {
        kestrix::CheckPath(tree, std::string(rest));
    }
    return 0;
}

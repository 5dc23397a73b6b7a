#include "engine/tree_search.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/directory_queue.h"
#include "engine/drive_check.h"
#include "engine/kept_names.h"
#include "engine/match_table.h"
#include "platform/seam/dos_attributes.h"
#include "platform/seam/drive_letters.h"
#include "platform/seam/error_codes.h"

namespace kestrix {

namespace {

constexpr int kDirectoriesAndFiles = Bit(DosAttribute::Directory);

using Extension = std::array<char, 3>;

// The value of a number text: leading blanks skipped, then its digits.
int TextValue(std::string_view text) {
    size_t i = text.find_first_not_of(' ');
    int value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// One entry of the extension list, its date limit read once per search.
struct Criterion {
    Extension pattern{};
    bool anyYear = false;
    bool anyMonth = false;
    bool anyDay = false;
    int year = 0;
    int month = 0;
    int day = 0;
};

std::vector<Criterion> ReadCriteria(const GlobalState& g) {
    std::vector<Criterion> criteria;
    const ExtensionTables& list = g.ExtensionList;
    for (int x = 1; x <= std::min(g.ExtensionCount, 10); ++x) {
        Criterion c;
        for (int p = 0; p < 3; ++p) c.pattern[p] = list.pattern[x][p + 1];
        const std::string year = Text(list.limitYear[x]);
        const std::string month = Text(list.limitMonth[x]);
        const std::string day = Text(list.limitDay[x]);
        c.anyYear = year == "19??";
        c.anyMonth = month == "??";
        c.anyDay = day == "??";
        c.year = TextValue(year);
        c.month = TextValue(month);
        c.day = TextValue(day);
        criteria.push_back(c);
    }
    return criteria;
}

// The file must not be newer than the limit.
bool PassesDate(const Criterion& c, const FileDate& date) {
    if (c.anyYear) return true;
    if (date.year != c.year) return date.year < c.year;
    if (!c.anyMonth && date.month != c.month) return date.month < c.month;
    return c.anyDay || date.day <= c.day;
}

bool MatchesPattern(const Extension& pattern, const Extension& ext) {
    for (int place = 0; place < 3; ++place) {
        if (pattern[place] == '*') return true;
        if (pattern[place] != '?' && pattern[place] != ext[place]) return false;
    }
    return true;
}

// The three extension places of a DOS name, blanks where it has fewer.
Extension ExtensionOf(std::string_view name) {
    const size_t n = name.size();
    if (n >= 4 && name[n - 4] == '.') return {name[n - 3], name[n - 2], name[n - 1]};
    if (n >= 3 && name[n - 3] == '.') return {name[n - 2], name[n - 1], ' '};
    if (n >= 2 && name[n - 2] == '.') return {name[n - 1], ' ', ' '};
    return {' ', ' ', ' '};
}

std::string_view NameOf(const DirectoryEntry& entry) {
    const auto end = std::find(entry.name.begin(), entry.name.end(), '\0');
    return {entry.name.data(), static_cast<size_t>(end - entry.name.begin())};
}

// The date of a directory entry: years from 1980, month and day in its bits.
FileDate DateOf(const DirectoryEntry& entry) {
    const unsigned date = entry.date;
    return {static_cast<int>(date >> 9u) + 1980, static_cast<int>((date >> 5u) & 15u),
            static_cast<int>(date & 31u)};
}

// One pass, breadth-first: each directory is read once, its subdirectories
// join the end of the queue and its files are tested at once. The matches
// come in the order of a walk that queued every directory before listing any
// files, since both take the directories in the same queue order. Only the
// directories still to be read are kept, and one directory's entries; the
// disk keeps only the names that lead to matches.
class TreeSearch {
  public:
    TreeSearch(GlobalState& g, SearchProgress& progress)
        : g_(g), progress_(progress), criteria_(ReadCriteria(g)), kept_(g.host.disk) {}

    // False when the table filled and the whole search is to end.
    bool SearchDrive(int drive) {
        const std::string letter(1, DriveLetter(drive));
        g_.CurrentDrive = drive;
        progress_.DriveStarted(drive);
        g_.host.disk.ChangeDirectory(letter + ":\\");
        DriveStatsRow& stats = g_.DriveStats[drive];
        stats.totalBytes = DiskSpace(g_, drive, SpaceFigure::Capacity, progress_);
        // Which file system it is, so that drives sharing one count it once.
        if (stats.totalBytes > 0) stats.fileSystem = g_.host.disk.DriveSpace(drive).fileSystem;
        if (stats.freeAtFirstSearch == 0)
            stats.freeAtFirstSearch = DiskSpace(g_, drive, SpaceFigure::Free, progress_);
        stats.searched = true;
        // The files tested are those whose extension some entry's pattern accepts.
        g_.host.disk.ExpectWalk(drive, [criteria = criteria_](std::string_view extension) {
            Extension ext{' ', ' ', ' '};
            std::copy_n(extension.begin(), std::min<size_t>(extension.size(), 3), ext.begin());
            return std::any_of(criteria.begin(), criteria.end(),
                               [&](const Criterion& c) { return MatchesPattern(c.pattern, ext); });
        });
        return Walk(letter + ":");
    }

  private:
    bool Walk(const std::string& root) {
        queue_.Clear();
        queue_.Push(KeptNames::kNoDirectory, root);
        std::string directory;
        while (!queue_.empty()) {
            const int parent = queue_.Pop(name_);
            kept_.PathInto(parent, name_, directory);
            if (!SearchDirectory(parent, directory)) return false;
        }
        return true;
    }

    bool SearchDirectory(int parent, const std::string& directory) {
        List(directory);
        ++counts_.directories;
        progress_.DirectoryListed(directory, counts_);
        std::vector<std::string>& subdirectories = subdirectories_;
        subdirectories.clear();
        for (const FoundEntry& f : found_)
            if (IsDirectory(f.entry.attribute)) subdirectories.emplace_back(NameOf(f.entry));
        const int listed = kept_.Listed(parent, directory, static_cast<int>(subdirectories.size()));
        for (const std::string& name : subdirectories) queue_.Push(listed, name);
        current_ = listed;
        for (const FoundEntry& f : found_) {
            if (IsDirectory(f.entry.attribute)) continue;
            // A filled entry's own file is tested before the files counted
            // after it, in the directory's order.
            if (f.filled) {
                Examined(1);
                if (!TestFile(directory, f)) return false;
            }
            Examined(f.filled ? f.files - 1 : f.files);
        }
        kept_.Scanned(current_, directory, subdirectories);
        return true;
    }

    void Examined(uint32_t files) {
        for (uint32_t file = 0; file < files; ++file) {
            ++counts_.files;
            progress_.FileExamined(counts_);
        }
    }

    void List(const std::string& directory) {
        found_.clear();
        const auto wanted = [this](std::string_view name) { return Wanted(name); };
        try {
            // "." and ".." are never queued.
            g_.host.disk.ListEntries(directory, kDirectoriesAndFiles, wanted, found_,
                                     DotEntries::Omitted);
        } catch (const HostError& e) {
            // An unreadable directory ends its scan, and is counted so that
            // the list can say what the search could not see. One that went
            // away since it was listed held nothing to pass over.
            found_.clear();
            PassedOver& passed = g_.SearchPassedOver;
            if (e.Is(ErrorCode::PermissionDenied))
                ++passed.refused;
            else if (!e.Is(ErrorCode::PathNotFound) && !e.Is(ErrorCode::FileNotFound))
                ++passed.unreadable;
        }
    }

    bool Wanted(std::string_view name) const {
        const Extension ext = ExtensionOf(name);
        return std::any_of(criteria_.begin(), criteria_.end(),
                           [&](const Criterion& c) { return MatchesPattern(c.pattern, ext); });
    }

    bool TestFile(const std::string& directory, const FoundEntry& file) {
        const Extension ext = ExtensionOf(NameOf(file.entry));
        const FileDate date = DateOf(file.entry);
        for (const Criterion& c : criteria_) {
            if (!PassesDate(c, date) || !MatchesPattern(c.pattern, ext)) continue;
            if (!Record(directory, file, date)) return false;
        }
        return true;
    }

    bool Record(const std::string& directory, const FoundEntry& file, const FileDate& date) {
        if (MatchTableFull(g_)) {
            progress_.TableFull(g_.MatchCapacity, counts_);
            return false;
        }
        progress_.MatchFound(counts_);
        const std::string_view name = NameOf(file.entry);
        MatchEntry entry;
        entry.path.reserve(directory.size() + 1 + name.size());
        entry.path.append(directory).append("\\").append(name);
        entry.size = file.status.size;
        entry.date = date;
        entry.attribute = file.entry.attribute;
        AddMatch(g_, std::move(entry), IdentityOf(file.status));
        kept_.Matched(current_, std::string(name));
        ++counts_.matches;
        return true;
    }

    GlobalState& g_;
    SearchProgress& progress_;
    SearchCounts counts_;
    const std::vector<Criterion> criteria_;
    KeptNames kept_;
    int current_ = KeptNames::kNoDirectory;    // the directory being searched
    DirectoryQueue queue_;                     // the directories still to be read, in order
    std::string name_;                         // the name of the one taken from it
    std::vector<FoundEntry> found_;            // the entries of the directory being searched
    std::vector<std::string> subdirectories_;  // its subdirectories' DOS names
};

}  // namespace

void SearchDrives(GlobalState& g, SearchProgress& progress) {
    g.MatchCount = 0;
    g.SearchPassedOver = {};
    progress.Started();
    TreeSearch search(g, progress);
    const ListingSession session(g.host.disk);
    for (int d = 1; d <= 6; ++d)
        if (g.DriveSelection[d] && !search.SearchDrive(d)) return;
}

}  // namespace kestrix

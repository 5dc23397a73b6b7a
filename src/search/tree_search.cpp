#include "search/tree_search.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fileops/drive_check.h"
#include "platform/error_codes.h"
#include "search/match_table.h"
#include "ui/key_wait.h"
#include "ui/messages.h"
#include "ui/progress_gauges.h"
#include "ui/toolkit.h"

namespace kestrix {

namespace {

constexpr int kDirectoryBit = 16;
constexpr int kDirectoriesAndFiles = 16;
constexpr int kOrdinaryFiles = 0;
constexpr std::array<std::string_view, 13> kMonthNames = {
    "???", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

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
bool PassesDate(const Criterion& c, int year, int month, int day) {
    if (c.anyYear) return true;
    if (year != c.year) return year < c.year;
    if (!c.anyMonth && month != c.month) return month < c.month;
    return c.anyDay || day <= c.day;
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

template <size_t N>
void AssignNumber(TextCell<N>& cell, unsigned value) {
    Assign(cell, " " + std::to_string(value));
}

void FillListingEntry(ListingEntry& record, const FoundEntry& found) {
    const DirectoryEntry& e = found.entry;
    const std::string_view name = NameOf(e);
    record.name.fill(' ');
    std::copy(name.begin(), name.end(), record.name.begin());
    if (name.size() < record.name.size()) record.name[name.size()] = '\0';
    if (!found.filled) {
        // A name no extension pattern accepts: the rest is never read.
        record.attr.fill(' ');
        record.sizeText.fill(' ');
        record.monthText.fill(' ');
        record.dayText.fill(' ');
        record.yearText.fill(' ');
        return;
    }
    record.attr = {static_cast<char>(e.attribute), ' '};
    Assign(record.sizeText, SizeCellText(found.status.size));
    AssignNumber(record.monthText, (e.date >> 5) & 15u);
    AssignNumber(record.dayText, e.date & 31u);
    AssignNumber(record.yearText, e.date >> 9);
}

class TreeSearch {
  public:
    explicit TreeSearch(GlobalState& g) : g_(g), criteria_(ReadCriteria(g)) {
        // Storage for every slot up to the lists' logical capacities.
        g_.DirectoryQueue.resize(
            std::max(g_.DirectoryQueue.size(), static_cast<size_t>(g_.DirectoryQueueLimit) + 1));
        g_.DirectoryListing.resize(std::max(g_.DirectoryListing.size(),
                                            static_cast<size_t>(g_.DirectoryListingLimit) + 1));
    }

    // False when the table filled and the whole search is to end.
    bool SearchDrive(int drive) {
        const std::string letter(1, static_cast<char>('A' + drive - 1));
        g_.CurrentDrive = drive;
        ShowMessage(g_, 1);
        g_.host.disk.ChangeDirectory(letter + ":\\");
        DriveStatsRow& stats = g_.DriveStats[drive];
        stats.totalBytes = DiskSpace(g_, drive, 1);
        if (stats.freeAtFirstSearch == 0) stats.freeAtFirstSearch = DiskSpace(g_, drive, 2);
        stats.searched = 1;
        return Walk(letter + ":");
    }

  private:
    bool Walk(const std::string& root) {
        g_.DirectoryQueue[1] = root;
        queueCount_ = 1;
        int position = 1;
        CollectSubdirectories(1);
        while (position < queueCount_) CollectSubdirectories(++position);
        const int directories = queueCount_;
        for (int k = 1; k <= directories; ++k)
            if (!ScanFiles(k)) return false;
        return true;
    }

    void List(const std::string& directory, int attributes,
              const std::function<bool(std::string_view)>& wanted) {
        found_.clear();
        try {
            g_.host.disk.ListEntries(directory, attributes, wanted, found_);
        } catch (const HostError&) {
            // An unreadable directory ends its scan quietly, like an empty one.
        }
    }

    void CollectSubdirectories(int k) {
        const std::string directory = g_.DirectoryQueue[static_cast<size_t>(k)];
        List(directory, kDirectoriesAndFiles, [](std::string_view) { return false; });
        for (const FoundEntry& f : found_) {
            if ((f.entry.attribute & kDirectoryBit) == 0) continue;
            const std::string_view name = NameOf(f.entry);
            if (name == "." || name == "..") continue;
            ++queueCount_;
            std::string& slot = g_.DirectoryQueue[static_cast<size_t>(queueCount_)];
            slot.assign(directory).append("\\").append(name);
            if (queueCount_ >= g_.DirectoryQueueLimit - 1) GrowDirectoryQueue(g_);
        }
    }

    bool Wanted(std::string_view name) const {
        const Extension ext = ExtensionOf(name);
        return std::any_of(criteria_.begin(), criteria_.end(),
                           [&](const Criterion& c) { return MatchesPattern(c.pattern, ext); });
    }

    bool ScanFiles(int k) {
        const std::string directory = g_.DirectoryQueue[static_cast<size_t>(k)];
        List(directory, kOrdinaryFiles, [this](std::string_view name) { return Wanted(name); });
        int count = 0;
        for (const FoundEntry& f : found_) {
            ++count;
            if (count >= g_.DirectoryListingLimit - 1) GrowDirectoryListing(g_);
            FillListingEntry(g_.DirectoryListing[static_cast<size_t>(count)], f);
        }
        for (int j = 1; j <= count; ++j)
            if (!TestFile(directory, j, found_[static_cast<size_t>(j - 1)])) return false;
        return true;
    }

    bool TestFile(const std::string& directory, int j, const FoundEntry& f) {
        FileExamined();
        const Extension ext = ExtensionOf(NameOf(f.entry));
        const unsigned date = f.entry.date;
        const int year = static_cast<int>(date >> 9) + 1980;
        const int month = static_cast<int>((date >> 5) & 15u);
        const int day = static_cast<int>(date & 31u);
        for (const Criterion& c : criteria_) {
            if (!PassesDate(c, year, month, day) || !MatchesPattern(c.pattern, ext)) continue;
            if (!Record(directory, j, f, year)) return false;
        }
        return true;
    }

    bool Record(const std::string& directory, int j, const FoundEntry& f, int year) {
        if (MatchTableFull(g_)) {
            ShowMessage(g_, 41);
            WaitKey(g_, 1);
            return false;
        }
        MatchFound();
        const ListingEntry& record = g_.DirectoryListing[static_cast<size_t>(j)];
        const int month = TextValue(Text(record.monthText));
        const int day = TextValue(Text(record.dayText));
        const std::string dayText =
            day < 10 ? " 0" + std::to_string(day) + " " : Text(record.dayText);
        const std::string yearText = " " + std::to_string(year);
        const MatchDate date{dayText, kMonthNames[month >= 1 && month <= 12 ? month : 0], yearText};
        AddMatch(g_, record, directory, date,
                 MatchIdentity{f.status.device, f.status.inode, f.status.size});
        return true;
    }

    void FileExamined() {
        if (++g_.SearchTick == 1000) {
            LabelSearchGauge(g_);
            g_.SearchTick = 0;
        }
        if (++g_.SearchStepTick == 20) {
            StepSearchGauge(g_);
            g_.SearchStepTick = 0;
        }
    }

    void MatchFound() {
        if (++g_.MatchTick == 50) {
            LabelMatchGauge(g_);
            g_.MatchTick = 0;
        }
        StepMatchGauge(g_);
    }

    GlobalState& g_;
    const std::vector<Criterion> criteria_;
    std::vector<FoundEntry> found_;
    int queueCount_ = 0;
};

}  // namespace

void SearchDrives(GlobalState& g) {
    g.MatchCount = 0;
    ClearWorkArea(g);
    EraseRightLabelBox(g);
    EraseLeftLabelBox(g);
    ClearPromptArea(g);
    DrawProgressPanel(g);
    LabelSearchGauge(g);
    LabelMatchGauge(g);
    TreeSearch search(g);
    for (int d = 1; d <= 6; ++d)
        if (g.DriveSelection[d] == 1 && !search.SearchDrive(d)) return;
}

}  // namespace kestrix

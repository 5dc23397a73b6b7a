/*
 * Searches the selected drives for files that fit the extension list and its date limits, and puts
 * them into the match table. Each drive takes two passes: the first builds a queue of its
 * directories, breadth first, and the second tests their files in queue order. Candidates found in
 * the first pass are kept up to a bound, so that most of the reading need not be repeated; other
 * directories are listed again. Queue, listing and gauge counters live in GlobalState, and a full
 * table ends the search through a false result handed up to SearchDrives.
 */
#include "search/tree_search.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fileops/drive_check.h"
#include "platform/dos_attributes.h"
#include "platform/drive_letters.h"
#include "platform/error_codes.h"
#include "search/match_table.h"
#include "ui/key_wait.h"
#include "ui/messages.h"
#include "ui/progress_gauges.h"
#include "ui/toolkit.h"

namespace kestrix {

namespace {

constexpr int kDirectoriesAndFiles = Bit(DosAttribute::Directory);
constexpr int kOrdinaryFiles = 0;
// Entry 0 stands in for a month number outside 1 to 12, which the four bits of a file date can
// hold.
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
    // The list's entries and pattern places count from 1, the Criterion's places from 0. At most
    // ten entries are read, whatever ExtensionCount says.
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
    // The first differing part decides. With a limit of 15 June 1990, December 1989 passes on the
    // year, July 1990 fails on the month, and 15 June itself passes because the limit is
    // inclusive.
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
    // The longest form is tried first: "A.TXT" gives "TXT" and "A.C" gives "C" with two blanks. A
    // name without a dot in these places gives three blanks.
    if (n >= 4 && name[n - 4] == '.') return {name[n - 3], name[n - 2], name[n - 1]};
    if (n >= 3 && name[n - 3] == '.') return {name[n - 2], name[n - 1], ' '};
    if (n >= 2 && name[n - 2] == '.') return {name[n - 1], ' ', ' '};
    return {' ', ' ', ' '};
}

std::string_view NameOf(const DirectoryEntry& entry) {
    // A name that fills the array has no terminator; the view then spans the whole array.
    const auto end = std::find(entry.name.begin(), entry.name.end(), '\0');
    return {entry.name.data(), static_cast<size_t>(end - entry.name.begin())};
}

template <size_t N>
void AssignNumber(TextCell<N>& cell, unsigned value) {
    Assign(cell, " " + std::to_string(value));
}

// A file whose name some extension pattern accepts, as much of its entry as
// the tests and the table need. Files no pattern accepts can never match:
// they are only counted and ticked off.
struct Candidate {
    int position = 0;  // in the directory's file listing, from 1
    uint16_t date = 0;
    uint8_t attribute = 0;
    std::array<char, 13> name{};
    MatchIdentity identity;
};

Candidate CandidateOf(int position, const FoundEntry& f) {
    return {position, f.entry.date, f.entry.attribute, f.entry.name, IdentityOf(f.status)};
}

std::string_view NameOf(const Candidate& c) {
    const auto end = std::find(c.name.begin(), c.name.end(), '\0');
    return {c.name.data(), static_cast<size_t>(end - c.name.begin())};
}

void FillListingEntry(ListingEntry& record, const Candidate& c) {
    const std::string_view name = NameOf(c);
    // Records are reused from directory to directory, so the remains of a longer earlier name must
    // go first.
    record.name.fill(' ');
    std::copy(name.begin(), name.end(), record.name.begin());
    if (name.size() < record.name.size()) record.name[name.size()] = '\0';
    record.attr = {static_cast<char>(c.attribute), ' '};
    Assign(record.sizeText, SizeCellText(c.identity.size));
    // A DOS date packs the day in bits 0 to 4, the month in bits 5 to 8 and the years since 1980
    // above them. 6863 splits into 13, 6 and 15, that is 15 June 1993; yearText receives the 13,
    // not 1993.
    AssignNumber(record.monthText, (c.date >> 5) & 15u);
    AssignNumber(record.dayText, c.date & 31u);
    AssignNumber(record.yearText, c.date >> 9u);
}

class TreeSearch {
  public:
    TreeSearch(GlobalState& g, const SearchTuning& tuning)
        : g_(g), tuning_(tuning), criteria_(ReadCriteria(g)) {
        // Storage for every slot up to the lists' logical capacities.
        g_.DirectoryQueue.resize(
            std::max(g_.DirectoryQueue.size(), static_cast<size_t>(g_.DirectoryQueueLimit) + 1));
        g_.DirectoryListing.resize(std::max(g_.DirectoryListing.size(),
                                            static_cast<size_t>(g_.DirectoryListingLimit) + 1));
    }

    // False when the table filled and the whole search is to end.
    bool SearchDrive(int drive) {
        const std::string letter(1, DriveLetter(drive));
        g_.CurrentDrive = drive;
        ShowMessage(g_, MessageId::ReadingDrive);
        g_.host.disk.ChangeDirectory(letter + ":\\");
        DriveStatsRow& stats = g_.DriveStats[drive];
        stats.totalBytes = DiskSpace(g_, drive, SpaceFigure::Capacity);
        // Zero means not yet taken, so a repeated search keeps the figure of the first one.
        if (stats.freeAtFirstSearch == 0)
            stats.freeAtFirstSearch = DiskSpace(g_, drive, SpaceFigure::Free);
        stats.searched = true;
        // The root goes without its backslash because CollectSubdirectories puts one before each
        // name: "C:" becomes "C:\DOS".
        return Walk(letter + ":");
    }

  private:
    // The files of one queued directory as its first reading found them.
    struct KeptFiles {
        bool kept = false;
        // Counts the files no pattern accepts as well, so that ScanFiles can tick them off without
        // their entries.
        int files = 0;
        size_t begin = 0;  // its candidates in kept_
        size_t end = 0;
    };

    bool Walk(const std::string& root) {
        kept_.clear();
        // A filler for position 0, as queue positions start at 1.
        keptFiles_.assign(1, KeptFiles{});
        g_.DirectoryQueue[1] = root;
        queueCount_ = 1;
        int position = 1;
        CollectSubdirectories(1);
        while (position < queueCount_) CollectSubdirectories(++position);
        // The queue is complete here; ScanFiles adds nothing to it.
        const int directories = queueCount_;
        for (int k = 1; k <= directories; ++k)
            if (!ScanFiles(k)) return false;
        return true;
    }

    void List(const std::string& directory, int attributes, bool wantFiles) {
        found_.clear();
        // With wantFiles false no file name is accepted, and the listing serves for its
        // subdirectories alone.
        const auto wanted = [this, wantFiles](std::string_view name) {
            return wantFiles && Wanted(name);
        };
        try {
            // "." and ".." are never queued.
            g_.host.disk.ListEntries(directory, attributes, wanted, found_, DotEntries::Omitted);
        } catch (const HostError&) {
            // An unreadable directory ends its scan quietly, like an empty one.
        }
    }

    // Appends the candidates of the listing in found_; returns its number of files.
    int TakeFiles(std::vector<Candidate>& into) const {
        // Positions count every file but no directories, so both kinds of listing number alike.
        // With A.TXT, B.BAK and C.BAK and BAK wanted, the candidates get positions 2 and 3 and the
        // result is 3.
        int files = 0;
        for (const FoundEntry& f : found_) {
            if (IsDirectory(f.entry.attribute)) continue;
            ++files;
            if (f.filled) into.push_back(CandidateOf(files, f));
        }
        return files;
    }

    // One reading of a directory serves both passes: its subdirectories go
    // to the queue now, and its files are kept for its scan, within a bound
    // on memory; past the bound, directories are read again in their turn.
    void CollectSubdirectories(int k) {
        // A copy rather than a reference, since the queue can grow inside the loop below.
        const std::string directory = g_.DirectoryQueue[static_cast<size_t>(k)];
        // Tested once per directory, which is then kept whole: with a bound of 1000 and 990
        // already kept, 50 more candidates still go in, and the next directory is not kept.
        const bool keep = kept_.size() < tuning_.keptFiles;
        List(directory, kDirectoriesAndFiles, keep);
        for (const FoundEntry& f : found_) {
            if (!IsDirectory(f.entry.attribute)) continue;
            const std::string_view name = NameOf(f.entry);
            if (name == "." || name == "..") continue;
            ++queueCount_;
            std::string& slot = g_.DirectoryQueue[static_cast<size_t>(queueCount_)];
            slot.assign(directory).append("\\").append(name);
            if (queueCount_ >= g_.DirectoryQueueLimit - 1) GrowDirectoryQueue(g_);
        }
        // Calls come with k rising by one, so this adds one entry marked as not kept. It must
        // happen before the return below, because ScanFiles looks up every position.
        keptFiles_.resize(static_cast<size_t>(k) + 1);
        if (!keep) return;
        KeptFiles& files = keptFiles_[static_cast<size_t>(k)];
        // Indexes rather than pointers, because kept_ may move as it grows.
        files.begin = kept_.size();
        files.files = TakeFiles(kept_);
        files.end = kept_.size();
        files.kept = true;
    }

    // Looks at the pattern alone; the date limit waits until TestFile.
    bool Wanted(std::string_view name) const {
        const Extension ext = ExtensionOf(name);
        return std::any_of(criteria_.begin(), criteria_.end(),
                           [&](const Criterion& c) { return MatchesPattern(c.pattern, ext); });
    }

    bool ScanFiles(int k) {
        const std::string directory = g_.DirectoryQueue[static_cast<size_t>(k)];
        const KeptFiles& kept = keptFiles_[static_cast<size_t>(k)];
        // Pointers will do in this pass, as kept_ no longer grows.
        const Candidate* first = kept_.data() + kept.begin;
        const Candidate* last = kept_.data() + kept.end;
        int files = kept.files;
        if (!kept.kept) {
            List(directory, kOrdinaryFiles, true);
            rereadFiles_.clear();
            files = TakeFiles(rereadFiles_);
            first = rereadFiles_.data();
            last = first + rereadFiles_.size();
        }
        // The listing records of the files no pattern accepts are never read.
        for (int count = 1; count <= files; ++count)
            if (count >= g_.DirectoryListingLimit - 1) GrowDirectoryListing(g_);
        // Needs the growth above to be finished: a candidate's position can be as high as `files`.
        for (const Candidate* c = first; c != last; ++c)
            FillListingEntry(g_.DirectoryListing[static_cast<size_t>(c->position)], *c);

        // Goes through every file so that the gauge moves for each. Candidates are in rising
        // position, so one pointer suffices: with positions 2 and 3, j = 1 merely ticks and j = 2
        // tests the first.
        for (int j = 1; j <= files; ++j) {
            FileExamined();
            if (first == last || first->position != j) continue;
            if (!TestFile(directory, *first)) return false;
            ++first;
        }
        return true;
    }

    bool TestFile(const std::string& directory, const Candidate& file) {
        const Extension ext = ExtensionOf(NameOf(file));
        const int year = static_cast<int>(file.date >> 9u) + 1980;
        const int month = static_cast<int>((file.date >> 5u) & 15u);
        const int day = static_cast<int>(file.date & 31u);
        // The loop goes on after a hit, so a file is recorded once for each list entry it
        // satisfies.
        for (const Criterion& c : criteria_) {
            if (!PassesDate(c, year, month, day) || !MatchesPattern(c.pattern, ext)) continue;
            if (!Record(directory, file, year)) return false;
        }
        return true;
    }

    bool Record(const std::string& directory, const Candidate& file, int year) {
        // Checked before anything is added: the matches already recorded stay, and the false
        // result ends this drive and those after it.
        if (MatchTableFull(g_)) {
            ShowMessage(g_, MessageId::TableFull);
            WaitKey(g_, KeyWait::WithClock);
            return false;
        }
        MatchFound();
        const ListingEntry& record = g_.DirectoryListing[static_cast<size_t>(file.position)];
        const int month = TextValue(Text(record.monthText));
        const int day = TextValue(Text(record.dayText));
        // Single digits get a leading zero: day 5 becomes " 05 ", while day 15 keeps the record's
        // own text.
        const std::string dayText =
            day < 10 ? " 0" + std::to_string(day) + " " : Text(record.dayText);
        const std::string yearText = " " + std::to_string(year);
        const MatchDate date{dayText, kMonthNames[month >= 1 && month <= 12 ? month : 0], yearText};
        AddMatch(g_, record, directory, date, file.identity);
        return true;
    }

    void FileExamined() {
        // The counters run on across directories and drives. One label covers 1000 / 20 = 50
        // steps, and at the 1000th file the label comes before the step.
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
        // The match gauge steps with every match, so here too 50 steps go to one label.
        if (++g_.MatchTick == 50) {
            LabelMatchGauge(g_);
            g_.MatchTick = 0;
        }
        StepMatchGauge(g_);
    }

    GlobalState& g_;
    const SearchTuning tuning_;
    const std::vector<Criterion> criteria_;
    std::vector<FoundEntry> found_;
    std::vector<Candidate> kept_;       // the kept files of every directory, in queue order
    std::vector<KeptFiles> keptFiles_;  // by queue position
    std::vector<Candidate> rereadFiles_;
    int queueCount_ = 0;
};

}  // namespace

void SearchDrives(GlobalState& g) {
    SearchDrives(g, SearchTuning{});
}

void SearchDrives(GlobalState& g, const SearchTuning& tuning) {
    // Emptied before any drive is read, so the table holds the matches of this search alone.
    g.MatchCount = 0;
    // The clearing and erasing must precede the progress panel, or they could wipe parts of it.
    ClearWorkArea(g);
    EraseRightLabelBox(g);
    EraseLeftLabelBox(g);
    ClearPromptArea(g);
    DrawProgressPanel(g);
    LabelSearchGauge(g);
    LabelMatchGauge(g);
    TreeSearch search(g, tuning);
    // One session spans all the drives and ends on either way out of this function.
    const ListingSession session(g.host.disk);
    for (int d = 1; d <= 6; ++d)
        if (g.DriveSelection[d] && !search.SearchDrive(d)) return;
}

}  // namespace kestrix

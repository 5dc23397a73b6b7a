/*
 * Lists the stored matches 14 to a page, either the read-only entries or the other unfinished
 * ones, by the mode in ReadOnlyFound. A run recounts the table first, then walks its slots once,
 * writing those that belong and stopping for a key before a row that would start a new page.
 * Leaving with Escape or finding nothing resets the tables and sets ListReturn; a list walked to
 * its end clears it. The slots of the written rows go into ListPageSlots, from which
 * SwitchListPaths redraws the page in the other path form.
 */
#include "screens/list_view.h"

#include <string>

#include "platform/seam/key_codes.h"
#include "screens/key_wait.h"
#include "screens/label_figures.h"
#include "screens/match_row.h"
#include "screens/messages.h"
#include "screens/toolkit.h"

namespace kestrix {

namespace {

constexpr int kFirstRow = 5;
constexpr int kPageEndRow = 19;  // the row after a full page of 14
constexpr int kPageSize = 14;

// What the search passed over: " 3 Directories Passed Over: Access Refused ".
std::string PassedOverText(const PassedOver& passed) {
    const auto count = [](int64_t n, std::string_view what) {
        return std::to_string(n) + " " + std::string(what);
    };
    std::string text =
        " " + count(passed.Total(), passed.Total() == 1 ? "Directory" : "Directories");
    text += " Passed Over: ";
    // With only one reason present its count would repeat the total, so the reason stands without
    // a number.
    if (passed.unreadable == 0) return text + "Access Refused ";
    if (passed.refused == 0) return text + "Not Readable ";
    return text + count(passed.refused, "Access Refused, ") +
           count(passed.unreadable, "Not Readable ");
}

// Holds the state of one listing; ShowMatchList makes a new one each time, so counts and row start
// afresh.
class ListView {
  public:
    explicit ListView(GlobalState& g) : g_(g) {}

    void Run() {
        ClearWorkArea(g_);
        g_.DestinationPath.clear();
        if (g_.MonochromeMode) EraseRightLabelBox(g_);
        counts_ = RecountMatches(g_);
        if (g_.MatchCount == 0) {
            ShowMessage(g_, MessageId::NoMatchingFiles);
            Leave();
            return;
        }
        // Counts the slots not yet walked, including those the list will skip; TurnPage compares
        // it with a page to choose the prompt.
        left_ = g_.MatchCount;
        DrawLeftLabelBox(g_);
        ShowMessage(g_, MessageId::ListCountCaption);
        WriteLabelCount(g_, LabelBox::Left, ListSize(), "#,###  ");
        ShowTitleAndFirstPrompt();
        if (!ReadOnlyList() && g_.SearchPassedOver.Total() > 0)
            ShowFrameNotice(g_, PassedOverText(g_.SearchPassedOver));
        for (int i = 1; i <= g_.MatchCount; ++i) {
            const MatchEntry& entry = g_.MatchTable[static_cast<size_t>(i)];
            if (!Belongs(entry)) {
                --left_;
                continue;
            }
            // EndListing puts CancelFlag back to GoOn, so this branch does not repeat; afterwards
            // no rows are written, row_ stays at the first row and the remaining slots are only
            // counted down.
            if (g_.CancelFlag == Cancel::Abandon) {
                EndListing();
            } else if (row_ == kPageEndRow) {
                // The break comes only when a further entry belongs to the list, so exactly 14
                // entries show without one. With 30 entries it comes at the 15th, with 16 still
                // left, and at the 29th, with 2.
                if (!PageBreak()) return;
            }
            if (!ended_) WriteRow(i);
            --left_;
        }
        ShowMessage(g_, MessageId::NotDisplayedCaption);
        g_.ListReturn = false;
    }

  private:
    bool ReadOnlyList() const { return g_.ReadOnlyFound == ListMode::ReadOnly; }

    int ListSize() const {
        return ReadOnlyList() ? counts_.readOnly : g_.MatchCount - counts_.processed;
    }

    bool Belongs(const MatchEntry& e) const {
        if (e.state == EntryState::Done) return false;
        return (e.state == EntryState::ReadOnly) == ReadOnlyList();
    }

    MessageId FinalPrompt() const {
        return ReadOnlyList() ? MessageId::ViewOrPrintPrompt : MessageId::DispositionPrompt;
    }

    void ShowTitleAndFirstPrompt() {
        if (ReadOnlyList()) {
            ShowScreenTitle(g_, ScreenTitle::ReadOnlyFiles);
            if (counts_.readOnly > kPageSize) {
                ShowMessage(g_, MessageId::NextPagePrompt);
            } else {
                ShowMessage(g_, MessageId::ViewOrPrintPrompt);
                ShowMessage(g_, MessageId::ReturnToExtensions);
            }
            return;
        }
        ShowScreenTitle(g_, ScreenTitle::MatchingFiles);
        // Fifteen matches with one processed give a list of 14, which fits a page, so the
        // disposition prompt comes at once.
        ShowMessage(g_, ListSize() > kPageSize && g_.CancelFlag == Cancel::GoOn
                            ? MessageId::NextPagePrompt
                            : MessageId::DispositionPrompt);
    }

    void WriteRow(int slot) {
        g_.ListPageSlots.push_back(slot);
        WriteMatchRow(g_, row_, g_.MatchTable[static_cast<size_t>(slot)], g_.ListPaths);
        ++shown_;
        ++row_;
    }

    // False when the user left the list with ESC.
    bool PageBreak() {
        ShowMessage(g_, MessageId::ReturnToExtensions);
        ShowMessage(g_, MessageId::NotDisplayedCaption);
        if (ReadOnlyList())
            WriteLabelCount(g_, LabelBox::Right, counts_.readOnly - shown_, "#,### ");
        else
            WriteLabelCount(g_, LabelBox::Right, g_.MatchCount - counts_.processed - shown_,
                            "#,###  ");
        for (;;) {
            const std::string key = WaitKey(g_, KeyWait::Plain);
            if (key == kEscapeKey) {
                // Run must return at once after Leave, as its normal end would set ListReturn back
                // to false.
                Leave();
                return false;
            }
            if (key == " ") {
                if (g_.MonochromeMode) EraseRightLabelBox(g_);
                TurnPage();
                return true;
            }
            if (key == "E") {
                EndListing();
                return true;
            }
            // Redraws the page and goes on waiting, since the switch does not turn it.
            if (key == kSwitchPathsKey) SwitchListPaths(g_);
        }
    }

    // The rest of the list is passed over; its last entry included, so that
    // an ended listing shows nothing more.
    void EndListing() {
        g_.ListReturn = false;
        g_.CancelFlag = Cancel::GoOn;
        // Set before TurnPage, which would otherwise show the final prompt a second time when a
        // page or less is left.
        ended_ = true;
        ShowMessage(g_, FinalPrompt());
        ShowMessage(g_, MessageId::ReturnToExtensions);
        TurnPage();
    }

    void TurnPage() {
        ClearWorkArea(g_);
        if (left_ <= kPageSize && !ended_) {
            ShowMessage(g_, FinalPrompt());
            ShowMessage(g_, MessageId::ReturnToExtensions);
        }
        row_ = kFirstRow;
    }

    void Leave() {
        g_.ReadOnlyFound = ListMode::Normal;
        ClearWorkArea(g_);
        ResetTables(g_, g_.StartCapacity);
        g_.ListReturn = true;
    }

    GlobalState& g_;
    ListCounts counts_;
    int row_ = kFirstRow;
    int shown_ = 0;
    int left_ = 0;
    bool ended_ = false;
};

}  // namespace

void SwitchListPaths(GlobalState& g) {
    g.ListPaths = g.ListPaths == PathForm::Dos ? PathForm::Host : PathForm::Dos;
    int row = kFirstRow;
    for (const int slot : g.ListPageSlots) {
        // A slot outside the table's range is passed over without using up a row.
        if (slot < 1 || slot > MatchTableUpper(g)) continue;
        ClearWorkRow(g, row);
        WriteMatchRow(g, row, g.MatchTable[static_cast<size_t>(slot)], g.ListPaths);
        ++row;
    }
}

ListCounts RecountMatches(GlobalState& g) {
    g.MatchCount = 0;
    ListCounts counts;
    // Every slot of the table, not only those below MatchCapacity: the budget
    // trades of a search may lower the capacity under entries already stored.
    const int upper = MatchTableUpper(g);
    for (int i = 1; i <= upper; ++i) {
        const MatchEntry& entry = g.MatchTable[static_cast<size_t>(i)];
        // Entries are taken to fill the table from slot 1 without gaps: the first empty path ends
        // the count.
        if (entry.path.empty()) break;
        ++g.MatchCount;
        if (IsProcessed(entry)) ++counts.processed;
        if (g.ReadOnlyFound == ListMode::ReadOnly && entry.state == EntryState::ReadOnly)
            ++counts.readOnly;
    }
    return counts;
}

void ShowMatchList(GlobalState& g) {
    ListView(g).Run();
}

}  // namespace kestrix

/*
 * Compares the exact bytes PrintMatchList sends to a fake printer with text assembled from the
 * helpers below. FillTable prepares the match table, the call walks it from slot 1, and the result
 * is read from the printer's bytes, its count of finishes and CancelFlag. That flag is how a
 * printer that is not ready is reported, while other device errors leave as a HostError.
 */
#include "engine/printed_listing.h"

#include <gtest/gtest.h>

#include "platform/seam/error_codes.h"
#include "screens/match_row.h"
#include "support/fakes.h"
#include "support/host_errors.h"

namespace kestrix {
namespace {

using testing::CodeOf;
using testing::Number;
using testing::TestProgram;

const std::string kHeader = "\r\n\r\n\r\n File Date     File Name\r\n\r\n";
// A page is ended by six line ends, not a form feed. Heading, blank line, 57 entries and these six
// make 2 + 57 + 6 = 65 lines from one heading to the next.
const std::string kPageBreak = "\r\n\r\n\r\n\r\n\r\n\r\n File Date     File Name\r\n\r\n";

std::string PathOf(int n) {
    return "C:\\DIR\\F" + std::to_string(n) + ".BAK";
}
// The date is the one FillTable stores in every entry, so the two must be changed together.
std::string LineOf(int n) {
    return " 15 Mar 1991 - " + PathOf(n) + "\r\n";
}

// Fills slots 1..count; `stateOf` gives each slot's state.
void FillTable(GlobalState& g, int count, const std::function<EntryState(int)>& stateOf) {
    // Slot 0 is unused and nine empty slots follow the last entry: a count of 3 gives 13 elements,
    // with slots 4 to 12 empty and a capacity of 12, the highest index.
    g.MatchTable.assign(static_cast<size_t>(count) + 10, MatchEntry{});
    g.MatchCapacity = count + 9;
    for (int i = 1; i <= count; ++i) {
        MatchEntry& e = g.MatchTable[static_cast<size_t>(i)];
        e.state = stateOf(i);
        e.date = {1991, 3, 15};
        e.size = 100;
        e.path = PathOf(i);
    }
    g.MatchCount = count;
}

// A pending entry of a plain file.
EntryState Plain(int) {
    return EntryState::Pending;
}

TEST(PrintMatchList, PagesAndViews) {
    std::string lines57;
    for (int i = 1; i <= 57; ++i) lines57 += LineOf(i);
    struct Case {
        const char* name;
        int count;
        std::function<EntryState(int)> state;
        ListMode readOnlyFound;
        std::string expected;
    };
    constexpr auto kNormal = ListMode::Normal;
    // The page break follows the 57th line at once, without waiting for a 58th. A list of exactly
    // 57 therefore ends with a second page that has a heading and no entries, and the closing form
    // feed comes even when nothing is listed.
    const std::vector<Case> cases = {
        {"empty", 0, Plain, kNormal, kHeader + "\f"},
        {"all deleted", 5, [](int) { return EntryState::Done; }, kNormal, kHeader + "\f"},
        {"57 fill a page", 57, Plain, kNormal, kHeader + lines57 + kPageBreak + "\f"},
        {"58th on a new page", 58, Plain, kNormal,
         kHeader + lines57 + kPageBreak + LineOf(58) + "\f"},
        {"normal view skips read-only and done", 4,
         [](int i) {
             return i == 2 ? EntryState::ReadOnly : i == 3 ? EntryState::Done : EntryState::Pending;
         },
         kNormal, kHeader + LineOf(1) + LineOf(4) + "\f"},
        {"the remaining view is the normal view", 3,
         [](int i) { return i == 2 ? EntryState::ReadOnly : EntryState::Pending; },
         ListMode::Remaining, kHeader + LineOf(1) + LineOf(3) + "\f"},
        {"read-only view", 4,
         [](int i) {
             // Slots 2 and 4 are read-only, 3 is done and 1 is pending, so this view must leave
             // out both other states.
             return i % 2 == 0 ? EntryState::ReadOnly
                    : i == 3   ? EntryState::Done
                               : EntryState::Pending;
         },
         ListMode::ReadOnly, kHeader + LineOf(2) + LineOf(4) + "\f"},
    };
    for (const Case& c : cases) {
        TestProgram p;
        FillTable(p.g, c.count, c.state);
        p.g.ReadOnlyFound = c.readOnlyFound;
        // Starts from Abandon so that the GoOn expected below can only come from PrintMatchList
        // resetting the flag.
        p.g.CancelFlag = Cancel::Abandon;
        PrintMatchList(p.g, PrintedLine);
        EXPECT_EQ(p.printer.bytes, c.expected) << c.name;
        EXPECT_EQ(p.g.CancelFlag, Cancel::GoOn) << c.name;
        EXPECT_EQ(p.printer.finishes, 1) << c.name;
    }
}

TEST(PrintMatchList, StopsAtTheFirstEmptySlot) {
    TestProgram p;
    FillTable(p.g, 3, Plain);
    // MatchCount stays at 3, so the empty path alone has to end the listing; slot 3 is still
    // filled but is not printed.
    p.g.MatchTable[2] = MatchEntry{};  // no path
    PrintMatchList(p.g, PrintedLine);
    EXPECT_EQ(p.printer.bytes, kHeader + LineOf(1) + "\f");
}

TEST(PrintMatchList, PrintsEntriesStoredBeforeTheCapacityFell) {
    TestProgram p;
    FillTable(p.g, 3, Plain);
    // The walk must not be bounded by the capacity, or the third entry would be lost.
    p.g.MatchCapacity = 2;  // lowered by the search's trades after three matches
    PrintMatchList(p.g, PrintedLine);
    EXPECT_EQ(p.printer.bytes, kHeader + LineOf(1) + LineOf(2) + LineOf(3) + "\f");
}

TEST(PrintMatchList, PrinterNotReadyStopsWhereItIs) {
    for (const ErrorCode code :
         {ErrorCode::DeviceTimeout, ErrorCode::DeviceFault, ErrorCode::OutOfPaper}) {
        // Fails either at the first byte or after 34 + 30 = 64 bytes, which is just past the first
        // entry's line.
        for (size_t after : {size_t{0}, kHeader.size() + LineOf(1).size()}) {
            TestProgram p;
            FillTable(p.g, 3, Plain);
            p.printer.failCode = code;
            p.printer.failAfterBytes = after;
            PrintMatchList(p.g, PrintedLine);
            EXPECT_EQ(p.g.CancelFlag, Cancel::Abandon) << Number(code);
            // What was sent stays sent; no form feed follows.
            EXPECT_EQ(p.printer.bytes, after == 0 ? "" : kHeader + LineOf(1)) << Number(code);
        }
    }
}

// An error outside the three not-ready codes must not be turned into a cancel; it passes through
// to the caller with its code unchanged.
TEST(PrintMatchList, OtherPrinterErrorsReachTheProgramTrap) {
    TestProgram p;
    FillTable(p.g, 1, Plain);
    p.printer.failCode = ErrorCode::DeviceIoError;
    try {
        PrintMatchList(p.g, PrintedLine);
        FAIL() << "no error";
    } catch (const HostError& e) {
        EXPECT_EQ(CodeOf(e), ErrorCode::DeviceIoError);
    }
    EXPECT_EQ(p.printer.finishes, 1);  // the output is still ended
}

}  // namespace
}  // namespace kestrix

/*
 * Prints the matches of the current view page by page, taking each line's text from the caller.
 * Errors that mean the printer is not ready become an outcome; others pass through once the output
 * is closed.
 */
#include "engine/printed_listing.h"

#include "platform/seam/error_codes.h"
#include "platform/seam/services.h"

namespace kestrix {

namespace {

constexpr int kLinesAfterHeader = 5;
// Counting starts at 5 (three blanks, the heading, a blank), so 57 entries bring a page to 62.
constexpr int kPageFull = 62;
constexpr const char* kHeaderLine = " File Date     File Name";

// Read-only entries show only in the ReadOnly list mode, the others only outside it, and done ones
// in neither.
bool InView(const GlobalState& g, const MatchEntry& entry) {
    if (entry.state == EntryState::Done) return false;
    return (entry.state == EntryState::ReadOnly) == (g.ReadOnlyFound == ListMode::ReadOnly);
}

bool IsPrinterNotReady(const HostError& e) {
    return e.Is(ErrorCode::DeviceTimeout) || e.Is(ErrorCode::DeviceFault) ||
           e.Is(ErrorCode::OutOfPaper);
}

// Ends the printer output on every way out, so that a pipe never stays open.
class PrinterSession {
  public:
    explicit PrinterSession(Host& host) : host_(host) {}
    PrinterSession(const PrinterSession&) = delete;
    PrinterSession& operator=(const PrinterSession&) = delete;
    ~PrinterSession() {
        if (finished_) return;
        // An exception leaving a destructor would end the program, so a failure to close is
        // dropped here.
        try {
            PrinterFinish(host_);
        } catch (...) {
        }
    }
    void Finish() {
        // Set first, so that when PrinterFinish throws the destructor does not call it a second
        // time.
        finished_ = true;
        PrinterFinish(host_);
    }

  private:
    Host& host_;
    bool finished_ = false;
};

void PrintLines(GlobalState& g, const PrintedLineOf& lineOf) {
    Host& host = g.host;
    for (int i = 0; i < 3; ++i) PrinterWriteLine(host, "");
    PrinterWriteLine(host, kHeaderLine);
    PrinterWriteLine(host, "");
    int lines = kLinesAfterHeader;
    // Every stored slot, not only those below MatchCapacity: the search's
    // budget trades can lower the capacity after the last match was stored.
    const int last = MatchTableUpper(g);
    for (int i = 1; i <= last; ++i) {
        const MatchEntry& entry = g.MatchTable[static_cast<size_t>(i)];
        // Matches are stored from slot 1 upward without gaps, so an empty path ends the list.
        if (entry.path.empty()) break;
        if (!InView(g, entry)) continue;
        PrinterWriteLine(host, lineOf(entry));
        if (++lines == kPageFull) {
            for (int k = 0; k < 6; ++k) PrinterWriteLine(host, "");
            PrinterWriteLine(host, kHeaderLine);
            PrinterWriteLine(host, "");
            lines = kLinesAfterHeader;
        }
    }
    PrinterWrite(host, "\f");
}

}  // namespace

PrintOutcome PrintMatchList(GlobalState& g, const PrintedLineOf& lineOf) {
    g.CancelFlag = Cancel::GoOn;
    PrinterSession session(g.host);
    try {
        PrintLines(g, lineOf);
        // Closing inside the try lets a printer failure at this point be reported; the destructor
        // would swallow it.
        session.Finish();
    } catch (const HostError& e) {
        if (!IsPrinterNotReady(e)) throw;
        g.CancelFlag = Cancel::Abandon;
        return PrintOutcome::PrinterNotReady;
    }
    return PrintOutcome::Printed;
}

}  // namespace kestrix

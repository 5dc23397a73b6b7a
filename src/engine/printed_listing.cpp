#include "engine/printed_listing.h"

#include "platform/seam/error_codes.h"
#include "platform/seam/services.h"
#include "screens/messages.h"
#include "state/entry_text.h"

namespace kestrix {

namespace {

constexpr int kLinesAfterHeader = 5;
constexpr int kPageFull = 62;
constexpr const char* kHeaderLine = " File Date     File Name";

bool InView(const GlobalState& g, const MatchEntry& entry) {
    const std::string attr = EntryAttr(entry);
    if (attr == "**") return false;
    return g.ReadOnlyFound == ListMode::ReadOnly ? attr == "RO" : attr != "RO";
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
        try {
            PrinterFinish(host_);
        } catch (...) {
        }
    }
    void Finish() {
        finished_ = true;
        PrinterFinish(host_);
    }

  private:
    Host& host_;
    bool finished_ = false;
};

void PrintLines(GlobalState& g, MatchEntry& record) {
    Host& host = g.host;
    for (int i = 0; i < 3; ++i) PrinterWriteLine(host, "");
    PrinterWriteLine(host, kHeaderLine);
    PrinterWriteLine(host, "");
    int lines = kLinesAfterHeader;
    // Every stored slot, not only those below MatchCapacity: the search's
    // budget trades can lower the capacity after the last match was stored.
    const int last = MatchTableUpper(g);
    for (int i = 1; i <= last; ++i) {
        record = g.MatchTable[static_cast<size_t>(i)];
        if (EntryPath(record).empty()) break;
        if (!InView(g, record)) continue;
        PrinterWriteLine(host, Text(record.dateText) + " - " + EntryPath(record));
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

void PrintMatchList(GlobalState& g, MatchEntry& record) {
    g.CancelFlag = Cancel::GoOn;
    ShowMessage(g, MessageId::Printing);
    PrinterSession session(g.host);
    try {
        PrintLines(g, record);
        session.Finish();
    } catch (const HostError& e) {
        if (!IsPrinterNotReady(e)) throw;
        ShowMessage(g, MessageId::PrinterNotReady);
        g.CancelFlag = Cancel::Abandon;
    }
}

}  // namespace kestrix

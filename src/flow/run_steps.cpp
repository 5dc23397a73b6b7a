#include "flow/run_steps.h"

#include "engine/delete_file.h"
#include "engine/transfer.h"
#include "screens/colour_scheme.h"
#include "screens/messages.h"
#include "state/entry_text.h"

namespace kestrix {

namespace {

void WriteBack(GlobalState& g, int slot, const char* marker) {
    MarkEntry(g.MatchRecord, marker);
    g.MatchTable[static_cast<size_t>(slot)] = g.MatchRecord;
}

void KeepReadOnly(GlobalState& g, int slot) {
    g.ReadOnlyFound = ListMode::ReadOnly;
    WriteBack(g, slot, "RO");
}

bool EndsRun(TransferOutcome outcome) {
    return outcome == TransferOutcome::Cancelled || outcome == TransferOutcome::VerifyFailed;
}

TransferOutcome Move(GlobalState& g, int slot, const std::string& path) {
    const char attr = g.MatchRecord.attr[0];
    const MatchIdentity* id = RecordedIdentity(g, slot);
    if (g.IndividualMode) {
        ShowMessage(g, MessageId::MovingFile);
        const TransferOutcome outcome = TransferMatchFile(g, path, g.StartDirectory, attr, id);
        ShowMessage(g, MessageId::FrameLine);
        return outcome;
    }
    ShowTransferPath(g, path);
    return TransferMatchFile(g, path, g.StartDirectory, attr, id);
}

}  // namespace

bool DisposeEntry(GlobalState& g, int slot) {
    g.MatchRecord = g.MatchTable[static_cast<size_t>(slot)];
    if (IsReadOnlyEntry(g.MatchRecord)) {
        KeepReadOnly(g, slot);
        return true;
    }
    if (!IsWritableEntry(g.MatchRecord)) return true;  // already marked
    const std::string path = EntryPath(g.MatchRecord);

    TransferOutcome outcome;
    if (g.FileOperation == Operation::Move) {
        outcome = Move(g, slot, path);
    } else {
        outcome = OutcomeOfDelete(DeleteMatchFile(g, path, RecordedIdentity(g, slot)));
    }
    if (EndsRun(outcome)) return false;
    switch (outcome) {
        case TransferOutcome::ReadOnly:
            KeepReadOnly(g, slot);
            break;
        case TransferOutcome::Replaced:
        case TransferOutcome::Occupied:
            break;  // leave the entry pending
        default:
            WriteBack(g, slot, "**");
            break;
    }
    return true;
}

bool CopyEntry(GlobalState& g, int slot) {
    g.MatchRecord = g.MatchTable[static_cast<size_t>(slot)];
    const std::string path = EntryPath(g.MatchRecord);
    if (!g.IndividualMode) ShowTransferPath(g, path);
    const TransferOutcome outcome = TransferMatchFile(
        g, path, g.StartDirectory, g.MatchRecord.attr[0], RecordedIdentity(g, slot));
    return !EndsRun(outcome);
}

void ShowTransferPath(GlobalState& g, const std::string& path) {
    SetColourEntry(g, ColourEntry::PromptText);
    g.host.console.SetCursor(21, 8);
    g.host.console.WriteText(std::string(66, ' '));
    g.host.console.SetCursor(21, 8);
    g.host.console.WriteText(path);
}

void ClearDestinationEditor(GlobalState& g) {
    g.PathChars.fill('\0');
    g.PathPos = 1;
}

FlowState AfterRun(const GlobalState& g) {
    return g.ReadOnlyFound != ListMode::Normal ? FlowState::ReadOnlyScreen : FlowState::MatchList;
}

}  // namespace kestrix

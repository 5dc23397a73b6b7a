/*
 * Carries out a run's work on one MatchTable slot and turns the engine's outcome into an entry
 * state. DisposeEntry settles read-only and already processed entries itself, sends the rest to
 * Move or DeleteFile, and passes the outcome to MarkDisposed unless it ends the run. CopyEntry
 * shares Transfer but leaves the table alone. KeepReadOnly sets ReadOnlyFound, which AfterRun
 * reads to choose the next state.
 */
#include "flow/run_steps.h"

#include "engine/delete_file.h"
#include "engine/transfer.h"
#include "screens/colour_scheme.h"
#include "screens/fitted_path.h"
#include "screens/messages.h"
#include "screens/run_prompts_screen.h"
#include "screens/transfer_progress.h"

namespace kestrix {

namespace {

void Mark(GlobalState& g, int slot, EntryState state) {
    g.MatchTable[static_cast<size_t>(slot)].state = state;
}

// A transfer asks and reports through the screens.
TransferOutcome Transfer(GlobalState& g, const std::string& path, bool readOnlySource,
                         const MatchIdentity* id) {
    RunPromptsScreen prompts(g);
    TransferProgress progress(g);
    return TransferMatchFile(g, path, g.StartDirectory, readOnlySource, id, prompts, progress);
}

bool EndsRun(TransferOutcome outcome) {
    return outcome == TransferOutcome::Cancelled || outcome == TransferOutcome::VerifyFailed;
}

TransferOutcome Move(GlobalState& g, int slot, const MatchEntry& entry) {
    const bool readOnly = IsReadOnlySource(entry);
    const MatchIdentity* id = RecordedIdentity(g, slot);
    if (g.IndividualMode) {
        ShowMessage(g, MessageId::MovingFile);
        // The outcome is held so that FrameLine is shown after the transfer, whichever outcome
        // comes back.
        const TransferOutcome outcome = Transfer(g, entry.path, readOnly, id);
        ShowMessage(g, MessageId::FrameLine);
        return outcome;
    }
    ShowTransferPath(g, entry.path);
    return Transfer(g, entry.path, readOnly, id);
}

}  // namespace

void KeepReadOnly(GlobalState& g, int slot) {
    // One kept entry is enough to make AfterRun choose the read-only screen.
    g.ReadOnlyFound = ListMode::ReadOnly;
    Mark(g, slot, EntryState::ReadOnly);
}

bool DisposeEntry(GlobalState& g, int slot) {
    // A copy: the run may show other entries of the table meanwhile.
    const MatchEntry entry = g.MatchTable[static_cast<size_t>(slot)];
    // A read-only entry is kept without calling the engine, whichever operation is chosen.
    if (IsReadOnlyEntry(entry)) {
        KeepReadOnly(g, slot);
        return true;
    }
    // Already processed, or neither a plain file nor a read-only one.
    if (!IsWritableEntry(entry)) return true;

    TransferOutcome outcome;
    if (g.FileOperation == Operation::Move) {
        outcome = Move(g, slot, entry);
    } else {
        RunPromptsScreen prompts(g);
        // The delete result is mapped to a TransferOutcome so that EndsRun and MarkDisposed serve
        // both operations.
        outcome = OutcomeOfDelete(DeleteFile(g, entry.path, RecordedIdentity(g, slot), prompts));
    }
    // Returning before MarkDisposed leaves the entry's state as it was, so a cancelled file is not
    // marked as done.
    if (EndsRun(outcome)) return false;
    MarkDisposed(g, slot, outcome);
    return true;
}

void MarkDisposed(GlobalState& g, int slot, TransferOutcome outcome) {
    switch (outcome) {
        // The engine can report read-only for an entry that passed the test in DisposeEntry; it is
        // then kept like the others.
        case TransferOutcome::ReadOnly:
            KeepReadOnly(g, slot);
            break;
        case TransferOutcome::Replaced:
            Mark(g, slot, EntryState::Replaced);
            break;
        case TransferOutcome::Occupied:
        case TransferOutcome::SourceChanged:
            break;  // left pending: another destination may take it
        default:
            Mark(g, slot, EntryState::Done);
            break;
    }
}

bool CopyEntry(GlobalState& g, int slot) {
    const MatchEntry entry = g.MatchTable[static_cast<size_t>(slot)];
    if (!g.IndividualMode) ShowTransferPath(g, entry.path);
    const TransferOutcome outcome =
        Transfer(g, entry.path, IsReadOnlySource(entry), RecordedIdentity(g, slot));
    return !EndsRun(outcome);
}

void ShowTransferPath(GlobalState& g, const std::string& path) {
    SetColourEntry(g, ColourEntry::PromptText);
    g.host.console.SetCursor(21, 8);
    constexpr int kWidth = 66;  // the prompt bar's cells, columns 8 to 73
    // Blanks all 66 cells first, so that a shorter path leaves no tail of a longer one.
    g.host.console.WriteText(std::string(kWidth, ' '));
    g.host.console.SetCursor(21, 8);
    g.host.console.WriteText(FittedPath(path, kWidth));
}

void ClearDestinationEditor(GlobalState& g) {
    g.PathChars.fill('\0');
    g.PathPos = 1;
}

FlowState AfterRun(const GlobalState& g) {
    return g.ReadOnlyFound != ListMode::Normal ? FlowState::ReadOnlyScreen : FlowState::MatchList;
}

}  // namespace kestrix

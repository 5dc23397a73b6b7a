#pragma once
// The per-entry steps the group run and the individual run share.
#include <string>

#include "engine/transfer.h"
#include "state/flow_state.h"
#include "state/global_state.h"

namespace kestrix {

// Deletes or moves (by FileOperation) the entry in `slot` and marks it: Done
// when the file is gone from its place, ReadOnly when it is read-only and was
// kept, Replaced when its path now names another file; one whose destination
// holds a file moved there earlier stays pending. False when the run must end
// (CancelFlag Abandon).
bool DisposeEntry(GlobalState& g, int slot);
// Marks the entry in `slot` for what a delete or move did to its file, as
// DisposeEntry does (a run-ending outcome marks nothing).
void MarkDisposed(GlobalState& g, int slot, TransferOutcome outcome);
// Marks the entry in `slot` read-only and kept.
void KeepReadOnly(GlobalState& g, int slot);
// Copies the entry in `slot` (never marked). False when the run must end.
bool CopyEntry(GlobalState& g, int slot);
// Shows the path being moved or copied on the prompt bar.
void ShowTransferPath(GlobalState& g, const std::string& path);
// Empties the destination editor's cells.
void ClearDestinationEditor(GlobalState& g);
// After a run: the read-only screen when read-only files were met, else the list.
FlowState AfterRun(const GlobalState& g);

}  // namespace kestrix

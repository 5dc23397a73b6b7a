#pragma once
#include <string>

#include "engine/copy_engine.h"
#include "engine/run_prompts.h"
#include "engine/transfer_sink.h"
#include "state/global_state.h"

namespace kestrix {

// What became of a file a run asked to copy or move.
enum class TransferOutcome {
    Done,           // copied (and for a move, the source deleted)
    SameFile,       // the destination is the source itself: nothing done
    Cancelled,      // Escape at a disk prompt: CancelFlag 1
    VerifyFailed,   // the copy read back differently: removed, CancelFlag 1
    SourceChanged,  // the source was written to while it was copied: the copy
                    // removed, the source kept, the run goes on
    Gone,           // the source no longer exists
    ReadOnly,       // a move met a source that is read-only now, or that the host
                    // would not delete: the source kept
    Replaced,       // another file stands at the source path: nothing done
    Occupied,       // the destination name holds a file moved there earlier, for a
                    // move one of the matches, or something that is no file (a
                    // directory, a link): nothing done
};

// What a delete means for the entry, in the words of a transfer.
TransferOutcome OutcomeOfDelete(DeleteOutcome deleted);

// Copies (and for a move, deletes) one file into DestinationPath; the caller
// reads CancelFlag. A copy of a read-only source stays read-only. What must
// be asked goes through `prompts`; the copy reports to `progress`.
void TransferFile(GlobalState& g, const std::string& sourcePath, const std::string& startDirectory,
                  bool readOnlySource, RunPrompts& prompts, TransferSink& progress);

// TransferFile for a run: a source that is not `expected` (when given) is left alone.
TransferOutcome TransferMatchFile(GlobalState& g, const std::string& sourcePath,
                                  const std::string& startDirectory, bool readOnlySource,
                                  const MatchIdentity* expected, RunPrompts& prompts,
                                  TransferSink& progress);

}  // namespace kestrix

#pragma once
// The names of copies not yet flushed to the device. A copy's bytes are
// flushed as it is made; the directory it is renamed into is flushed once for
// every copy a run puts there: when the run ends, and before anything is
// deleted, which a copy may be standing in for.
#include <string>

#include "state/global_state.h"

namespace kestrix {

// A copy was renamed into `directory` (a DOS directory ending with a backslash).
void NoteNewName(GlobalState& g, const std::string& directory);

// Flushes every directory noted since the last flush. One that no longer
// leads to a directory is passed over: nothing is left there to keep.
void FlushNewNames(GlobalState& g);

}  // namespace kestrix

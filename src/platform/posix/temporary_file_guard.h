#pragma once
// The temporary file of the copy in progress, kept where a signal handler
// can remove it. Everything the handler needs is made ready beforehand: a
// descriptor of the file's directory and the file's name, so that removing
// it takes nothing but unlinkat, which is async-signal-safe.

#include <string_view>

#include "platform/posix/signal_mask.h"

namespace kestrix {

// From now on a stopping signal removes `name` inside `directoryFd` (the
// descriptor is duplicated; the caller keeps its own). Replaces any earlier one.
void HoldTemporaryFile(int directoryFd, std::string_view name);
// The file was renamed into place or removed: nothing is left to remove.
void ReleaseTemporaryFile();
// For the signal handlers only: removes the held file, once.
void RemoveHeldTemporaryFile();

// Holds back the signals that stop the program for its lifetime, so that a
// temporary file cannot be created and left before it is held.
class StoppingSignalsDeferred {
  public:
    StoppingSignalsDeferred() : blocked_(EndingSignals()) {}

  private:
    SignalsBlocked blocked_;
};

}  // namespace kestrix

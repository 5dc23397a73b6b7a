#pragma once
// Drive trees for the flow tests: A: not installed, B: not ready (its root is
// missing), C: the start drive with a DEST directory, D: a second drive,
// E: not installed, F: a drive that write-protected cases mount read-only.

#include <functional>
#include <string>

#include "state/flow_state.h"
#include "support/fakes.h"

namespace kestrix::testing {

class FlowDrives {
  public:
    FlowDrives();
    TempDir root;
    DriveMap Map() const;
};

// A program over FlowDrives, ready for MainFlow: start directory, config path
// and table capacity set as start-up leaves them.
struct FlowProgram {
    FlowProgram();
    FlowDrives drives;
    TestProgram p;
};

enum class FlowEnd { ProgramExit, KeysExhausted };
// Runs the main flow from `first` until the program ends or the keys run out.
FlowEnd RunFlow(GlobalState& g, FlowState first);

// Runs `body` in a child process in which `directory` is mounted read-only;
// returns the child's exit status, or -1 when read-only mounts are not
// possible here (the caller skips).
int WithReadOnlyMount(const std::string& directory, const std::function<int()>& body);

}  // namespace kestrix::testing

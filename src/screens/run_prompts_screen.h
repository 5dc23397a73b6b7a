#pragma once
// The screen side of what a transfer or a delete asks: its prompts in the
// message box, answered with Enter or Escape.

#include "engine/run_prompts.h"
#include "state/global_state.h"

namespace kestrix {

class RunPromptsScreen : public RunPrompts {
  public:
    explicit RunPromptsScreen(GlobalState& g) : g_(g) {}

    void Show(RunPrompt prompt) override;
    // Waits with the clock, as every prompt but the list's and the
    // individual run's own.
    PromptAnswer Answer() override;
    void Tell(RunNotice notice) override;
    void DriveCannotBeWritten(int drive) override;

  private:
    GlobalState& g_;
};

}  // namespace kestrix

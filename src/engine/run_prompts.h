#pragma once
// What a transfer or a delete asks the user mid-work, and what it tells
// them; the screens implement it, the engine only asks.

#include "engine/drive_notice.h"

namespace kestrix {

// The prompts that offer Enter to try again and Escape to give up.
enum class RunPrompt { WriteProtected, NotReady, NoSpace };

// The key that answered a prompt.
enum class PromptAnswer { Continue, Quit, Other };

// What is told without a choice.
enum class RunNotice {
    NoDestination,      // a move or copy with no destination set
    VerificationError,  // the copy read back differently; waits for a key
    SourceChanged,      // the source was written to while it was copied; waits for a key
};

class RunPrompts : public DriveNotice {
  public:
    // Draws the prompt; CurrentDrive names the drive where it names one.
    virtual void Show(RunPrompt prompt) = 0;
    // Waits for the answer to the prompt on screen; Continue wipes it first.
    virtual PromptAnswer Answer() = 0;
    virtual void Tell(RunNotice notice) = 0;
};

}  // namespace kestrix

#pragma once
#include "state/global_state.h"

namespace kestrix {

enum class ExtensionResult {
    Added,      // stored with its date limit; the panel redrawn
    Abandoned,  // ExtensionCount back to its old value, boxes removed
    Escaped,    // the date entry of the new extension was left with Escape
};

ExtensionResult EnterExtension(GlobalState& g);

}  // namespace kestrix

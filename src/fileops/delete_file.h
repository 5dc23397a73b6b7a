#pragma once
#include <string>

#include "app/global_state.h"

namespace kestrix {

// Deletes one file after the write check of its drive (skipped when the
// drive letter is that of LastDeletePath). Escape at the prompt: CancelFlag 1.
void DeleteFile(GlobalState& g, const std::string& path);

}  // namespace kestrix

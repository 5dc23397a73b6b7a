#pragma once
#include <string>

#include "app/global_state.h"

namespace kestrix {

// Copies (and for a move, deletes) one file into DestinationPath; the caller
// reads CancelFlag. `attrChar` is the first character of the entry's attr.
void TransferFile(GlobalState& g, const std::string& sourcePath, const std::string& startDirectory,
                  char attrChar);

}  // namespace kestrix

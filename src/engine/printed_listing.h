#pragma once
#include <functional>
#include <string>

#include "state/global_state.h"

namespace kestrix {

enum class PrintOutcome {
    Printed,
    PrinterNotReady,  // the printing stopped where it was; CancelFlag Abandon
};

// The text of a match's line, as the screens word it.
using PrintedLineOf = std::function<std::string(const MatchEntry&)>;

// Prints the entries of the current view, the page headers and the form feed.
PrintOutcome PrintMatchList(GlobalState& g, const PrintedLineOf& lineOf);

}  // namespace kestrix

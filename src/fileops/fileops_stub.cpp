// Placeholders for the delete, move and copy runs and the printed listing.
#include "fileops/delete_file.h"
#include "fileops/printed_listing.h"
#include "fileops/runs.h"
#include "fileops/transfer.h"

namespace kestrix {

FlowState GroupRun(GlobalState&) { return FlowState::MatchList; }
FlowState IndividualRun(GlobalState&) { return FlowState::MatchList; }
FlowState ReadOnlyScreen(GlobalState&) { return FlowState::MatchList; }
FlowState EndOfRun(GlobalState&) { return FlowState::MatchList; }
void DeleteFile(GlobalState&, const std::string&) {}
void TransferFile(GlobalState&, const std::string&, const std::string&, char) {}
void PrintMatchList(GlobalState& g, MatchEntry&) { g.CancelFlag = 0; }

}  // namespace kestrix

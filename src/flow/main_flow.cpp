/*
 * Runs the program as a state machine: MainFlow holds the current state, Run calls the screen that
 * belongs to it, and the state returned is the next one to run. Everything else the screens hand
 * on travels in GlobalState. The loop has no exit condition of its own; the Termination state
 * leads to TerminateProgram instead of returning a successor.
 */
#include "flow/main_flow.h"

#include "engine/match_table.h"
#include "engine/tree_search.h"
#include "flow/flow_screens.h"
#include "flow/runs.h"
#include "flow/termination.h"
#include "screens/drive_prompts.h"
#include "screens/key_wait.h"
#include "screens/list_view.h"
#include "screens/search_progress_screen.h"
#include "screens/statistics_screen.h"

namespace kestrix {

namespace {

FlowState SearchScreen(GlobalState& g) {
    SearchProgressScreen progress(g);
    SearchDrives(g, progress);
    // Full table or not, the search ends back in the start directory.
    Drives& disk = g.host.disk;
    // The first two characters are the drive: C:\WORK gives C:, made current before the directory
    // on it.
    disk.ChangeDrive(g.StartDirectory.substr(0, 2));
    disk.ChangeDirectory(g.StartDirectory);
    // A new search starts its list in Normal mode, whatever mode an earlier run left behind.
    g.ReadOnlyFound = ListMode::Normal;
    return FlowState::MatchList;
}

FlowState MatchListScreen(GlobalState& g) {
    ShowMatchList(g);
    // Read only after the list was shown; when set, it skips the disposition menu.
    return g.ListReturn ? FlowState::ExtensionSelect : FlowState::FileDisposition;
}

FlowState StatisticsScreen(GlobalState& g) {
    DriveNoticeScreen notice(g);
    RefreshFreeSpace(g, notice);
    ShowStatistics(g);
    for (;;) {
        const std::string key = WaitKey(g, KeyWait::WithClock);
        if (key == kEscapeKey) return FlowState::Termination;
        if (key == kEnterKey) return FlowState::DriveSelect;
    }
}

FlowState Run(GlobalState& g, FlowState state) {
    switch (state) {
        case FlowState::DriveSelect:
            return DriveSelectScreen(g);
        case FlowState::ExtensionSelect:
            return ExtensionSelectScreen(g);
        case FlowState::Search:
            return SearchScreen(g);
        case FlowState::MatchList:
            return MatchListScreen(g);
        case FlowState::FileDisposition:
            return FileDispositionScreen(g);
        case FlowState::GroupMenu:
            return GroupMenuScreen(g);
        case FlowState::GroupDestinationMenu:
            return GroupDestinationMenuScreen(g);
        case FlowState::GroupConfirmation:
            return GroupConfirmationScreen(g);
        case FlowState::GroupRun:
            return GroupRun(g);
        case FlowState::IndividualRun:
            return IndividualRun(g);
        case FlowState::ReadOnlyScreen:
            return ReadOnlyScreen(g);
        case FlowState::Statistics:
            return StatisticsScreen(g);
        case FlowState::Termination:
            break;
    }
    // Only the break of Termination leads here; the other cases have returned.
    TerminateProgram(g);
}

}  // namespace

void MainFlow(GlobalState& g, FlowState first) {
    for (FlowState state = first;;) state = Run(g, state);
}

}  // namespace kestrix

#pragma once

namespace kestrix {

// The screens of the main flow.
enum class FlowState {
    DriveSelect = 1,
    ExtensionSelect,
    Search,
    MatchList,
    FileDisposition,
    GroupMenu,
    GroupDestinationMenu,
    GroupConfirmation,
    GroupRun,
    IndividualRun,
    ReadOnlyScreen,
    Statistics,
    Termination,
};

}  // namespace kestrix

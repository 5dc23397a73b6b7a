#pragma once

namespace kestrix {

// The screens of the main flow.
enum class FlowState {
    DriveSelect = 1,       // S1
    ExtensionSelect,       // S2
    Search,                // S3
    MatchList,             // S4
    FileDisposition,       // S5
    GroupMenu,             // S6
    GroupDestinationMenu,  // S7
    GroupConfirmation,     // S8
    GroupRun,              // S9
    IndividualRun,         // S10
    ReadOnlyScreen,        // S11
    Statistics,            // S12
    Termination,           // S13
};

}  // namespace kestrix

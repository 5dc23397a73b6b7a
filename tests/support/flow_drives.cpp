/*
 * Builds the drive trees and program that flow tests start from, and turns two awkward outcomes
 * into plain values. RunFlow maps the exceptions that end a flow to a FlowEnd, while
 * WithReadOnlyMount carries an int status out of a child process as text.
 */
#include "support/flow_drives.h"

#include <optional>
#include <stdexcept>

#include "flow/main_flow.h"
#include "support/isolated.h"

namespace kestrix::testing {

FlowDrives::FlowDrives() {
    root.MakeDir("c/DEST");
    root.Write("c/NOTES.TXT", "x");
    root.MakeDir("d");
    root.MakeDir("f");
}

DriveMap FlowDrives::Map() const {
    DriveMap map;
    // Roots are indexed from A: as 0, so 2 is C:; this path is never created, and slots 0 and 4
    // keep their defaults.
    map.roots[1] = root / "missing";
    map.roots[2] = root / "c";
    map.roots[3] = root / "d";
    map.roots[5] = root / "f";
    map.startDirectory = root / "c";
    return map;
}

FlowProgram::FlowProgram() : p(drives.Map()) {
    p.g.StartDirectory = p.disk->CurrentDirectory();
    p.g.ConfigPath = "C:\\CONFIG.KSX";
    p.g.MatchCapacity = 300;
    p.g.StartCapacity = 300;
}

FlowEnd RunFlow(GlobalState& g, FlowState first) {
    try {
        MainFlow(g, first);
    } catch (const ProgramExit&) {
        return FlowEnd::ProgramExit;
    } catch (const KeysExhausted&) {
        return FlowEnd::KeysExhausted;
    }
    return FlowEnd::KeysExhausted;
}

int WithReadOnlyMount(const std::string& directory, const std::function<int()>& body) {
    constexpr const char* kNoMount = "no read-only mount";
    const std::optional<std::string> result = RunInMountNamespace([&]() -> std::string {
        if (!MountReadOnly(directory)) return kNoMount;
        const int status = body();
        // Zero becomes the empty text that RunInMountNamespace treats as a pass; a status of 3
        // travels as "3" and is parsed back below.
        return status == 0 ? "" : std::to_string(status);
    });
    if (!result || *result == kNoMount) return -1;
    if (result->empty()) return 0;
    try {
        return std::stoi(*result);
    } catch (const std::exception&) {
        // Text with no leading number, such as "exception: ..." or "child ended by signal 11",
        // also lands here.
        return 201;  // the body threw
    }
}

}  // namespace kestrix::testing

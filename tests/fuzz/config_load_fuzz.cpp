// Any bytes as the configuration file: loading both sections, drawing what
// was loaded, searching with it and the housekeeping at the end never fail,
// never select a drive this run cannot use, and never change a file that is
// not the program's own.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/config_file.h"
#include "engine/tree_search.h"
#include "fuzz_support.h"
#include "screens/colour_scheme.h"
#include "screens/panels.h"
#include "screens/search_progress_screen.h"
#include "support/flow_drives.h"

namespace kestrix {
namespace {

using fuzz::Require;
using testing::FlowDrives;
using testing::KeysExhausted;
using testing::TestProgram;

void LoadSearchAndTidy(const FlowDrives& drives, const std::string& content) {
    drives.root.Write("c/CONFIG.KSX", content);
    TestProgram p(drives.Map());
    GlobalState& g = p.g;
    g.StartDirectory = p.disk->CurrentDirectory();
    g.ConfigPath = "C:\\CONFIG.KSX";
    g.MatchCapacity = g.StartCapacity = 300;
    RecreateMatchTable(g, 300);
    InitColourScheme(g);
    g.ProgramSection = Section::DriveSelect;
    LoadConfig(g, g.ConfigPath, ConfigSection::Drives, g.DrivesChosen);
    // A: and E: are not installed, B: is not ready: the drive screen refuses them.
    Require(!g.DriveSelection[1] && !g.DriveSelection[2] && !g.DriveSelection[5],
            "a drive this run cannot use was loaded");
    g.ProgramSection = Section::ExtensionSelect;
    bool loaded = false;
    LoadConfig(g, g.ConfigPath, ConfigSection::Extensions, loaded);
    Require(g.ExtensionCount >= 0 && g.ExtensionCount <= 10, "extension count out of range");
    Require(drives.root.Read("c/CONFIG.KSX") == content, "a load changed the file");
    DrawExtensionPanel(g);
    if (g.ExtensionCount > 0 && g.DrivesChosen) {
        try {
            SearchProgressScreen screen(g);
            SearchDrives(g, screen);
        } catch (const KeysExhausted&) {
            // A notice waiting for a key: the search itself is over.
        }
    }
    g.ProgramSection = Section::Termination;
    ConfigHousekeeping(g, g.ConfigPath);
    const bool ours = content.size() <= 192 && content.size() % 12 == 0;
    if (!ours || drives.root.Exists("c/CONFIG.KSX"))
        Require(drives.root.Read("c/CONFIG.KSX") == content, "housekeeping changed a file");
}

}  // namespace
}  // namespace kestrix

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kestrix::testing::FlowDrives drives;
    if (size > 4096) return 0;  // longer files read as the same 16 records
    kestrix::LoadSearchAndTidy(drives, std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}

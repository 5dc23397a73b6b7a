/*
 * Brings the global state and the screen up before the main flow. The tables are created first and
 * MatchTable is then sized. The switches are read before SetScreenMode because /M decides whether
 * graphics are tried, and the start directory is stored before the configuration path is built
 * from it.
 */
#include "flow/start_up.h"

#include "engine/match_table.h"
#include "platform/seam/error_codes.h"
#include "platform/seam/services.h"
#include "screens/colour_scheme.h"
#include "screens/messages.h"
#include "screens/title_screen.h"
#include "screens/toolkit.h"

namespace kestrix {

namespace {

constexpr int kInitialLimit = 50;

void CreateTables(GlobalState& g) {
    g.MatchCapacity = kInitialLimit;
    RecreateMatchTable(g, g.MatchCapacity);
    g.ExtensionList = ExtensionTables{};
    g.DriveStats = {};
    g.DriveSelection = {};
    g.PathChars = {};
    g.ColourScheme = ColourTables{};
}

}  // namespace

void StartUp(GlobalState& g) {
    CreateTables(g);
    // The program-wide trap is armed by the caller (RunProgram) around this whole run.
    SizeMatchTable(g);
    ParseSwitches(g, g.FastTitle);
    SetScreenMode(g);
    InitColourScheme(g);
    g.StartDirectory = g.host.disk.CurrentDirectory();
    g.ConfigPath = MakeConfigPath(g.StartDirectory);
    ShowTitleScreen(g, g.FastTitle);
    g.host.console.ClearScreen();
    if (g.MonochromeMode) ShowMessage(g, MessageId::TextTitle);
    DrawDesktop(g);
}

void ParseSwitches(GlobalState& g, bool& fastTitle) {
    const std::string tail = CommandTail(g.host);
    // Tests every pair of neighbouring characters, so switches need no blanks between them: "/M/F"
    // gives "/M", "M/" and "/F" and sets two flags. Writing i + 1 < size avoids an unsigned wrap
    // on an empty tail.
    for (size_t i = 0; i + 1 < tail.size(); ++i) {
        const std::string_view two = std::string_view(tail).substr(i, 2);
        if (two == "/M") g.MonochromeMode = true;
        if (two == "/F") fastTitle = true;
        if (two == "/S") g.SoundOn = true;
    }
}

void SetScreenMode(GlobalState& g) {
    if (g.MonochromeMode) return;
    try {
        g.host.console.SetDisplayMode(DisplayMode::Graphics, 0, 0);
    } catch (const HostError& e) {
        // Only this code is taken as a refusal of graphics and answered with monochrome text;
        // other errors go on to the program-wide trap.
        if (!e.Is(ErrorCode::IllegalFunctionCall)) throw;
        g.MonochromeMode = true;
        g.host.console.SetDisplayMode(DisplayMode::Text, 0, 0);
    }
}

std::string MakeConfigPath(const std::string& startDirectory) {
    // "C:\" gives "C:\CONFIG.KSX", and "C:\DATA" gives "C:\DATA\CONFIG.KSX".
    if (!startDirectory.empty() && startDirectory.back() == '\\')
        return startDirectory + "CONFIG.KSX";
    return startDirectory + "\\CONFIG.KSX";
}

}  // namespace kestrix

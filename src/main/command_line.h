#pragma once
// The requests a user can make on the command line before the program takes
// the screen: the help and the version. Everything else on the command line is
// the switches' business (ParseSwitches).

#include <array>
#include <optional>
#include <string>

namespace kestrix {

enum class CommandLineRequest { Run, Help, Version };

// "--help" or "-h" ask for the help, "--version" or "-V" for the
// version, each only as a whole argument; the first of them decides.
CommandLineRequest ReadCommandLineRequest(int argc, const char* const* argv);

// One drive as this start would see it.
struct DriveLine {
    std::optional<std::string> hostDirectory;  // nullopt: the drive does not exist
    bool ready = false;
    std::string problem;  // why it is not ready
};

struct DriveOverview {
    std::array<DriveLine, 6> drives;  // A..F
    bool noneSet = false;             // no drive variable set: C: is the current directory
    std::string startDirectory;       // its DOS form; empty when the program would not start
    std::string startProblem;         // why the program would not start here
};

std::string VersionText();
std::string HelpText(const DriveOverview& overview);

}  // namespace kestrix

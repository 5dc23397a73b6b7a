#pragma once
// The requests a user can make on the command line before the program takes
// the screen: the help and the version, and the refusal of an option in the
// host's form that the program does not know. Everything else on the command
// line is the switches' business (ParseSwitches).

#include <array>
#include <optional>
#include <string>

namespace kestrix {

enum class CommandLineRequest { Run, Help, Version, UnknownOption };

struct CommandLineReading {
    CommandLineRequest request = CommandLineRequest::Run;
    std::string unknownOption;  // the argument refused, for UnknownOption
};

// "--help" or "-h" ask for the help, "--version" or "-V" for the version,
// each only as a whole argument. Any other argument that begins with "-" is
// an unknown option: a program that deletes does not take "--dry-run" for
// text without effect. The first of them decides.
CommandLineReading ReadCommandLine(int argc, const char* const* argv);

// The line that refuses an unknown option.
std::string UnknownOptionText(const std::string& option);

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

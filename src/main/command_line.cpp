/*
 * Decides what the command line asks for and builds the texts that answer it. ReadCommandLine
 * classifies the arguments; HelpText joins the fixed usage text with the drive overview its caller
 * has gathered, one DriveLineText line per drive, and ends with the start directory or the reason
 * there is none. The functions only return values, so printing and the exit status stay with the
 * caller.
 */
#include "main/command_line.h"

#include <string_view>

namespace kestrix {

namespace {

// A raw string, so line breaks and blanks are printed as they stand here. The switches, keys,
// variables and default budget are plain text: a change to one of them in the code needs a
// matching change here.
constexpr std::string_view kUsage = R"(Usage: kestrix [/M] [/F] [/S]
       kestrix --help | --version

A full-screen, keyboard-driven disk clean-up utility. Pick drives A: to F:
(each one a host directory), enter up to ten extensions, each with an optional
date limit, and delete, move or copy the files found, as a group or one by one.

Switches, anywhere on the command line, in either case, even run together:
  /M              monochrome presentation, no graphic title
  /F              short title: straight to the logo
  /S              alert tones on
  -h, --help      this help
  -V, --version   the version
Any other argument beginning with - is refused (exit status 2); any other
text on the command line has no effect (/? too).

Keys (each screen names its keys on the bar at the bottom):
  drives       A..F pick, Enter go on, ESC clear (none picked: statistics),
               S save, L load
  extensions   A add (then its date limit: Enter at once for none), C clear,
               F find, S save, L load, ESC back to the drives
  list         Space next page, E end of list, ESC back; then G group,
               I individual, P print, R list again; H shows host paths in
               place of DOS paths, and back (the read-only list too)
  group        M move, C copy, D delete; Y go ahead, N choose again
  individual   M move, C copy, D delete, Space pass over, P destination path,
               ESC back to the list
  read-only    V view, P print, ESC back to the list
  statistics   Enter start again, ESC quit

Settings (environment):
  KESTRIX_DRIVE_A .. KESTRIX_DRIVE_F
                  the host directory that is each drive's root; unset: no such
                  drive; none set: C: is the current directory
  KESTRIX_PRINTER a file each listing is appended to, or |command that reads
                  it; unset: |lp when lp is on the PATH, else no printer
  KESTRIX_MEMORY  memory budget in bytes (default 4300000: 32,750 matches)
)";

constexpr int kPathWidth = 30;

std::string DriveLineText(char letter, const DriveLine& drive) {
    std::string line = "  ";
    line += letter;
    line += ":  ";
    // Without a directory there is no state to report, so ready and problem are not looked at.
    if (!drive.hostDirectory) return line + "not set";
    std::string path = *drive.hostDirectory;
    // Pads only, because resize would cut a longer path: "/srv/a" gets 24 blanks, while a
    // 40-character path stays whole and pushes the status to the right.
    if (path.size() < kPathWidth) path.resize(kPathWidth, ' ');
    line += path + "  ";
    return line + (drive.ready ? "ready" : "not ready: " + drive.problem);
}

}  // namespace

CommandLineReading ReadCommandLine(int argc, const char* const* argv) {
    // Starts at 1 to pass over the program name. "/M -V" gives the version, since "/M" matches
    // nothing here, but "--dry-run --help" is refused at its first argument.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return {CommandLineRequest::Help, {}};
        if (arg == "--version" || arg == "-V") return {CommandLineRequest::Version, {}};
        // Must come after the known options, which begin with a dash too. A lone "-" is refused as
        // well.
        if (arg.starts_with('-')) return {CommandLineRequest::UnknownOption, std::string(arg)};
    }
    return {};
}

std::string UnknownOptionText(const std::string& option) {
    return "unknown option '" + option + "' (kestrix --help lists the switches)";
}

std::string VersionText() {
    // KESTRIX_VERSION has to be a string literal, because the compiler joins it to its neighbours.
    return "kestrix " KESTRIX_VERSION "\n";
}

std::string HelpText(const DriveOverview& overview) {
    std::string text(kUsage);
    text += "\nDrives for this start";
    text += overview.noneSet ? " (no drive variable set):\n" : ":\n";
    for (int i = 0; i < static_cast<int>(overview.drives.size()); ++i)
        text += DriveLineText(static_cast<char>('A' + i), overview.drives[i]) + "\n";
    if (overview.startDirectory.empty())
        text += "Kestrix would not start here: " + overview.startProblem + "\n";
    else
        text += "Start directory: " + overview.startDirectory + " (where CONFIG.KSX is kept)\n";
    return text;
}

}  // namespace kestrix

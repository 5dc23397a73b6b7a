/*
 * Checks how the arguments are sorted into a request before the program runs, and what the help
 * and version texts say. ReadingOf builds an argument list and passes it to ReadCommandLine, whose
 * reading carries the request and the option refused, if any. The help tests fill a DriveOverview
 * by hand, so no real drive matters, and search the text HelpText makes of it.
 */
#include "main/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrix {
namespace {

// Puts a program name at index 0, as main receives it, so {"-h"} arrives with a count of 2. No
// null pointer closes the list, unlike main's own argv: the reader has to go by the count.
CommandLineReading ReadingOf(std::vector<const char*> args) {
    args.insert(args.begin(), "kestrix");
    return ReadCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineRequest, HelpVersionAndUnknownOptionsAsWholeArgumentsFirstOneDecides) {
    using R = CommandLineRequest;
    struct Case {
        std::vector<const char*> args;
        R expected;
        const char* refused = "";
    };
    // The first argument that decides ends the reading: "--help" before "-v" gives help, while
    // "-v" before "--help" is refused. Case matters too, as "-V" asks for the version and "-v" is
    // unknown.
    const Case cases[] = {
        {{}, R::Run},
        {{"/M", "/S"}, R::Run},
        {{"--help"}, R::Help},
        {{"-h"}, R::Help},
        {{"/?"}, R::Run},  // other text: no effect
        {{"/F", "-h"}, R::Help},
        {{"--version"}, R::Version},
        {{"-V"}, R::Version},
        {{"-V", "--help"}, R::Version},
        {{"--help", "-V"}, R::Help},
        // Inside other text they are ordinary text, which has no effect.
        {{"x/?"}, R::Run},
        {{"/?/S"}, R::Run},
        {{"/S-v"}, R::Run},
        {{"dry-run"}, R::Run},
        // Options in the host's form the program does not know are refused.
        {{"--dry-run"}, R::UnknownOption, "--dry-run"},
        {{"--helpme"}, R::UnknownOption, "--helpme"},
        {{"-H"}, R::UnknownOption, "-H"},
        {{"/M", "-n", "/S"}, R::UnknownOption, "-n"},
        {{"/m", "-hv"}, R::UnknownOption, "-hv"},
        {{"-"}, R::UnknownOption, "-"},
        {{"--"}, R::UnknownOption, "--"},
        {{"-v", "--help"}, R::UnknownOption, "-v"},
        {{"--help", "-v"}, R::Help},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        const CommandLineReading reading = ReadingOf(c.args);
        EXPECT_EQ(reading.request, c.expected) << shown;
        EXPECT_EQ(reading.unknownOption, c.refused) << shown;
    }
}

TEST(HelpText, ShowsEachDriveWithItsDirectoryAndReadiness) {
    DriveOverview overview;
    // Drives are indexed from 0 for A:, so 2 is C: and 3 is D:.
    overview.drives[2] = {"/home/u/Downloads", true, ""};
    overview.drives[3] = {"/media/stick", false, "No such file or directory"};
    overview.startDirectory = "C:\\";
    const std::string text = HelpText(overview);
    EXPECT_NE(text.find("\n  A:  not set\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  C:  /home/u/Downloads"), std::string::npos);
    const size_t d = text.find("\n  D:  /media/stick");
    ASSERT_NE(d, std::string::npos);
    const size_t status = text.find("  not ready", d);
    // Takes the rest of the line with its newline, so extra text after the reason would fail.
    EXPECT_EQ(text.substr(status, text.find('\n', status) + 1 - status),
              "  not ready: No such file or directory\n");
    EXPECT_NE(text.find("ready\n  D:"), std::string::npos) << "C: is ready";
    EXPECT_NE(text.find("Start directory: C:\\ "), std::string::npos);
    EXPECT_EQ(text.find("would not start"), std::string::npos);
    // The fixed text fits a terminal of 80 columns.
    const size_t drives = text.find("Drives for this start");
    // Lines are measured without their newline, and only above the drive list, because host paths
    // below it may have any length.
    for (size_t start = 0, end; (end = text.find('\n', start)) < drives; start = end + 1)
        EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
}

TEST(HelpText, SaysWhyTheProgramWouldNotStart) {
    DriveOverview overview;
    overview.noneSet = true;
    overview.drives[2] = {"/tmp", true, ""};
    overview.startProblem = "KESTRIX_MEMORY must be a positive whole number of bytes, not \"x\"";
    const std::string text = HelpText(overview);
    EXPECT_NE(text.find("(no drive variable set)"), std::string::npos);
    EXPECT_NE(text.find("Kestrix would not start here: KESTRIX_MEMORY must"), std::string::npos);
    // A start problem, with no start directory set, leaves that line out.
    EXPECT_EQ(text.find("Start directory"), std::string::npos);
}

TEST(VersionText, NameAndVersion) {
    // The macro must be a string literal, as the compiler joins it with its neighbours.
    EXPECT_EQ(VersionText(), "kestrix " KESTRIX_VERSION "\n");
}

}  // namespace
}  // namespace kestrix

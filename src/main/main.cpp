// Kestrix on a terminal: the host settings are checked before the screen is
// taken; then the real adapters run the program and the terminal is given back.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "engine/match_table.h"
#include "flow/program.h"
#include "main/command_line.h"
#include "main/settings.h"
#include "platform/devices/alsa_sound.h"
#include "platform/devices/host_printer.h"
#include "platform/devices/system_clock.h"
#include "platform/disk/drive_probe.h"
#include "platform/disk/host_disk.h"
#include "platform/posix/large_blocks.h"
#include "platform/seam/console.h"
#include "platform/seam/host.h"
#include "platform/terminal/terminal_front_end.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/terminal_restore.h"
#include "state/global_state.h"

namespace {

using namespace kestrix;

// Exit status for whatever is refused before the program runs: a bad option or setting, an
// unusable disk or terminal, and also a failed write of the help or version.
constexpr int kSettingsProblem = 2;
constexpr int kInternalError = 1;

int Refuse(const std::string& problem) {
    std::fprintf(stderr, "kestrix: %s\n", problem.c_str());
    return kSettingsProblem;
}

// The drives as this start sees them, and whether the program would start.
DriveOverview OverviewOfThisStart(const std::string& settingsProblem) {
    const DriveMap map = DriveMapFromEnvironment();
    DriveOverview overview;
    // Stays true until a drive variable with text in it is found; one set to an empty string does
    // not count.
    overview.noneSet = true;
    for (size_t i = 0; i < map.roots.size(); ++i) {
        const std::string name = std::string("KESTRIX_DRIVE_") + static_cast<char>('A' + i);
        const char* value = std::getenv(name.c_str());
        if (value && *value) overview.noneSet = false;
        // A drive without a root keeps its default entry, which the help shows as "not set".
        if (!map.roots[i]) continue;
        const DriveRootState state = ProbeDriveRoot(*map.roots[i]);
        overview.drives[i] = {map.roots[i], state.ready, state.problem};
    }
    overview.startProblem = settingsProblem;
    // A settings problem already prevents the start, so no disk is built; the drive lines gathered
    // above are still returned.
    if (!settingsProblem.empty()) return overview;
    try {
        // The disk is a temporary, built just to ask for the directory. If that throws,
        // startDirectory stays empty and the exception's text becomes the reason shown.
        overview.startDirectory = MakeHostDisk(map)->CurrentDirectory();
    } catch (const std::exception& e) {
        overview.startProblem = e.what();
    }
    return overview;
}

// Help and version go to standard output; a failed write is a failure.
int Answer(CommandLineRequest request) {
    std::string problem;
    // Only the problem text is wanted here. A bad setting does not stop the help, which names it
    // as the reason the program would not start.
    ReadHostSettings(problem);
    const std::string text = request == CommandLineRequest::Help
                                 ? HelpText(OverviewOfThisStart(problem))
                                 : VersionText();
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // fwrite may do no more than fill the buffer, so a full disk can first show at fflush. The
    // flush is tried even after a short write, and either failure counts.
    if (std::fflush(stdout) != 0 || !written) return Refuse("cannot write to standard output");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    GiveLargeBlocksBack();
    const CommandLineReading reading = ReadCommandLine(argc, argv);
    if (reading.request == CommandLineRequest::UnknownOption)
        return Refuse(UnknownOptionText(reading.unknownOption));
    // Answered before the settings and the terminal are checked, so help and version work even
    // where the program itself would be refused.
    if (reading.request != CommandLineRequest::Run) return Answer(reading.request);
    UseUtf8Locale();

    std::string problem;
    const HostSettings settings = ReadHostSettings(problem);
    if (!problem.empty()) return Refuse(problem);
    if (settings.memory.budget < SmallestMemoryBudget())
        return Refuse("KESTRIX_MEMORY of " + std::to_string(settings.memory.budget) +
                      " bytes cannot hold one match; the smallest budget that works is " +
                      std::to_string(SmallestMemoryBudget()));
    // Declared outside the try so that the disk lives on for the whole run.
    std::unique_ptr<Disk> disk;
    try {
        disk = MakeHostDisk(DriveMapFromEnvironment());
    } catch (const std::exception& e) {
        return Refuse(e.what());
    }
    problem = TerminalFrontEnd::CheckTerminal();
    if (!problem.empty()) return Refuse(problem);

    SystemClock clock;
    TerminalKeyboard keyboard(STDIN_FILENO);
    HostPrinter printer(settings.printer);
    std::unique_ptr<TerminalFrontEnd> frontEnd;
    // A failure here, after CheckTerminal has found no problem, is still reported as a refusal.
    try {
        frontEnd = std::make_unique<TerminalFrontEnd>();
    } catch (const std::exception& e) {
        return Refuse(e.what());
    }
    // While the window is too small to show the screen, keys are dropped.
    keyboard.SetScreenCheck([&] { return frontEnd->ScreenShown(); });
    // These callbacks hold frontEnd by reference. It is declared after the keyboard and so
    // destroyed before it; no key wait may happen after that.
    keyboard.SetSuspend([&] { frontEnd->Suspend(); });
    keyboard.SetBeforeWait([&](int timeoutMs) { frontEnd->KeyWaitStarts(timeoutMs); });
    keyboard.SetHangUp(EndProcessHungUp);
    AlsaSound sound([&] { frontEnd->Bell(); });
    Console console;
    console.SetGraphicsAvailable(frontEnd->GraphicsAvailable());
    console.AttachFrontEnd(frontEnd.get());
    // The joined arguments go in last; StartUp takes its switches from the host's command tail.
    Host host{console, keyboard, clock,           sound,
              printer, *disk,    settings.memory, JoinArguments(argc, argv)};
    GlobalState g(host);

    int status = 0;
    try {
        // UnderProgramTrap already turns a HostError or ProgramExit from the run into a status, so
        // what the run can still throw to the catch below is some other exception.
        status = RunProgram(g);
        // Inside the try, so that an exception from this last Present is reported as an internal
        // error too.
        console.Present();
    } catch (const std::exception& e) {
        // Closed before the message is printed, so that the text lands on the terminal after it
        // has been given back.
        frontEnd->Close();
        std::fprintf(stderr, "kestrix: internal error: %s\n", e.what());
        return kInternalError;
    }
    // Detached before the close, so that the console no longer points to a front end that has shut
    // down.
    console.AttachFrontEnd(nullptr);
    frontEnd->Close();
    return status;
}

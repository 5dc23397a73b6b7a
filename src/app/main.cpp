// Kestrix on a terminal: the host settings are checked before the screen is
// taken; then the real adapters run the program and the terminal is given back.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/global_state.h"
#include "app/program.h"
#include "platform/alsa_sound.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/host_disk.h"
#include "platform/host_printer.h"
#include "platform/settings.h"
#include "platform/system_clock.h"
#include "platform/terminal_front_end.h"
#include "platform/terminal_keyboard.h"

namespace {

// Also the exit status when the drive map cannot be built, the terminal check fails or the front
// end cannot be made.
constexpr int kSettingsProblem = 2;
constexpr int kInternalError = 1;

// Returning the status instead of calling exit lets main leave normally, so the disk and adapters
// built so far are destroyed.
int Refuse(const std::string& problem) {
    std::fprintf(stderr, "kestrix: %s\n", problem.c_str());
    return kSettingsProblem;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kestrix;
    UseUtf8Locale();

    std::string problem;
    // An empty problem means the settings were accepted; the terminal check further down reports
    // through the same string.
    const HostSettings settings = ReadHostSettings(problem);
    if (!problem.empty()) return Refuse(problem);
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
    // Declared outside the try so that it lives on after it, while a failure to construct it still
    // ends as a refusal.
    std::unique_ptr<TerminalFrontEnd> frontEnd;
    try {
        frontEnd = std::make_unique<TerminalFrontEnd>();
    } catch (const std::exception& e) {
        return Refuse(e.what());
    }
    // While the window is too small to show the screen, keys are dropped.
    keyboard.SetScreenCheck([&] { return frontEnd->ScreenShown(); });
    AlsaSound sound([&] { frontEnd->Bell(); });
    Console console;
    console.SetGraphicsAvailable(frontEnd->GraphicsAvailable());
    console.AttachFrontEnd(frontEnd.get());
    Host host{console, keyboard, clock,           sound,
              printer, *disk,    settings.memory, JoinArguments(argc, argv)};
    GlobalState g(host);

    int status = 0;
    try {
        status = RunProgram(g);
        // Kept inside the try, so a failure while showing the last screen is reported like one
        // from the program itself.
        console.Present();
    } catch (const std::exception& e) {
        // Closed before printing, so the message goes to the terminal once it has been given back.
        frontEnd->Close();
        std::fprintf(stderr, "kestrix: internal error: %s\n", e.what());
        return kInternalError;
    }
    // Detached first, so the console no longer holds a pointer to a front end that is closed.
    console.AttachFrontEnd(nullptr);
    frontEnd->Close();
    return status;
}

// Draws every numbered message on the desktop through the real terminal
// front end, one per key press, then the extension panel; Q ends it.
// Usage: screen_demo [--mono] [--start N]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/devices/host_printer.h"
#include "platform/devices/system_clock.h"
#include "platform/disk/host_disk.h"
#include "platform/seam/console.h"
#include "platform/seam/host.h"
#include "platform/terminal/terminal_front_end.h"
#include "platform/terminal/terminal_keyboard.h"
#include "screens/colour_scheme.h"
#include "screens/key_wait.h"
#include "screens/messages.h"
#include "screens/panels.h"
#include "screens/toolkit.h"
#include "state/global_state.h"

using namespace kestrix;

namespace {

// The demo stays silent; the alerts still pause.
class Silence : public Sound {
  public:
    void Tone(int, int) override {}
};

constexpr int kPanels = 100;  // the extension panel, after the messages

std::vector<int> Pages() {
    std::vector<int> pages;
    for (int id = 1; id <= 73; ++id)
        if (id != 50 && id != 69 && id != 71) pages.push_back(id);
    pages.push_back(kPanels);
    return pages;
}

void SampleState(GlobalState& g) {
    g.CurrentDrive = 3;
    g.DriveSelection = {0, 0, 0, 1, 1, 0, 0};
    g.MatchCapacity = 300;
    g.ErrorNumber = 53;
    g.ProgramSection = Section::ExtensionSelect;
    g.ReadOnlyFound = ListMode::Normal;
    g.FileOperation = Operation::Delete;
    const char* patterns[] = {"BAK", "TMP", "C  "};
    for (int i = 1; i <= 3; ++i) {
        for (int place = 1; place <= 3; ++place)
            g.ExtensionList.pattern[i][place] = patterns[i - 1][place - 1];
        Assign(g.ExtensionList.limitMonth[i], i == 2 ? "12" : "??");
        Assign(g.ExtensionList.limitDay[i], "??");
        Assign(g.ExtensionList.limitYear[i], i == 2 ? "1990" : "19??");
    }
    g.ExtensionCount = 1;
}

// What a message expects to find on the screen before it is drawn.
void Backdrop(GlobalState& g, int id) {
    DrawDesktop(g);
    switch (id) {
        case 4:
            OpenInfoBar(g);
            break;
        case 7:
        case 10:
            DrawEntryBox(g);
            break;
        case 32:
        case 34:
        case 43:
            DrawLeftLabelBox(g);
            break;
        case 64:
            g.FileOperation = Operation::Move;
            break;
        default:
            break;
    }
}

void Caption(GlobalState& g, const std::string& text) {
    Console& c = g.host.console;
    c.SetColour(7, 0);
    c.SetCursor(24, 1);
    std::string line = " " + text + "   any key: next   Q: quit";
    line.resize(80, ' ');
    c.WriteText(line);
}

void ShowPage(GlobalState& g, int id) {
    g.FileOperation = Operation::Delete;
    Backdrop(g, id);
    if (id == kPanels) {
        Caption(g, "Extension panel");
        g.ExtensionCount = 3;
        OpenInfoBar(g);
        ShowMessage(g, MessageId::ExtensionsHint);
        DrawListBox(g);
        DrawExtensionPanel(g);
        g.ExtensionCount = 1;
        return;
    }
    Caption(g, "Message " + std::to_string(id));
    // Pieces of a line that draw where the cursor stands start on the
    // desktop, never after the caption below it.
    g.host.console.SetCursor(20, 14);
    ShowMessage(g, static_cast<MessageId>(id));
}

// Pages that wait for their key themselves, over a screen of their own.
bool WaitsItself(int id) {
    return id == static_cast<int>(MessageId::ErrorScreen) ||
           id == static_cast<int>(MessageId::TextTitle);
}

}  // namespace

int main(int argc, char** argv) {
    int mono = 0;
    int start = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mono") mono = 1;
        if (arg == "--start" && i + 1 < argc) start = std::atoi(argv[++i]);
    }
    UseUtf8Locale();
    if (const std::string problem = TerminalFrontEnd::CheckTerminal(); !problem.empty()) {
        std::fprintf(stderr, "screen_demo: %s\n", problem.c_str());
        return 2;
    }
    std::unique_ptr<Disk> disk;
    try {
        disk = MakeHostDisk(DriveMapFromEnvironment());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "screen_demo: %s\n", e.what());
        return 2;
    }
    SystemClock clock;
    TerminalKeyboard keyboard(STDIN_FILENO);
    Silence sound;
    HostPrinter printer(PrinterTarget{});
    TerminalFrontEnd frontEnd;
    Console console;
    console.AttachFrontEnd(&frontEnd);
    Host host{console, keyboard, clock, sound, printer, *disk, MemoryFigures{}, {}};
    GlobalState g(host);
    g.MonochromeMode = mono;
    InitColourScheme(g);
    SampleState(g);

    for (int id : Pages()) {
        if (id < start) continue;
        ShowPage(g, id);
        if (WaitsItself(id)) continue;
        if (WaitKey(g, KeyWait::WithClock) == "Q") break;
    }
    console.AttachFrontEnd(nullptr);
    frontEnd.Close();
    return 0;
}

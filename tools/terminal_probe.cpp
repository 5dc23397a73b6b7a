// Draws a known pattern of code-page-437 characters and colours through the
// real terminal front end, then shows each key as its codes until "q".
// "s" stops the process with SIGSEGV, "t" raises it in a helper thread, to
// see the terminal given back; Ctrl-Z suspends it.
// Usage: terminal_probe [--graphics] [--pid-file PATH]
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <thread>

#include "platform/posix/signal_mask.h"
#include "platform/seam/console.h"
#include "platform/terminal/terminal_front_end.h"
#include "platform/terminal/terminal_keyboard.h"

using namespace kestrix;

namespace {

void DrawPattern(Console& c) {
    c.SetColour(7, 0);
    c.ClearScreen();
    c.SetColour(15, 1);
    c.WriteText("PROBE");
    // Glyphs: blocks, box lines, separator, pointers, arrow, Enter symbol, a smile, NUL.
    c.SetColour(7, 0);
    c.SetCursor(2, 1);
    c.WriteText(std::string_view("\xdb\xdc\xdf\xcd\xba\x04\x10\x11\x18\xc4\xd9\x01\x00|", 14));
    // Foregrounds 0..15 as the letters a..p on black (0 on white).
    c.SetCursor(3, 1);
    for (int fg = 0; fg < 16; ++fg) {
        c.SetColour(fg, fg == 0 ? 7 : 0);
        c.WriteText(std::string(1, static_cast<char>('a' + fg)));
    }
    // Backgrounds 0..7 behind the digits.
    c.SetCursor(4, 1);
    for (int bg = 0; bg < 8; ++bg) {
        c.SetColour(15, bg);
        c.WriteText(std::string(1, static_cast<char>('0' + bg)));
    }
    c.SetCursor(5, 1);
    c.SetColour(14 + 16, 4);
    c.WriteText("BLINK");
    c.SetColour(7, 0);
    c.SetCursor(25, 80);
    c.WriteText("Z");
}

void ShowKey(Console& c, const std::string& key) {
    std::string text = "KEY";
    for (unsigned char ch : key) text += " " + std::to_string(ch);
    c.SetColour(7, 0);
    c.SetCursor(10, 1);
    c.WriteText(text + std::string(40 - text.size(), ' '));
}

}  // namespace

int main(int argc, char** argv) {
    bool graphics = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--graphics") graphics = true;
        if (arg == "--pid-file" && i + 1 < argc) {
            if (FILE* f = std::fopen(argv[++i], "w")) {
                std::fprintf(f, "%d\n", static_cast<int>(getpid()));
                std::fclose(f);
            }
        }
    }
    UseUtf8Locale();
    if (const std::string problem = TerminalFrontEnd::CheckTerminal(); !problem.empty()) {
        std::fprintf(stderr, "terminal_probe: %s\n", problem.c_str());
        return 2;
    }
    TerminalFrontEnd frontEnd;
    Console console;
    console.AttachFrontEnd(&frontEnd);
    if (graphics) console.SetDisplayMode(DisplayMode::Graphics, 0, 0);
    DrawPattern(console);
    TerminalKeyboard keyboard(STDIN_FILENO);
    keyboard.SetScreenCheck([&] { return frontEnd.ScreenShown(); });
    keyboard.SetSuspend([&] { frontEnd.Suspend(); });
    for (;;) {
        console.Present();
        if (!keyboard.WaitForKey(1000)) continue;
        const std::string key = keyboard.PollKey();
        if (key == "q") break;
        if (key == "s") raise(SIGSEGV);
        if (key == "t") StartHelperThread<std::thread>([] { raise(SIGSEGV); }).join();
        ShowKey(console, key);
    }
    frontEnd.Close();
    return 0;
}

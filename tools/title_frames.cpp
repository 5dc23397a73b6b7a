// Writes frames of the title to PNG files for looking at by eye:
//   title_frames [directory]
// gives broom_650.png ... broom_-350.png (every 100 pixels) and logo.png.
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/png_writer.h"
#include "ui/title_screen.h"

using namespace kestrix;

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    bool ok = true;
    for (int x = 650; x >= -350; x -= 100) {
        Console console;
        console.SetDisplayMode(DisplayMode::Graphics, 0, 0);
        Graphics pen(console);
        DrawBroomFrame(pen, x, 150, x);
        ok = WritePng(console.Graphics(0), dir + "/broom_" + std::to_string(x) + ".png") && ok;
    }
    Console console;
    console.SetDisplayMode(DisplayMode::Graphics, 1, 1);
    Graphics pen(console);
    DrawLogoFrame(console, pen);
    ok = WritePng(console.Graphics(1), dir + "/logo.png") && ok;
    if (!ok) std::fprintf(stderr, "title_frames: cannot write into %s\n", dir.c_str());
    return ok ? 0 : 1;
}

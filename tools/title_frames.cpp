// Writes frames of the title to PNG files for looking at by eye:
//   title_frames [--font PSF] [DIRECTORY]
// gives broom_650.png ... broom_-350.png (every 100 pixels) and logo.png in
// DIRECTORY (made when missing; the current directory when none is given).
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "pictures/png_writer.h"
#include "pictures/screen_picture.h"
#include "platform/seam/console.h"
#include "platform/seam/graphics.h"
#include "screens/title_screen.h"

using namespace kestrix;

namespace {

// This is a printf format whose single %s takes the default font path, so each print must pass one
// string, and a literal percent sign added here has to be doubled.
constexpr const char* kUsage =
    "Usage: title_frames [--font PSF] [DIRECTORY]\n"
    "Writes the title's broom frames (broom_650.png .. broom_-350.png, every 100\n"
    "pixels) and its logo (logo.png) into DIRECTORY, made when missing (default: .).\n"
    "The text is drawn with the console font PSF (default: %s).\n";

// Returns true only when each PNG was written; one failure does not stop the later frames or the
// logo.
bool WriteFrames(const std::string& dir, const ConsoleFont& font) {
    bool ok = true;
    // Eleven frames: 650, 550 and so on down to -350, with x also forming the file name.
    for (int x = 650; x >= -350; x -= 100) {
        // A new console for each frame keeps the broom drawn at the previous x out of this
        // picture.
        Console console;
        console.SetDisplayMode(DisplayMode::Graphics, 0, 0);
        Graphics pen(console);
        DrawBroomFrame(pen, x, 150, x);
        // WritePng stands left of && so that it still runs once ok is false.
        ok = WritePng(PictureOfGraphicsPage(console.Graphics(0), font),
                      dir + "/broom_" + std::to_string(x) + ".png") &&
             ok;
    }
    Console console;
    console.SetDisplayMode(DisplayMode::Graphics, 1, 1);
    Graphics pen(console);
    DrawLogoFrame(console, pen);
    // The page read here must match the 1 given to SetDisplayMode above.
    return WritePng(PictureOfGraphicsPage(console.Graphics(1), font), dir + "/logo.png") && ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = ".";
    std::string fontPath = kDefaultConsoleFont;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf(kUsage, kDefaultConsoleFont);
            return 0;
        }
        if (arg == "--font" && i + 1 < argc) {
            fontPath = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            // A trailing --font with no value also lands here.
            std::fprintf(stderr, kUsage, kDefaultConsoleFont);
            return 2;
        } else {
            dir = arg;
        }
    }
    std::string problem;
    // Loading the font first means a bad one leaves no new directory behind.
    const auto font = ConsoleFont::Load(fontPath, problem);
    if (!font) {
        std::fprintf(stderr, "title_frames: %s\n", problem.c_str());
        return 1;
    }
    std::error_code error;
    // An existing directory makes this return false without setting error, so error is tested
    // instead.
    std::filesystem::create_directories(dir, error);
    if (error || !WriteFrames(dir, *font)) {
        std::fprintf(stderr, "title_frames: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}

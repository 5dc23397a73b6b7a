/*
 * Checks the program's start against fakes: switches read from the command tail, the path of the
 * configuration file, and the screen mode. Each case builds a fresh TestProgram, prepares its
 * host, console or keys, and only then makes the call, whose results land mostly in the state p.g.
 * The last test runs StartUp as a whole and looks for the same results together.
 */
#include "flow/start_up.h"

#include <gtest/gtest.h>

#include "support/fakes.h"

namespace kestrix {
namespace {

using testing::TestProgram;

TEST(ParseSwitches, FindsSwitchesAnywhereInEitherCase) {
    struct Case {
        const char* tail;
        int mono, fast, sound;
    };
    // A letter counts only directly after its slash: "X/SY" turns the sound on amid other text,
    // while in "M/ F/ S" a blank follows each slash and nothing is set.
    const Case cases[] = {
        {"", 0, 0, 0},        {"   ", 0, 0, 0},         {"/m", 1, 0, 0},   {"/M /F /S", 1, 1, 1},
        {"X/SY", 0, 0, 1},    {"/f/s", 0, 1, 1},        {"  /F", 0, 1, 0}, {"/", 0, 0, 0},
        {"M/ F/ S", 0, 0, 0}, {"/X /Q hello", 0, 0, 0}, {"ab/m", 1, 0, 0},  // at the very end
    };
    for (const auto& c : cases) {
        TestProgram p;
        p.host.commandTail = c.tail;
        bool fast = false;
        ParseSwitches(p.g, fast);
        EXPECT_EQ(p.g.MonochromeMode, c.mono) << '"' << c.tail << '"';
        EXPECT_EQ(fast, c.fast) << '"' << c.tail << '"';
        EXPECT_EQ(p.g.SoundOn, c.sound) << '"' << c.tail << '"';
    }
}

TEST(MakeConfigPath, NoDoubledBackslashAtARoot) {
    // The root already ends in a backslash, so only the other directories get one added.
    EXPECT_EQ(MakeConfigPath("C:\\"), "C:\\CONFIG.KSX");
    EXPECT_EQ(MakeConfigPath("C:\\UTIL"), "C:\\UTIL\\CONFIG.KSX");
    EXPECT_EQ(MakeConfigPath("D:\\A\\B"), "D:\\A\\B\\CONFIG.KSX");
}

TEST(SetScreenMode, RefusedGraphicsTurnsToMonochrome) {
    TestProgram p;
    p.console.SetGraphicsAvailable(false);
    SetScreenMode(p.g);
    EXPECT_EQ(p.g.MonochromeMode, 1);
    EXPECT_EQ(p.console.Mode(), DisplayMode::Text);

    TestProgram colour;
    SetScreenMode(colour.g);
    EXPECT_EQ(colour.g.MonochromeMode, 0);
    EXPECT_EQ(colour.console.Mode(), DisplayMode::Graphics);

    // With the switch, the graphics mode is never tried.
    TestProgram mono;
    mono.g.MonochromeMode = 1;
    SetScreenMode(mono.g);
    EXPECT_EQ(mono.console.Mode(), DisplayMode::Text);
}

TEST(StartUp, SetsUpTheStateFromTheHost) {
    TestProgram p;  // no drives: the start directory is C:\ .
    p.host.commandTail = "/s /f";
    p.console.SetGraphicsAvailable(false);
    p.keys.Type(" ");  // the plain title page of the monochrome mode waits for a key
    StartUp(p.g);
    // Nothing left over shows that the title page took the key, even with /f given.
    EXPECT_EQ(p.keys.Pending(), 0u);
    EXPECT_EQ(p.g.SoundOn, 1);
    EXPECT_EQ(p.g.FastTitle, 1);
    EXPECT_EQ(p.g.MonochromeMode, 1);
    EXPECT_EQ(p.g.StartDirectory, "C:\\");
    EXPECT_EQ(p.g.ConfigPath, "C:\\CONFIG.KSX");
    EXPECT_GE(p.g.MatchCapacity, 50);
    EXPECT_EQ(p.console.Mode(), DisplayMode::Text);
}

}  // namespace
}  // namespace kestrix

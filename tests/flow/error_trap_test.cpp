/*
 * Raises host errors under the program's trap and checks that the run still ends with status 0,
 * with the error's number kept in the global state or shown on the console. An error comes either
 * from a lambda that raises it at once or from a keyboard or printer made to fail inside real
 * program code. The expected heading joins two numbers, as in 53 - 2: the error code and the
 * section stored when the error struck.
 */
#include "flow/error_trap.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/printed_listing.h"
#include "flow/main_flow.h"
#include "flow/program.h"
#include "screens/match_row.h"
#include "support/fakes.h"
#include "support/host_errors.h"

namespace kestrix {
namespace {

using testing::Number;
using testing::TestProgram;

// A keyboard that fails with a host error for the first `failures` polls.
class FailingKeyboard : public Keyboard {
  public:
    explicit FailingKeyboard(int failures, ErrorCode code = ErrorCode::DeviceIoError)
        : failures_(failures), code_(code) {}
    std::string PollKey() override {
        // Each failing poll uses up one failure, so a count of 1 hits the first reader and lets
        // the error screen's own wait succeed.
        if (failures_ > 0) {
            --failures_;
            throw HostError(code_);
        }
        return "x";
    }
    // Claims a key at once, so that a caller goes on to PollKey and meets the failure there.
    bool WaitForKey(int) override { return true; }

  private:
    int failures_;
    ErrorCode code_;
};

// The program of `p` with another keyboard.
struct WithKeyboard {
    WithKeyboard(TestProgram& p, Keyboard& keyboard)
        : host{p.console, keyboard, p.clock, p.sound, p.printer, *p.disk, MemoryFigures{}, {}},
          g(host) {}
    // Must stay declared before g: members are initialised in declaration order, and g is built
    // from host.
    Host host;
    GlobalState g;
};

// Reads the page on display, not the one being written, so text left on a hidden page fails the
// comparison.
std::string Row(const Console& c, int row) {
    return c.TextRow(c.ShownPage(), row);
}
// Rows are compared at full width, so leftovers after the text would show.
std::string Padded(std::string s) {
    s.resize(kColumns, ' ');
    return s;
}

TEST(ErrorScreen, ShowsTheCodeAndSectionAndWaitsForAKey) {
    TestProgram p;
    p.g.ProgramSection = Section::ExtensionSelect;
    p.keys.Type("q");
    const int status = UnderProgramTrap(p.g, [] { Raise(ErrorCode::FileNotFound); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(p.g.ErrorNumber, Number(ErrorCode::FileNotFound));
    // Nothing pending means that the error screen took the q before the trap returned.
    EXPECT_EQ(p.keys.Pending(), 0u);
    const Console& c = p.console;
    EXPECT_EQ(Row(c, 1),
              Padded("Error Number 53 - 2 Has Been Detected.  Please Make a Note Of This"));
    EXPECT_EQ(Row(c, 2),
              Padded("Number and Report It To The Author, Along With A Description Of The"));
    EXPECT_EQ(Row(c, 3),
              Padded("Section Of The Program That Was Executing When The Program Failed."));
    EXPECT_EQ(Row(c, 4), Padded(""));
    EXPECT_EQ(Row(c, 5),
              Padded("The Error Causing This Problem May Or May Not Be Trapped For & May Cause"));
    EXPECT_EQ(Row(c, 6), Padded("An `Unclean' Exit From This Program.  Please Take The Necessary "
                                "Precautions."));
    EXPECT_EQ(Row(c, 8), Padded("                 Press Any Key To Terminate Program"));
    EXPECT_EQ(c.ShownCell(1, 1), (Cell{'E', 15, 0}));
    EXPECT_EQ(c.ShownCell(25, 80), (Cell{' ', 15, 0}));
}

// The report is made visible even when the failure came while a screen was
// being composed on the hidden page.
TEST(ErrorScreen, IsShownWhenRaisedWhileAHiddenPageWasWritten) {
    TestProgram p;
    p.keys.Type("q");
    p.console.SelectPages(0, 1);
    EXPECT_EQ(UnderProgramTrap(p.g, [] { Raise(ErrorCode::DeviceIoError); }), 0);
    EXPECT_EQ(p.console.ShownPage(), p.console.WrittenPage());
    EXPECT_EQ(Row(p.console, 1).substr(0, 19), "Error Number 57 - 0");
}

// The keyboard failing while the error screen waits still ends the program normally.
TEST(ErrorScreen, AFailureOnTheErrorScreenStillEndsWithStatusZero) {
    TestProgram p;
    // A hundred failures outlast the test, and they carry DeviceIoError: the DiskFull kept below
    // shows that a later error does not replace the first.
    FailingKeyboard keyboard(100);
    WithKeyboard w(p, keyboard);
    EXPECT_EQ(UnderProgramTrap(w.g, [] { Raise(ErrorCode::DiskFull); }), 0);
    EXPECT_EQ(w.g.ErrorNumber, Number(ErrorCode::DiskFull));
}

TEST(ErrorScreen, AnErrorOnTheFirstScreenShowsSectionZero) {
    TestProgram p;
    FailingKeyboard keyboard(1, ErrorCode::DiskMediaError);
    WithKeyboard w(p, keyboard);
    EXPECT_EQ(UnderProgramTrap(w.g, [&] { MainFlow(w.g); }), 0);
    EXPECT_EQ(w.g.ErrorNumber, Number(ErrorCode::DiskMediaError));
    EXPECT_EQ(Row(p.console, 1).substr(0, 19), "Error Number 72 - 0");
}

// A printer failure other than not-ready ends the program through the error screen.
TEST(ErrorScreen, APrinterIoErrorEndsThroughIt) {
    TestProgram p;
    p.g.ProgramSection = Section::ExtensionSelect;
    // MatchTable is filled from index 1, so one match sits in entry 1.
    p.g.MatchCount = 1;
    p.g.MatchTable[1].path = "C:\\OLD.BAK";
    p.g.MatchTable[1].date = {1991, 3, 15};
    p.g.MatchTable[1].size = 100;
    p.printer.failCode = ErrorCode::DeviceIoError;
    p.keys.Type("q");
    EXPECT_EQ(UnderProgramTrap(p.g, [&] { PrintMatchList(p.g, PrintedLine); }), 0);
    EXPECT_EQ(p.g.ErrorNumber, Number(ErrorCode::DeviceIoError));
    EXPECT_EQ(Row(p.console, 1).substr(0, 19), "Error Number 57 - 2");
}

}  // namespace
}  // namespace kestrix

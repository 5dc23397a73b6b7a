/*
 * Drives the menu flow with typed keys and checks the global state left behind. A test builds a
 * FlowProgram, queues its keys and calls RunFlow with the screen to start from; the run ends
 * either with ProgramExit or, once the flow asks for a key that is not there, with KeysExhausted.
 * The state outlives a run, so a test can queue more keys and run again on the same lists. Drives
 * and extensions are counted from 1, which makes C drive 3. The tests at the end put the file
 * menus through one table of cases.
 */
#include "flow/main_flow.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "support/fakes.h"
#include "support/flow_drives.h"

namespace kestrix {
namespace {

using testing::Extended;
using testing::FlowEnd;
using testing::FlowProgram;
using testing::RunFlow;

const std::string Esc = testing::kEscape;
const std::string Enter = testing::kEnter;

// Splits text into single keys but passes an extended key whole: such a string starts with NUL,
// and typing it character by character would turn its scan code into a key of its own.
void Type(testing::TestProgram& p, const std::vector<std::string>& keys) {
    for (const std::string& k : keys) {
        if (k.size() > 1 && k[0] != '\0') {
            p.keys.TypeText(k);
        } else {
            p.keys.Type(k);
        }
    }
}

// Leaves out index 0, so the first element is drive A and the last is drive F.
std::array<int, 6> Selection(const GlobalState& g) {
    return {g.DriveSelection[1], g.DriveSelection[2], g.DriveSelection[3],
            g.DriveSelection[4], g.DriveSelection[5], g.DriveSelection[6]};
}

// The text starts at index 1 and is read by length, with no terminator needed; a short extension
// comes back with its blanks, as J followed by two.
std::string Pattern(const GlobalState& g, int n) {
    return std::string(&g.ExtensionList.pattern[n][1], 3);
}

TEST(DriveSelect, OnlyInstalledReadyDrivesAreSelected) {
    FlowProgram f;
    auto& p = f.p;
    // A not installed, B not ready, C twice, D, E not installed, F; extended
    // keys whose scan codes are letters pick nothing.
    Type(p, {"A", "B", "C", "C", Extended('E'), "D", "E", "x"});
    EXPECT_EQ(RunFlow(p.g, FlowState::DriveSelect), FlowEnd::KeysExhausted);
    EXPECT_EQ(Selection(p.g), (std::array<int, 6>{0, 0, 1, 1, 0, 0}));
    // A flag and not a count: it is 1 with both C and D selected.
    EXPECT_EQ(p.g.DrivesChosen, 1);
    EXPECT_EQ(p.g.ProgramSection, Section::DriveSelect);
    // A refused pick still moves it: E was the last drive letter typed, and the x after it is no
    // drive.
    EXPECT_EQ(p.g.CurrentDrive, 5);
    // Testing a drive must leave no TESTDIR behind and must return to the starting directory.
    EXPECT_FALSE(f.drives.root.Exists("c/TESTDIR"));
    EXPECT_FALSE(f.drives.root.Exists("d/TESTDIR"));
    EXPECT_EQ(p.disk->CurrentDirectory(), p.g.StartDirectory);
}

TEST(DriveSelect, WriteProtectedDriveCanBeSelected) {
    FlowProgram f;
    // The lambda reports through its status, 0 when F was selected and 1 when not; a negative
    // status means that the mount could not be made.
    const int status = testing::WithReadOnlyMount(f.drives.root / "f", [&] {
        f.p.keys.Type("F");
        RunFlow(f.p.g, FlowState::DriveSelect);
        return f.p.g.DriveSelection[6] == 1 && f.p.g.DrivesChosen == 1 ? 0 : 1;
    });
    if (status < 0) GTEST_SKIP() << "no read-only mounts here";
    EXPECT_EQ(status, 0);
}

TEST(DriveSelect, EscapeAndEnterWalkThroughStatisticsToTheEnd) {
    FlowProgram f;
    auto& p = f.p;
    // Enter with nothing selected is refused; ESC clears the selection; ESC
    // with nothing selected opens the statistics, whose Enter starts afresh
    // and whose ESC ends the program.
    Type(p, {Enter, "C", "D", Esc, Enter, Esc, Enter, Esc, Esc});
    EXPECT_EQ(RunFlow(p.g, FlowState::DriveSelect), FlowEnd::ProgramExit);
    // Together with ProgramExit, this pins the end to the ninth key: an earlier end would leave
    // keys over.
    EXPECT_EQ(p.keys.Pending(), 0u);
    EXPECT_EQ(Selection(p.g), (std::array<int, 6>{}));
    EXPECT_EQ(p.g.DrivesChosen, 0);
}

TEST(DriveSelect, EscapeBeforeAnyKeyLeavesSectionZero) {
    FlowProgram f;
    Type(f.p, {Esc, "Q"});  // "Q" on the statistics screen is ignored
    EXPECT_EQ(RunFlow(f.p.g, FlowState::DriveSelect), FlowEnd::KeysExhausted);
    // The section is not set merely by showing the drive selection, so an ESC typed first leaves
    // it at Start.
    EXPECT_EQ(f.p.g.ProgramSection, Section::Start);
}

TEST(ExtensionSelect, EnterLeadsToItAndExtensionsAreAdded) {
    FlowProgram f;
    auto& p = f.p;
    // F adds nothing. BAK gets an empty date from its second Enter, while TMP gets 1215 and 88,
    // which is stored as the year 1988.
    Type(p, {"C", Enter, "F", "A", "BAK", Enter, Enter, "A", "TMP", Enter, "1215", "88", Enter});
    EXPECT_EQ(RunFlow(p.g, FlowState::DriveSelect), FlowEnd::KeysExhausted);
    EXPECT_EQ(p.g.ProgramSection, Section::ExtensionSelect);
    EXPECT_EQ(p.g.ExtensionCount, 2);
    EXPECT_EQ(Pattern(p.g, 1), "BAK");
    EXPECT_EQ(Pattern(p.g, 2), "TMP");
    EXPECT_EQ(Text(p.g.ExtensionList.limitYear[2]), "1988");
    EXPECT_EQ(p.g.DriveSelection[3], 1);
}

TEST(ExtensionSelect, EscapeDropsDrivesAndExtensions) {
    FlowProgram f;
    auto& p = f.p;
    Type(p, {"C", Enter, "A", "BAK", Enter, Enter, Esc});
    EXPECT_EQ(RunFlow(p.g, FlowState::DriveSelect), FlowEnd::KeysExhausted);
    EXPECT_EQ(Selection(p.g), (std::array<int, 6>{}));
    EXPECT_EQ(p.g.DrivesChosen, 0);
    EXPECT_EQ(p.g.ExtensionCount, 0);  // emptied on entry to the drive selection
    // A NUL at the first character marks a slot as empty.
    EXPECT_EQ(p.g.ExtensionList.pattern[1][1], '\0');
}

TEST(ExtensionSelect, EscapeInTheDateEntryLeavesLikeEscape) {
    FlowProgram f;
    auto& p = f.p;
    // The first ESC leaves the date entry and the extension selection in one step.
    Type(p, {"C", Enter, "A", "BAK", Enter, Esc, Esc, Esc});
    // ... back on the drive selection with nothing selected, so two more ESC end it.
    EXPECT_EQ(RunFlow(p.g, FlowState::DriveSelect), FlowEnd::ProgramExit);
    EXPECT_EQ(p.keys.Pending(), 0u);
}

TEST(ExtensionSelect, TenExtensionsAtMost) {
    FlowProgram f;
    auto& p = f.p;
    p.g.DriveSelection[3] = 1;
    p.g.DrivesChosen = 1;
    // Each round enters one letter and leaves the date empty, A to J, which makes J the tenth.
    for (char c = 'A'; c < 'A' + 10; ++c) Type(p, {"A", std::string(1, c), Enter, Enter});
    // An eleventh "A" opens no entry: its keys are ignored or do nothing here.
    Type(p, {"A", "Q", Enter, Enter, Extended(72)});
    EXPECT_EQ(RunFlow(p.g, FlowState::ExtensionSelect), FlowEnd::KeysExhausted);
    EXPECT_EQ(p.g.ExtensionCount, 10);
    EXPECT_EQ(Pattern(p.g, 10), "J  ");
    EXPECT_EQ(p.g.ExtensionList.pattern[11][1], '\0');
    EXPECT_EQ(p.g.EntryPosition, 0);
}

// With sound on, every alert is heard: the tones tell which keys were refused.
TEST(ExtensionSelect, FullListAlertsForAllButItsOwnKeys) {
    FlowProgram f;
    auto& p = f.p;
    p.g.SoundOn = 1;
    p.g.DriveSelection[3] = 1;
    for (char c = 'A'; c < 'A' + 10; ++c) Type(p, {"A", std::string(1, c), Enter, Enter});
    // This run uses up the keys that fill the list; the later runs start from the same ten
    // extensions.
    RunFlow(p.g, FlowState::ExtensionSelect);
    ASSERT_EQ(p.g.ExtensionCount, 10);
    for (const std::string& key : {std::string("A"), std::string("X"), Extended(72), Enter}) {
        // Earlier tones are dropped so that what is heard belongs to this key alone.
        p.sound.tones.clear();
        p.keys.Type(key);
        RunFlow(p.g, FlowState::ExtensionSelect);
        EXPECT_FALSE(p.sound.tones.empty()) << "no alert for key " << int(key.back());
        EXPECT_EQ(p.g.ExtensionCount, 10);
    }
    p.sound.tones.clear();
    p.keys.Type("C");
    RunFlow(p.g, FlowState::ExtensionSelect);
    EXPECT_TRUE(p.sound.tones.empty());
    // The silent C did its work: without this check a key that was simply ignored would pass too.
    EXPECT_EQ(p.g.ExtensionCount, 0);
}

TEST(DriveSelect, RefusedPicksAlert) {
    struct Pick {
        std::string key;
        bool alert;
    };
    for (const Pick& pick :
         {Pick{"C", false}, Pick{"A", true}, Pick{"B", true}, Pick{"D", false}}) {
        FlowProgram f;
        f.p.g.SoundOn = 1;
        f.p.keys.Type(pick.key);
        RunFlow(f.p.g, FlowState::DriveSelect);
        EXPECT_EQ(!f.p.sound.tones.empty(), pick.alert) << pick.key;
        EXPECT_EQ(f.p.g.DriveSelection[pick.key[0] - 'A' + 1], pick.alert ? 0 : 1) << pick.key;
    }
}

TEST(ExtensionSelect, ClearEmptiesTheList) {
    FlowProgram f;
    auto& p = f.p;
    p.g.DriveSelection[3] = 1;
    Type(p, {"A", "BAK", Enter, Enter, "A", "OLD", Enter, Enter, "C", "A", "TMP", Enter, Enter});
    EXPECT_EQ(RunFlow(p.g, FlowState::ExtensionSelect), FlowEnd::KeysExhausted);
    EXPECT_EQ(p.g.ExtensionCount, 1);
    EXPECT_EQ(Pattern(p.g, 1), "TMP");
    // OLD stood in slot 2, so clearing has to empty the slots and not just the count.
    EXPECT_EQ(p.g.ExtensionList.pattern[2][1], '\0');
    EXPECT_EQ(p.g.DriveSelection[3], 1);
}

TEST(ExtensionSelect, AbandonedEntryTakesTheCountBack) {
    FlowProgram f;
    auto& p = f.p;
    // X is given up with ESC, and the keys run out before TMPX gets its Enter, so neither may
    // count.
    Type(p, {"A", "BAK", Enter, Enter, "A", "X", Esc, "A", "TMPX"});
    EXPECT_EQ(RunFlow(p.g, FlowState::ExtensionSelect), FlowEnd::KeysExhausted);
    EXPECT_EQ(p.g.ExtensionCount, 1);
    EXPECT_EQ(Pattern(p.g, 1), "BAK");
}

// The processing menus as one transition table: where the keys start, what
// stood before, and what the menus leave behind. Every key is used up.
struct MenuCase {
    // The defaults stand for a case that changes nothing, so that a case names only what differs.
    // Designated initialisers must keep the order of these fields.
    const char* name;
    FlowState from;
    std::vector<std::string> keys;
    std::string destinationBefore = "";
    ListMode listBefore = ListMode::Normal;
    Operation operation = Operation::None;
    std::string destination = "";
    bool individual = false;
    // The default of 1 is the count that the test sets before the keys are typed.
    std::optional<int> extensions = 1;  // none: not looked at
    ListMode list = ListMode::Normal;
    std::optional<Section> section = std::nullopt;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MenuCase; a failing case is then shown by name.
void PrintTo(const MenuCase& c, std::ostream* os) {
    *os << c.name;
}

class GroupMenus : public ::testing::TestWithParam<MenuCase> {};

TEST_P(GroupMenus, KeysLeadToTheirState) {
    const MenuCase& c = GetParam();
    FlowProgram f;
    testing::TestProgram& p = f.p;
    p.g.DriveSelection[3] = true;
    p.g.ExtensionCount = 1;
    p.g.DestinationPath = c.destinationBefore;
    p.g.ReadOnlyFound = c.listBefore;
    Type(p, c.keys);
    EXPECT_EQ(RunFlow(p.g, c.from), FlowEnd::KeysExhausted);
    EXPECT_EQ(p.keys.Pending(), 0u);
    EXPECT_EQ(p.g.FileOperation, c.operation);
    EXPECT_EQ(p.g.DestinationPath, c.destination);
    EXPECT_EQ(p.g.IndividualMode, c.individual);
    if (c.extensions) {
        EXPECT_EQ(p.g.ExtensionCount, *c.extensions);
    }
    EXPECT_EQ(p.g.ReadOnlyFound, c.list);
    if (c.section) {
        EXPECT_EQ(p.g.ProgramSection, *c.section);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Transitions, GroupMenus,
    ::testing::Values(
        // The first copy asks for the destination; the operation is not yet chosen.
        MenuCase{.name = "FirstCopyAsksTheDestination",
                 .from = FlowState::FileDisposition,
                 .keys = {"G", "C", "C:\\DEST", Enter},
                 .destination = "C:\\DEST\\"},
        MenuCase{.name = "DestinationMenuChoosesCopy",
                 .from = FlowState::GroupDestinationMenu,
                 .keys = {"C"},
                 .destinationBefore = "C:\\DEST\\",
                 .operation = Operation::Copy,
                 .destination = "C:\\DEST\\"},
        // "N" resets the operation and leads to the destination menu: its "D"
        // keeps the destination, where the group menu's "D" would empty it.
        MenuCase{.name = "NoAfterTheQuestionGoesBackToTheDestinationMenu",
                 .from = FlowState::FileDisposition,
                 .keys = {"G", "M", "C:\\DEST", Enter, "M", Esc, "Q", "N", "D"},
                 .operation = Operation::Delete,
                 .destination = "C:\\DEST\\"},
        MenuCase{.name = "DeleteForgetsTheDestinationAndMoveAsksForOne",
                 .from = FlowState::FileDisposition,
                 .keys = {"G", "D", "N", "M", "C:\\DEST\\", Enter},
                 .destinationBefore = "C:\\OLD\\",
                 .operation = Operation::Move,
                 .destination = "C:\\DEST\\"},
        MenuCase{.name = "EscapeOnTheDestinationMenuAsksAgain",
                 .from = FlowState::FileDisposition,
                 .keys = {"G", "C", "C:\\DEST", Enter, Esc, "C:\\", Enter, "C"},
                 .operation = Operation::Copy,
                 .destination = "C:\\"},
        // The disposition menu redraws itself for "X"; the group menu and the
        // destination menu wait again for "X" and Up.
        MenuCase{.name = "UnlistedKeysChangeNothing",
                 .from = FlowState::FileDisposition,
                 .keys = {"X", Extended(72), "G", "X", Extended(72), "C", "C:\\DEST", Enter, "X",
                          Extended(46), "C", "X", Esc, Extended(21)},
                 .operation = Operation::Copy,
                 .destination = "C:\\DEST\\"},
        // Left waiting on the extension selection.
        MenuCase{.name = "EscapeOnTheDispositionMenuEmptiesTheLists",
                 .from = FlowState::FileDisposition,
                 .keys = {Esc},
                 .extensions = 0,
                 .section = Section::ExtensionSelect},
        MenuCase{.name = "DispositionTurnsRemainingIntoReadOnly",
                 .from = FlowState::FileDisposition,
                 .keys = {"X"},
                 .listBefore = ListMode::Remaining,
                 .list = ListMode::ReadOnly},
        MenuCase{.name = "IndividualModeIsSetByI",
                 .from = FlowState::FileDisposition,
                 .keys = {"I"},
                 .individual = true,
                 .extensions = std::nullopt}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace kestrix

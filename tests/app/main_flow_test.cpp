/*
 * Runs the program's screens from scripted keys and checks the state they leave. A test queues its
 * keystrokes first, then calls RunFlow with the state to start in, so the script decides where the
 * run stops. KeysExhausted means a screen was still waiting when the queue ran dry, ProgramExit
 * that the program ended itself. Tests that start past the drive selection set the selection or
 * the extension count by hand where they need it. RunFlow can be called again on the same program,
 * which keeps its state.
 */
#include "app/main_flow.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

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

// Picks how each string is fed in: one that is longer than one character and does not begin with
// NUL is text, such as "BAK". An extended key begins with NUL and has to go in whole, or its scan
// code would arrive as a letter.
void Type(testing::TestProgram& p, std::initializer_list<std::string> keys) {
    for (const std::string& k : keys) {
        if (k.size() > 1 && k[0] != '\0') {
            p.keys.TypeText(k);
        } else {
            p.keys.Type(k);
        }
    }
}

// Slots 1 to 6 are drives A to F; slot 0 is left out, so {0, 0, 1, 1, 0, 0} reads as C and D.
std::array<int, 6> Selection(const GlobalState& g) {
    return {g.DriveSelection[1], g.DriveSelection[2], g.DriveSelection[3],
            g.DriveSelection[4], g.DriveSelection[5], g.DriveSelection[6]};
}

// The pattern's characters start at index 1 and are padded with blanks to three, so "J" reads as
// "J  ".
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
    // A flag, not a count: it is 1 although two drives are selected.
    EXPECT_EQ(p.g.DrivesChosen, 1);
    EXPECT_EQ(p.g.ProgramSection, Section::DriveSelect);
    EXPECT_EQ(p.g.CurrentDrive, 5);
    EXPECT_FALSE(f.drives.root.Exists("c/TESTDIR"));
    EXPECT_FALSE(f.drives.root.Exists("d/TESTDIR"));
    EXPECT_EQ(p.disk->CurrentDirectory(), p.g.StartDirectory);
}

TEST(DriveSelect, WriteProtectedDriveCanBeSelected) {
    FlowProgram f;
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
    // All nine keys are needed: the first ESC clears C and D, the second opens the statistics,
    // Enter returns, the third opens them again and the fourth ends the program.
    EXPECT_EQ(p.keys.Pending(), 0u);
    EXPECT_EQ(Selection(p.g), (std::array<int, 6>{}));
    EXPECT_EQ(p.g.DrivesChosen, 0);
}

TEST(DriveSelect, EscapeBeforeAnyKeyLeavesSectionZero) {
    FlowProgram f;
    Type(f.p, {Esc, "Q"});  // "Q" on the statistics screen is ignored
    EXPECT_EQ(RunFlow(f.p.g, FlowState::DriveSelect), FlowEnd::KeysExhausted);
    // Showing the drive selection does not set ProgramSection by itself; with ESC as the first key
    // it still reads Start on the statistics.
    EXPECT_EQ(f.p.g.ProgramSection, Section::Start);
}

TEST(ExtensionSelect, EnterLeadsToItAndExtensionsAreAdded) {
    FlowProgram f;
    auto& p = f.p;
    // BAK takes the offered date with a second Enter; TMP gets typed digits, whose year 88 is
    // stored with its century as 1988. The "F" before the first "A" adds nothing.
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
    EXPECT_EQ(p.g.ExtensionList.pattern[1][1], '\0');
}

TEST(ExtensionSelect, EscapeInTheDateEntryLeavesLikeEscape) {
    FlowProgram f;
    auto& p = f.p;
    // Had the first ESC closed just the entry, the third would open the statistics and the run
    // would end with KeysExhausted.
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
    // Each round opens an entry, types a one-letter pattern and takes the date as offered, giving
    // A to J. The letter after "A" goes into the entry, so "C" does not clear the list here.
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
    RunFlow(p.g, FlowState::ExtensionSelect);
    ASSERT_EQ(p.g.ExtensionCount, 10);
    for (const std::string& key : {std::string("A"), std::string("X"), Extended(72), Enter}) {
        // Cleared for each key, so that an alert from an earlier one, or from filling the list,
        // cannot pass for this one.
        p.sound.tones.clear();
        p.keys.Type(key);
        RunFlow(p.g, FlowState::ExtensionSelect);
        EXPECT_FALSE(p.sound.tones.empty()) << "no alert for key " << int(key.back());
        EXPECT_EQ(p.g.ExtensionCount, 10);
    }
    p.sound.tones.clear();
    p.keys.Type("C");
    RunFlow(p.g, FlowState::ExtensionSelect);
    // Silence here also shows that entering the state sounds nothing, so the tones above came from
    // the keys.
    EXPECT_TRUE(p.sound.tones.empty());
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
    // The second Enter after OLD has closed that entry, so "C" is read as the clear key and TMP
    // starts again at slot 1.
    Type(p, {"A", "BAK", Enter, Enter, "A", "OLD", Enter, Enter, "C", "A", "TMP", Enter, Enter});
    EXPECT_EQ(RunFlow(p.g, FlowState::ExtensionSelect), FlowEnd::KeysExhausted);
    EXPECT_EQ(p.g.ExtensionCount, 1);
    EXPECT_EQ(Pattern(p.g, 1), "TMP");
    EXPECT_EQ(p.g.ExtensionList.pattern[2][1], '\0');
    EXPECT_EQ(p.g.DriveSelection[3], 1);
}

TEST(ExtensionSelect, AbandonedEntryTakesTheCountBack) {
    FlowProgram f;
    auto& p = f.p;
    // ESC while the pattern is being typed drops that entry alone and stays on this screen, unlike
    // ESC in the date entry. TMPX is not confirmed with Enter, so the count stays 1.
    Type(p, {"A", "BAK", Enter, Enter, "A", "X", Esc, "A", "TMPX"});
    EXPECT_EQ(RunFlow(p.g, FlowState::ExtensionSelect), FlowEnd::KeysExhausted);
    EXPECT_EQ(p.g.ExtensionCount, 1);
    EXPECT_EQ(Pattern(p.g, 1), "BAK");
}

// The processing menus, entered as the list view leaves them.
class GroupMenus : public ::testing::Test {
  protected:
    GroupMenus() {
        p.g.DriveSelection[3] = 1;
        p.g.ExtensionCount = 1;
    }
    FlowProgram f;
    // Bound to a member of f, so f has to be declared first.
    testing::TestProgram& p = f.p;
};

TEST_F(GroupMenus, FirstCopyAsksTheDestinationSecondChoosesCopy) {
    // Without a destination the group menu's "C" asks for one and leaves the operation unset; a
    // backslash is added to the path typed.
    Type(p, {"G", "C", "C:\\DEST", Enter});
    EXPECT_EQ(RunFlow(p.g, FlowState::FileDisposition), FlowEnd::KeysExhausted);
    EXPECT_EQ(p.g.IndividualMode, 0);
    EXPECT_EQ(p.g.DestinationPath, "C:\\DEST\\");
    EXPECT_EQ(p.g.FileOperation, Operation::Delete);  // not yet chosen
    p.keys.Type("C");
    EXPECT_EQ(RunFlow(p.g, FlowState::GroupDestinationMenu), FlowEnd::KeysExhausted);
    EXPECT_EQ(p.g.FileOperation, Operation::Copy);
    EXPECT_EQ(p.g.DestinationPath, "C:\\DEST\\");
}

TEST_F(GroupMenus, NoAfterTheQuestionGoesBackToTheDestinationMenu) {
    // "N" resets the operation and leads to the destination menu: its "D"
    // keeps the destination, where the group menu's "D" would empty it.
    Type(p, {"G", "M", "C:\\DEST", Enter, "M", Esc, "Q", "N", "D"});
    EXPECT_EQ(RunFlow(p.g, FlowState::FileDisposition), FlowEnd::KeysExhausted);
    EXPECT_EQ(p.keys.Pending(), 0u);
    EXPECT_EQ(p.g.FileOperation, Operation::Delete);
    EXPECT_EQ(p.g.DestinationPath, "C:\\DEST\\");
}

TEST_F(GroupMenus, DeleteForgetsTheDestinationAndMoveAsksForOne) {
    p.g.DestinationPath = "C:\\OLD\\";
    // "D" empties the old path. "N" leads to the destination menu, where "M" sets Move and,
    // finding no path, asks for one; a path typed with its backslash gets no second one.
    Type(p, {"G", "D", "N", "M", "C:\\DEST\\", Enter});
    EXPECT_EQ(RunFlow(p.g, FlowState::FileDisposition), FlowEnd::KeysExhausted);
    EXPECT_EQ(p.g.FileOperation, Operation::Move);
    EXPECT_EQ(p.g.DestinationPath, "C:\\DEST\\");
}

TEST_F(GroupMenus, EscapeOnTheDestinationMenuAsksAgain) {
    Type(p, {"G", "C", "C:\\DEST", Enter, Esc, "C:\\", Enter, "C"});
    EXPECT_EQ(RunFlow(p.g, FlowState::FileDisposition), FlowEnd::KeysExhausted);
    EXPECT_EQ(p.g.DestinationPath, "C:\\");
    EXPECT_EQ(p.g.FileOperation, Operation::Copy);
}

TEST_F(GroupMenus, UnlistedKeysChangeNothing) {
    // S5 redraws itself for "X"; S6 and S7 wait again for "X" and Up.
    Type(p, {"X", Extended(72), "G", "X", Extended(72), "C", "C:\\DEST", Enter, "X", Extended(46),
             "C", "X", Esc, Extended(21)});
    EXPECT_EQ(RunFlow(p.g, FlowState::FileDisposition), FlowEnd::KeysExhausted);
    EXPECT_EQ(p.keys.Pending(), 0u);
    EXPECT_EQ(p.g.FileOperation, Operation::Copy);
    EXPECT_EQ(p.g.DestinationPath, "C:\\DEST\\");
}

TEST_F(GroupMenus, EscapeOnTheDispositionMenuEmptiesTheLists) {
    Type(p, {Esc});
    EXPECT_EQ(RunFlow(p.g, FlowState::FileDisposition), FlowEnd::KeysExhausted);
    EXPECT_EQ(p.g.ExtensionCount, 0);
    EXPECT_EQ(p.g.ProgramSection, Section::ExtensionSelect);  // waiting on the extension selection
}

TEST_F(GroupMenus, DispositionTurnsReadOnlyTwoIntoOne) {
    p.g.ReadOnlyFound = ListMode::Remaining;
    // "X" picks nothing, so the change comes from showing the menu itself.
    Type(p, {"X"});
    EXPECT_EQ(RunFlow(p.g, FlowState::FileDisposition), FlowEnd::KeysExhausted);
    EXPECT_EQ(p.g.ReadOnlyFound, ListMode::ReadOnly);
}

TEST_F(GroupMenus, IndividualModeIsSetByI) {
    Type(p, {"I"});
    RunFlow(p.g, FlowState::FileDisposition);
    EXPECT_EQ(p.g.IndividualMode, 1);
}

}  // namespace
}  // namespace kestrix

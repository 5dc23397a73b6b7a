#include "screens/destination_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fakes.h"
#include "support/flow_drives.h"

namespace kestrix {
namespace {

using testing::Extended;
using testing::FlowProgram;
using testing::KeysExhausted;

const std::string E = testing::kEscape;
const std::string R = testing::kEnter;
const std::string B = testing::kBackspace;

// Directories whose DOS paths are 63 characters: C:\ and six of 8 + "\" make
// 57, then LONG63 makes 63.
const std::string kDeep = "C:\\AAAAAAAA\\AAAAAAAA\\AAAAAAAA\\AAAAAAAA\\AAAAAAAA\\AAAAAAAA\\";
const std::string k63 = kDeep + "LONG63";
static_assert(sizeof("C:\\AAAAAAAA\\AAAAAAAA\\AAAAAAAA\\AAAAAAAA\\AAAAAAAA\\AAAAAAAA\\LONG63") -
                  1 ==
              63);

struct DestinationCase {
    const char* name;
    std::vector<std::string> keys;  // longer strings are typed key by key
    bool accepted;
    std::string destination;  // when accepted
};

class DestinationEntryTest : public ::testing::TestWithParam<DestinationCase> {};

TEST_P(DestinationEntryTest, AcceptsOnlyAValidDirectory) {
    const DestinationCase& c = GetParam();
    FlowProgram f;
    f.drives.root.MakeDir("c/AAAAAAAA/AAAAAAAA/AAAAAAAA/AAAAAAAA/AAAAAAAA/AAAAAAAA/LONG63");
    auto& p = f.p;
    p.g.IndividualMode = 1;
    for (const std::string& k : c.keys) {
        if (k.size() > 1 && k[0] != '\0') {
            p.keys.TypeText(k);
        } else {
            p.keys.Type(k);
        }
    }
    bool accepted = false;
    ASSERT_NO_THROW(accepted = EnterDestination(p.g));
    EXPECT_EQ(p.keys.Pending(), 0u) << "the editor returned early";
    EXPECT_EQ(accepted, c.accepted);
    if (c.accepted) {
        EXPECT_EQ(p.g.DestinationPath, c.destination);
        EXPECT_EQ(p.g.CurrentDrive, c.destination[0] - 'A' + 1);
    } else {
        EXPECT_EQ(p.g.CancelFlag, Cancel::Abandon);
        for (int k = 1; k <= 64; ++k) EXPECT_EQ(p.g.PathChars[k], '\0');
    }
    EXPECT_EQ(p.disk->CurrentDirectory(), p.g.StartDirectory);
    EXPECT_FALSE(f.drives.root.Exists("c/TESTDIR"));
}

const DestinationCase kDestinationCases[] = {
    {"BackslashAdded", {"C:\\DEST", R}, true, "C:\\DEST\\"},
    {"BackslashTyped", {"C:\\DEST\\", R}, true, "C:\\DEST\\"},
    {"LowerCaseFolded", {"c:\\dest", R}, true, "C:\\DEST\\"},
    {"Root", {"C:\\", R}, true, "C:\\"},
    {"OtherDrive", {"D:\\", R}, true, "D:\\"},
    {"EmptyRefusedThenTyped", {R, "C:\\DEST", R}, true, "C:\\DEST\\"},
    {"BackspaceErasesLast", {"C:\\DESX", B, "T", R}, true, "C:\\DEST\\"},
    {"BackspaceToEmptyStartsAgain", {"X", B, B, "C:\\DEST", R}, true, "C:\\DEST\\"},
    {"BlanksAndExtendedKeysIgnored", {"C:\\DE ST", Extended(75), "\t", R}, true, "C:\\DEST\\"},
    {"MissingDirectoryRefused", {"C:\\NOPE", R, E}, false, ""},
    {"FileIsNoDirectory", {"C:\\NOTES.TXT", R, E}, false, ""},
    {"RefusedThenCorrected", {"C:\\NOPE", R, B, B, B, B, B, "DEST", R}, true, "C:\\DEST\\"},
    {"RootOfNoDriveRefused", {"E:\\", R, E}, false, ""},
    {"PathOnNoDriveRefused", {"A:\\X", R, E}, false, ""},
    {"NotReadyDriveRefused", {"B:\\", R, E}, false, ""},
    {"FirstCharacterNoLetter", {"1:\\DEST", R, E}, false, ""},
    {"NoDriveGiven", {"\\DEST", R, E}, false, ""},
    {"RelativePathRefused", {"DEST", R, E}, false, ""},
    {"WildcardsRefused", {"C:\\DE?T", R, "C:\\*", R, E}, false, ""},
    {"EscapeAtOnce", {E}, false, ""},
    // 63 characters take two presses of Enter: the first adds the backslash
    // as the 64th and shows the length alert.
    {"SixtyThreeWithoutBackslash", {k63, R, R}, true, k63 + "\\"},
    // 64 characters ending in a backslash: the 64th key already alerts, one Enter.
    {"SixtyFourWithBackslash", {k63 + "\\", R}, true, k63 + "\\"},
    // Keys past the 64th replace it.
    {"LaterKeysReplaceTheSixtyFourth", {k63, "X", "Y", "\\", R}, true, k63 + "\\"},
    // 64 characters without a backslash cannot take one: the backslash would
    // replace LONG63X's last letter and name LONG63 instead.
    {"SixtyFourWithoutBackslashRefused", {k63, "X", R, R, E}, false, ""},
    // Backspace on a full field erases the 64th character, the one last typed.
    {"BackspaceOnFullField", {k63, "X", B, R, R}, true, k63 + "\\"},
};

INSTANTIATE_TEST_SUITE_P(Keys, DestinationEntryTest, ::testing::ValuesIn(kDestinationCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Host names that are no DOS names stand for the one entry of that name
// (ignoring case); a DOS name or alias is taken as such. What is kept and
// shown is the DOS form.
TEST(DestinationEntry, TakesHostNamesWhereTheyAreNoDosNames) {
    struct Case {
        const char* typed;
        const char* destination;  // empty: refused
    };
    const Case cases[] = {
        {"C:\\DOWNLOADS", "C:\\DOWNLO~2\\"},
        {"C:\\DOWNLOADS\\ARCHIVE.2024\\", "C:\\DOWNLO~2\\ARCHIV~1.202\\"},
        {"C:\\DOWNLO~1", "C:\\DOWNLO~1\\"},  // the entry of that DOS name
        {"C:\\DOWNLO~2", "C:\\DOWNLO~2\\"},  // the alias
        {"C:\\MUSIC.COLLECTION", ""},        // two entries of that name
        {"C:\\NOWHERE.AT.ALL", ""},
    };
    for (const Case& c : cases) {
        FlowProgram f;
        f.drives.root.MakeDir("c/DOWNLO~1");
        f.drives.root.MakeDir("c/Downloads/archive.2024");
        f.drives.root.MakeDir("c/Music.Collection");
        f.drives.root.MakeDir("c/music.collection");
        auto& p = f.p;
        p.g.IndividualMode = 1;
        p.keys.TypeText(c.typed);
        p.keys.Type(R);
        if (!*c.destination) p.keys.Type(E);
        EXPECT_EQ(EnterDestination(p.g), *c.destination != 0) << c.typed;
        if (!*c.destination) continue;
        EXPECT_EQ(p.g.DestinationPath, c.destination) << c.typed;
        EXPECT_EQ(p.TextAt(11, 7, 26),
                  (std::string(c.destination) + std::string(26, ' ')).substr(0, 26))
            << c.typed;
    }
}

TEST(DestinationEntry, StartsEmptyWhateverTheCellsHeld) {
    FlowProgram f;
    auto& p = f.p;
    const std::string old = "C:\\AAAAAAAAAAAA\\";
    for (size_t i = 0; i < old.size(); ++i) p.g.PathChars[i + 1] = old[i];
    p.keys.TypeText("D:");
    p.keys.Type(R);
    EXPECT_TRUE(EnterDestination(p.g));
    EXPECT_EQ(p.g.DestinationPath, "D:\\");
}

TEST(DestinationEntry, ShowsThePathOnRowEleven) {
    FlowProgram f;
    auto& p = f.p;
    p.keys.TypeText("C:\\DE");
    EXPECT_THROW(EnterDestination(p.g), KeysExhausted);
    EXPECT_EQ(p.TextAt(11, 7, 6), "C:\\DE ");
    EXPECT_EQ(p.g.DestinationPath, "C:\\DE");
}

TEST(DestinationEntry, WriteProtectedDriveRefused) {
    FlowProgram f;
    const int status = testing::WithReadOnlyMount(f.drives.root / "f", [&] {
        auto& p = f.p;
        p.keys.TypeText("F:\\");
        p.keys.Type(R);
        p.keys.Type(E);
        return !EnterDestination(p.g) && p.g.CurrentDrive == 6 ? 0 : 1;
    });
    if (status < 0) GTEST_SKIP() << "no read-only mounts here";
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace kestrix

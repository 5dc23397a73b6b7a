/*
 * Feeds scripted keystrokes to EnterExtension and checks what it leaves in the program state: the
 * stored characters, the date limit, the entry count and the entry position. One parameterised
 * test runs once per row of the case table, with a fresh program for each row. The keys are queued
 * before the call, and the queue must be empty afterwards, so a row also fixes how many keys the
 * entry consumes.
 */
#include "screens/extension_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fakes.h"

namespace kestrix {
namespace {

using testing::Extended;
using testing::TestProgram;

const std::string E = testing::kEscape;
const std::string R = testing::kEnter;
const std::string B = testing::kBackspace;

struct ExtensionCase {
    const char* name;
    std::vector<std::string> keys;  // a string longer than one character is typed key by key
    ExtensionResult result;
    std::string places;  // places 1..3 of the pattern
    // Added and Escaped rows keep the count at 3, while Abandoned rows expect 2 because the entry
    // the caller had counted is taken back.
    int countAfter;      // the entry is number 3 (two extensions were there before)
    std::string month = {}, day = {}, year = {};
};

// An unwritten cell starts with NUL and reads as an empty string, which matches the default month,
// day and year of a case.
std::string Field(const auto& cell) {
    return cell[0] == '\0' ? std::string() : Text(cell);
}

class ExtensionEntryTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionEntryTest, StoresTheExtension) {
    const ExtensionCase& c = GetParam();
    TestProgram p;
    p.g.ExtensionCount = 3;  // the caller has counted the new entry already
    for (const std::string& k : c.keys) {
        // A string starting with NUL is an extended key and must arrive as one keystroke, so it is
        // not split into characters.
        if (k.size() > 1 && k[0] != '\0') {
            p.keys.TypeText(k);
        } else {
            p.keys.Type(k);
        }
    }
    EXPECT_EQ(EnterExtension(p.g), c.result);
    EXPECT_EQ(p.keys.Pending(), 0u) << "keys left over";
    const auto& pattern = p.g.ExtensionList.pattern[3];
    // The characters stand in places 1 to 3, so place 0 is skipped.
    std::string places(&pattern[1], 3);
    for (char& ch : places)
        if (ch == '\0') ch = ' ';  // a place never written holds no character either
    EXPECT_EQ(places, c.places);
    EXPECT_EQ(p.g.ExtensionCount, c.countAfter);
    EXPECT_EQ(p.g.EntryPosition, 0);
    if (c.result == ExtensionResult::Added) {
        EXPECT_TRUE(pattern[4] == '\0' || pattern[4] == ' ');
    }
    const auto& list = p.g.ExtensionList;
    EXPECT_EQ(Field(list.limitMonth[3]), c.month);
    EXPECT_EQ(Field(list.limitDay[3]), c.day);
    EXPECT_EQ(Field(list.limitYear[3]), c.year);
}

using enum ExtensionResult;

const ExtensionCase kExtensionCases[] = {
    {"ThreeCharacters", {"BAK", R, R}, Added, "BAK", 3, "??", "??", "19??"},
    {"OneCharacter", {"B", R, R}, Added, "B  ", 3, "??", "??", "19??"},
    {"BlankExtension", {" ", R, R}, Added, "   ", 3, "??", "??", "19??"},
    {"LowerCaseFolded", {"bak", R, R}, Added, "BAK", 3, "??", "??", "19??"},
    {"DotAndStarAsTyped", {".*?", R, R}, Added, ".*?", 3, "??", "??", "19??"},
    {"WithADate", {"TMP", R, "031591", R}, Added, "TMP", 3, "03", "15", "1991"},
    {"BackspaceFirstIgnored", {B, "BAK", R, R}, Added, "BAK", 3, "??", "??", "19??"},
    {"EnterFirstStartsAgain", {R, "BAK", R, R}, Added, "BAK", 3, "??", "??", "19??"},
    {"BackspaceErasesLast", {"BA", B, "X", R, R}, Added, "BX ", 3, "??", "??", "19??"},
    {"SpaceErasesAndMovesOn", {"B", " ", "X", R, R}, Added, "  X", 3, "??", "??", "19??"},
    {"IgnoredKeys",
     {Extended(72), "\t", "\x7f", "B", Extended(80), R, R},
     Added,
     "B  ",
     3,
     "??",
     "??",
     "19??"},
    {"BackspaceOnOnlyCharacterAbandons", {"B", B}, Abandoned, "   ", 2},
    {"FourthCharacterAbandons", {"BAKX"}, Abandoned, "   ", 2},
    {"SpaceAfterThreeAbandons", {"BAK", " "}, Abandoned, "   ", 2},
    {"EscapeAbandons", {"BA", E}, Abandoned, "   ", 2},
    {"EscapeFirstAbandons", {E}, Abandoned, "   ", 2},
    {"EscapeInDateLeaves", {"BAK", R, E}, Escaped, "BAK", 3},
    {"EscapeInDateKeepsStoredParts", {"BAK", R, "1215", E}, Escaped, "BAK", 3, "12", "15"},
    // Backspace as the first date key goes back to the extension, ready for
    // the key after its last character.
    {"BackFromDateThreeCharacters", {"BAK", R, B, B, R, R}, Added, "BA ", 3, "??", "??", "19??"},
    {"BackFromDateThreeThenFourth", {"BAK", R, B, "X"}, Abandoned, "   ", 2},
    {"BackFromDateOneCharacter", {"B", R, B, "A", R, R}, Added, "BA ", 3, "??", "??", "19??"},
    {"BackFromDateTwoCharacters", {"BA", R, B, "K", R, R}, Added, "BAK", 3, "??", "??", "19??"},
    {"BackFromDateThenErase", {"B", R, B, B}, Abandoned, "   ", 2},
    {"BackFromDateAcceptAgain",
     {"BA", R, B, R, "0101", "80", R},
     Added,
     "BA ",
     3,
     "01",
     "01",
     "1980"},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Keys, ExtensionEntryTest, ::testing::ValuesIn(kExtensionCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace kestrix

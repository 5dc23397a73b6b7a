/*
 * Checks how FittedPath shortens a path to a given number of cells by replacing directories in the
 * middle with three dots while the drive and file name stay. Generated paths test the limits over
 * many lengths, and literal paths pin the exact result.
 */
#include "screens/fitted_path.h"

#include <gtest/gtest.h>

#include <string>

#include "support/long_paths.h"

namespace kestrix::testing {
namespace {

TEST(FittedPathTest, APathThatFitsStaysAsItIs) {
    // Length 62 is the boundary: a path that exactly fills the width must not be shortened.
    for (const size_t length : {12u, 61u, 62u}) {
        const std::string path = DosPathOf(length);
        ASSERT_EQ(path.size(), length);
        EXPECT_EQ(FittedPath(path, 62), path);
    }
}

TEST(FittedPathTest, ALongPathKeepsItsDriveAndNameAndFillsNoMoreThanItsCells) {
    for (const size_t length : {63u, 80u, 106u, 300u, 4000u}) {
        const std::string path = DosPathOf(length);
        ASSERT_EQ(path.size(), length);
        for (const int width : {62, 20}) {
            const std::string fitted = FittedPath(path, width);
            SCOPED_TRACE(fitted);
            EXPECT_LE(fitted.size(), static_cast<size_t>(width));
            EXPECT_GE(fitted.size(), static_cast<size_t>(width) - 9);  // at most a directory short
            EXPECT_EQ(fitted.substr(0, 3), "C:\\");
            EXPECT_EQ(fitted.substr(fitted.size() - 9), "\\INDEX.JS");
            EXPECT_NE(fitted.find("\\...\\"), std::string::npos);
        }
    }
}

TEST(FittedPathTest, WholeDirectoriesAreKeptOnBothSidesOfTheGap) {
    EXPECT_EQ(FittedPath("C:\\SRC\\APP\\NODE_MOD\\A\\B\\C\\LODASH\\INDEX.JS", 30),
              "C:\\SRC\\APP\\...\\LODASH\\INDEX.JS");
    // The result takes 57 of the 62 cells; one more directory of eight letters with its separator
    // would need 66.
    EXPECT_EQ(FittedPath(DosPathOf(80), 62),
              "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\...\\GGGGGGGG\\HHHHH\\INDEX.JS");
    // The result takes 26 cells, and keeping APP as well would need 30.
    EXPECT_EQ(FittedPath("C:\\SRC\\APP\\NODE_MOD\\LODASH\\INDEX.JS", 27),
              "C:\\SRC\\...\\LODASH\\INDEX.JS");
}

TEST(FittedPathTest, ANameTooLongForTheRowKeepsItsEnd) {
    const std::string name = std::string(100, 'n') + ".txt";
    // The drive and dots take 6 cells, leaving 14 for the end of the name.
    EXPECT_EQ(FittedPath("C:/docs/" + name, 20, '/'), "C:/..." + name.substr(name.size() - 14));
    EXPECT_EQ(FittedPath(name, 10, '/'), "..." + name.substr(name.size() - 7));
    // Three cells leave no room for dots beside text, so the last three characters stand alone.
    EXPECT_EQ(FittedPath(name, 3, '/'), "txt");
}

TEST(FittedPathTest, HostPathsAreCutAtTheirOwnSeparator) {
    EXPECT_EQ(FittedPath("C:/src/app/node_modules/lodash/index.js", 30, '/'),
              "C:/src/app/.../lodash/index.js");
}

}  // namespace
}  // namespace kestrix::testing

/*
 * Checks that Console text runs on from one row to the next, that writes to a hidden page stay out
 * of the shown one, and that refused requests throw HostError.
 */
#include "platform/seam/console.h"

#include <gtest/gtest.h>

#include "platform/seam/error_codes.h"
#include "support/host_errors.h"

namespace kestrix {
namespace {

using testing::CodeOf;

TEST(Console, WriteTextWrapsAndKeepsColours) {
    Console c;
    c.SetColour(14, 2);
    c.SetCursor(3, 79);
    c.WriteText("abc");
    EXPECT_EQ(c.TextCell(0, 3, 79), (Cell{'a', 14, 2}));
    EXPECT_EQ(c.TextCell(0, 3, 80).ch, 'b');
    EXPECT_EQ(c.TextCell(0, 4, 1).ch, 'c');
    EXPECT_EQ(c.CursorRow(), 4);
    EXPECT_EQ(c.CursorColumn(), 2);
}

TEST(Console, HiddenPageAndGraphicsRefusal) {
    Console c;
    // Text goes to page 1 while page 0 stays on show, so the X reads back from TextCell but not
    // from ShownCell.
    c.SelectPages(1, 0);
    c.SetCursor(1, 1);
    c.WriteText("X");
    EXPECT_EQ(c.TextCell(1, 1, 1).ch, 'X');
    EXPECT_EQ(c.ShownCell(1, 1).ch, ' ');
    c.SetGraphicsAvailable(false);
    try {
        c.SetDisplayMode(DisplayMode::Graphics, 0, 0);
        FAIL();
    } catch (const HostError& e) {
        EXPECT_EQ(CodeOf(e), ErrorCode::IllegalFunctionCall);
    }
    EXPECT_THROW(c.SetCursor(26, 1), HostError);
}

}  // namespace
}  // namespace kestrix

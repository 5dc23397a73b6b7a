#include "platform/seam/host_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kestrix {
namespace {

// What a host name shows as: nothing in it reaches the terminal as a control.
TEST(HostText, NamesShowAsCellsThatCannotControlTheTerminal) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Thesis Final.backup", "Thesis Final.backup"},
        {"Caf\xC3\xA9.bak", "Caf\x82.bak"},                   // é has a code-page form
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "??.txt"},           // CJK has none
        {"a\x1B[2Jb", "a\\x1B[2Jb"},                          // an escape sequence
        {std::string("n\0l\n\x7F", 5), "n\\x00l\\x0A\\x7F"},  // control bytes
        {"bad\xFF\xC0\xAF", "bad\\xFF\\xC0\\xAF"},            // no UTF-8, or overlong
        {"cut\xE6\x97", "cut\\xE6\\x97"},                     // a character cut short
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                  // a surrogate
    };
    for (const auto& [host, shown] : cases) {
        EXPECT_EQ(ShownHostText(host), shown) << host;
        for (const char c : ShownHostText(host)) {
            const auto code = static_cast<unsigned char>(c);
            EXPECT_TRUE(code >= 0x20 && code != 0x7F) << host;
        }
    }
}

}  // namespace
}  // namespace kestrix

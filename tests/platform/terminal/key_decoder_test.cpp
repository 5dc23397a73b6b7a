#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/terminal/terminal_keyboard.h"

namespace kestrix {
namespace {

std::string Ext(int scan) {
    return std::string(1, '\0') + static_cast<char>(scan);
}

// Every key the bytes make, with what is unfinished at the end taken as it stands.
std::vector<std::string> DecodeAll(std::string_view bytes) {
    KeyDecoder d;
    d.Feed(bytes);
    std::vector<std::string> keys;
    while (auto k = d.Next()) keys.push_back(*k);
    while (auto k = d.Next(true)) keys.push_back(*k);
    return keys;
}

TEST(KeyDecoder, TerminalSequencesBecomePcKeys) {
    struct Case {
        std::string bytes;
        std::string key;
    };
    const Case cases[] = {
        {"\x1b[A", Ext(72)},
        {"\x1bOA", Ext(72)},
        {"\x1b[B", Ext(80)},
        {"\x1b[D", Ext(75)},
        {"\x1b[C", Ext(77)},
        {"\x1b[1;5C", Ext(77)},
        {"\x1b[H", Ext(71)},
        {"\x1bOH", Ext(71)},
        {"\x1b[1~", Ext(71)},
        {"\x1b[7~", Ext(71)},
        {"\x1b[F", Ext(79)},
        {"\x1b[4~", Ext(79)},
        {"\x1b[8~", Ext(79)},
        {"\x1b[5~", Ext(73)},
        {"\x1b[6~", Ext(81)},
        {"\x1b[2~", Ext(82)},
        {"\x1b[3~", Ext(83)},
        {"\x1bOP", Ext(59)},
        {"\x1bOS", Ext(62)},
        {"\x1b[11~", Ext(59)},
        {"\x1b[[A", Ext(59)},
        {"\x1b[[E", Ext(63)},
        {"\x1b[15~", Ext(63)},
        {"\x1b[17~", Ext(64)},
        {"\x1b[21~", Ext(68)},
        {"\x1b[23~", Ext(133)},
        {"\x1b[24~", Ext(134)},
        {"\x1b[1;2P", Ext(59)},
        {"\x7f", "\b"},
        {"\b", "\b"},
        {"\r", "\r"},
        {"\x1bOM", "\r"},
        {"\n", "\r"},
        {"\x1b", "\x1b"},
        {"a", "a"},
        {" ", " "},
        {"\x1bOq", "1"},
        {"\t", "\t"},
        // Typed characters beyond ASCII: their code-page-437 code.
        {"\xc3\xa9", "\x82"},      // e acute
        {"\xc2\xa3", "\x9c"},      // pound sign
        {"\xe2\x96\x88", "\xdb"},  // full block
    };
    for (const auto& c : cases) {
        const auto keys = DecodeAll(c.bytes);
        ASSERT_EQ(keys.size(), 1u) << testing::PrintToString(c.bytes);
        EXPECT_EQ(keys[0], c.key) << testing::PrintToString(c.bytes);
    }
}

TEST(KeyDecoder, DropsWhatMakesNoKey) {
    // Unknown sequences, characters without a code, stray bytes, NUL, and
    // code-page glyphs of control codes (a left arrow must not read as Escape).
    for (const std::string& bytes :
         std::vector<std::string>{"\x1b[99~", "\x1b[Z", "\xe4\xb8\xad", "\x80", "\xff",
                                  std::string(1, '\0'), "\xe2\x86\x90", "\xf0\x9f\x98\x80"})
        EXPECT_TRUE(DecodeAll(bytes).empty()) << testing::PrintToString(bytes);
}

TEST(KeyDecoder, TypedAheadKeysComeInOrder) {
    EXPECT_EQ(DecodeAll("ab\x1b[Ac\r\x1b\x1b[6~\x7f"),
              (std::vector<std::string>{"a", "b", Ext(72), "c", "\r", "\x1b", Ext(81), "\b"}));
    // Escape followed by what starts no key of its own: both keys.
    EXPECT_EQ(DecodeAll("\x1b\x1bx"), (std::vector<std::string>{"\x1b", Ext(45)}));
    EXPECT_EQ(DecodeAll("\x1b\r\x1b x"),
              (std::vector<std::string>{"\x1b", "\r", "\x1b", " ", "x"}));
}

// ESC and a character at once is how a terminal sends Alt with it: the PC
// scan code of that key; a character no Alt key gives makes no key.
TEST(KeyDecoder, AltWithACharacterIsOneKey) {
    const std::pair<std::string, int> cases[] = {{"\x1b"
                                                  "a",
                                                  30},
                                                 {"\x1b"
                                                  "A",
                                                  30},
                                                 {"\x1bq", 16},
                                                 {"\x1bp", 25},
                                                 {"\x1bl", 38},
                                                 {"\x1bz", 44},
                                                 {"\x1bm", 50},
                                                 {"\x1b"
                                                  "1",
                                                  120},
                                                 {"\x1b"
                                                  "0",
                                                  129},
                                                 {"\x1b-", 130},
                                                 {"\x1b=", 131},
                                                 {"\x1b]", 27},
                                                 {"\x1b;", 39},
                                                 {"\x1b\\", 43},
                                                 {"\x1b/", 53}};
    for (const auto& [bytes, scan] : cases)
        EXPECT_EQ(DecodeAll(bytes), std::vector<std::string>{Ext(scan)})
            << testing::PrintToString(bytes);
    EXPECT_TRUE(DecodeAll("\x1b!").empty());
    // The rest of a key that comes late still joins its ESC.
    KeyDecoder d;
    d.Feed("\x1b");
    EXPECT_EQ(d.Next(), std::nullopt);
    d.Feed("x");
    EXPECT_EQ(d.Next(), Ext(45));
}

TEST(KeyDecoder, UnfinishedInputWaitsUntilTimedOut) {
    KeyDecoder d;
    d.Feed("\x1b");
    EXPECT_EQ(d.Next(), std::nullopt);
    EXPECT_TRUE(d.Pending());
    d.Feed("[");
    EXPECT_EQ(d.Next(), std::nullopt);
    d.Feed("A");
    EXPECT_EQ(d.Next(), Ext(72));
    EXPECT_FALSE(d.Pending());

    d.Feed("\xc3");  // half a character
    EXPECT_EQ(d.Next(), std::nullopt);
    d.Feed("\xa9");
    EXPECT_EQ(d.Next(), "\x82");

    d.Feed("\x1b[");  // an Escape, then "[" typed after the wait
    EXPECT_EQ(d.Next(true), "\x1b");
    EXPECT_EQ(d.Next(true), "[");
}

class KeyboardOverPipe : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(pipe(fds_), 0); }
    void TearDown() override {
        close(fds_[0]);
        if (fds_[1] >= 0) close(fds_[1]);
    }
    void Send(std::string_view s) {
        ASSERT_EQ(write(fds_[1], s.data(), s.size()), static_cast<ssize_t>(s.size()));
    }
    int fds_[2] = {-1, -1};
};

TEST_F(KeyboardOverPipe, EscapeIsToldApartFromASequenceWithinTheTimeout) {
    TerminalKeyboard kb(fds_[0], 25);
    EXPECT_EQ(kb.PollKey(), "");
    Send("\x1b");
    EXPECT_EQ(kb.PollKey(), "\x1b");  // nothing followed within 25 ms
    Send("\x1b[B");
    EXPECT_EQ(kb.PollKey(), Ext(80));

    // The rest of a sequence that comes well within a generous timeout still joins it.
    TerminalKeyboard patient(fds_[0], 2000);
    Send("\x1b");
    std::thread late([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Send("[A");
    });
    EXPECT_EQ(patient.PollKey(), Ext(72));
    late.join();
}

TEST_F(KeyboardOverPipe, WaitForKeyLeavesTheKeyUnreadAndKeepsTypeAhead) {
    TerminalKeyboard kb(fds_[0]);
    EXPECT_FALSE(kb.WaitForKey(10));
    Send("xy\x1b[A");
    EXPECT_TRUE(kb.WaitForKey(1000));
    EXPECT_TRUE(kb.WaitForKey(0));
    EXPECT_EQ(kb.PollKey(), "x");
    EXPECT_EQ(kb.PollKey(), "y");
    EXPECT_EQ(kb.PollKey(), Ext(72));
    EXPECT_EQ(kb.PollKey(), "");
}

TEST_F(KeyboardOverPipe, CtrlZSuspendsInsteadOfBeingAKey) {
    TerminalKeyboard kb(fds_[0]);
    int suspended = 0;
    Send("a\x1a");
    EXPECT_EQ(kb.PollKey(), "a");
    EXPECT_EQ(kb.PollKey(), "\x1a");  // no one to suspend: a key like others
    kb.SetSuspend([&] { ++suspended; });
    Send(
        "\x1a"
        "b");
    EXPECT_TRUE(kb.WaitForKey(1000));
    EXPECT_EQ(kb.PollKey(), "b");
    EXPECT_EQ(suspended, 1);
}

TEST_F(KeyboardOverPipe, AClosedTerminalWaitsWithoutSpinning) {
    TerminalKeyboard kb(fds_[0]);
    Send("q\x1b");
    close(fds_[1]);
    fds_[1] = -1;
    EXPECT_EQ(kb.PollKey(), "q");
    EXPECT_EQ(kb.PollKey(), "\x1b");
    const std::clock_t cpuBefore = std::clock();
    EXPECT_FALSE(kb.WaitForKey(300));
    EXPECT_LT(std::clock() - cpuBefore, CLOCKS_PER_SEC / 10);  // slept, did not spin
}

}  // namespace
}  // namespace kestrix

#pragma once
// The keys as the keyboard gives them: one character, or character 0 and a
// PC scan code for an extended key.

#include <string_view>

namespace kestrix {

constexpr char kEscapeChar = 27;
constexpr char kEnterChar = 13;
constexpr char kBackspaceChar = 8;

constexpr std::string_view kEscapeKey = "\x1b";
constexpr std::string_view kEnterKey = "\r";
constexpr std::string_view kBackspaceKey = "\b";

// Scan codes of the extended keys (after character 0).
enum class ScanCode : unsigned char {
    Home = 71,
    Up = 72,
    PageUp = 73,
    Left = 75,
    Right = 77,
    End = 79,
    Down = 80,
    PageDown = 81,
    Insert = 82,
    Delete = 83,
    F1 = 59,
    F6 = 64,
    F10 = 68,
    F11 = 133,
    F12 = 134,
};

constexpr bool IsExtendedKey(std::string_view key) {
    return key.size() == 2 && key[0] == '\0';
}

}  // namespace kestrix

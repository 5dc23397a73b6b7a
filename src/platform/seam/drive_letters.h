#pragma once
// Drive letters A: to F: and their numbers 1 to 6.

#include <optional>
#include <string_view>

#include "platform/seam/ascii.h"

namespace kestrix {

constexpr int kDriveCount = 6;

// 1 for A (or a) .. 6 for F; nullopt for any other character.
constexpr std::optional<int> DriveNumber(char letter) {
    const char c = AsciiUpper(letter);
    if (c < 'A' || c > 'F') return std::nullopt;
    return c - 'A' + 1;
}

// The drive a DOS path such as "C:\TOOLS" names, from its first character.
constexpr std::optional<int> DriveNumberOfPath(std::string_view path) {
    if (path.empty()) return std::nullopt;
    return DriveNumber(path.front());
}

constexpr char DriveLetter(int number) {
    return static_cast<char>('A' + number - 1);
}

}  // namespace kestrix

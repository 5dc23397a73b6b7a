#pragma once
// ASCII case folding: DOS names and keys fold a..z only, whatever the locale.

#include <string>
#include <string_view>

namespace kestrix {

constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiUpper(c);
    return out;
}

}  // namespace kestrix

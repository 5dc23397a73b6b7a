#pragma once
// Code page 437 and Unicode: the glyph each code shows as, and the code of a
// typed character.

#include <cstdint>
#include <optional>

namespace kestrix {

// The Unicode form that code page 437 code `code` is shown as (0 shows as a blank).
char32_t Cp437ToUnicode(uint8_t code);

// The code of a typed non-ASCII character among codes 128..255, if it has one.
// Codes 1..31 and 127 are left out: as keys they would read as control keys.
std::optional<uint8_t> UnicodeToCp437(char32_t ch);

}  // namespace kestrix

#pragma once
// Number pictures ("##,###", "#,###.##%", ...) and the integer text of the
// console's WriteInteger.

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrix {

// The value formatted by the picture: rounded, right-aligned in the field,
// commas grouping where the picture has one, the sign taking a place, the
// literal tail copied; a value too wide for the field is written in full
// after "%".
std::string FormatNumber(std::string_view picture, double value);

// A blank (or "-" when negative), then the decimal digits.
std::string IntegerText(int64_t value);

}  // namespace kestrix

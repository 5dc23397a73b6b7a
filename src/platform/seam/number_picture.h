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

// The digits grouped by commas, "-" before a negative value: "15,075".
std::string GroupedText(int64_t value);

// A figure in at most `width` places with a unit, one decimal where it fits:
// bytes in powers of 1024 ("252.0 GiB", "17.3 TiB"), counts in powers of
// 1000 ("1.2M"). Empty when not even the shortest form fits.
std::string BinaryUnitText(int64_t bytes, size_t width);
std::string DecimalUnitText(int64_t count, size_t width);

// A byte figure by the picture where it fits; otherwise with a binary unit,
// right-aligned in the same places and followed by the picture's tail, so
// that it never takes more room than the picture.
std::string FormatBytes(std::string_view picture, int64_t bytes);

// The places of the picture's field, without its literal tail.
size_t PictureWidth(std::string_view picture);

}  // namespace kestrix

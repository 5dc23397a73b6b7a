/*
 * Centres figures in the two label boxes: the digit count picks the start column, and the caller's
 * number picture gives the text. A count too wide for the picture falls back to the full figure,
 * then to a decimal unit, while a byte figure leaves the fitting to FormatBytes. Both paths end in
 * Write, which sets colour and cursor before the text.
 */
#include "screens/label_figures.h"

#include <algorithm>
#include <string>

#include "platform/seam/number_picture.h"
#include "screens/colour_scheme.h"

namespace kestrix {

namespace {

constexpr int kFigureRow = 3;

struct BoxPlaces {
    int base;         // the centring formula's offset
    int first, last;  // the box's columns
};

BoxPlaces Places(LabelBox box) {
    return box == LabelBox::Left ? BoxPlaces{12, 3, 28} : BoxPlaces{60, 52, 77};
}

int Digits(int64_t n) {
    // The unsigned subtraction gives the magnitude even of the smallest int64_t, whose negation
    // would overflow; the sign is not counted.
    const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    return static_cast<int>(std::to_string(magnitude).size());
}

// The column the picture's field starts in for a figure of `digits` digits.
int FieldStart(const BoxPlaces& p, int digits) {
    return (1 + digits) / 2 + p.base;
}

// The most digits the picture's field holds.
int PictureDigits(std::string_view picture) {
    const std::string_view field = picture.substr(0, PictureWidth(picture));
    return static_cast<int>(std::count(field.begin(), field.end(), '#'));
}

void Write(GlobalState& g, int column, const std::string& text) {
    SetColourEntry(g, ColourEntry::LabelCount);
    g.host.console.SetCursor(kFigureRow, column);
    g.host.console.WriteText(text);
}

// The picture's tail (its trailing blanks) after a figure of our own.
std::string Tail(std::string_view picture) {
    return std::string(picture.substr(PictureWidth(picture)));
}

}  // namespace

void WriteLabelCount(GlobalState& g, LabelBox box, int64_t count, std::string_view picture) {
    const BoxPlaces p = Places(box);
    const std::string pictured = FormatNumber(picture, static_cast<double>(count));
    if (pictured.empty() || pictured[0] != '%') {
        Write(g, FieldStart(p, Digits(count)), pictured);
        return;
    }
    const int width = static_cast<int>(PictureWidth(picture));
    const std::string full = GroupedText(count) + Tail(picture);
    // With 12345 in the left box and "#,###  ", the field starts at 3 + 12 = 15 and ends at 19, so
    // the six characters of "12,345" start at 14.
    const int end = FieldStart(p, Digits(count)) + width - 1;
    const int start = end - static_cast<int>(GroupedText(count).size()) + 1;
    // Both comparisons are strict, so the text, its trailing blanks included, keeps off the box's
    // first and last columns.
    if (start > p.first && start + static_cast<int>(full.size()) - 1 < p.last) {
        Write(g, start, full);
        return;
    }
    const std::string unit = DecimalUnitText(count, static_cast<size_t>(width));
    Write(g, FieldStart(p, PictureDigits(picture)),
          std::string(static_cast<size_t>(width) - unit.size(), ' ') + unit + Tail(picture));
}

void WriteLabelBytes(GlobalState& g, LabelBox box, int64_t bytes, std::string_view picture) {
    const BoxPlaces p = Places(box);
    const std::string text = FormatBytes(picture, bytes);
    // Digits beyond the picture's places would push the start column to the right.
    const int digits = std::min(Digits(bytes), PictureDigits(picture));
    Write(g, FieldStart(p, digits), text);
}

}  // namespace kestrix

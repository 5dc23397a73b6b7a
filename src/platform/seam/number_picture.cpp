#include "platform/seam/number_picture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kestrix {

namespace {

struct Picture {
    size_t width = 0;      // field positions, commas and point included
    int decimals = 0;      // '#' after the point
    bool grouped = false;  // a ',' left of the point
    std::string_view tail;
};

Picture ParsePicture(std::string_view picture) {
    Picture p;
    bool afterPoint = false;
    size_t i = 0;
    for (; i < picture.size(); ++i) {
        const char c = picture[i];
        if (c == '#') {
            if (afterPoint) ++p.decimals;
        } else if (c == ',' && !afterPoint) {
            p.grouped = true;
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else {
            break;
        }
    }
    p.width = i;
    p.tail = picture.substr(i);
    return p;
}

std::string GroupThousands(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// The rounded magnitude as "integer digits" and "decimal digits".
// Halves round away from zero.
void Digits(double magnitude, int decimals, std::string& whole, std::string& fraction) {
    const double scaled = std::round(magnitude * std::pow(10.0, decimals));
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", scaled);
    std::string all = buf;
    if (all.size() <= static_cast<size_t>(decimals)) all.insert(0, decimals + 1 - all.size(), '0');
    whole = all.substr(0, all.size() - decimals);
    fraction = all.substr(all.size() - decimals);
}

}  // namespace

std::string FormatNumber(std::string_view picture, double value) {
    const Picture p = ParsePicture(picture);
    if (!std::isfinite(value)) value = 0;
    std::string whole, fraction;
    Digits(std::fabs(value), p.decimals, whole, fraction);
    std::string text = p.grouped ? GroupThousands(whole) : whole;
    if (p.decimals > 0) text += "." + fraction;
    // No sign on a value that rounds to zero: "-0" is no number.
    const bool negative =
        value < 0 && (whole + fraction).find_first_not_of('0') != std::string::npos;
    if (negative) text.insert(0, "-");
    if (text.size() > p.width) return "%" + text + std::string(p.tail);
    return std::string(p.width - text.size(), ' ') + text + std::string(p.tail);
}

namespace {

uint64_t Magnitude(int64_t value) {
    // Through the unsigned type, so that the most negative value has one.
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

// The magnitude in the smallest unit (from the first) that leaves at most
// four integer digits, then in larger ones, each with one decimal and with
// none, until a form fits.
std::string UnitText(int64_t value, size_t width, double base, const char* const* units,
                     int unitCount, std::string_view gap) {
    const std::string sign = value < 0 ? "-" : "";
    const double magnitude = static_cast<double>(Magnitude(value));
    int unit = 0;
    double scaled = magnitude / base;
    while (unit + 1 < unitCount && scaled >= base) {
        scaled /= base;
        ++unit;
    }
    for (; unit < unitCount; ++unit, scaled /= base) {
        for (int decimals = 1; decimals >= 0; --decimals) {
            char digits[64];
            std::snprintf(digits, sizeof digits, "%.*f", decimals, scaled);
            // 1023.96 rounds to "1024.0": that is the next unit's "1.0".
            const double shown = std::atof(digits);
            if (shown >= base && unit + 1 < unitCount) break;
            if (shown == 0) continue;  // "0 TiB" would say nothing
            std::string text = sign + digits + std::string(gap) + units[unit];
            if (text.size() <= width) return text;
        }
    }
    return {};
}

constexpr const char* kBinaryUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
constexpr const char* kDecimalUnits[] = {"k", "M", "G", "T", "P", "E"};

}  // namespace

std::string GroupedText(int64_t value) {
    return (value < 0 ? "-" : "") + GroupThousands(std::to_string(Magnitude(value)));
}

std::string BinaryUnitText(int64_t bytes, size_t width) {
    return UnitText(bytes, width, 1024.0, kBinaryUnits, 6, " ");
}

std::string DecimalUnitText(int64_t count, size_t width) {
    return UnitText(count, width, 1000.0, kDecimalUnits, 6, "");
}

size_t PictureWidth(std::string_view picture) {
    return ParsePicture(picture).width;
}

std::string FormatBytes(std::string_view picture, int64_t bytes) {
    std::string text = FormatNumber(picture, static_cast<double>(bytes));
    if (text.empty() || text[0] != '%') return text;
    const Picture p = ParsePicture(picture);
    const std::string unit = BinaryUnitText(bytes, p.width);
    return std::string(p.width - unit.size(), ' ') + unit + std::string(p.tail);
}

std::string IntegerText(int64_t value) {
    return (value < 0 ? "-" : " ") + std::to_string(Magnitude(value));
}

}  // namespace kestrix

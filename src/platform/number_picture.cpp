#include "platform/number_picture.h"

#include <cmath>

namespace kestrix {

// Placeholder until the picture formatter lands: plain digits, no picture.
std::string FormatNumber(std::string_view picture, double value) {
    (void)picture;
    return std::to_string(static_cast<long long>(std::llround(value)));
}

std::string IntegerText(int64_t value) {
    return value < 0 ? "-" + std::to_string(-value) : " " + std::to_string(value);
}

}  // namespace kestrix

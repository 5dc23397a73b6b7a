#pragma once
// What a host call raised, by the name of its code.
#include <functional>
#include <optional>

#include "platform/seam/error_codes.h"

namespace kestrix::testing {

// The code of the HostError `action` raises; none when it raises nothing.
inline std::optional<ErrorCode> CodeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const HostError& e) {
        return static_cast<ErrorCode>(e.Code());
    }
    return std::nullopt;
}

inline ErrorCode CodeOf(const HostError& e) {
    return static_cast<ErrorCode>(e.Code());
}

// The number a code is reported by, as the error screen shows it.
constexpr int Number(ErrorCode code) {
    return static_cast<int>(code);
}

}  // namespace kestrix::testing

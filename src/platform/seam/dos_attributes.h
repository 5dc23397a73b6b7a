#pragma once
// The DOS attribute byte of a directory entry, and the questions asked of it.

#include <cstdint>

namespace kestrix {

enum class DosAttribute : uint8_t {
    ReadOnly = 1,
    Hidden = 2,
    System = 4,  // here: anything that is neither a regular file nor a directory
    Directory = 16,
    Archive = 32,
};

constexpr uint8_t Bit(DosAttribute a) {
    return static_cast<uint8_t>(a);
}

constexpr bool Has(uint8_t attribute, DosAttribute a) {
    return (attribute & Bit(a)) != 0;
}
constexpr bool IsReadOnly(uint8_t attribute) {
    return Has(attribute, DosAttribute::ReadOnly);
}
constexpr bool IsDirectory(uint8_t attribute) {
    return Has(attribute, DosAttribute::Directory);
}
constexpr bool IsSystem(uint8_t attribute) {
    return Has(attribute, DosAttribute::System);
}

// The attributes a copy is given: archive, and read-only when asked.
constexpr uint8_t kArchiveOnly = Bit(DosAttribute::Archive);
constexpr uint8_t kArchiveReadOnly = Bit(DosAttribute::Archive) | Bit(DosAttribute::ReadOnly);

}  // namespace kestrix

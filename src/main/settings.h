#pragma once
// The host settings read before the screen is taken: the memory budget, the
// printer, the command tail and the drives.

#include <optional>
#include <string>

#include "platform/devices/host_printer.h"
#include "platform/disk/drive_map.h"
#include "platform/seam/devices.h"

namespace kestrix {

// KESTRIX_MEMORY: a positive whole number of bytes; unset gives the default.
// nullopt when the value cannot be used.
std::optional<MemoryFigures> ParseMemorySetting(const std::optional<std::string>& value);

// The command-line arguments joined with single blanks.
std::string JoinArguments(int argc, const char* const* argv);

struct HostSettings {
    MemoryFigures memory;
    PrinterTarget printer;
};

// Reads KESTRIX_MEMORY and KESTRIX_PRINTER from the environment. On a value
// that cannot be used, `problem` holds one line saying so.
HostSettings ReadHostSettings(std::string& problem);

}  // namespace kestrix

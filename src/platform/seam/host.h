#pragma once
// The platform as the program sees it: the console and the device interfaces.

#include <cstdint>
#include <string>

#include "platform/seam/console.h"
#include "platform/seam/devices.h"
#include "platform/seam/disk.h"

namespace kestrix {

struct Host {
    Console& console;
    Keyboard& keyboard;
    Clock& clock;
    Sound& sound;
    Printer& printer;
    Disk& disk;
    MemoryFigures memory{};
    std::string commandTail;   // as typed: the arguments joined with single blanks
    uint32_t randomState = 1;  // Random and Reseed
};

}  // namespace kestrix

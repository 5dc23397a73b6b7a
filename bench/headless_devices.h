#pragma once
// Devices for benchmark runs without a terminal: no sound, no printer.

#include <string_view>

#include "platform/seam/devices.h"

namespace kestrix::bench {

class Silence : public Sound {
  public:
    void Tone(int, int) override {}
};

class NoPrinter : public Printer {
  public:
    void Write(std::string_view) override {}
    void Finish() override {}
};

}  // namespace kestrix::bench

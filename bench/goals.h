#pragma once
// One line for each goal a benchmark measures, in a form bench/run_all.sh
// gathers at its end: "goal: WHAT | VALUE | at most LIMIT | met".

#include <cstdio>
#include <string>

namespace kestrix::bench {

inline void PrintGoal(const std::string& what, double value, double limit, const char* unit) {
    std::printf("goal: %s | %.2f%s | at most %.2f%s | %s\n", what.c_str(), value, unit, limit, unit,
                value <= limit ? "met" : "NOT MET");
}

}  // namespace kestrix::bench

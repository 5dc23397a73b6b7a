/*
 * Turns environment values and program arguments into the settings the program starts with.
 * ReadHostSettings takes the memory budget, then the printer, and stops at the first unusable
 * value, so callers must look at problem before they rely on the result.
 */
#include "main/settings.h"

#include <unistd.h>

#include <cstdlib>

namespace kestrix {

namespace {

std::optional<std::string> Environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
}

}  // namespace

std::optional<MemoryFigures> ParseMemorySetting(const std::optional<std::string>& value) {
    MemoryFigures figures;
    if (!value) return figures;
    // At most 18 digits keeps stoll in range, as 999999999999999999 is below the 64-bit limit. The
    // digit test refuses signs and blanks, so "-5" fails here and "0" fails below.
    if (value->empty() || value->size() > 18 ||
        value->find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long long budget = std::stoll(*value);
    if (budget <= 0) return std::nullopt;
    figures.budget = budget;
    return figures;
}

std::string JoinArguments(int argc, const char* const* argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
    }
    return tail;
}

HostSettings ReadHostSettings(std::string& problem) {
    HostSettings settings;
    problem.clear();
    const auto memory = Environment("KESTRIX_MEMORY");
    if (const auto figures = ParseMemorySetting(memory)) {
        settings.memory = *figures;
    } else {
        // memory holds a value here, since an unset variable gives the default figures and skips
        // this branch.
        problem =
            "KESTRIX_MEMORY must be a positive whole number of bytes, not \"" + *memory + "\"";
        return settings;
    }
    const auto printer = Environment("KESTRIX_PRINTER");
    // lp is looked up only when the variable is unset; an empty value does not count as unset.
    if (const auto target = ParsePrinterSetting(printer, !printer && OnPath("lp"))) {
        settings.printer = *target;
    } else {
        problem = "KESTRIX_PRINTER must name a file or \"|command\"; it is empty";
        return settings;
    }
    return settings;
}

}  // namespace kestrix

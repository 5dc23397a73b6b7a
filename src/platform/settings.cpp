/*
 * Turns environment variables, arguments and the working directory into the settings the program
 * starts with. ReadHostSettings stops at the first value it cannot use and reports it through
 * problem, which stays empty on success. DriveMapFromEnvironment collects the drive roots, and
 * StartPlaceOf finds which of them holds the start directory, comparing canonical paths so that
 * links and dots do not matter.
 */
#include "platform/settings.h"

#include <unistd.h>

#include <cstdlib>

namespace kestrix {

namespace {

// Empty when the path does not exist or cannot be resolved. realpath allocates its result, so it
// is freed here once copied.
std::string Canonical(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return {};
    std::string out(real);
    std::free(real);
    return out;
}

std::optional<std::string> Environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
}

}  // namespace

std::optional<MemoryFigures> ParseMemorySetting(const std::optional<std::string>& value) {
    MemoryFigures figures;
    if (!value) return figures;
    // Eighteen digits at most keep stoll within range, as 999999999999999999 is below 2^63 - 1;
    // signs and blanks fail the digit test.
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
        // Only a set value can fail to parse, so memory holds one here.
        problem =
            "KESTRIX_MEMORY must be a positive whole number of bytes, not \"" + *memory + "\"";
        return settings;
    }
    const auto printer = Environment("KESTRIX_PRINTER");
    // The search for lp is made only when the variable is unset.
    if (const auto target = ParsePrinterSetting(printer, !printer && OnPath("lp"))) {
        settings.printer = *target;
    } else {
        problem = "KESTRIX_PRINTER must name a file or \"|command\"; it is empty";
        return settings;
    }
    return settings;
}

DriveMap DriveMapFromEnvironment() {
    DriveMap map;
    bool any = false;
    for (int i = 0; i < kDriveCount; ++i) {
        const std::string name = std::string("KESTRIX_DRIVE_") + static_cast<char>('A' + i);
        const char* value = std::getenv(name.c_str());
        if (value && *value) {
            map.roots[i] = value;
            any = true;
        }
    }
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd) {
        map.startDirectory = cwd;
        std::free(cwd);
    }
    // With no drive set, the working directory becomes drive C (index 2).
    if (!any) map.roots[2] = map.startDirectory;
    return map;
}

StartPlace StartPlaceOf(const DriveMap& map) {
    std::string start = map.startDirectory;
    if (start.empty()) {
        // No start given: the first drive there is, at its root.
        for (int i = 0; i < kDriveCount && start.empty(); ++i)
            if (map.roots[i]) start = *map.roots[i];
    }
    const std::string real = Canonical(start);
    StartPlace place;
    place.directory = real.empty() ? start : real;
    if (real.empty()) return place;
    size_t bestLength = 0;
    for (int i = 0; i < kDriveCount; ++i) {
        if (!map.roots[i]) continue;
        const std::string root = Canonical(*map.roots[i]);
        if (root.empty()) continue;
        // The slash test keeps a root of /home/a from holding /home/ab, while /home/a/x is held.
        const bool holds = real == root || root == "/" ||
                           (real.size() > root.size() && real.compare(0, root.size(), root) == 0 &&
                            real[root.size()] == '/');
        // The longest root wins, so a drive nested inside another is chosen; equal roots keep the
        // first drive letter.
        if (holds && (place.drive == 0 || root.size() > bestLength)) {
            place.drive = i + 1;
            bestLength = root.size();
        }
    }
    if (place.drive > 0 && real.size() > bestLength) place.relative = real.substr(bestLength);
    return place;
}

}  // namespace kestrix

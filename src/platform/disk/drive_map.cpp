/*
 * Builds the drive map from the environment, then finds which drive contains the start directory.
 * StartPlaceOf resolves the start and each root with realpath, so links and ".." cannot hide a
 * match when the paths are compared as text. A root that does not resolve is skipped; a start that
 * does not resolve leaves the drive 0.
 */
#include "platform/disk/drive_map.h"

#include <unistd.h>

#include <cstdlib>

namespace kestrix {

namespace {

std::string Canonical(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return {};
    std::string out(real);
    std::free(real);
    return out;
}

}  // namespace

DriveMap DriveMapFromEnvironment() {
    DriveMap map;
    bool any = false;
    for (int i = 0; i < kDriveCount; ++i) {
        const std::string name = std::string("KESTRIX_DRIVE_") + static_cast<char>('A' + i);
        const char* value = std::getenv(name.c_str());
        // A variable set to an empty string counts as not set.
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
        // The character after the root must be a slash: "/home/a" does not hold "/home/ab". Root
        // "/" is tested apart, as it already ends in one.
        const bool holds = real == root || root == "/" ||
                           (real.size() > root.size() && real.compare(0, root.size(), root) == 0 &&
                            real[root.size()] == '/');
        // Of nested roots the longest wins; of equal ones the first drive stays.
        if (holds && (place.drive == 0 || root.size() > bestLength)) {
            place.drive = i + 1;
            bestLength = root.size();
        }
    }
    if (place.drive > 0 && real.size() > bestLength) place.relative = real.substr(bestLength);
    return place;
}

}  // namespace kestrix

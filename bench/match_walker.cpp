// The least a search of a tree for .BAK files not newer than a date can do:
// read every directory once, depth first, each opened from its parent, and
// ask for the status of the files whose names match and of nothing else
// (the kind of each entry comes with its name). Prints each match's path.
//
// usage: match_walker ROOT YYYY-MM-DD   (matches: modified before that day's
//                                        local midnight)

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

namespace {

bool IsBak(std::string_view name) {
    if (name.size() < 4 || name[name.size() - 4] != '.') return false;
    const std::string_view ext = name.substr(name.size() - 3);
    return (ext[0] | 0x20) == 'b' && (ext[1] | 0x20) == 'a' && (ext[2] | 0x20) == 'k';
}

struct Walk {
    std::time_t before = 0;
    long matches = 0;
};

void WalkDirectory(int directory, std::string& path, Walk& walk) {
    DIR* listing = fdopendir(directory);
    if (listing == nullptr) {
        close(directory);
        return;
    }
    while (const dirent* e = readdir(listing)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        unsigned char type = e->d_type;
        struct stat st {};
        const bool wanted = IsBak(name);
        if (type == DT_UNKNOWN || (type == DT_REG && wanted)) {
            if (fstatat(dirfd(listing), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        const size_t length = path.size();
        path.append("/").append(name);
        if (type == DT_DIR) {
            const int sub =
                openat(dirfd(listing), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) WalkDirectory(sub, path, walk);
        } else if (type == DT_REG && wanted && st.st_mtim.tv_sec < walk.before) {
            std::printf("%s\n", path.c_str());
            ++walk.matches;
        }
        path.resize(length);
    }
    closedir(listing);
}

}  // namespace

int main(int argc, char** argv) {
    std::tm day{};
    if (argc != 3 ||
        std::sscanf(argv[2], "%d-%d-%d", &day.tm_year, &day.tm_mon, &day.tm_mday) != 3) {
        std::fprintf(stderr, "usage: %s ROOT YYYY-MM-DD\n", argv[0]);
        return 2;
    }
    day.tm_year -= 1900;
    day.tm_mon -= 1;
    day.tm_isdst = -1;
    Walk walk;
    walk.before = std::mktime(&day);
    const int root = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::string path = argv[1];
    WalkDirectory(root, path, walk);
    return 0;
}

#pragma once
// DOS paths of a chosen length, for the rows that must fit them.
#include <string>

namespace kestrix::testing {

// A DOS path of exactly `length` characters (at least the drive, a backslash
// and `name`): directories of up to eight letters under C:, then `name`.
inline std::string DosPathOf(size_t length, const std::string& name = "INDEX.JS") {
    std::string path = "C:";
    char letter = 'A';
    while (path.size() + 1 + name.size() < length) {
        const size_t room = length - path.size() - 1 - name.size();
        // Room for one more directory after this one, or this one takes it all.
        const size_t take = room >= 11 ? 8 : room - 1;
        path += "\\" + std::string(take, letter);
        letter = letter == 'Z' ? 'A' : static_cast<char>(letter + 1);
    }
    return path + "\\" + name;
}

}  // namespace kestrix::testing

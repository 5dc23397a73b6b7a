#pragma once
// The grammar of DOS paths ("C:\DIR\NAME.EXT", relative forms, "." and "..")
// and the host-name tokens that name a host entry exactly.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrix {

// A DOS path taken apart: the drive (1 for A), the directories from its root
// and the last component (empty when the path names a directory itself).
struct ParsedPath {
    int drive = 0;
    std::vector<std::string> directories;
    std::string leaf;
};

// The drive letter a path names before its colon (0: none) and the rest.
// Raises BadFileName when the character before the colon is no letter.
struct DrivePrefix {
    char letter = 0;
    std::string_view rest;
};
DrivePrefix SplitDrive(std::string_view path);

// Whether the part after the drive starts at the root.
inline bool StartsAtRoot(std::string_view rest) {
    return !rest.empty() && rest.front() == '\\';
}

// Adds the components of `rest` to `parsed`, whose directories hold where a
// relative path starts. With `wantLeaf` the last component becomes the leaf
// (a host-name token is accepted there only). Raises BadFileName for a component that
// is no DOS name.
void ParseComponents(std::string_view rest, bool wantLeaf, ParsedPath& parsed);

// "C:\" and the components joined by backslashes.
std::string DosPathOf(int drive, const std::vector<std::string>& components);

// A path component that names a host name exactly: "<" hex digits ">". The
// brackets cannot appear in a DOS name, so no typed name is ever read this way.
std::string EncodeHostName(std::string_view host);
bool IsEncoded(std::string_view component);
// The host name of a token; only plain visible names and the program's own
// temporary names, never a way out of the directory (raises BadFileName).
std::string DecodeHostName(std::string_view component);
// The hidden name a copy is written under before it is put in place, and
// whether a host name is one.
std::string TemporaryName(uint32_t number);
bool IsTemporaryName(std::string_view host);
// A directory path (with or without its last backslash) and a token.
std::string JoinToken(std::string_view directory, std::string_view host);

}  // namespace kestrix

/*
 * Takes DOS paths apart and carries exact host names through them as hex tokens. SplitDrive
 * removes the drive, then ParseComponents adds the rest to the directories already in `parsed`, so
 * for a relative path the caller fills those in first. Ordinary parts are stored in the form
 * ValidDosForm gives, while a token is checked by DecodeHostName but stored still encoded.
 * DecodeHostName refuses hidden names except those IsTemporaryName recognises.
 */
#include "platform/disk/dos_path.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/disk/dos_names.h"
#include "platform/seam/drive_letters.h"
#include "platform/seam/error_codes.h"

namespace kestrix {

namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

DrivePrefix SplitDrive(std::string_view path) {
    DrivePrefix prefix;
    prefix.rest = path;
    if (path.size() < 2 || path[1] != ':') return prefix;
    if (!IsLetter(path[0])) Raise(ErrorCode::BadFileName, std::string(path));
    prefix.letter = path[0];
    prefix.rest.remove_prefix(2);
    return prefix;
}

void ParseComponents(std::string_view rest, bool wantLeaf, ParsedPath& parsed) {
    // Paths are parsed for every directory a search lists: no list of parts
    // is made, and the directories grow once.
    const auto separators = static_cast<size_t>(std::count(rest.begin(), rest.end(), '\\'));
    parsed.directories.reserve(parsed.directories.size() + separators + 1);
    for (size_t start = 0; start <= rest.size();) {
        const size_t end = std::min(rest.find('\\', start), rest.size());
        const std::string_view part = rest.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        // Trailing backslashes do not count: NAME in "DIR\NAME\" is still last. In "NAME\." it is
        // not, so it first goes to the directories.
        const bool last = rest.find_first_not_of('\\', end) == std::string_view::npos;
        if (part == ".") continue;
        if (part == "..") {
            // At the root ".." has no effect, so a path cannot climb above it.
            if (!parsed.directories.empty()) parsed.directories.pop_back();
            continue;
        }
        if (IsEncoded(part)) {
            if (!last || !wantLeaf) Raise(ErrorCode::BadFileName, std::string(part));
            DecodeHostName(part);  // refuses what it cannot be
            parsed.leaf = part;
            continue;
        }
        auto form = ValidDosForm(part);
        if (!form) Raise(ErrorCode::BadFileName, std::string(part));
        if (last && wantLeaf)
            parsed.leaf = std::move(*form);
        else
            parsed.directories.push_back(std::move(*form));
    }
    // "X:\DIR\.." names a directory: its last directory becomes the leaf.
    if (wantLeaf && parsed.leaf.empty() && !parsed.directories.empty()) {
        // For "\A\B\.." A and B are pushed, B is popped, and A moves here.
        parsed.leaf = parsed.directories.back();
        parsed.directories.pop_back();
    }
}

std::string DosPathOf(int drive, const std::vector<std::string>& components) {
    std::string path = std::string(1, DriveLetter(drive)) + ":\\";
    for (size_t i = 0; i < components.size(); ++i) {
        if (i) path += '\\';
        path += components[i];
    }
    return path;
}

std::string EncodeHostName(std::string_view host) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "<";
    // Unsigned, so that bytes from 128 up give indexes 0 to 15; a negative char would index before
    // the table.
    for (unsigned char c : host) {
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
    out.push_back('>');
    return out;
}

bool IsEncoded(std::string_view component) {
    return !component.empty() && component.front() == '<';
}

std::string DecodeHostName(std::string_view component) {
    // Two brackets and two digits a byte make the length even and at least 4, which also keeps
    // `host` non-empty for front() below.
    if (component.size() < 4 || component.back() != '>' || component.size() % 2 != 0)
        Raise(ErrorCode::BadFileName, std::string(component));
    std::string host;
    for (size_t i = 1; i + 1 < component.size(); i += 2) {
        const int hi = HexValue(component[i]);
        const int lo = HexValue(component[i + 1]);
        if (hi < 0 || lo < 0) Raise(ErrorCode::BadFileName, std::string(component));
        // "<41>" gives 4 * 16 + 1 = 65, the letter A.
        host.push_back(static_cast<char>(hi * 16 + lo));
    }
    // The leading dot also catches "." and "..", which would name a directory other than an entry
    // in this one.
    const bool hidden = host.front() == '.' && !IsTemporaryName(host);
    if (host.size() > NAME_MAX || hidden || host.find('/') != std::string::npos ||
        host.find('\0') != std::string::npos)
        Raise(ErrorCode::BadFileName, std::string(component));
    return host;
}

namespace {
constexpr std::string_view kTemporaryPrefix = ".kestrix-copy-";
constexpr std::string_view kTemporarySuffix = ".tmp";
}  // namespace

std::string TemporaryName(uint32_t number) {
    // Eight digits and the terminator: a 32-bit number never needs more.
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", number);
    return std::string(kTemporaryPrefix) + digits + std::string(kTemporarySuffix);
}

bool IsTemporaryName(std::string_view host) {
    // The exact length, 14 + 8 + 4 = 26, is tested first so that prefix and suffix cannot overlap
    // and eight characters lie between them. Lower-case digits fail below, as TemporaryName writes
    // upper case.
    const size_t length = kTemporaryPrefix.size() + 8 + kTemporarySuffix.size();
    if (host.size() != length || !host.starts_with(kTemporaryPrefix) ||
        !host.ends_with(kTemporarySuffix))
        return false;
    const std::string_view digits = host.substr(kTemporaryPrefix.size(), 8);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

std::string JoinToken(std::string_view directory, std::string_view host) {
    std::string joined(directory);
    // An empty directory also gets a backslash, so the result then starts at the root.
    if (joined.empty() || joined.back() != '\\') joined += '\\';
    return joined + EncodeHostName(host);
}

}  // namespace kestrix

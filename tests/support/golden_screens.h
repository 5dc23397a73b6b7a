#pragma once
// Screens kept as text beside the tests: a test draws its screens and
// compares them with the file, section by section. With KESTRIX_UPDATE_GOLDEN
// set, the test writes the file afresh instead (review the difference before
// committing it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/seam/console.h"
#include "platform/seam/cp437.h"

namespace kestrix::testing {

inline std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// The rows of `page` that differ from a cleared page: each row's glyphs, then
// its foreground and background colours, one digit (base 32) a cell.
inline std::string ChangedRows(const TextPage& page) {
    constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    const Cell blank{};
    std::ostringstream out;
    for (int r = 0; r < kRows; ++r) {
        std::string glyphs, fg, bg;
        bool changed = false;
        for (int c = 0; c < kColumns; ++c) {
            const Cell& cell = page[static_cast<size_t>(r) * kColumns + static_cast<size_t>(c)];
            changed = changed || !(cell == blank);
            glyphs += Utf8(Cp437ToUnicode(cell.ch));
            fg += kDigits[cell.fg % 32];
            bg += kDigits[cell.bg % 32];
        }
        if (!changed) continue;
        const std::string row = (r + 1 < 10 ? "0" : "") + std::to_string(r + 1);
        out << row << " |" << glyphs << "|\n   fg " << fg << "\n   bg " << bg << '\n';
    }
    return out.str();
}

// The sections of a golden file: "== name" lines, each followed by its text.
inline std::map<std::string, std::string> GoldenSections(const std::string& path) {
    std::map<std::string, std::string> sections;
    std::ifstream in(path);
    std::string line, name;
    while (std::getline(in, line)) {
        if (line.rfind("== ", 0) == 0) {
            name = line.substr(3);
            sections[name];
        } else if (!name.empty()) {
            sections[name] += line + '\n';
        }
    }
    return sections;
}

// Compares each named screen with its section of tests/<file>, or writes
// the file when KESTRIX_UPDATE_GOLDEN is set.
inline void ExpectGoldenScreens(const std::string& file,
                                const std::vector<std::pair<std::string, std::string>>& screens) {
    const std::string path = std::string(KESTRIX_SOURCE_DIR) + "/tests/" + file;
    if (std::getenv("KESTRIX_UPDATE_GOLDEN") != nullptr) {
        std::ofstream out(path, std::ios::trunc);
        for (const auto& [name, text] : screens) out << "== " << name << '\n' << text;
        ASSERT_TRUE(out.good()) << path;
        return;
    }
    const std::map<std::string, std::string> golden = GoldenSections(path);
    ASSERT_FALSE(golden.empty()) << "no golden screens in " << path;
    EXPECT_EQ(golden.size(), screens.size()) << "screens in " << path;
    for (const auto& [name, text] : screens) {
        const auto kept = golden.find(name);
        if (kept == golden.end()) {
            ADD_FAILURE() << "no golden screen " << name << " in " << path;
            continue;
        }
        EXPECT_EQ(text, kept->second) << "screen " << name;
    }
}

}  // namespace kestrix::testing

#pragma once
// Reading screens in tests: the frames the front end was shown, and texts
// with their colour entries checked cell by cell.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/seam/console.h"
#include "screens/colour_entries.h"
#include "state/global_state.h"

namespace kestrix::testing {

// Keeps a copy of the shown text page each time the program brings the
// device up to date (when it polls a key or pauses).
class FrameRecorder : public FrontEnd {
  public:
    std::vector<TextPage> frames;
    void Present(const Console& console) override {
        TextPage page{};
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c)
                page[static_cast<size_t>(r - 1) * kColumns + c - 1] = console.ShownCell(r, c);
        frames.push_back(page);
    }
};

inline TextPage WrittenPage(const Console& console) {
    TextPage page{};
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c)
            page[static_cast<size_t>(r - 1) * kColumns + c - 1] = console.WrittenCell(r, c);
    return page;
}

inline const Cell& At(const TextPage& page, int row, int column) {
    return page[static_cast<size_t>(row - 1) * kColumns + column - 1];
}

inline std::string TextOf(const TextPage& page, int row, int column, int length) {
    std::string s;
    for (int c = column; c < column + length; ++c) s += static_cast<char>(At(page, row, c).ch);
    return s;
}

// A text expected from (row, column) in colour entry `entry` (0: any colour).
struct Segment {
    int row, column, entry;
    std::string text;
};

inline bool InEntry(const GlobalState& g, const Cell& cell, int entry) {
    const auto e = static_cast<size_t>(entry);
    return cell.fg == g.ColourScheme.ColourFg[e] && cell.bg == g.ColourScheme.ColourBg[e];
}
inline bool InEntry(const GlobalState& g, const Cell& cell, ColourEntry entry) {
    return InEntry(g, cell, Index(entry));
}

// Later segments overlay earlier ones, as the key letters overlay a template.
inline void ExpectSegments(const GlobalState& g, const TextPage& page,
                           const std::vector<Segment>& segments, const std::string& label) {
    std::map<std::pair<int, int>, std::pair<char, int>> expected;
    for (const Segment& s : segments)
        for (size_t i = 0; i < s.text.size(); ++i)
            expected[{s.row, s.column + static_cast<int>(i)}] = {s.text[i], s.entry};
    for (const auto& [where, want] : expected) {
        const Cell& cell = At(page, where.first, where.second);
        EXPECT_EQ(static_cast<int>(cell.ch), static_cast<int>(static_cast<uint8_t>(want.first)))
            << label << " char at (" << where.first << "," << where.second << ")";
        if (want.second != 0) {
            EXPECT_TRUE(InEntry(g, cell, want.second))
                << label << " colour at (" << where.first << "," << where.second
                << "): " << int(cell.fg) << "/" << int(cell.bg) << " not entry " << want.second;
        }
    }
}

}  // namespace kestrix::testing

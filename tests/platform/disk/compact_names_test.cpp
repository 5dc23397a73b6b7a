#include "platform/disk/compact_names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/disk/dos_names.h"

namespace kestrix {
namespace {

std::map<std::string, std::string> NamesOf(const DosNameTable& t) {
    std::map<std::string, std::string> names;
    for (uint32_t i = 0; i < t.size(); ++i) {
        const DosNameTable::HeldName n = t.Held(i);
        names[std::string(n.host)] = std::string(n.dos);
    }
    return names;
}

// A table of aliases, one unrepeatable (named after the first reading), and
// a host name longer than any DOS name.
DosNameTable Sample() {
    DosNameTable t;
    t.Add({"Long Name B.txt", "plain.txt", std::string(200, 'x') + ".bak"});
    t.Add({"Long Name A.txt"});
    t.NoteInode(t.Position("plain.txt"), 41);
    t.NoteListed("LONGNA~1.TXT", 42);
    return t;
}

// Cut down, the names, their notes and what a fresh naming could not give
// again are the full table's, and come back whole.
TEST(CompactNames, HoldWhatTheFullTableHeld) {
    const DosNameTable full = Sample();
    CompactNames c(full, 7);
    EXPECT_EQ(c.Session(), 7u);
    EXPECT_EQ(c.size(), 4u);
    EXPECT_TRUE(c.HoldsUnrepeatable());
    for (const auto& [host, dos] : NamesOf(full)) {
        EXPECT_EQ(c.HostName(dos), host);
        EXPECT_EQ(c.DosName(host), dos);
    }
    EXPECT_FALSE(c.HostName("PLAIN~1.TXT"));
    std::string_view host;
    uint64_t listed = 0;
    ASSERT_TRUE(c.Listed("LONGNA~1.TXT", host, listed));
    EXPECT_EQ(host, "Long Name B.txt");
    EXPECT_EQ(listed, 42u);
    c.NoteListed("PLAIN.TXT", 43);
    EXPECT_EQ(c.InodeOf("PLAIN.TXT"), 41u);  // looked at, still there to take
    EXPECT_EQ(full.InodeOf("PLAIN.TXT"), 41u);
    EXPECT_EQ(c.TakeInode("PLAIN.TXT"), 41u);
    EXPECT_EQ(c.TakeInode("PLAIN.TXT"), 0u);
    EXPECT_EQ(c.InodeOf("PLAIN.TXT"), 0u);

    DosNameTable again = c.Table();
    EXPECT_EQ(NamesOf(again), NamesOf(full));
    EXPECT_TRUE(again.HoldsUnrepeatable());
    ASSERT_TRUE(again.Listed("PLAIN.TXT", host, listed));
    EXPECT_EQ(listed, 43u);
    EXPECT_EQ(again.TakeInode("PLAIN.TXT"), 0u);
    // A name added to the table made full again meets the names it holds.
    again.Add({"Long Name C.txt"});
    EXPECT_EQ(again.DosName("Long Name C.txt"), "LONGNA~3.TXT");
}

// Retained keeps what the full table's Retain keeps, whatever is asked for.
TEST(CompactNames, RetainAsTheFullTableDoes) {
    const std::vector<std::vector<std::string>> kept = {
        {}, {"PLAIN.TXT"}, {"LONGNA~1.TXT", "LONGNA~1.TXT", "NOT.HERE"}, {"LONGNA~2.TXT"}};
    for (const auto& names : kept) {
        DosNameTable full = Sample();
        const CompactNames c(full, 1);
        full.Retain(names);
        const CompactNames retained = c.Retained(names);
        EXPECT_EQ(NamesOf(retained.Table()), NamesOf(full)) << names.size();
        EXPECT_EQ(retained.Session(), 1u);
    }
}

}  // namespace
}  // namespace kestrix

#include "platform/disk/dos_names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kestrix {
namespace {

std::string DosOf(const DosNameTable& t, const std::string& host) {
    const auto dos = t.DosName(host);
    return dos ? std::string(*dos) : "(none)";
}

TEST(DosNames, ValidForms) {
    const struct {
        const char* name;
        const char* form;  // nullptr: not a DOS name
    } cases[] = {
        {"readme", "README"},
        {"a.b", "A.B"},
        {"AUTOEXEC.BAT", "AUTOEXEC.BAT"},
        {"x~1.t_t", "X~1.T_T"},
        {"{}()@^.`!#", "{}()@^.`!#"},
        {"NINECHARS", nullptr},
        {"a.four", nullptr},
        {"a.b.c", nullptr},
        {".profile", nullptr},
        {"a b", nullptr},
        {"trail.", nullptr},
        {"caf\xc3\xa9", nullptr},
        {"a+b", nullptr},
        {"", nullptr},
        {"*.*", nullptr},
    };
    for (const auto& c : cases) {
        const auto form = ValidDosForm(c.name);
        EXPECT_EQ(form.has_value(), c.form != nullptr) << c.name;
        if (form && c.form) {
            EXPECT_EQ(*form, c.form);
        }
    }
}

TEST(DosNames, AliasNumbersShortenTheBasisAndSkipTakenNames) {
    DosNameTable t;
    std::vector<std::string> hosts;
    hosts.reserve(13);
    for (int i = 0; i < 12; ++i) hosts.push_back("Photograph " + std::to_string(100 + i) + ".jpeg");
    hosts.push_back("PHOTOG~3.JPE");  // a plain name that an alias must not take
    t.Add(hosts);
    EXPECT_EQ(DosOf(t, "PHOTOG~3.JPE"), "PHOTOG~3.JPE");
    EXPECT_EQ(DosOf(t, "Photograph 100.jpeg"), "PHOTOG~1.JPE");
    EXPECT_EQ(DosOf(t, "Photograph 101.jpeg"), "PHOTOG~2.JPE");
    EXPECT_EQ(DosOf(t, "Photograph 102.jpeg"), "PHOTOG~4.JPE");
    EXPECT_EQ(DosOf(t, "Photograph 107.jpeg"), "PHOTOG~9.JPE");
    EXPECT_EQ(DosOf(t, "Photograph 108.jpeg"), "PHOTO~10.JPE");
    EXPECT_EQ(DosOf(t, "Photograph 111.jpeg"), "PHOTO~13.JPE");
    EXPECT_EQ(std::string(*t.HostName("PHOTO~13.JPE")), "Photograph 111.jpeg");
}

// Names given one at a time, as copies are renamed into a directory, get the
// aliases Add gives them, also around names a listing gave in between.
TEST(DosNames, NamesAddedOneAtATimeGetTheAliasesAddWouldGive) {
    DosNameTable numbered;
    DosNameTable added;
    DosNameTable::Numbering numbering;
    std::vector<std::string> hosts;
    for (int i = 0; i < 40; ++i) {
        if (i == 5) {
            const std::vector<std::string> listed = {"PHOTOG~8.JPE", "Photograph 999.jpeg"};
            numbered.Add(listed);
            added.Add(listed);
            hosts.insert(hosts.end(), listed.begin(), listed.end());
        }
        hosts.push_back("Photograph " + std::to_string(100 + i) + ".jpeg");
        numbered.AddNumbered(hosts.back(), numbering);
        added.Add({hosts.back()});
    }
    numbered.AddNumbered("Photograph 100.jpeg", numbering);  // named already: no change
    EXPECT_EQ(numbered.size(), added.size());
    for (const std::string& host : hosts) EXPECT_EQ(DosOf(numbered, host), DosOf(added, host));
    EXPECT_EQ(DosOf(numbered, "Photograph 999.jpeg"), "PHOTOG~6.JPE");
    EXPECT_EQ(DosOf(numbered, "Photograph 105.jpeg"), "PHOTOG~7.JPE");
    EXPECT_EQ(DosOf(numbered, "Photograph 106.jpeg"), "PHOTOG~9.JPE");
    EXPECT_EQ(DosOf(numbered, "Photograph 139.jpeg"), "PHOTO~42.JPE");
}

TEST(DosNames, LaterNamesNeverDisturbEarlierOnes) {
    DosNameTable t;
    t.Add({"readme", "Long Name B.txt"});
    std::vector<std::string> more;
    more.reserve(1002);
    for (int i = 0; i < 1000; ++i)
        more.push_back("other file " + std::to_string(i));  // grows the index
    more.push_back("README");
    more.push_back("Long Name A.txt");
    t.Add(more);
    EXPECT_EQ(DosOf(t, "readme"), "README");
    EXPECT_EQ(DosOf(t, "README"), "README~1");
    EXPECT_EQ(DosOf(t, "Long Name B.txt"), "LONGNA~1.TXT");
    EXPECT_EQ(DosOf(t, "Long Name A.txt"), "LONGNA~2.TXT");
    EXPECT_EQ(t.size(), 1004u);
    for (int i = 0; i < 1000; ++i) {
        const std::string host = "other file " + std::to_string(i);
        const auto dos = t.DosName(host);
        ASSERT_TRUE(dos) << host;
        EXPECT_EQ(std::string(*t.HostName(*dos)), host);
    }
}

TEST(DosNames, RetainedNamesHoldAndForgottenOnesAreNamedAfreshAroundThem) {
    DosNameTable t;
    t.Add({"Long Name A.txt", "Long Name B.txt", "Long Name C.txt", "plain.txt"});
    t.Retain({"LONGNA~2.TXT", "NOSUCH.TXT", "LONGNA~2.TXT"});
    EXPECT_EQ(t.size(), 1u);
    EXPECT_EQ(DosOf(t, "Long Name B.txt"), "LONGNA~2.TXT");
    EXPECT_FALSE(t.DosName("Long Name A.txt"));
    EXPECT_FALSE(t.HostName("PLAIN.TXT"));
    t.Add({"Long Name A.txt", "Long Name C.txt", "Long Name D.txt", "plain.txt"});
    EXPECT_EQ(DosOf(t, "Long Name B.txt"), "LONGNA~2.TXT");
    EXPECT_EQ(DosOf(t, "Long Name A.txt"), "LONGNA~1.TXT");
    EXPECT_EQ(DosOf(t, "Long Name C.txt"), "LONGNA~3.TXT");
    EXPECT_EQ(DosOf(t, "Long Name D.txt"), "LONGNA~4.TXT");
    EXPECT_EQ(DosOf(t, "plain.txt"), "PLAIN.TXT");
    // Named after the table's first names, their aliases are kept.
    t.Retain({});
    EXPECT_EQ(t.size(), 3u);
    DosNameTable u;
    u.Add({"Long Name A.txt", "plain.txt"});
    u.Retain({});
    EXPECT_EQ(u.size(), 0u);
}

// Keeping every name leaves the table as it was; a name given twice still
// counts once, so the name left out goes.
TEST(DosNames, RetainingEveryNameKeepsThemAllAndRepeatsCountOnce) {
    DosNameTable t;
    t.Add({"Long Name A.txt", "plain.txt", "SUB"});
    t.Retain({"SUB", "LONGNA~1.TXT", "PLAIN.TXT"});
    EXPECT_EQ(t.size(), 3u);
    EXPECT_EQ(DosOf(t, "Long Name A.txt"), "LONGNA~1.TXT");
    EXPECT_EQ(DosOf(t, "plain.txt"), "PLAIN.TXT");
    EXPECT_EQ(DosOf(t, "SUB"), "SUB");
    t.Retain({"SUB", "SUB", "PLAIN.TXT"});
    EXPECT_EQ(t.size(), 2u);
    EXPECT_FALSE(t.DosName("Long Name A.txt"));
    EXPECT_EQ(DosOf(t, "SUB"), "SUB");
}

// Forgetting a name must not change the name it gets when it is read again:
// the names a fresh naming of the directory would give otherwise stay.
TEST(DosNames, AForgottenNameIsNamedAgainAsItWas) {
    const struct {
        std::vector<std::vector<std::string>> readings;  // the names new at each reading
        std::vector<std::string> kept;
    } cases[] = {
        // Two names of one form: neither shows as it; keeping one must not let the other.
        {{{"REPORT.BAK", "report.bak"}}, {"REPORT~1.BAK"}},
        {{{"REPORT.BAK", "report.bak"}}, {}},
        {{{"Report.bak", "REPORT.BAK", "report.bak", "other.txt"}}, {"REPORT~2.BAK"}},
        // Named in another order than a fresh naming would take.
        {{{"Long Name B.txt"}, {"Long Name A.txt"}}, {}},
        {{{"Long Name B.txt", "x.txt"}, {"Long Name A.txt", "Long Name C.txt"}}, {"X.TXT"}},
        // Named together, in sorted order: forgotten and named again alike.
        {{{"Long Name A.txt", "Long Name B.txt", "Long Name C.txt"}}, {"LONGNA~2.TXT"}},
    };
    for (const auto& c : cases) {
        DosNameTable t;
        std::vector<std::string> all;
        for (const auto& reading : c.readings) {
            t.Add(reading);
            all.insert(all.end(), reading.begin(), reading.end());
        }
        std::map<std::string, std::string> before;
        for (const std::string& host : all) before[host] = DosOf(t, host);
        t.Retain(c.kept);
        t.Add(all);
        for (const auto& [host, dos] : before) EXPECT_EQ(DosOf(t, host), dos) << host;
    }
}

TEST(DosNames, Patterns) {
    const struct {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"A.TXT", "*.*", true},      {"README", "*.*", true},     {".", "*.*", true},
        {"A.TXT", "*.TXT", true},    {"A.TXT", "?.T?T", true},    {"AB.TXT", "?.TXT", false},
        {"README", "*", true},       {"A.TXT", "*", false},       {"A.TX", "*.TX?", true},
        {"FILE.BAK", "F*.B*", true}, {"FILE.BAK", "G*.*", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

}  // namespace
}  // namespace kestrix

#pragma once
// Host names as DOS shows them: upper-case 8.3 names, and BASIS~N.EXT aliases
// for every host name that is not one, kept stable for a directory once given.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrix {

bool IsDosNameCharacter(char c);

// The upper-cased name when it is a valid 8.3 DOS name, else nullopt.
std::optional<std::string> ValidDosForm(std::string_view name);

// Does an 8.3 name (upper case) fit a pattern with "?" and "*"?
bool MatchesDosPattern(std::string_view name, std::string_view pattern);

// The DOS names of one directory. Names once given hold for the table's life;
// new host names are named in sorted order of host names.
class DosNameTable {
  public:
    // Names every host name not yet named. A name whose valid upper-case form
    // is unique among the new names and not yet taken shows as that form;
    // the others get aliases.
    void Add(std::vector<std::string> hostNames);
    // nullptr when the host name has no DOS name yet.
    const std::string* DosName(std::string_view hostName) const;
    const std::string* HostName(std::string_view dosName) const;
    size_t size() const { return hostToDos_.size(); }

  private:
    std::string Alias(std::string_view hostName);

    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, std::string, Hash, std::equal_to<>>;
    Map hostToDos_;
    Map dosToHost_;
    // Per basis and extension, the smallest number that may still be free.
    std::unordered_map<std::string, int, Hash, std::equal_to<>> nextNumber_;
};

}  // namespace kestrix

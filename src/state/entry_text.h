#pragma once
// Small helpers the runs share for reading table entries and paths.
#include <string>

#include "state/global_state.h"

namespace kestrix {

// The entry's path without its trailing blanks or NULs; empty for an unused slot.
std::string EntryPath(const MatchEntry& entry);
// The attr cell as text ("**", "RO", or the attribute character and a blank).
std::string EntryAttr(const MatchEntry& entry);
bool IsMarked(const MatchEntry& entry);
bool IsWritableEntry(const MatchEntry& entry);
bool IsReadOnlyEntry(const MatchEntry& entry);
void MarkEntry(MatchEntry& entry, const char* marker);
// Makes the drive of `directory` current again; an empty text changes nothing.
void ReturnToDrive(GlobalState& g, const std::string& directory);
// The identity the search recorded for slot i, or nullptr when it has none.
const MatchIdentity* RecordedIdentity(const GlobalState& g, int slot);

}  // namespace kestrix

#pragma once
// The screen names of the title plate; the values are their numbers.

namespace kestrix {

enum class ScreenTitle : int {
    DriveSelect = 1,
    ExtensionSelect = 2,
    ExtensionSearch = 3,
    MatchingFiles = 4,
    ReadOnlyFiles = 5,
    GroupOperation = 6,  // "GROUP DELETE", "GROUP MOVE" or "GROUP COPY", by FileOperation
    FileDelete = 7,
    GroupProcess = 8,
    DestinationPath = 9,
    FileMove = 10,
    TotalStatistics = 11,
    Caution = 12,
    IndividualFile = 13,
    ValidPath = 14,
    FileCopy = 15,
};

}  // namespace kestrix

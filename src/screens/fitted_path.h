#pragma once
// A path written into a row of fixed width: one too long for it loses its
// middle, so that the drive and the file name, what tells a file apart, stay
// in view and nothing runs past the row onto the next.
#include <string>
#include <string_view>

namespace kestrix {

// What stands for the left-out middle of a shortened path: three dots, which
// every terminal shows and which no DOS path holds.
inline constexpr std::string_view kPathGap = "...";

// The cells of a path in a row of the list and of the individual run:
// columns 18 to 78, the last one that clearing the work area reaches.
inline constexpr int kRowPathWidth = 61;

// `path` as it fits `width` cells: unchanged when it fits; otherwise its
// first part (the drive) and as many leading directories as fit, the gap,
// then as many trailing directories as fit and the file name. A file name
// too long for the row keeps its end, where its extension stands.
// `separator` is the path's own: a backslash for a DOS path, a slash for a
// host path.
std::string FittedPath(std::string_view path, int width, char separator = '\\');

}  // namespace kestrix

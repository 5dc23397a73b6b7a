/*
 * Creates a drive's root directory, parents included, and hands the path back so FileOpsProgram's
 * initializer list can use it inline.
 */
#include "support/fileops_fixture.h"

#include <filesystem>

namespace kestrix::testing {

const std::string& FileOpsProgram::MakeDirs(const std::string& dir) {
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace kestrix::testing

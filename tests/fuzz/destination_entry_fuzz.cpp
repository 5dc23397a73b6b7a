// Any keys at the destination editor: it ends (accepting or on Escape) without
// an error, accepts only an existing directory of a drive in at most 64
// characters, and leaves the drives' trees as they were.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/drive_check.h"
#include "fuzz_support.h"
#include "screens/colour_scheme.h"
#include "screens/destination_entry.h"
#include "support/flow_drives.h"

namespace kestrix {
namespace {

using fuzz::Require;
using testing::Extended;
using testing::FlowDrives;
using testing::TestProgram;

// Bytes to keys: four bytes stand for Enter, Backspace, Escape and "an
// extended key, the next byte its scan code"; NUL makes no key.
void TypeKeys(testing::ScriptedKeyboard& keys, const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        switch (data[i]) {
            case 0xF0:
                keys.Type(testing::kEnter);
                break;
            case 0xF1:
                keys.Type(testing::kBackspace);
                break;
            case 0xF2:
                keys.Type(testing::kEscape);
                break;
            case 0xF3:
                if (i + 1 < size) keys.Type(Extended(data[++i]));
                break;
            case 0:
                break;
            default:
                keys.Type(std::string(1, static_cast<char>(data[i])));
        }
    }
    keys.Type(testing::kEscape);  // so that every input ends
}

void Edit(const FlowDrives& drives, const uint8_t* data, size_t size) {
    TestProgram p(drives.Map());
    GlobalState& g = p.g;
    g.StartDirectory = p.disk->CurrentDirectory();
    InitColourScheme(g);
    g.IndividualMode = size > 0 && data[0] % 2 == 1;
    TypeKeys(p.keys, data, size);
    if (!EnterDestination(g)) return;
    const std::string& d = g.DestinationPath;
    Require(!d.empty() && d.size() <= 64 && d.back() == '\\', "an accepted path of a bad shape");
    Require(g.CurrentDrive >= 1 && g.CurrentDrive <= 6, "the destination's drive out of range");
    Require(
        DriveCheck(g, g.StartDirectory, d, DriveCheckMode::DirectoryExists) == DriveCheckResult::Ok,
        "an accepted destination that is not a directory");
}

}  // namespace
}  // namespace kestrix

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kestrix::testing::FlowDrives drives;
    static const auto before = kestrix::fuzz::TreeOf(drives.root.path());
    if (size > 512) return 0;
    kestrix::Edit(drives, data, size);
    kestrix::fuzz::Require(kestrix::fuzz::TreeOf(drives.root.path()) == before,
                           "the editor left the drives changed");
    return 0;
}

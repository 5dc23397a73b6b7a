#include "platform/devices/alsa_sound.h"

#include <gtest/gtest.h>

namespace kestrix {
namespace {

// Whether a sound device opens here or not, each tone is either played or
// answered by exactly one ring of the bell, and an empty tone makes no sound.
TEST(AlsaSound, PlaysOrRingsTheBellOnce) {
    int bells = 0;
    AlsaSound sound([&] { ++bells; });
    sound.Tone(400, 0);
    EXPECT_EQ(bells, 0);
    sound.Tone(1100, 1);
    EXPECT_LE(bells, 1);
    const int afterFirst = bells;
    sound.Tone(600, 1);
    EXPECT_EQ(bells, 2 * afterFirst);  // the device, once found or not, stays so
}

}  // namespace
}  // namespace kestrix

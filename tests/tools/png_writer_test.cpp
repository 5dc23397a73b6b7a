/*
 * Writes one palette picture to a PNG file and checks its header fields, then checks that a path
 * in a missing directory gives false.
 */
#include "pictures/png_writer.h"

#include <gtest/gtest.h>

#include "support/fakes.h"

namespace kestrix {
namespace {

TEST(PngWriter, WritesAPaletteImageOfThePictureSizeAndReportsFailure) {
    testing::TempDir dir;
    Picture picture(640, 400);
    picture.At(10, 10) = 15;
    ASSERT_TRUE(WritePng(picture, dir / "page.png"));
    const std::string bytes = dir.Read("page.png");
    // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes, so the offsets read below all
    // exist.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    auto be32 = [&](size_t at) {
        return (uint8_t(bytes[at]) << 24) | (uint8_t(bytes[at + 1]) << 16) |
               (uint8_t(bytes[at + 2]) << 8) | uint8_t(bytes[at + 3]);
    };
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(be32(16), 640u);
    EXPECT_EQ(be32(20), 400u);
    EXPECT_EQ(bytes[25], 3);  // colour type: palette
    EXPECT_FALSE(WritePng(picture, dir / "no/such/dir/page.png"));
}

}  // namespace
}  // namespace kestrix

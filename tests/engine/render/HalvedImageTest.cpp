// The smaller copies of a filtered texture: half the size on each axis, each pixel the rounded
// mean of the 2x2 it stands for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace gk {
namespace {

// A picture whose red channel holds the given values, row by row; green, blue 0; alpha 255.
Image Reds(int width, int height, const std::vector<int>& reds) {
    Image image(width, height);
    // Writes byte 0 of the pixel and leaves the other three as the constructor set them. The index
    // into reds is unchecked, so a case must give width * height values.
    for (int i = 0; i < width * height; ++i) image.rgba[static_cast<size_t>(i) * 4] = reds[i];
    return image;
}

std::vector<int> RedsOf(const Image& image) {
    std::vector<int> reds;
    // Steps from one red byte to the next, four bytes on, keeping row order.
    for (size_t i = 0; i < image.rgba.size(); i += 4) reds.push_back(image.rgba[i]);
    return reds;
}

// The source picture and the half expected from it; what names the case in a failure.
struct HalfCase {
    std::string what;
    int width, height;
    std::vector<int> reds;
    int halfWidth, halfHeight;
    std::vector<int> halfReds;
};

class HalvedImageTable : public ::testing::TestWithParam<HalfCase> {};

TEST_P(HalvedImageTable, HalvesTheSizeAndAveragesEachBlock) {
    const HalfCase& c = GetParam();
    const Image half = HalvedImage(Reds(c.width, c.height, c.reds));
    EXPECT_EQ(half.width, c.halfWidth) << c.what;
    EXPECT_EQ(half.height, c.halfHeight) << c.what;
    EXPECT_EQ(RedsOf(half), c.halfReds) << c.what;
    // Starts at byte 3, the first alpha. Four opaque pixels sum to 1020, so their mean must still
    // be 255.
    for (size_t i = 3; i < half.rgba.size(); i += 4) EXPECT_EQ(half.rgba[i], 255) << c.what;
}

// Worked means: {0, 0, 1, 1} gives 0.5, which rounds up to 1. In the 4x2 picture the left block is
// 0, 40, 40, 0, so 80 / 4 = 20, and the right one 600 / 4 = 150. One pixel wide, the first block
// is 0, 0, 100, 100, so 50.
INSTANTIATE_TEST_SUITE_P(
    Table, HalvedImageTable,
    ::testing::Values(
        HalfCase{"a 2x2 block becomes its mean", 2, 2, {0, 100, 200, 100}, 1, 1, {100}},
        HalfCase{"the mean is rounded to the nearest level", 2, 2, {0, 0, 1, 1}, 1, 1, {1}},
        HalfCase{"each block of a 4x2 picture on its own",
                 4,
                 2,
                 {0, 40, 200, 200, 40, 0, 100, 100},
                 2,
                 1,
                 {20, 150}},
        HalfCase{"a row left over at an odd edge is dropped",
                 2,
                 3,
                 {10, 10, 30, 30, 250, 250},
                 1,
                 1,
                 {20}},
        HalfCase{"one pixel wide stays one wide, the pixel counted twice",
                 1,
                 4,
                 {0, 100, 50, 50},
                 1,
                 2,
                 {50, 50}},
        HalfCase{"a single pixel stays itself", 1, 1, {77}, 1, 1, {77}}));

}  // namespace
}  // namespace gk

#include "resample/InterleavedBoxReduction.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Tavil::boxReduceInterleaved;

TEST(BoxReduceInterleaved, EdgeBlocksAverageOnlyTheSamplesTheyCover)
{
    // 5 x 3 pixels of 2 bytes in 2 x 2 blocks: 3 x 2 blocks, the last column
    // one pixel wide, the last row one pixel tall.
    // clang-format off
    const std::vector<unsigned char> src = {
        0,  1,   2,  3,   10, 20,  30, 40,   7, 200,
        4,  5,   6,  9,   50, 60,  70, 81,   8, 100,
        90, 1,  91,  2,   3,  3,    4,  4,  255,  0,
    };
    // clang-format on
    const auto reduced = boxReduceInterleaved(src.data(), 5, 3, 2, 2, 2);
    EXPECT_EQ(reduced.width, 3);
    EXPECT_EQ(reduced.height, 2);
    // Each byte is (sum + n / 2) / n over the n samples of its block.
    const std::vector<unsigned char> expected = {
        3,   5,     // sums 12, 18 over 4 samples (4.5 rounds up)
        40,  50,    // sums 160, 201 over 4
        8,   150,   // sums 15, 300 over 2
        91,  2,     // sums 181, 3 over 2
        4,   4,     // sums 7, 7 over 2
        255, 0,     // one sample
    };
    EXPECT_EQ(reduced.pixels, expected);
}

TEST(BoxReduceInterleaved, SumsOfHugeBlocksDoNotOverflow)
{
    // 255 * 3000 * 3000 exceeds 31 bits, 255 * 5000 * 4000 exceeds 32.
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{3000, 3000}, Case{5000, 4000}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const std::vector<unsigned char> src(std::size_t(c.width) * std::size_t(c.height), 255);
        const auto reduced =
            boxReduceInterleaved(src.data(), c.width, c.height, 1, c.width, c.height);
        EXPECT_EQ(reduced.pixels, std::vector<unsigned char>{255});
    }
}

}   // namespace

#include "drawing/BlockGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr float none = -std::numeric_limits<float>::infinity();

struct Best {
    float value;
    int x, y;
};

// The plain definition: rows top to bottom, each left to right, starting
// from -1000 and replacing only on a strictly larger value.
Best naiveBlockBest(const std::vector<float>& tone, const std::vector<float>& target, int w, int x0, int x1, int y0,
                    int y1)
{
    Best best{-1000.0f, -1, -1};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::size_t p = std::size_t(y) * w + x;
            const float v = std::signbit(target[p]) ? none : tone[p] - target[p];
            if (v > best.value)
                best = Best{v, x, y};
        }
    return best;
}

} // namespace

TEST(BlockGridTest, FirstOfEqualPixelsAndFirstOfEqualBlocksWin)
{
    // 16 x 16: blocks of 4 x 4. Equal values in blocks 1 and 2; in block 1
    // two equal pixels, the earlier in scan order must win.
    const int w = 16, h = 16;
    std::vector<float> values(w * h, 0.0f);
    values[1 * w + 6] = 7.0f;  // block 1, row 1
    values[0 * w + 7] = 7.0f;  // block 1, row 0: earlier in scan order
    values[0 * w + 9] = 7.0f;  // block 2
    BlockGrid grid(w, h, values.data());
    const int block = grid.strongestBlock();
    EXPECT_EQ(block, 1);
    EXPECT_EQ(grid.bestX(block), 7);
    EXPECT_EQ(grid.bestY(block), 0);
    EXPECT_EQ(grid.strongestBlockExcept(1), 2);
}

TEST(BlockGridTest, BlocksWithoutCandidatesHaveNoBest)
{
    const int w = 9, h = 9;
    std::vector<float> values(w * h, none);
    values[4 * w + 4] = -2000.0f;  // not above -1000: no candidate either
    BlockGrid grid(w, h, values.data());
    const int block = grid.strongestBlock();
    EXPECT_EQ(grid.bestValue(block), -1000.0f);
    EXPECT_EQ(grid.bestX(block), -1);
}

// Random decreases and done marks, with rescans of random blocks: every
// rescanned block must agree with the plain scan, and the strongest block
// with a plain race over the stored bests.
TEST(BlockGridTest, LazyRescansAgreeWithThePlainScan)
{
    const int w = 37, h = 23;
    std::mt19937 rng(20240917);
    std::uniform_real_distribution<float> level(0.0f, 255.0f);
    std::vector<float> tone(w * h), target(w * h);
    for (std::size_t p = 0; p < tone.size(); ++p) {
        tone[p] = 255.0f;
        // Few distinct targets, so that ties are common.
        target[p] = std::floor(level(rng) / 32.0f) * 32.0f;
    }
    BlockGrid grid(w, h, tone.data(), target.data());
    const int bw = 6, bh = 4, nbx = (w + bw - 1) / bw, nby = (h + bh - 1) / bh;
    std::vector<Best> stored(nbx * nby);
    auto naive = [&](int b) {
        const int x0 = (b % nbx) * bw, y0 = (b / nbx) * bh;
        return naiveBlockBest(tone, target, w, x0, std::min(x0 + bw, w), y0, std::min(y0 + bh, h));
    };
    for (int b = 0; b < nbx * nby; ++b)
        stored[b] = naive(b);
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(round);
        // A stamp-like decrease over a small rectangle, or a done mark.
        const int x = int(rng() % w), y = int(rng() % h);
        if (rng() % 5 == 0) {
            target[y * w + x] = -std::fabs(target[y * w + x]);
            grid.touch(x, x, y, y);
        } else {
            const int x1 = std::min(x + int(rng() % 5), w - 1), y1 = std::min(y + int(rng() % 5), h - 1);
            for (int yy = y; yy <= y1; ++yy)
                for (int xx = x; xx <= x1; ++xx)
                    tone[yy * w + xx] -= float(rng() % 3) * 4.0f;
            grid.touch(x, x1, y, y1);
        }
        const int block = int(rng() % (nbx * nby));
        grid.rescan(block);
        stored[block] = naive(block);
        ASSERT_EQ(grid.bestValue(block), stored[block].value);
        ASSERT_EQ(grid.bestX(block), stored[block].x);
        ASSERT_EQ(grid.bestY(block), stored[block].y);
        int strongest = 0;
        for (int b = 1; b < nbx * nby; ++b)
            if (stored[b].value > stored[strongest].value)
                strongest = b;
        ASSERT_EQ(grid.strongestBlock(), strongest);
    }
}

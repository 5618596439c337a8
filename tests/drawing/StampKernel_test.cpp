/*
 * Checks the stamp arithmetic in two ways: random stamps are drawn by the scalar and the SSE2
 * routine into equal buffers, and the profile lookup is tried at its limits. The fixed seed makes
 * each run repeat the same stamps.
 */
#include "drawing/StampKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

// The vector stamp must give exactly the bytes of the scalar one: same
// products, same rounding, same profile entries, lane by lane.
TEST(StampKernelTest, VectorStampMatchesScalarStampBitForBit)
{
#if defined(__SSE2__)
    const int w = 19, h = 11;
    std::vector<float> profile(stamp::profileEntries);
    for (int k = 0; k < stamp::profileEntries; ++k)
        profile[k] = -5.0f * std::exp(-1.2f * float(k) / 256.0f);
    std::mt19937 rng(7);
    // Coordinates reach beyond the 19 by 11 picture, so the distance terms take both signs and
    // large values.
    std::uniform_real_distribution<float> coordinate(-3.0f, 22.0f), unit(-1.0f, 1.0f);
    for (int trial = 0; trial < 500; ++trial) {
        SCOPED_TRACE(trial);
        const float fx = coordinate(rng), fy = coordinate(rng);
        float dx = unit(rng), dy = unit(rng);
        const float n = std::sqrt(dx * dx + dy * dy);
        dx /= n;
        dy /= n;
        std::vector<float> across(w), along(h);
        for (int x = 0; x < w; ++x)
            across[x] = (fx - float(x)) * dy;
        for (int y = 0; y < h; ++y)
            along[y] = dx * (fy - float(y));
        const stamp::Terms terms{across.data(), along.data()};
        std::vector<float> scalar(w * h), vector(w * h);
        // Neighbouring pixels start with different values, so mixed-up lanes would show.
        for (std::size_t i = 0; i < scalar.size(); ++i)
            scalar[i] = vector[i] = 255.0f - float(i % 97);
        for (int s = 0; s < 4; ++s) {
            // The centre stays two pixels from each edge: cx is 2 to 16 and cy 2 to 8.
            const int cx = 2 + int(rng() % (w - 4)), cy = 2 + int(rng() % (h - 4));
            stamp::interiorScalar(scalar.data(), w, cx, cy, terms, profile.data());
            stamp::interiorSse2(vector.data(), w, cx, cy, terms, profile.data());
        }
        ASSERT_EQ(scalar, vector);
    }
#else
    GTEST_SKIP() << "no SSE2 on this target";
#endif
}

TEST(StampKernelTest, ProfileIndexRoundsAndStaysInTheTable)
{
    // An index is the distance times 256, rounded: 1/512 gives 0.5 and so 1, and 3.99 gives
    // 1021.44 and so 1021. From 4.0 on, and for NaN, the last entry 1023 is used.
    struct Case {
        float d;
        int index;
    } cases[] = {{0.0f, 0}, {1.0f / 512.0f, 1}, {0.5f, 128}, {3.99f, 1021}, {4.0f, 1023}, {1e30f, 1023},
                 {std::nanf(""), 1023}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(stamp::profileIndex(c.d), c.index);
    }
}

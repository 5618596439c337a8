/*
 * Holds VectorTapSum to the results of ScalarTapSum, which adds up weighted pixel samples one
 * channel at a time per tap. Both receive the same 16 random taps in the same order, since float
 * addition gives different bits when reordered.
 */
#include "resample/RescaleTapSum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using Tavil::ScalarTapSum;
using Tavil::VectorTapSum;

// The vector form must give the scalar form's bits, lane by lane, whatever
// the samples and weights (including negative outer weights).
template <int Channels>
void expectVectorMatchesScalar(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> weight(-0.2f, 1.1f);
    for (int pixel = 0; pixel < 1000; ++pixel) {
        std::vector<unsigned char> taps(16 * Channels);
        for (auto& b : taps)
            b = static_cast<unsigned char>(random() >> 24);
        ScalarTapSum scalar(Channels);
        VectorTapSum<Channels> vector(Channels);
        for (int tap = 0; tap < 16; ++tap) {
            // The weights are drawn into named values because both sums need the same pair, and
            // because C++ leaves the order of evaluating function arguments open.
            const float columnWeight = weight(random);
            const float rowWeight = weight(random);
            scalar.add(&taps[std::size_t(tap * Channels)], columnWeight, rowWeight);
            vector.add(&taps[std::size_t(tap * Channels)], columnWeight, rowWeight);
        }
        const auto expected = scalar.sums();
        const auto actual = vector.sums();
        for (std::size_t c = 0; c < Channels; ++c) {
            // Compares bits, since == would accept -0 for 0.
            ASSERT_EQ(std::memcmp(&actual[c], &expected[c], sizeof(float)), 0)
                << "pixel " << pixel << " channel " << c << ": " << actual[c] << " vs "
                << expected[c];
        }
    }
}

TEST(RescaleTapSum, VectorSumsEqualScalarSumsBitForBit)
{
    expectVectorMatchesScalar<3>(11);
    expectVectorMatchesScalar<4>(12);
}

TEST(RescaleTapSum, ThreeChannelsReadOnlyThreeBytes)
{
    // The last pixel of a buffer: a fourth byte would lie outside it.
    const auto last = std::make_unique<unsigned char[]>(3);
    last[0] = 10;
    last[1] = 20;
    last[2] = 30;
    VectorTapSum<3> sum(3);
    sum.add(last.get(), 1.0f, 0.5f);
    EXPECT_EQ(sum.sums()[0], 5.0f);
    EXPECT_EQ(sum.sums()[2], 15.0f);
}

}   // namespace

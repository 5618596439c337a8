/*
 * Tests the pieces of a four-tap cubic rescale along one axis. A destination pixel is mapped to a
 * source index and a fraction t, the two cubic pieces turn t into weights, and the table stores
 * index, weights and an edge flag per destination pixel. The weights belong to the source samples
 * index - 1 to index + 2.
 */
#include "resample/InterleavedRescaleWeights.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Tavil::keysCubicFar;
using Tavil::keysCubicNear;
using Tavil::mapRescalePosition;
using Tavil::rescaleWeightTable;

TEST(MapRescalePosition, AlignsPixelCentresAndRaisesNegativesToZero)
{
    struct Case {
        int i, sourceSize, destinationSize;
        int index;
        float t;
    };
    const Case cases[] = {
        {0, 10, 4, 0, 0.75f},      // 0.5 * 2.5 - 0.5
        {3, 10, 4, 8, 0.25f},      // 3.5 * 2.5 - 0.5
        {0, 2, 8, 0, 0.0f},        // -0.375 raised to 0
        {1, 2, 8, 0, 0.0f},        // -0.125 raised to 0
        {7, 2, 8, 1, 0.375f},      // no clamp at the far end either way
        {5, 7, 7, 5, 0.0f},        // equal sizes: identity
        {0, 1, 1, 0, 0.0f},
        {1, 8, 4, 2, 0.5f},        // halving: always halfway
        {4, 1, 5, 0, 0.9f - 0.5f}, // single precision: 4.5 / 5 is rounded as a float first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.i << " of " << c.destinationSize << " from "
                                        << c.sourceSize);
        const Tavil::RescalePosition p = mapRescalePosition(c.i, c.sourceSize, c.destinationSize);
        // The index is rounded down, not to the nearest sample, so t lies in [0, 1): position 8.25
        // gives 8 and 0.25.
        EXPECT_EQ(p.index, c.index);
        EXPECT_EQ(p.t, c.t);
    }
}

TEST(KeysCubic, PiecesMeetAtTheKnots)
{
    EXPECT_EQ(keysCubicNear(0.0f), 1.0f);
    EXPECT_EQ(keysCubicNear(1.0f), 0.0f);
    EXPECT_EQ(keysCubicFar(1.0f), 0.0f);
    EXPECT_EQ(keysCubicFar(2.0f), 0.0f);
    // In Keys' cubic these two values correspond to a = -0.75; a = -0.5 would give 0.5625 and
    // -0.0625.
    EXPECT_EQ(keysCubicNear(0.5f), 0.59375f);
    EXPECT_EQ(keysCubicFar(1.5f), -0.09375f);
}

TEST(RescaleWeightTable, WeightsOfTheParticularPositions)
{
    using Weights = std::array<float, 4>;
    struct Case {
        const char* name;
        int sourceSize, destinationSize, i;
        Weights expected;
    };
    const Case cases[] = {
        {"equal sizes", 9, 9, 4, {0.0f, 1.0f, 0.0f, 0.0f}},
        {"halving", 8, 4, 1, {-0.09375f, 0.59375f, 0.59375f, -0.09375f}},
        {"enlarging below the first centre", 3, 12, 0, {0.0f, 1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = rescaleWeightTable(c.sourceSize, c.destinationSize);
        ASSERT_EQ(table.size(), std::size_t(c.destinationSize));
        const auto& w = table[std::size_t(c.i)].weights;
        EXPECT_EQ((Weights{w[0], w[1], w[2], w[3]}), c.expected);
    }
}

// A sum other than one would brighten or darken flat areas.
TEST(RescaleWeightTable, WeightsSumToOneAtEveryPosition)
{
    for (const auto& record : rescaleWeightTable(7, 23)) {
        const float* w = record.weights;
        const float sum = w[0] + w[1] + w[2] + w[3];
        EXPECT_NEAR(sum, 1.0f, 1e-6f) << "index " << record.index;
    }
}

TEST(RescaleWeightTable, EdgeMarksPositionsWhoseTapsMayLeaveTheSource)
{
    const auto table = rescaleWeightTable(8, 8);
    // The flag is cautious: index 1 is marked although its taps 0 to 3 lie inside, while index 5,
    // with taps 4 to 7, is not.
    const bool expectedEdge[8] = {true, true, false, false, false, false, true, true};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(table[std::size_t(i)].index, i);
        EXPECT_EQ(table[std::size_t(i)].edge, expectedEdge[i]) << i;
    }
    // With three source samples, no index has room for four taps.
    for (const auto& record : rescaleWeightTable(3, 5))
        EXPECT_TRUE(record.edge);
}

TEST(RescaleWeightTable, EmptyForAnEmptyDestination)
{
    EXPECT_TRUE(rescaleWeightTable(5, 0).empty());
}

}   // namespace

/*
 * Tests nearest-neighbour scaling by painting the source with values that encode their own
 * position, so that each target element tells which sample it took. The main test is a table of
 * picks per column and per row; they can be listed separately because the two axes are scaled
 * independently. It also covers rectangles that reach beyond the source or the target. Two shorter
 * tests repeat the halving for the four sample types and check the refusals.
 */
#include "resample/ScaleRescale.h"

#include "tests/support/ChannelFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace TestSupport;
using Tavil::DataStorage::scaleData;
using Tavil::DataStorage::Scaling_Nearest;

// Preset of the target elements, expected back wherever no source sample belongs.
constexpr int kUntouched = 0xAB;

/// A 16-bit value that names its position (x < 300, y < 200).
int position(int x, int y)
{
    // The largest value, 300 * 199 + 299 = 59999, still fits in 16 bits.
    return 300 * y + x;
}

// An element is expected to change only if both its column and its row have a source. Empty lists
// select another expectation, a plain shift between rectangles of equal size.
struct PickCase {
    const char* name;
    SizeT<int> sourceSize;
    RectT<int> srcRect;
    SizeT<int> targetSize;
    RectT<int> dstRect;
    // Source position each target column (and row) takes; -1: unchanged.
    std::vector<int> columns;
    std::vector<int> rows;
};

// The position (i + 0.5) * source / destination - 0.5 is rounded half up. For 4 into 2 that gives
// 0.5 and 2.5, so samples 1 and 3; for 3 into 2 it gives 0.25 and 1.75, so samples 0 and 2.
TEST(ScaleNearest, TakesTheSampleNearestToTheCentreAlignedPosition)
{
    const PickCase cases[] = {
        {"4 x 4 into 2 x 2 takes (1, 1), (3, 1), (1, 3), (3, 3)", {4, 4}, {0, 0, 4, 4}, {2, 2}, {0, 0, 2, 2},
         {1, 3}, {1, 3}},
        {"3 columns into 2 take columns 0 and 2", {3, 1}, {0, 0, 3, 1}, {2, 1}, {0, 0, 2, 1}, {0, 2}, {0}},
        // Positions -0.3, 0.1, 0.5, 0.9, 1.3: -0.3 rounds to 0, 0.5 up to 1.
        {"2 columns into 5", {2, 1}, {0, 0, 2, 1}, {5, 1}, {0, 0, 5, 1}, {0, 0, 1, 1, 1}, {0}},
        {"source rect beyond the source leaves those targets unchanged", {10, 2}, {5, 0, 15, 2}, {10, 2},
         {0, 0, 10, 2}, {5, 6, 7, 8, 9, -1, -1, -1, -1, -1}, {0, 1}},
        {"source rect before the source", {6, 1}, {-3, 0, 3, 1}, {6, 1}, {0, 0, 6, 1}, {-1, -1, -1, 0, 1, 2}, {0}},
        {"destination rect clipped to the destination", {10, 10}, {0, 0, 10, 10}, {6, 3}, {-2, -2, 8, 8},
         {2, 3, 4, 5, 6, 7}, {2, 3, 4}},
        {"offset rectangles across tiles", {200, 150}, {10, 20, 150, 140}, {220, 130}, {60, 5, 200, 125}, {}, {}},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DataChannel source = painted<std::uint16_t>(c.sourceSize.width, c.sourceSize.height, position);
        DataChannel target =
            painted<std::uint16_t>(c.targetSize.width, c.targetSize.height, [](int, int) { return kUntouched; });
        // Rectangles that reach outside are clipped and the call still succeeds. The scale follows
        // from the full rectangles: with the destination starting at -2, target column 0 takes
        // source column 2.
        ASSERT_TRUE(scaleData<Scaling_Nearest>(&target, &source, c.dstRect, c.srcRect));
        for (int y = 0; y < c.targetSize.height; ++y)
            for (int x = 0; x < c.targetSize.width; ++x) {
                int expected = kUntouched;
                if (c.columns.empty()) {
                    // Equal sizes: a plain shift of srcRect onto dstRect.
                    if (c.dstRect.contains(x, y))
                        expected = position(x - c.dstRect.x0 + c.srcRect.x0, y - c.dstRect.y0 + c.srcRect.y0);
                } else {
                    // A -1 in either list leaves the element at its preset.
                    const int sx = c.columns[std::size_t(x)];
                    const int sy = c.rows[std::size_t(y)];
                    if (sx >= 0 && sy >= 0)
                        expected = position(sx, sy);
                }
                ASSERT_EQ(at<std::uint16_t>(target, x, y), expected) << x << ", " << y;
            }
    }
}

template <class T>
class ScaleNearestTyped : public ::testing::Test {};
using AllSampleTypes = ::testing::Types<std::uint8_t, std::uint16_t, float, double>;
TYPED_TEST_SUITE(ScaleNearestTyped, AllSampleTypes);

// Target x sits at 2x + 0.5, exactly between two samples, and the tie goes up to 2x + 1. The size
// of 260 x 130 extends the check over a larger area than the table cases do.
TYPED_TEST(ScaleNearestTyped, HalvingTakesTheSecondSampleOfEveryPair)
{
    using T = TypeParam;
    const DataChannel source = painted<T>(260, 130, [](int x, int y) { return pattern(x, y); });
    DataChannel target(SizeT<int>(130, 65), typeOf<T>());
    ASSERT_TRUE(scaleData<Scaling_Nearest>(&target, &source, target.rect(), source.rect()));
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 130; ++x)
            ASSERT_EQ(at<T>(target, x, y), T(pattern(2 * x + 1, 2 * y + 1))) << x << ", " << y;
}

TEST(ScaleNearest, RefusesUnknownAndMismatchedSampleTypes)
{
    const DataChannel bytes = painted<std::uint8_t>(8, 8, pattern);
    DataChannel floats = painted<float>(8, 8, [](int, int) { return 0.5f; });
    EXPECT_FALSE(scaleData<Scaling_Nearest>(&floats, &bytes, floats.rect(), bytes.rect()));
    // The refused call leaves the target as painted.
    EXPECT_EQ(contents<float>(floats), std::vector<float>(64, 0.5f));

    // Both sides share the same positive type, which is none of the four sample types, so equal
    // types alone are not enough.
    const DataChannel raw(SizeT<int>(8, 8), 3);
    DataChannel rawTarget(SizeT<int>(8, 8), 3);
    EXPECT_FALSE(scaleData<Scaling_Nearest>(&rawTarget, &raw, rawTarget.rect(), raw.rect()));
}

} // namespace

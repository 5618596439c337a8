/*
 * Checks scaleData, which halves a channel by averaging 2 × 2 blocks (Scaling_Box) or by picking
 * one sample of each (Scaling_Pick). On odd sizes the last column and row have no partner, so
 * pairs and a lone corner are handled apart. Most tests go through halved, which lays out small
 * literal rows as a channel, scales it and reads the result back. The later ones call scaleData
 * directly to check refusals, partial rectangles, uniform tiles and images that span several
 * tiles.
 */
#include "resample/ScaleHalving.h"

#include "core/MonotoneCache.h"

#include "tests/support/ChannelFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using namespace TestSupport;
using Tavil::DataStorage::MonotoneCache;
using Tavil::DataStorage::Scaling_Box;
using Tavil::DataStorage::Scaling_Pick;
using Tavil::DataStorage::scaleData;

/// A source channel whose samples, row by row, are `rows` (of equal length).
template <class T>
DataChannel channelOf(const std::vector<std::vector<T>>& rows)
{
    // The width comes from the first row, so rows must not be empty and no row may be shorter than
    // the first.
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows.front().size());
    DataChannel channel(SizeT<int>(width, height), typeOf<T>());
    paint<T>(channel, channel.rect(), [&rows](int x, int y) { return rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]; });
    return channel;
}

template <class T>
std::vector<std::vector<T>> samplesOf(const DataChannel& channel)
{
    // The rows start out empty and grow by push_back, so x has to run in ascending order.
    std::vector<std::vector<T>> rows(static_cast<std::size_t>(channel.size().height));
    for (int y = 0; y < channel.size().height; ++y)
        for (int x = 0; x < channel.size().width; ++x)
            rows[static_cast<std::size_t>(y)].push_back(at<T>(channel, x, y));
    return rows;
}

template <Tavil::DataStorage::ScalingMethod M, class T>
std::vector<std::vector<T>> halved(const std::vector<std::vector<T>>& rows)
{
    const DataChannel source = channelOf(rows);
    // The halved size rounds up, 3 to 2, so that unpaired samples at the right and bottom edges
    // get an element of their own.
    const RectT<int> half = Grid::ShrinkRect(source.rect(), 2);
    DataChannel target(half.size(), source.type());
    // An ASSERT_ macro returns without a value and would not compile in a function that returns
    // the rows.
    EXPECT_TRUE(scaleData<M>(&target, &source, half, source.rect()));
    return samplesOf<T>(target);
}

using Rows8 = std::vector<std::vector<std::uint8_t>>;
using Rows16 = std::vector<std::vector<std::uint16_t>>;
using RowsF = std::vector<std::vector<float>>;
using RowsD = std::vector<std::vector<double>>;

TEST(ScaleHalving, OneSampleStaysOneSample)
{
    // A lone sample has nothing to be averaged with or chosen from, so both methods copy it.
    EXPECT_EQ(halved<Scaling_Box>(Rows8{{9}}), Rows8{{9}});
    EXPECT_EQ(halved<Scaling_Pick>(Rows8{{9}}), Rows8{{9}});
    EXPECT_EQ(halved<Scaling_Box>(RowsD{{0.3}}), RowsD{{0.3}});
    EXPECT_EQ(halved<Scaling_Pick>(RowsF{{-2.5f}}), RowsF{{-2.5f}});
}

TEST(ScaleHalving, ThreeByThreeHasABlockBothPairsAndTheCorner)
{
    const Rows8 source{{255, 255, 1}, {255, 254, 2}, {10, 21, 77}};
    // Block: 1019 >> 2; column pair 1, 2 rounds up; row pair 10, 21 rounds
    // up; corner copied.
    EXPECT_EQ(halved<Scaling_Box>(source), (Rows8{{254, 2}, {16, 77}}));
    // Pick: top-right of the block, the lower of the column pair, the right
    // of the row pair.
    EXPECT_EQ(halved<Scaling_Pick>(source), (Rows8{{255, 2}, {21, 77}}));

    // The block sums to 262139, beyond 16 bits, so the sum needs a wider type; shifted right by 2
    // it gives 65534.
    const Rows16 wide{{65535, 65535, 1}, {65535, 65534, 2}, {10, 21, 77}};
    EXPECT_EQ(halved<Scaling_Box>(wide), (Rows16{{65534, 2}, {16, 77}}));
}

TEST(ScaleHalving, PickKeepsTheTopRightOfSmallSamples)
{
    EXPECT_EQ(halved<Scaling_Pick>(Rows8{{10, 20}, {30, 40}}), Rows8{{20}});
    // A column pair has no right-hand side, so the pick falls on the lower sample.
    EXPECT_EQ(halved<Scaling_Pick>(Rows8{{7}, {9}}), Rows8{{9}});
    EXPECT_EQ(halved<Scaling_Pick>(RowsF{{0.1f, 0.2f}, {0.3f, 0.4f}}), RowsF{{0.2f}});
}

TEST(ScaleHalving, PickOfLargeFloatsFollowsTheHash)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 65536 flips bit 16 of the hash: the first sample.
    EXPECT_EQ(halved<Scaling_Pick>(RowsF{{0, 65536}, {0, 0}}), RowsF{{0}});
    // NaN and negative count as 0, 1e10 as 4294967295: position 3.
    EXPECT_EQ(halved<Scaling_Pick>(RowsF{{nan, -5}, {1e10f, 70000}}), RowsF{{70000}});
    // A pair has just two positions. 65536 sets bit 16 and moves the pick to the left sample,
    // while 131072 sets bit 17 and leaves it on the right.
    EXPECT_EQ(halved<Scaling_Pick>(RowsD{{65536.0, 2.0}}), RowsD{{65536.0}});
    EXPECT_EQ(halved<Scaling_Pick>(RowsD{{3.0, 131072.0}}), RowsD{{131072.0}});
}

// The inputs make order and precision visible. In float, 1e8 + 1 stays 1e8, so the sum is 1 and
// the mean 0.25. Adding in double or down the columns would give 0.5.
TEST(ScaleHalving, BoxAveragesFloatsInOrderAndInTheirPrecision)
{
    // ((1e8 + 1) - 1e8) + 1 is 1 in single precision, 2 in double.
    EXPECT_EQ(halved<Scaling_Box>(RowsF{{1e8f, 1}, {-1e8f, 1}}), RowsF{{0.25f}});
    EXPECT_EQ(halved<Scaling_Box>(RowsD{{1e8, 1}, {-1e8, 1}}), RowsD{{0.5}});
    EXPECT_EQ(halved<Scaling_Box>(RowsD{{0.25}, {0.5}}), RowsD{{0.375}});
}

TEST(ScaleHalving, MismatchedRectsAndUnknownTypesWriteNothing)
{
    DataChannel source(SizeT<int>(10, 10), -1);
    paint<std::uint8_t>(source, source.rect(), pattern);
    DataChannel target(SizeT<int>(5, 5), -1);
    // The tile pointer is kept to show that a refused call does not even replace the target's
    // tile.
    const TileDescriptor* before = target.tile(0);
    // Halving a 10 × 10 source takes exactly (0, 0, 5, 5). The first rect is one column too
    // narrow, and the second has the right size but starts at x = 1.
    EXPECT_FALSE(scaleData<Scaling_Box>(&target, &source, RectT<int>(0, 0, 4, 5), source.rect()));
    EXPECT_FALSE(scaleData<Scaling_Pick>(&target, &source, RectT<int>(1, 0, 6, 5), source.rect()));
    EXPECT_EQ(target.tile(0), before);

    DataChannel raw(SizeT<int>(10, 10), 3);
    DataChannel rawTarget(SizeT<int>(5, 5), 3);
    const TileDescriptor* rawBefore = rawTarget.tile(0);
    // The rects match and both types are 3, so the refusal comes from the type itself.
    EXPECT_FALSE(scaleData<Scaling_Box>(&rawTarget, &raw, RectT<int>(0, 0, 5, 5), raw.rect()));
    EXPECT_EQ(rawTarget.tile(0), rawBefore);

    DataChannel other(SizeT<int>(5, 5), -2);
    // Here the rects match but the two channels differ in type.
    EXPECT_FALSE(scaleData<Scaling_Box>(&other, &source, RectT<int>(0, 0, 5, 5), source.rect()));
    // The destination fits the whole source, but the source rect starts at x = 1, and the call is
    // refused.
    EXPECT_FALSE(scaleData<Scaling_Box>(&target, &source, RectT<int>(0, 0, 5, 5), RectT<int>(1, 0, 10, 10)));
}

TEST(ScaleHalving, ElementsOutsideTheDestinationRectKeepTheirValues)
{
    DataChannel source(SizeT<int>(200, 200), -1);
    paint<std::uint8_t>(source, source.rect(), [](int, int) { return 100; });
    // The zero lies outside the source rect, which starts at (20, 40), so it spoils the uniformity
    // of the tile without entering an average.
    paint<std::uint8_t>(source, RectT<int>(0, 0, 1, 1), [](int, int) { return 0; }); // not single-coloured
    DataChannel target(SizeT<int>(100, 100), -1);
    paint<std::uint8_t>(target, target.rect(), [](int, int) { return 3; });
    // The destination lies inside tile 0 and covers only part of it, so the old value 3 around it
    // has to survive. Being half-open, it ends with element (49, 59).
    ASSERT_TRUE(scaleData<Scaling_Box>(&target, &source, RectT<int>(10, 20, 50, 60), RectT<int>(20, 40, 100, 120)));
    EXPECT_EQ(at<std::uint8_t>(target, 10, 20), 100);
    EXPECT_EQ(at<std::uint8_t>(target, 49, 59), 100);
    EXPECT_EQ(at<std::uint8_t>(target, 9, 20), 3);
    EXPECT_EQ(at<std::uint8_t>(target, 50, 59), 3);
    EXPECT_EQ(at<std::uint8_t>(target, 49, 60), 3);
    EXPECT_EQ(at<std::uint8_t>(target, 70, 70), 3); // another tile, untouched
}

TEST(ScaleHalving, FourUniformTilesOfOneValueGiveASharedUniformTile)
{
    for (const bool lastUniform : {true, false}) {
        SCOPED_TRACE(lastUniform);
        DataChannel source(SizeT<int>(128, 128), -1);
        const std::uint8_t value = 17;
        source.fillRect(source.rect(), &value);
        // A tile painted sample by sample carries no mark of being uniform, even when all its
        // samples are 17.
        if (!lastUniform) // same samples, but not flagged as one value
            paint<std::uint8_t>(source, RectT<int>(64, 64, 128, 128), [](int, int) { return 17; });
        DataChannel target(SizeT<int>(64, 64), -1);
        ASSERT_TRUE(scaleData<Scaling_Box>(&target, &source, target.rect(), source.rect()));
        EXPECT_EQ(at<std::uint8_t>(target, 0, 0), 17);
        EXPECT_EQ(at<std::uint8_t>(target, 63, 63), 17);
        // The four source tiles shrink into one. It becomes the shared uniform tile only if all
        // four are marked; otherwise the same samples are written out one by one.
        EXPECT_EQ(MonotoneCache::isExist(target.tile(0)), lastUniform);
    }
}

TEST(ScaleHalving, OddSizedImagesHalveAcrossManyTiles)
{
    // 131 × 67 samples, over 3 × 2 tiles, against a direct reference.
    DataChannel source(SizeT<int>(131, 67), -2);
    // The largest value is 130 * 300 + 66 * 7 = 39462, which still fits 16 bits.
    paint<std::uint16_t>(source, source.rect(), [](int x, int y) { return x * 300 + y * 7; });
    const RectT<int> half = Grid::ShrinkRect(source.rect(), 2);
    DataChannel target(half.size(), -2);
    ASSERT_TRUE(scaleData<Scaling_Box>(&target, &source, half, source.rect()));
    // Returns int so that the sum of four samples, which can exceed 65535, does not wrap in the
    // reference.
    auto s = [&source](int x, int y) { return static_cast<int>(at<std::uint16_t>(source, x, y)); };
    for (int y = 0; y < half.y1; ++y)
        for (int x = 0; x < half.x1; ++x) {
            // False for the last column alone: x = 65 gives 2 * 65 + 1 = 131. Likewise below is
            // false for y = 33, which gives 67.
            const bool right = 2 * x + 1 < 131;
            const bool below = 2 * y + 1 < 67;
            // Holds for the corner (65, 33), where neither neighbour exists. Blocks truncate and
            // pairs round up: at (65, 0) the samples 39000 and 39007 give 78008 >> 1 = 39004.
            int expected = s(2 * x, 2 * y);
            if (right && below)
                expected = (s(2 * x, 2 * y) + s(2 * x + 1, 2 * y) + s(2 * x, 2 * y + 1) + s(2 * x + 1, 2 * y + 1)) >> 2;
            else if (right)
                expected = (s(2 * x, 2 * y) + s(2 * x + 1, 2 * y) + 1) >> 1;
            else if (below)
                expected = (s(2 * x, 2 * y) + s(2 * x, 2 * y + 1) + 1) >> 1;
            // Stops at the first mismatch and prints its position, instead of reporting up to 66 ×
            // 34 failures.
            ASSERT_EQ(at<std::uint16_t>(target, x, y), expected) << x << ", " << y;
        }
}

} // namespace

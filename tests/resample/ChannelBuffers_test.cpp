/*
 * Tests the copying between tiled channels and flat buffers, and the box reduction from one
 * channel to another. Channels are painted from a function of x and y, so the expected value of a
 * sample can be computed again at its position. Many sizes are chosen to cross the 64-sample tile
 * borders, where the code must move from one tile to the next. Destinations start with a known
 * value, which shows writes that stray outside the permitted area.
 */
#include "resample/ChannelBuffers.h"

#include "tests/support/ChannelFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace TestSupport;

// Fill value for destinations; finding it again after a call shows that the position was not
// written.
constexpr std::uint8_t kUntouched = 0xAB;

TEST(ChannelToBuf, CopiesRectAtBufferOriginWithRowPitch)
{
    const DataChannel channel = painted<std::uint8_t>(100, 70, pattern);
    const RectT<int> rect(30, 50, 90, 70);  // crosses the tile boundary at x = 64
    // The rect is 60 samples wide, so each buffer row ends in 15 samples that must keep the fill
    // value.
    const int pitch = 75;
    std::vector<std::uint8_t> buffer(pitch * rect.height(), kUntouched);
    // The height passed here is 1, yet 20 rows are expected back: the rect decides how many rows
    // are copied, and the size's width serves as the row pitch.
    ChannelToBuf<std::uint8_t>(&channel, rect, buffer.data(), SizeT<int>(pitch, 1));
    for (int y = rect.y0; y < rect.y1; ++y)
        for (int x = rect.x0; x < rect.x1; ++x)
            ASSERT_EQ(buffer[(y - rect.y0) * pitch + (x - rect.x0)], pattern(x, y)) << x << ", " << y;
    // The pitch beyond the rect's width is not written.
    for (int y = 0; y < rect.height(); ++y)
        for (int x = rect.width(); x < pitch; ++x)
            ASSERT_EQ(buffer[y * pitch + x], kUntouched);
}

TEST(ChannelToBuf, LeavesBufferPositionsOutsideEveryTileUntouched)
{
    const DataChannel channel = painted<std::uint8_t>(100, 70, pattern);  // tiles cover 128 × 128
    struct Case {
        const char* name;
        RectT<int> rect;
    };
    // The first rect meets three zones in a row: x 90 to 99 lies in the channel, 100 to 127 in its
    // last tile but past its edge, and 128 to 139 outside the tiles. The second adds negative
    // coordinates, where a division that truncates toward zero would pick tile 0 by mistake.
    const Case cases[] = {
        {"straddling the right edge", RectT<int>(90, 10, 140, 20)},
        {"straddling the top-left corner", RectT<int>(-20, -5, 5, 3)},
        {"wholly outside", RectT<int>(200, 200, 210, 230)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int w = c.rect.width();
        std::vector<std::uint8_t> buffer(w * c.rect.height(), kUntouched);
        ChannelToBuf<std::uint8_t>(&channel, c.rect, buffer.data(), SizeT<int>(w, c.rect.height()));
        for (int y = c.rect.y0; y < c.rect.y1; ++y)
            for (int x = c.rect.x0; x < c.rect.x1; ++x) {
                const std::uint8_t got = buffer[(y - c.rect.y0) * w + (x - c.rect.x0)];
                // Positions in the tiles but beyond the channel hold no
                // defined value.
                if (channel.rect().contains(x, y)) {
                    ASSERT_EQ(got, pattern(x, y)) << x << ", " << y;
                } else if (x < 0 || y < 0 || x >= 128 || y >= 128) {
                    ASSERT_EQ(got, kUntouched) << x << ", " << y;
                }
            }
    }
}

TEST(BufToChannel, WritesOnlyTheRectAndUnsharesTiles)
{
    const DataChannel original = painted<std::uint16_t>(150, 100, [](int x, int y) { return 1000 + pattern(x, y); });
    // A copied channel may share its tiles with the original, so writing to the copy must first
    // detach the tiles it touches. The checks on the original below would fail if that step were
    // left out.
    DataChannel copy(original);
    const RectT<int> rect(50, 40, 140, 90);  // four tiles
    // The 90 × 50 samples get the values 40000 to 44499, which fit in 16 bits and are all
    // different, so a shifted or swapped row cannot pass unnoticed.
    std::vector<std::uint16_t> buffer(rect.width() * rect.height());
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<std::uint16_t>(40000 + i);
    BufToChannel<std::uint16_t>(&copy, rect, buffer.data(), SizeT<int>(rect.width(), rect.height()));

    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x) {
            const int expected = rect.contains(x, y) ? 40000 + (y - rect.y0) * rect.width() + (x - rect.x0)
                                                     : 1000 + pattern(x, y);
            ASSERT_EQ(at<std::uint16_t>(copy, x, y), expected) << x << ", " << y;
            ASSERT_EQ(at<std::uint16_t>(original, x, y), 1000 + pattern(x, y)) << x << ", " << y;
        }
}

template <class T>
class ChannelBufferRoundTrip : public ::testing::Test {};
using SampleTypes = ::testing::Types<std::uint8_t, std::uint16_t, float>;
TYPED_TEST_SUITE(ChannelBufferRoundTrip, SampleTypes);

TYPED_TEST(ChannelBufferRoundTrip, RectComesBackUnchangedInAnotherChannel)
{
    using T = TypeParam;
    // The same lambda paints the source and gives the expected value, so a cast that wraps in 8
    // bits would affect both sides alike.
    const auto value = [](int x, int y) { return static_cast<T>(pattern(x, y) + 3); };
    const DataChannel source = painted<T>(130, 140, value);
    DataChannel target(SizeT<int>(130, 140), typeOf<T>());
    // Crosses the tile borders at 64 and 128 on both axes and starts and ends inside a tile, so
    // partial and whole tiles are both copied.
    const RectT<int> rect(3, 60, 129, 131);
    std::vector<T> buffer(rect.width() * rect.height());
    ChannelToBuf<T>(&source, rect, buffer.data(), SizeT<int>(rect.width(), rect.height()));
    BufToChannel<T>(&target, rect, buffer.data(), SizeT<int>(rect.width(), rect.height()));
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 130; ++x)
            ASSERT_EQ(at<T>(target, x, y), rect.contains(x, y) ? value(x, y) : T(0)) << x << ", " << y;
}

TEST(ReduceBoxed, OddSizeAveragesTheSamplesThatExist)
{
    // 5 × 5 by 2 × 2: the last column and row average two samples, the
    // corner copies the single corner sample.
    const DataChannel source = painted<std::uint8_t>(5, 5, [](int x, int y) { return x + 10 * y; });
    // A partial block still gets its own target sample, so 5 samples by 2 need 3, not 2.
    DataChannel target(SizeT<int>(3, 3), -1);
    reduceBoxed<std::uint8_t>(&source, &target, 2, 2);
    const int expected[3][3] = {
        {6, 8, 9},     // (0+1+10+11+2)/4, (2+3+12+13+2)/4, (4+14+1)/2
        {26, 28, 29},  // (20+21+30+31+2)/4, ..., (24+34+1)/2
        {41, 43, 44},  // (40+41+1)/2, (42+43+1)/2, 44
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(at<std::uint8_t>(target, x, y), expected[y][x]) << x << ", " << y;
}

TEST(ReduceBoxed, RoundsIntegerMeansHalfUpAndKeepsFloatMeans)
{
    {
        SCOPED_TRACE("8-bit 1, 2 -> 2 and 1, 1, 2 -> 1");
        const std::uint8_t row[] = {1, 2, 1, 1, 2};
        const DataChannel source = painted<std::uint8_t>(5, 1, [&](int x, int) { return row[x]; });
        DataChannel pairs(SizeT<int>(1, 1), -1);
        // The target has one sample, so only the first block of the five-sample row is read: (1 +
        // 2 + 1) / 2 = 2.
        reduceBoxed<std::uint8_t>(&source, &pairs, 2, 1);
        EXPECT_EQ(at<std::uint8_t>(pairs, 0, 0), 2);
        // Starts at the third entry to get 1, 1, 2. The sum 4 plus half the count, 3 / 2 = 1,
        // gives 5 / 3 = 1.
        const DataChannel tail = painted<std::uint8_t>(3, 1, [&](int x, int) { return row[2 + x]; });
        DataChannel triple(SizeT<int>(1, 1), -1);
        reduceBoxed<std::uint8_t>(&tail, &triple, 3, 1);
        EXPECT_EQ(at<std::uint8_t>(triple, 0, 0), 1);
    }
    {
        SCOPED_TRACE("float 1, 2 -> 1.5");
        const DataChannel source = painted<float>(1, 2, [](int, int y) { return 1.0f + y; });
        DataChannel target(SizeT<int>(1, 1), -3);
        reduceBoxed<float>(&source, &target, 1, 2);
        EXPECT_EQ(at<float>(target, 0, 0), 1.5f);
    }
}

template <class T>
class ReduceBoxedTyped : public ::testing::Test {};
TYPED_TEST_SUITE(ReduceBoxedTyped, SampleTypes);

// Blocks that straddle tile borders, target tiles fed by several source
// tiles, and factors wider than a tile.
TYPED_TEST(ReduceBoxedTyped, MatchesBlockMeansAcrossTiles)
{
    using T = TypeParam;
    // Stretches the base values 0 to 255 over the range of each type: 255 * 257 = 65535 for 16
    // bits, and 255 / 255 = 1 for float.
    const double top = std::is_same_v<T, std::uint16_t> ? 257.0 : std::is_same_v<T, float> ? 1.0 / 255 : 1.0;
    const auto value = [&](int x, int y) { return static_cast<T>(((x * 37 + y * 101) % 256) * top); };
    struct Case {
        int width, height, fx, fy;
    };
    // With a factor of 3, block 21 covers x 63 to 65 and so spans two tiles. With 70 a block is
    // wider than a tile, and the last one has only 20 samples (280 to 299). With 5 rows out of
    // 131, the last block is a single row.
    const Case cases[] = {{200, 150, 3, 2}, {300, 20, 70, 1}, {129, 131, 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " by " << c.fx << "x" << c.fy);
        const DataChannel source = painted<T>(c.width, c.height, value);
        // Rounds up so that a partial last block counts: (200 + 2) / 3 = 67, whose last block
        // holds x 198 and 199.
        const int tw = (c.width + c.fx - 1) / c.fx;
        const int th = (c.height + c.fy - 1) / c.fy;
        DataChannel target(SizeT<int>(tw, th), typeOf<T>());
        reduceBoxed<T>(&source, &target, c.fx, c.fy);
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                double sum = 0;
                int count = 0;
                // The upper limits are cut at the channel's size, and count follows the samples
                // really visited, so edge blocks divide by their own number of samples.
                for (int sy = y * c.fy; sy < std::min((y + 1) * c.fy, c.height); ++sy)
                    for (int sx = x * c.fx; sx < std::min((x + 1) * c.fx, c.width); ++sx, ++count)
                        sum += static_cast<double>(value(sx, sy));
                const double mean = sum / count;
                // Float means may differ in the last digits with the order of summing, so they get
                // a tolerance; integer means must match exactly after rounding halves up.
                if constexpr (std::is_floating_point_v<T>)
                    ASSERT_NEAR(at<T>(target, x, y), mean, 1e-6) << x << ", " << y;
                else
                    ASSERT_EQ(at<T>(target, x, y), static_cast<T>(std::floor(mean + 0.5))) << x << ", " << y;
            }
    }
}

TEST(ReduceBoxed, TargetSamplesWithoutSourceAndBadFactorsAreLeftAlone)
{
    const DataChannel source = painted<std::uint8_t>(5, 4, [](int x, int y) { return 10 + x + y; });
    // Larger than the 3 × 2 blocks that the 5 × 4 source yields, so columns 3 and 4 and row 2 have
    // nothing to average.
    DataChannel target = painted<std::uint8_t>(5, 3, [](int, int) { return kUntouched; });
    reduceBoxed<std::uint8_t>(&source, &target, 2, 2);  // only 3 × 2 target samples have a block
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            if (x >= 3 || y >= 2) {
                EXPECT_EQ(at<std::uint8_t>(target, x, y), kUntouched) << x << ", " << y;
            }
    EXPECT_EQ(at<std::uint8_t>(target, 2, 1), 17);  // (16 + 17 + 1) / 2

    // A factor of zero or below describes no block, so the call must return without writing,
    // whichever axis carries it.
    DataChannel untouched = painted<std::uint8_t>(2, 2, [](int, int) { return kUntouched; });
    reduceBoxed<std::uint8_t>(&source, &untouched, 0, 2);
    reduceBoxed<std::uint8_t>(&source, &untouched, 2, -1);
    EXPECT_EQ(contents<std::uint8_t>(untouched), std::vector<std::uint8_t>(4, kUntouched));
}

} // namespace

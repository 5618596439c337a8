/*
 * Tests rescaleBSpline, which resizes whole planes channel by channel: an optional box stage
 * averages by whole factors, then cubic passes interpolate to the target size. Planes are made in
 * two steps, zeroPlane and then paintChannel. A painted channel is filtered, whereas one left at a
 * single value takes a shorter path that fills the target and is not counted as progress. The
 * tests go from copies and uniform images over positions, box factors and overshoot to progress
 * reports, cancellation and refused types.
 */
#include "resample/ShrinkOnLoad.h"

#include "resample/ScaleRescale.h"

#include "tests/support/ChannelFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace TestSupport;
using Tavil::DataStorage::Channel_Alpha;
using Tavil::DataStorage::Channel_Blue;
using Tavil::DataStorage::Channel_Gray;
using Tavil::DataStorage::Channel_Green;
using Tavil::DataStorage::Channel_Red;
using Tavil::DataStorage::Channel_UserType0;
using Tavil::DataStorage::ProgressData;

// Fixes both plane types, so that a test names only the sample type. Without further arguments the
// call runs with no progress object and an empty callback.
template <class T>
void shrink(const PixelPlane& source, PixelPlane& target, ProgressData* progress = nullptr,
            const PlaneResampleProgress& onProgress = {})
{
    rescaleBSpline<T, PixelPlane, PixelPlane>(&source, &target, progress, onProgress);
}

/// A one-channel grey plane painted with value(x, y).
template <class T, class F>
PixelPlane grayPlane(int width, int height, F value)
{
    // The channel starts as zeros in the sample type that belongs to T, and is then painted with
    // that same T.
    PixelPlane plane = zeroPlane(ChannelSet(1, Channel_Gray), typeOf<T>(), width, height);
    paintChannel<T>(plane, Channel_Gray, value);
    return plane;
}

template <class T>
std::vector<T> gray(const PixelPlane& plane)
{
    return contents<T>(*plane.channel(Channel_Gray));
}

template <class T>
class ShrinkOnLoadTyped : public ::testing::Test {};
using SampleTypes = ::testing::Types<std::uint8_t, std::uint16_t, float>;
TYPED_TEST_SUITE(ShrinkOnLoadTyped, SampleTypes);

TYPED_TEST(ShrinkOnLoadTyped, EqualSizesCopyEveryChannel)
{
    using T = TypeParam;
    // Three colour channels and a user channel, so that an extra channel is shown to be carried
    // along as well.
    const ChannelSet rgbUser(4, Channel_Red, Channel_Green, Channel_Blue, Channel_UserType0);
    PixelPlane source = zeroPlane(rgbUser, typeOf<T>(), 130, 70);
    // The channel id shifts the pattern, so the channels differ and a mix-up between them would be
    // noticed.
    for (const Channel id : rgbUser)
        paintChannel<T>(source, id, [id](int x, int y) { return pattern(x + id, y); });
    PixelPlane target = zeroPlane(rgbUser, typeOf<T>(), 130, 70);
    shrink<T>(source, target);
    for (const Channel id : rgbUser) {
        SCOPED_TRACE(id);
        EXPECT_EQ(contents<T>(*target.channel(id)), contents<T>(*source.channel(id)));
    }
}

TYPED_TEST(ShrinkOnLoadTyped, UniformImageStaysUniformAtAnySize)
{
    using T = TypeParam;
    // Values inside each range, away from both ends, so that saturation cannot hide a drift up or
    // down.
    const T level = std::is_floating_point_v<T> ? T(0.7) : std::is_same_v<T, std::uint8_t> ? T(201) : T(51234);
    // Painted, so the tiles are filtered rather than taken as one value.
    const PixelPlane source = grayPlane<T>(301, 163, [&](int, int) { return level; });
    // The sizes run from a plain copy through moderate shrinking to extreme factors. Into 1 x 1,
    // all 301 * 163 = 49063 samples go into one result, while 1 x 163 and 301 x 1 collapse one
    // axis and keep the other.
    const SizeT<int> sizes[] = {{301, 163}, {150, 81}, {97, 40}, {31, 17}, {1, 1}, {1, 163}, {301, 1}, {250, 160}};
    for (const SizeT<int>& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        PixelPlane target = zeroPlane(ChannelSet(1, Channel_Gray), typeOf<T>(), size.width, size.height);
        shrink<T>(source, target);
        const std::vector<T> values = gray<T>(target);
        ASSERT_EQ(values.size(), std::size_t(size.width) * size.height);
        // Integer results have to be exact, since the mean of equal samples is that sample. Float
        // sums gather rounding errors with their length and get a tolerance.
        for (const T v : values)
            if constexpr (std::is_floating_point_v<T>)
                ASSERT_NEAR(v, level, 1e-3);  // box sums of up to 50000 floats
            else
                ASSERT_EQ(v, level);
    }
}

TEST(ShrinkOnLoad, SamplesTheCentreAlignedPositions)
{
    // Halving without a box stage: target i sits at 2i + 0.5, midway between
    // two samples, where the symmetric weights reproduce a linear ramp.
    const PixelPlane source = grayPlane<float>(8, 3, [](int x, int) { return 10.0f * x + 5.0f; });
    PixelPlane target = zeroPlane(ChannelSet(1, Channel_Gray), -3, 4, 3);
    shrink<float>(source, target);
    // Target 1 sits at 2.5 and gives 30, target 2 at 4.5 gives 50. The outer targets are left out:
    // their taps reach past the image and are clamped, which bends the ramp there.
    for (int i = 1; i < 3; ++i)
        EXPECT_NEAR(at<float>(*target.channel(Channel_Gray), i, 1), 10.0f * (2 * i + 0.5f) + 5.0f, 1e-4) << i;
}

// The tiled rescale serves as the expected result. This only works while the box stage stays out,
// because scaleData interpolates the source samples directly, without averaging them first.
TEST(ShrinkOnLoad, AgreesWithTheTiledBicubicRescaleAcrossBands)
{
    // Both interpolate with the same kernel at the same positions, clamped
    // to the image; they differ only in rounding of the last bits.
    const auto value = [](int x, int y) { return float((x * x + 3 * y * y) % 251) / 250.0f; };
    const PixelPlane source = grayPlane<float>(301, 163, value);
    // The ratios stay below 2 on both axes, the closest being 163 / 82 = 1.99, so no whole factor
    // above 1 fits. Each target is higher than 64 rows, which takes it past the first band.
    const SizeT<int> sizes[] = {{250, 100}, {400, 300}, {160, 82}};
    for (const SizeT<int>& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        PixelPlane target = zeroPlane(ChannelSet(1, Channel_Gray), -3, size.width, size.height);
        shrink<float>(source, target);
        DataChannel expected(size, -3);
        ASSERT_TRUE(Tavil::DataStorage::scaleData<Tavil::DataStorage::Scaling_Bicubic>(
            &expected, source.channel(Channel_Gray), expected.rect(), source.rect()));
        const std::vector<float> got = gray<float>(target);
        const std::vector<float> want = contents<float>(expected);
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_NEAR(got[i], want[i], 1e-4) << "at " << i % std::size_t(size.width) << ", "
                                               << i / std::size_t(size.width);
    }
}

TEST(ShrinkOnLoad, RaisesNegativePositionsToZeroAndClampsTaps)
{
    // The same two samples are laid out once as a row and once as a column, to put the horizontal
    // and the vertical pass through the same arithmetic.
    struct Case {
        const char* name;
        SizeT<int> from, to;
    };
    // Source samples 0.2 and 1.0. Into 3: position -1/6 is raised to 0, an
    // exact copy; position 0.5 spreads weights -0.09375, 0.59375, 0.59375,
    // -0.09375, 0 over taps -1 ... 3, clamped to samples 0, 0, 1, 1, 1: the
    // mean of the two.
    const Case cases[] = {
        {"columns", {2, 1}, {3, 1}},
        {"rows", {1, 2}, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // x + y is 0 only for the first sample, in either layout.
        const PixelPlane source = grayPlane<float>(c.from.width, c.from.height,
                                                   [](int x, int y) { return x + y == 0 ? 0.2f : 1.0f; });
        PixelPlane target = zeroPlane(ChannelSet(1, Channel_Gray), -3, c.to.width, c.to.height);
        shrink<float>(source, target);
        const std::vector<float> got = gray<float>(target);
        // The full weight of 1 lies on the first sample, so the value comes back bit for bit. The
        // second target mixes two samples, (0.2 + 1.0) / 2 = 0.6, and needs a tolerance.
        EXPECT_EQ(got[0], 0.2f);
        EXPECT_NEAR(got[1], 0.6f, 1e-6);
    }
}

TEST(ShrinkOnLoad, SingleValueChannelIsFilledWhileOthersAreResampled)
{
    const ChannelSet channels(2, Channel_Gray, Channel_Alpha);
    PixelPlane source = zeroPlane(channels, -1, 200, 100);
    paintChannel<std::uint8_t>(source, Channel_Gray, pattern);
    const std::uint8_t alpha = 77;
    // Filling the whole rectangle gives the channel one value, in contrast to painting, which
    // stores the samples one by one.
    source.channelWriteOnly(Channel_Alpha).fillRect(source.rect(), &alpha);
    PixelPlane target = zeroPlane(channels, -1, 70, 30);
    shrink<std::uint8_t>(source, target);
    const DataChannel& alphaOut = *target.channel(Channel_Alpha);
    // The target has to be held as one value again, not merely contain equal samples. The grey
    // channel next to it must have become real samples.
    EXPECT_TRUE(alphaOut.isMonotone());
    EXPECT_EQ(alphaOut.getMonotoneT<std::uint8_t>(), alpha);
    EXPECT_FALSE(target.channel(Channel_Gray)->isMonotone());
}

// The factor of each axis is the ratio rounded down, so the box stage never goes below the target
// size. What remains is left to the cubic passes.
TEST(ShrinkOnLoad, BoxStageTakesWholeFactorsPerAxis)
{
    {
        // 30 × 20 into 10 × 7: factors 3 and floor(2.857) = 2 give 10 × 10,
        // then 10 columns map onto 10 (a copy). Columns vary, rows do not,
        // so each target is the mean of three columns.
        SCOPED_TRACE("columns");
        const auto value = [](int x, int) { return (x * 37) % 256; };
        const PixelPlane source = grayPlane<std::uint8_t>(30, 20, value);
        PixelPlane target = zeroPlane(ChannelSet(1, Channel_Gray), -1, 10, 7);
        shrink<std::uint8_t>(source, target);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 10; ++x) {
                // Target 2 averages columns 6, 7 and 8 with the values 222, 3 and 40: 265 / 3 =
                // 88.33, stored as 88.
                const double mean = (value(3 * x, 0) + value(3 * x + 1, 0) + value(3 * x + 2, 0)) / 3.0;
                ASSERT_EQ(at<std::uint8_t>(*target.channel(Channel_Gray), x, y), std::floor(mean + 0.5)) << x << ", " << y;
            }
    }
    {
        // 40 × 399 into 10 × 133: factors 4 and 3 land on the target size,
        // so the cubic passes copy the block means, across three bands.
        SCOPED_TRACE("differing factors");
        // Four columns share one value, and the mean of rows 3y to 3y + 2 is 3y + 1. Both are
        // whole numbers that a float holds exactly, so the results can be compared without a
        // tolerance. Swapping the two factors would mix neighbouring column groups and miss them
        // by far.
        const PixelPlane source = grayPlane<float>(40, 399, [](int x, int y) { return float(y + 1000 * (x / 4)); });
        PixelPlane target = zeroPlane(ChannelSet(1, Channel_Gray), -3, 10, 133);
        shrink<float>(source, target);
        for (int y = 0; y < 133; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(at<float>(*target.channel(Channel_Gray), x, y), float(3 * y + 1 + 1000 * x)) << x << ", " << y;
    }
}

// The outer weights of the kernel are negative, so a step overshoots on both sides. Of 16 columns
// into 11, target 4 sits at 4.5 * 16 / 11 - 0.5 = 6.05; its tap on column 8, the first 1, has a
// small negative weight and pulls the result below 0. Floats keep such values, integers are
// limited to their range.
TEST(ShrinkOnLoad, IntegerOvershootSaturatesAndFloatOvershootIsKept)
{
    const auto step = [](int x, int) { return x < 8 ? 0 : 1; };
    const PixelPlane bytes = grayPlane<std::uint8_t>(16, 1, [&](int x, int y) { return 255 * step(x, y); });
    PixelPlane byteTarget = zeroPlane(ChannelSet(1, Channel_Gray), -1, 11, 1);
    shrink<std::uint8_t>(bytes, byteTarget);
    const std::vector<std::uint8_t> row = gray<std::uint8_t>(byteTarget);
    // Wrapped overshoot would break the monotone rise.
    EXPECT_TRUE(std::is_sorted(row.begin(), row.end())) << testing::PrintToString(row);
    // The first and last targets lie far from the step and have to reach the exact ends of the
    // range.
    EXPECT_EQ(row.front(), 0);
    EXPECT_EQ(row.back(), 255);

    const PixelPlane floats = grayPlane<float>(16, 1, step);
    PixelPlane floatTarget = zeroPlane(ChannelSet(1, Channel_Gray), -3, 11, 1);
    shrink<float>(floats, floatTarget);
    const std::vector<float> values = gray<float>(floatTarget);
    // Clamping floats to 0 ... 1 would make these two checks fail.
    EXPECT_LT(*std::min_element(values.begin(), values.end()), 0.0f);
    EXPECT_GT(*std::max_element(values.begin(), values.end()), 1.0f);
}

// The total is 4 steps * 2 filtered channels * 150 target rows = 1200. The rows of the target
// count, not the 300 of the source.
TEST(ShrinkOnLoad, CountsFourStepsPerRowAndChannel)
{
    const ChannelSet channels(3, Channel_Red, Channel_Green, Channel_Alpha);
    PixelPlane source = zeroPlane(channels, -2, 300, 300);
    paintChannel<std::uint16_t>(source, Channel_Red, pattern);
    paintChannel<std::uint16_t>(source, Channel_Green, pattern);  // Alpha: one value, not counted
    PixelPlane target = zeroPlane(channels, -2, 100, 150);
    ProgressData progress;
    std::vector<int> reports;
    // The callback receives the running total, not the rows since the last call.
    shrink<std::uint16_t>(source, target, &progress, [&](int rows) { reports.push_back(rows); });
    ASSERT_FALSE(reports.empty());
    // The first report comes before any work is done. From there the numbers must not fall, and
    // the last one has to equal the full total, or a progress display would end short of complete.
    EXPECT_EQ(reports.front(), 0);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), 4 * 2 * 150);
    EXPECT_EQ(progress.current.load(), 4 * 2 * 150);
}

TEST(ShrinkOnLoad, CancellationStopsBeforeTheNextRow)
{
    const ChannelSet channels(2, Channel_Gray, Channel_Alpha);
    PixelPlane source = zeroPlane(channels, -1, 300, 400);
    // Painted with a constant, so the channel is filtered and yet has a known result of 200 in
    // each finished row. Zero then marks a row that was not reached.
    paintChannel<std::uint8_t>(source, Channel_Gray, [](int, int) { return 200; });
    const std::uint8_t alpha = 9;
    source.channelWriteOnly(Channel_Alpha).fillRect(source.rect(), &alpha);
    {
        SCOPED_TRACE("cancelled before the call");
        PixelPlane target = zeroPlane(channels, -1, 150, 200);
        ProgressData progress;
        // With the flag set beforehand no row is computed or counted. The one-value channel is
        // filled nevertheless, so a cancelled target is not necessarily untouched.
        progress.cancel();
        shrink<std::uint8_t>(source, target, &progress);
        EXPECT_EQ(progress.current.load(), 0);
        EXPECT_EQ(at<std::uint8_t>(*target.channel(Channel_Alpha), 10, 10), alpha);
        const std::vector<std::uint8_t> grayOut = gray<std::uint8_t>(target);
        EXPECT_TRUE(std::all_of(grayOut.begin(), grayOut.end(), [](std::uint8_t v) { return v == 0; }));
    }
    {
        SCOPED_TRACE("cancelled after the first band");
        PixelPlane target = zeroPlane(channels, -1, 150, 200);
        ProgressData progress;
        // The opening report of 0 is ignored; otherwise this would cancel before the first band
        // and repeat the case above.
        shrink<std::uint8_t>(source, target, &progress, [&](int rows) {
            if (rows > 0)
                progress.cancel();
        });
        const DataChannel& out = *target.channel(Channel_Gray);
        // Row 63 is the last of the first band. That band stays in the target after the
        // cancellation, and from row 64 on the zeros of zeroPlane remain.
        EXPECT_EQ(at<std::uint8_t>(out, 5, 63), 200);
        for (int y = 64; y < 200; y += 7)
            ASSERT_EQ(at<std::uint8_t>(out, 5, y), 0) << y;
    }
}

// A single mismatch stops the whole call, including for channels that would fit. In the second
// case both channels of the target are words, in the third the grey channel matches and only the
// alpha channel has no counterpart.
TEST(ShrinkOnLoad, WritesNothingWhenTheSampleTypeDoesNotMatch)
{
    const ChannelSet channels(2, Channel_Gray, Channel_Alpha);
    PixelPlane source = zeroPlane(channels, -1, 40, 40);
    paintChannel<std::uint8_t>(source, Channel_Gray, pattern);
    const std::uint8_t alpha = 9;
    source.channelWriteOnly(Channel_Alpha).fillRect(source.rect(), &alpha);
    struct Case {
        const char* name;
        PixelPlane target;
        bool asWords;
    };
    Case cases[] = {
        {"T other than the source's type", zeroPlane(channels, -1, 20, 20), true},
        {"target channel of another type", zeroPlane(channels, -2, 20, 20), false},
        {"target without a source channel", zeroPlane(ChannelSet(1, Channel_Gray), -1, 20, 20), false},
    };
    // The cases are not const, because each holds the target plane that the call may write to.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asWords)
            shrink<std::uint16_t>(source, c.target);
        else
            shrink<std::uint8_t>(source, c.target);
        // Colour and extra channels are both visited, so that alpha is checked along with grey.
        for (const Channel id : c.target.channelSet(Tavil::DataStorage::Filter_Color | Tavil::DataStorage::Filter_Extra)) {
            const DataChannel& out = *c.target.channel(id);
            // An untouched channel is still the single value 0 from zeroPlane. isMonotone comes
            // first, so the value is read only from a channel that has just one.
            EXPECT_TRUE(out.isMonotone() && out.getMonotoneT<std::uint8_t>() == 0) << "channel " << id;
        }
    }
}

} // namespace

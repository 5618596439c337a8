/*
 * Tests the Lanczos enlargement of a pyramid into a plane, from the kernel alone up to whole
 * images. Small helpers build a one-channel grey source and a zeroed target, run the enlargement
 * and read the samples back. The image tests cover identity, flat areas, sample positions and
 * clamping. The rest pin the rules around the filter: which channels are written when an axis
 * shrinks, how progress is counted, what cancelling leaves behind, and which mismatches make the
 * call write nothing. A zeroed target matters there, since it shows whether anything was written.
 */
#include "resample/LanczosEnlarge.h"

#include "tests/support/ChannelFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using namespace TestSupport;
using Tavil::DataStorage::Channel_Alpha;
using Tavil::DataStorage::Channel_Gray;
using Tavil::DataStorage::Channel_Mask;
using Tavil::DataStorage::DataPyramid;
using Tavil::DataStorage::ProgressData;

// Fixes the source and target types so that tests name just the sample type. T is not derived from
// the planes: the caller has to choose the one that matches both, and a later test passes a wrong
// one on purpose.
template <class T>
void enlarge(const DataPyramid& source, PixelPlane& target, ProgressData* progress = nullptr,
             const PlaneResampleProgress& onProgress = {})
{
    rescaleLanczos<T, DataPyramid, PixelPlane>(source, target, progress, onProgress);
}

/// A one-channel grey pyramid painted with value(x, y).
template <class T, class F>
DataPyramid grayPyramid(int width, int height, F value)
{
    PixelPlane plane = zeroPlane(ChannelSet(1, Channel_Gray), typeOf<T>(), width, height);
    paintChannel<T>(plane, Channel_Gray, value);
    return DataPyramid(plane);
}

PixelPlane grayTarget(int type, int width, int height)
{
    return zeroPlane(ChannelSet(1, Channel_Gray), type, width, height);
}

template <class T>
std::vector<T> gray(const PixelPlane& plane)
{
    return contents<T>(*plane.channel(Channel_Gray));
}

TEST(LanczosKernel, IsOneAtZeroZeroFromThreeAndSymmetric)
{
    struct Case {
        float x;
        float expected;
    };
    // These are compared exactly. At 0 the formula is 0 / 0, so the kernel has to return 1 without
    // evaluating it, and from 3 outwards the result is a plain 0. NaN must also end as 0, or one
    // bad position would spread into the weights.
    const Case exact[] = {{0.0f, 1.0f}, {-0.0f, 1.0f}, {3.0f, 0.0f}, {-3.0f, 0.0f}, {3.5f, 0.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                          {std::numeric_limits<float>::infinity(), 0.0f}};
    for (const Case& c : exact)
        EXPECT_EQ(ns_Lanczos::Lanczos(c.x), c.expected) << c.x;
    for (const float x : {0.1f, 0.5f, 1.5f, 2.25f, 2.9f}) {
        // The reference is sinc(x) * sinc(x / 3), worked out in double precision.
        const double p = std::numbers::pi * x;
        const double expected = std::sin(p / 3) * 3 * std::sin(p) / (p * p);
        EXPECT_NEAR(ns_Lanczos::Lanczos(x), expected, 1e-6) << x;
        EXPECT_EQ(ns_Lanczos::Lanczos(-x), ns_Lanczos::Lanczos(x)) << x;
    }
    // Zeros of the sine, but pi has no exact float value, so a tiny remainder is allowed.
    EXPECT_NEAR(ns_Lanczos::Lanczos(1.0f), 0.0f, 1e-6);
    EXPECT_NEAR(ns_Lanczos::Lanczos(2.0f), 0.0f, 1e-6);
}

template <class T>
class LanczosEnlargeTyped : public ::testing::Test {};
using SampleTypes = ::testing::Types<std::uint8_t, std::uint16_t, float>;
TYPED_TEST_SUITE(LanczosEnlargeTyped, SampleTypes);

TYPED_TEST(LanczosEnlargeTyped, EqualSizesGiveTheSource)
{
    using T = TypeParam;
    // Doubles the pattern for 16-bit samples and scales it down by 255 for float.
    const auto value = [](int x, int y) {
        return std::is_floating_point_v<T> ? T(pattern(x, y) / 255.0) : T(pattern(x, y) * sizeof(T));
    };
    const DataPyramid source = grayPyramid<T>(130, 70, value);
    PixelPlane target = grayTarget(typeOf<T>(), 130, 70);
    // At equal sizes each target lands on a source sample. The kernel is 1 there and 0 at the
    // other whole distances, so the filter must hand the source back, also across tile borders.
    enlarge<T>(source, target);
    const DataChannel& out = *target.channel(Channel_Gray);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 130; ++x)
            if constexpr (std::is_floating_point_v<T>)
                ASSERT_NEAR(at<T>(out, x, y), value(x, y), 1e-6) << x << ", " << y;
            else
                ASSERT_EQ(at<T>(out, x, y), value(x, y)) << x << ", " << y;
}

TYPED_TEST(LanczosEnlargeTyped, UniformImageStaysUniformAtAnySize)
{
    using T = TypeParam;
    // Integer results must equal the level exactly. The raw kernel values at a fractional position
    // do not add up to exactly one, so without normalised weights a flat image would drift by some
    // levels.
    const T level = std::is_floating_point_v<T> ? T(0.3) : std::is_same_v<T, std::uint8_t> ? T(117) : T(40001);
    const DataPyramid source = grayPyramid<T>(45, 31, [&](int, int) { return level; });
    // Includes a target just one sample wider at the same height, one with an unchanged width, and
    // one that grows in x while y shrinks from 31 to 20.
    const SizeT<int> sizes[] = {{90, 62}, {131, 200}, {46, 31}, {45, 140}, {200, 20}};
    for (const SizeT<int>& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        PixelPlane target = grayTarget(typeOf<T>(), size.width, size.height);
        enlarge<T>(source, target);
        for (const T v : gray<T>(target))
            if constexpr (std::is_floating_point_v<T>)
                ASSERT_NEAR(v, level, 1e-6);
            else
                ASSERT_EQ(v, level);
    }
}

TEST(LanczosEnlarge, OneSampleFillsTheWholeTarget)
{
    const DataPyramid source = grayPyramid<std::uint8_t>(1, 1, [](int, int) { return 99; });
    // Every tap beyond the single sample has to fall back on it. The sizes 70 and 65 also carry
    // the target past its first tile of 64.
    const SizeT<int> sizes[] = {{1, 1}, {3, 2}, {1, 70}, {65, 1}};
    for (const SizeT<int>& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        PixelPlane target = grayTarget(-1, size.width, size.height);
        enlarge<std::uint8_t>(source, target);
        EXPECT_EQ(gray<std::uint8_t>(target), std::vector<std::uint8_t>(std::size_t(size.width) * size.height, 99));
    }
}

TEST(LanczosEnlarge, DoublingSamplesTheCentreAlignedPositions)
{
    // Target i sits at (i + 0.5) / 2 - 0.5, raised to 0 for i = 0. A ramp
    // comes out close to the ramp at those positions; a mapping without the
    // half-sample shift would be off by a quarter sample (5 levels).
    const DataPyramid source = grayPyramid<std::uint8_t>(12, 12, [](int x, int y) { return 20 * x + y + 10; });
    PixelPlane target = grayTarget(-1, 24, 24);
    enlarge<std::uint8_t>(source, target);
    const DataChannel& out = *target.channel(Channel_Gray);
    EXPECT_EQ(at<std::uint8_t>(out, 0, 0), 10);  // both positions raised to 0
    // Leaves out the ends, where the kernel reaches further past the source and the ramp no longer
    // continues.
    for (int i = 4; i < 20; ++i) {
        const double f = (i + 0.5) / 2 - 0.5;
        // For i = 10, f = 4.75 and the row adds 5.75, so the expected value is 95 + 5.75 + 10 =
        // 110.75. The tolerance of 1.5 stays well below the 5 levels of a quarter-sample shift.
        EXPECT_NEAR(at<std::uint8_t>(out, i, 12), 20 * f + ((12 + 0.5) / 2 - 0.5) + 10, 1.5) << i;
    }
}

TEST(LanczosEnlarge, RingingIsClampedToTheSampleRange)
{
    // A hard step makes the negative lobes of the kernel swing below 0 and above 255. The clamp
    // has to come before the conversion to 8 bits: -5 converted directly would become 251.
    const DataPyramid source = grayPyramid<std::uint8_t>(10, 1, [](int x, int) { return x < 5 ? 0 : 255; });
    PixelPlane target = grayTarget(-1, 31, 1);
    enlarge<std::uint8_t>(source, target);
    const std::vector<std::uint8_t> row = gray<std::uint8_t>(target);
    // Targets 0 ... 11 sit more than a sample inside the dark side, 19 ...
    // 30 inside the bright side: a wrapped undershoot or overshoot would
    // turn up there as a value of the other side.
    for (int i = 0; i <= 11; ++i)
        EXPECT_LT(row[std::size_t(i)], 64) << i;
    // Targets 12 to 18 cover the transition itself and are left unchecked.
    for (int i = 19; i < 31; ++i)
        EXPECT_GT(row[std::size_t(i)], 192) << i;
    EXPECT_EQ(row.front(), 0);
    EXPECT_EQ(*std::max_element(row.begin(), row.end()), 255);
}

TEST(LanczosEnlarge, OnlyEnlarges)
{
    const ChannelSet channels(2, Channel_Gray, Channel_Alpha);
    PixelPlane plane = zeroPlane(channels, -1, 40, 40);
    paintChannel<std::uint8_t>(plane, Channel_Gray, pattern);
    const std::uint8_t alpha = 200;
    // Filling the whole channel with one value gives the single-value case, which needs no
    // filtering and can be written at any target size.
    plane.channelWriteOnly(Channel_Alpha).fillRect(plane.rect(), &alpha);
    const DataPyramid source(plane);
    {
        SCOPED_TRACE("both axes shrink: only single-value channels are written");
        PixelPlane target = zeroPlane(channels, -1, 39, 20);
        enlarge<std::uint8_t>(source, target);
        EXPECT_EQ(at<std::uint8_t>(*target.channel(Channel_Alpha), 5, 5), alpha);
        const std::vector<std::uint8_t> g = gray<std::uint8_t>(target);
        EXPECT_TRUE(std::all_of(g.begin(), g.end(), [](std::uint8_t v) { return v == 0; }));
    }
    {
        SCOPED_TRACE("one axis enlarges while the other shrinks");
        PixelPlane target = zeroPlane(channels, -1, 80, 30);
        enlarge<std::uint8_t>(source, target);
        EXPECT_EQ(at<std::uint8_t>(*target.channel(Channel_Alpha), 79, 29), alpha);
        const std::vector<std::uint8_t> g = gray<std::uint8_t>(target);
        // The pattern may contain zeros itself, so the check asks for more than half of the
        // samples to be non-zero instead of all.
        EXPECT_GT(std::count_if(g.begin(), g.end(), [](std::uint8_t v) { return v != 0; }), 80 * 30 / 2);
    }
}

TEST(LanczosEnlarge, CountsFourStepsPerRowAndChannelAndHonoursCancellation)
{
    const ChannelSet channels(3, Channel_Gray, Channel_Alpha, Channel_Mask);
    PixelPlane plane = zeroPlane(channels, -3, 50, 40);
    paintChannel<float>(plane, Channel_Gray, [](int x, int y) { return pattern(x, y) / 255.0f; });
    paintChannel<float>(plane, Channel_Mask, [](int x, int) { return x / 50.0f; });
    const float alpha = 0.5f;
    plane.channelWriteOnly(Channel_Alpha).fillRect(plane.rect(), &alpha);
    const DataPyramid source(plane);
    {
        SCOPED_TRACE("complete run");
        PixelPlane target = zeroPlane(channels, -3, 100, 150);
        ProgressData progress;
        std::vector<int> reports;
        enlarge<float>(source, target, &progress, [&](int rows) { reports.push_back(rows); });
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.front(), 0);
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
        // Four steps for each of the 150 target rows, for the two varying channels grey and mask:
        // 1200. The single-value alpha channel adds nothing to the count, and the reports must
        // start at 0 and never go back.
        EXPECT_EQ(reports.back(), 4 * 2 * 150);
        EXPECT_EQ(progress.current.load(), 4 * 2 * 150);
    }
    {
        SCOPED_TRACE("cancelled before the call");
        PixelPlane target = zeroPlane(channels, -3, 100, 150);
        ProgressData progress;
        // Cancelling beforehand skips the filtered channels, which stay zero, but alpha is still
        // filled. The target is therefore partly written after a cancelled run, and the caller has
        // to check the progress object to know.
        progress.cancel();
        enlarge<float>(source, target, &progress);
        EXPECT_EQ(at<float>(*target.channel(Channel_Alpha), 99, 149), alpha);
        for (const Channel id : {Channel_Gray, Channel_Mask}) {
            const DataChannel& out = *target.channel(id);
            EXPECT_TRUE(out.isMonotone() && out.getMonotoneT<float>() == 0.0f) << "channel " << id;
        }
    }
}

TEST(LanczosEnlarge, WritesNothingWhenTheSampleTypeDoesNotMatch)
{
    const DataPyramid source = grayPyramid<std::uint16_t>(20, 20, pattern);
    PixelPlane bytes = grayTarget(-1, 40, 40);
    // The first call has the right type for the source and the wrong one for the target; the
    // second is the other way round. Both must match before anything is written.
    enlarge<std::uint16_t>(source, bytes);
    enlarge<std::uint8_t>(source, bytes);
    EXPECT_TRUE(bytes.channel(Channel_Gray)->isMonotone());
    PixelPlane noChannel = zeroPlane(ChannelSet(1, Channel_Alpha), -2, 40, 40);
    // The types agree here, but source and target have no channel in common.
    enlarge<std::uint16_t>(source, noChannel);
    EXPECT_TRUE(noChannel.channel(Channel_Alpha)->isMonotone());
    PixelPlane words = grayTarget(-2, 40, 40);
    // An empty pyramid has no samples to read, so the target must keep its zeros.
    enlarge<std::uint16_t>(DataPyramid(), words);
    EXPECT_TRUE(words.channel(Channel_Gray)->isMonotone());
}

} // namespace

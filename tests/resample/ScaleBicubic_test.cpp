/*
 * Tests bicubic scaling of single channels in layers: first the weight table, then whole results
 * against reference, a direct sum over a flat copy that uses the same weight table. Since
 * reference shares that table, an error in the weights shows in the first test and not in the
 * comparison. The remaining tests cover properties that need no reference: equal sizes copy,
 * uniform input stays uniform, overshoot saturates, and targets without a source or with
 * unsuitable types are left alone.
 */
#include "resample/ScaleRescale.h"

#include "tests/support/ChannelFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using namespace TestSupport;
using Tavil::DataStorage::scaleData;
using Tavil::DataStorage::Scaling_Bicubic;
namespace ns_Bicubic = Tavil::DataStorage::ns_Bicubic;

// Destination index i sits at (i + 0.5) * source / destination - 0.5 in the source. Halving 20 to
// 10 at index 4 gives 4.5 * 2 - 0.5 = 8.5, so base 8 and t = 0.5; enlarging 4 to 8 at index 0
// gives -0.25, raised to 0. The four taps are base - 1 to base + 2, and their weights sum to 1.
// The expected weights are exact binary fractions, which allows comparison without a tolerance.
TEST(BicubicWeights, FollowTheCentreAlignedPositionRaisedToZero)
{
    struct Case {
        const char* name;
        int source, destination, index;
        int base;
        float weight[4];
        bool edge;
    };
    // The edge flag covers taps outside the source, such as base 8 of 10 whose last tap would be
    // 10. It is also set for base 1, although its first tap, 0, still exists.
    const Case cases[] = {
        {"equal sizes: t = 0", 10, 10, 5, 5, {0.0f, 1.0f, 0.0f, 0.0f}, false},
        {"halving: t = 0.5", 20, 10, 4, 8, {-0.09375f, 0.59375f, 0.59375f, -0.09375f}, false},
        {"enlarging: a negative position becomes 0", 4, 8, 0, 0, {0.0f, 1.0f, 0.0f, 0.0f}, true},
        {"base + 2 reaches the end", 10, 10, 8, 8, {0.0f, 1.0f, 0.0f, 0.0f}, true},
        {"base 1 is an edge", 10, 10, 1, 1, {0.0f, 1.0f, 0.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = ns_Bicubic::weightTable(c.source, c.destination, c.index, 1);
        ASSERT_EQ(table.size(), 1u);
        EXPECT_EQ(table[0].base, c.base);
        EXPECT_EQ(table[0].edge, c.edge);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(table[0].weight[k], c.weight[k]) << "tap " << k;
    }
}

/// The cubic result computed on a plain copy of the whole source, the
/// way the resampler is defined: 16 clamped taps, rows outer, single
/// precision.
template <class T>
std::vector<T> reference(const DataChannel& source, const RectT<int>& srcRect, const RectT<int>& dstRect)
{
    const std::vector<T> samples = contents<T>(source);
    const int w = source.size().width;
    const int h = source.size().height;
    const auto columns = ns_Bicubic::weightTable(srcRect.width(), dstRect.width(), 0, dstRect.width());
    const auto rows = ns_Bicubic::weightTable(srcRect.height(), dstRect.height(), 0, dstRect.height());
    std::vector<T> out;
    for (const auto& rw : rows)
        for (const auto& cw : columns) {
            // The table counts from the start of the source rectangle, so the rectangle's origin
            // is added before the taps are taken.
            const int cx = srcRect.x0 + cw.base;
            const int cy = srcRect.y0 + rw.base;
            float sum = 0.0f;
            for (int j = 0; j < 4; ++j)
                for (int k = 0; k < 4; ++k) {
                    // Taps are clamped to the whole source, not to srcRect: at the border of an
                    // inner rectangle the neighbours outside it still contribute.
                    const T s = samples[std::size_t(std::clamp(cy + j - 1, 0, h - 1) * w + std::clamp(cx + k - 1, 0, w - 1))];
                    // The order of the products and of the additions is part of the expectation.
                    // Floats round after each operation, so regrouping could change the last bits
                    // and with them a rounded sample.
                    sum += (static_cast<float>(s) * cw.weight[k]) * rw.weight[j];
                }
            // Negative sums become 0, others are rounded half up and capped at 255. The cap makes
            // this reference fit for 8-bit samples only.
            out.push_back(static_cast<T>(std::clamp(sum >= 0 ? int(sum + 0.5f) : 0, 0, 255)));
        }
    return out;
}

TEST(ScaleBicubic, MatchesTheWholeImageFormulaAcrossTiles)
{
    // The remainder by 251 keeps the samples within a byte, and the squares make neighbouring
    // samples differ unevenly, so that a tap taken from the wrong place tends to change the sum.
    const DataChannel source = painted<std::uint8_t>(300, 200, [](int x, int y) { return (x * x + 3 * y * y) % 251; });
    struct Case {
        const char* name;
        RectT<int> srcRect, dstRect;
    };
    // The first two rectangles lie inside the source, so their border taps read real samples
    // beyond the rectangle. The third touches the borders of the source, where the clamping takes
    // effect.
    const Case cases[] = {
        {"shrinking", {10, 5, 290, 195}, {0, 0, 131, 77}},
        {"enlarging", {100, 60, 140, 90}, {0, 0, 150, 130}},
        {"shrinking one axis, enlarging the other", {0, 0, 300, 40}, {0, 0, 70, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataChannel target(SizeT<int>(c.dstRect.width(), c.dstRect.height()), -1);
        ASSERT_TRUE(scaleData<Scaling_Bicubic>(&target, &source, c.dstRect, c.srcRect));
        const std::vector<std::uint8_t> expected = reference<std::uint8_t>(source, c.srcRect, c.dstRect);
        const std::vector<std::uint8_t> got = contents<std::uint8_t>(target);
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], expected[i]) << "at " << i % std::size_t(c.dstRect.width()) << ", "
                                           << i / std::size_t(c.dstRect.width());
    }
}

template <class T>
class ScaleBicubicTyped : public ::testing::Test {};
using AllSampleTypes = ::testing::Types<std::uint8_t, std::uint16_t, float, double>;
TYPED_TEST_SUITE(ScaleBicubicTyped, AllSampleTypes);

TYPED_TEST(ScaleBicubicTyped, EqualSizesReproduceTheSource)
{
    using T = TypeParam;
    // Floating-point samples are scaled by 0.001 to get values that are not whole numbers.
    const auto value = [](int x, int y) { return T(pattern(x, y) * (std::is_floating_point_v<T> ? 0.001 : 1)); };
    const DataChannel source = painted<T>(150, 140, value);
    DataChannel target(SizeT<int>(130, 130), typeOf<T>());
    // Both rectangles measure 130 x 130, so t is 0 everywhere, the weights are 0, 1, 0, 0, and
    // target (x, y) takes source (x + 7, y + 3).
    ASSERT_TRUE(scaleData<Scaling_Bicubic>(&target, &source, RectT<int>(0, 0, 130, 130), RectT<int>(7, 3, 137, 133)));
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 130; ++x) {
            // The sum is kept in single precision, also for double samples.
            const T expected = T(static_cast<float>(value(x + 7, y + 3)));
            ASSERT_EQ(at<T>(target, x, y), expected) << x << ", " << y;
        }
}

TYPED_TEST(ScaleBicubicTyped, UniformSourceStaysUniform)
{
    using T = TypeParam;
    const T level = std::is_floating_point_v<T> ? T(0.625) : T(200);
    // Painted tiles are ordinary tiles: the resampler filters them.
    const DataChannel source = painted<T>(150, 100, [&](int, int) { return level; });
    // Shrinking both axes, shrinking one while enlarging the other, keeping the columns with a
    // single row, and a single element.
    const SizeT<int> sizes[] = {{61, 37}, {97, 230}, {150, 1}, {1, 1}};
    for (const SizeT<int>& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        DataChannel target(size, typeOf<T>());
        ASSERT_TRUE(scaleData<Scaling_Bicubic>(&target, &source, target.rect(), source.rect()));
        for (const T v : contents<T>(target))
            if constexpr (std::is_floating_point_v<T>)
                ASSERT_NEAR(v, level, 1e-6);
            else
                ASSERT_EQ(v, level);
    }
}

TEST(ScaleBicubic, SaturatesOvershootAtSharpEdges)
{
    // Negative lobes overshoot on both sides of a step; stored values that
    // wrapped around instead of saturating would break the monotone rise.
    const DataChannel bytes = painted<std::uint8_t>(8, 1, [](int x, int) { return x < 4 ? 0 : 255; });
    DataChannel wide(SizeT<int>(29, 1), -1);
    ASSERT_TRUE(scaleData<Scaling_Bicubic>(&wide, &bytes, wide.rect(), bytes.rect()));
    const std::vector<std::uint8_t> row = contents<std::uint8_t>(wide);
    EXPECT_TRUE(std::is_sorted(row.begin(), row.end())) << testing::PrintToString(row);
    // The ends lie on the flat parts of the step, where the taps see one value and the result has
    // to be exact.
    EXPECT_EQ(row.front(), 0);
    EXPECT_EQ(row.back(), 255);

    const DataChannel words = painted<std::uint16_t>(8, 1, [](int x, int) { return x < 4 ? 0 : 65535; });
    DataChannel wideWords(SizeT<int>(29, 1), -2);
    ASSERT_TRUE(scaleData<Scaling_Bicubic>(&wideWords, &words, wideWords.rect(), words.rect()));
    const std::vector<std::uint16_t> wordRow = contents<std::uint16_t>(wideWords);
    EXPECT_TRUE(std::is_sorted(wordRow.begin(), wordRow.end())) << testing::PrintToString(wordRow);
}

// The clamping serves the taps only. A target whose own position falls outside the source is
// skipped, not filled with the border sample: target 4 takes column 9 and gets 90, target 5 would
// take column 10 and keeps 0xAB.
TEST(ScaleBicubic, TargetsWhoseSourceIsOutsideTheSourceClipKeepTheirValues)
{
    const DataChannel source = painted<std::uint8_t>(10, 4, [](int x, int) { return 10 * x; });
    DataChannel target = painted<std::uint8_t>(10, 4, [](int, int) { return 0xAB; });
    // Equal sizes, source rect shifted half out of the source.
    ASSERT_TRUE(scaleData<Scaling_Bicubic>(&target, &source, target.rect(), RectT<int>(5, 0, 15, 4)));
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(at<std::uint8_t>(target, x, 2), x < 5 ? 10 * (x + 5) : 0xAB) << x;
}

TEST(ScaleBicubic, RefusesUnknownAndMismatchedSampleTypes)
{
    const DataChannel bytes = painted<std::uint8_t>(8, 8, pattern);
    DataChannel words = painted<std::uint16_t>(8, 8, [](int, int) { return 7; });
    EXPECT_FALSE(scaleData<Scaling_Bicubic>(&words, &bytes, words.rect(), bytes.rect()));
    // A refused call must not have written a part of the target either.
    EXPECT_EQ(contents<std::uint16_t>(words), std::vector<std::uint16_t>(64, 7));
    // A positive type number is none of the four sample types, which the other tests address as
    // negative numbers. Source and target agree here, so the refusal comes from the type itself.
    const DataChannel raw(SizeT<int>(8, 8), 2);
    DataChannel rawTarget(SizeT<int>(4, 4), 2);
    EXPECT_FALSE(scaleData<Scaling_Bicubic>(&rawTarget, &raw, rawTarget.rect(), raw.rect()));
}

} // namespace

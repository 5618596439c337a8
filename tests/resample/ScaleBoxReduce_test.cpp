/*
 * Checks the reduction of a whole channel by block averages. scaleData derives one factor per axis
 * by dividing the sizes and rounding up, and scaleDataBoxedReducing takes the factors directly.
 * Rounding up means that the blocks can run past the source, which leaves cut blocks at the border
 * and sometimes targets with no block at all; both are covered. The last test lists the calls that
 * are refused and must leave the target as it was.
 */
#include "resample/ScaleRescale.h"

#include "tests/support/ChannelFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace TestSupport;
using Tavil::DataStorage::scaleData;
using Tavil::DataStorage::scaleDataBoxedReducing;
using Tavil::DataStorage::Scaling_BoxReduce;

// Preset for targets, to tell elements that were not written from averages.
constexpr int kUntouched = 0xAB;

template <class T>
class ScaleBoxReduceTyped : public ::testing::Test {};
using AllSampleTypes = ::testing::Types<std::uint8_t, std::uint16_t, float, double>;
TYPED_TEST_SUITE(ScaleBoxReduceTyped, AllSampleTypes);

// Factors rounded up from the sizes; blocks cut by the source average the
// samples that exist, also where blocks and tiles do not line up.
TYPED_TEST(ScaleBoxReduceTyped, AveragesTheBlocksOfRoundedUpFactors)
{
    using T = TypeParam;
    // Stretches the values 0 to 255 over the range of the type: 255 * 257 = 65535 for words. For
    // floating point, multiples of 1/256 are exact, so the source itself carries no rounding
    // error.
    const double unit = std::is_floating_point_v<T> ? 1.0 / 256 : std::is_same_v<T, std::uint16_t> ? 257 : 1;
    const auto value = [&](int x, int y) { return static_cast<T>(((x * 29 + y * 83) % 256) * unit); };
    struct Case {
        int sw, sh, dw, dh, fx, fy;
    };
    // The last two numbers are the expected factors: 200 / 67 = 2.99 gives 3, 200 / 3 = 66.7 gives
    // 67. In the latter the third block starts at column 134 and has only 66 columns left. Equal
    // sizes give factor 1, a copy.
    const Case cases[] = {{5, 5, 3, 3, 2, 2}, {300, 200, 100, 67, 3, 3}, {200, 130, 3, 130, 67, 1}, {70, 70, 70, 70, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " into " << c.dw << "x" << c.dh);
        const DataChannel source = painted<T>(c.sw, c.sh, value);
        DataChannel target(SizeT<int>(c.dw, c.dh), typeOf<T>());
        ASSERT_TRUE(scaleData<Scaling_BoxReduce>(&target, &source, target.rect(), source.rect()));
        for (int y = 0; y < c.dh; ++y)
            for (int x = 0; x < c.dw; ++x) {
                // The expected mean divides by the number of samples actually present, not by fx *
                // fy. For 5 into 3 the corner block holds the single sample (4, 4). Integer
                // results are rounded half up.
                double sum = 0;
                int count = 0;
                for (int sy = y * c.fy; sy < std::min((y + 1) * c.fy, c.sh); ++sy)
                    for (int sx = x * c.fx; sx < std::min((x + 1) * c.fx, c.sw); ++sx, ++count)
                        sum += static_cast<double>(value(sx, sy));
                if constexpr (std::is_floating_point_v<T>)
                    ASSERT_NEAR(at<T>(target, x, y), sum / count, 1e-6) << x << ", " << y;
                else
                    ASSERT_EQ(at<T>(target, x, y), static_cast<T>(std::floor(sum / count + 0.5))) << x << ", " << y;
            }
    }
}

TEST(ScaleBoxReduce, DestinationElementsWithoutSourceKeepTheirValues)
{
    // 10 columns into 9: factor 2, so columns 5 ... 8 receive nothing.
    const DataChannel source = painted<std::uint8_t>(10, 1, [](int x, int) { return 10 * x; });
    DataChannel target = painted<std::uint8_t>(9, 1, [](int, int) { return kUntouched; });
    ASSERT_TRUE(scaleData<Scaling_BoxReduce>(&target, &source, target.rect(), source.rect()));
    // The samples 0 and 10 average to 5, and the last pair, 80 and 90, to 85. The block of column
    // 5 would start at source column 10, just past the end.
    const std::vector<std::uint8_t> expected = {5, 25, 45, 65, 85, kUntouched, kUntouched, kUntouched, kUntouched};
    EXPECT_EQ(contents<std::uint8_t>(target), expected);
}

// The factors come from the full sizes, so a partial or shifted rectangle is refused rather than
// clipped.
TEST(ScaleBoxReduce, RefusesAnythingButWholeChannelsOfOneKnownType)
{
    const DataChannel source = painted<std::uint8_t>(8, 8, pattern);
    struct Case {
        const char* name;
        RectT<int> dstRect, srcRect;
    };
    const Case cases[] = {
        {"source rect not the whole source", {0, 0, 4, 4}, {0, 0, 8, 7}},
        {"destination rect not the whole destination", {0, 0, 3, 4}, {0, 0, 8, 8}},
        {"destination rect shifted", {1, 0, 5, 4}, {0, 0, 8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataChannel target = painted<std::uint8_t>(4, 4, [](int, int) { return kUntouched; });
        EXPECT_FALSE(scaleData<Scaling_BoxReduce>(&target, &source, c.dstRect, c.srcRect));
        EXPECT_EQ(contents<std::uint8_t>(target), std::vector<std::uint8_t>(16, kUntouched));
    }
    // A default-constructed channel has no elements, so there is nothing to divide the source size
    // by.
    DataChannel empty;
    EXPECT_FALSE(scaleData<Scaling_BoxReduce>(&empty, &source, empty.rect(), source.rect()));
    DataChannel words = painted<std::uint16_t>(4, 4, [](int, int) { return kUntouched; });
    EXPECT_FALSE(scaleData<Scaling_BoxReduce>(&words, &source, words.rect(), source.rect()));
    // Here the template type matches the target but not the source; both have to match.
    EXPECT_FALSE(scaleDataBoxedReducing<std::uint16_t>(&words, &source, 2, 2));
    EXPECT_EQ(contents<std::uint16_t>(words), std::vector<std::uint16_t>(16, kUntouched));
    DataChannel bytes = painted<std::uint8_t>(4, 4, [](int, int) { return kUntouched; });
    // A factor of 0 would describe blocks without samples. It is refused before anything is
    // written.
    EXPECT_FALSE(scaleDataBoxedReducing<std::uint8_t>(&bytes, &source, 0, 2));
    EXPECT_EQ(contents<std::uint8_t>(bytes), std::vector<std::uint8_t>(16, kUntouched));
}

} // namespace

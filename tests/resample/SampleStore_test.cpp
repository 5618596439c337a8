/*
 * Checks the rounding of float to a stored sample twice: first roundToSample against a
 * hand-written table, then the bulk storeSamples against roundToSample itself. The second
 * comparison is only as good as the first, so a change of the rule has to be made in the table
 * too. edgeValues feeds the bulk test with inputs where a vectorised path could differ from the
 * scalar one.
 */
#include "resample/SampleStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using Tavil::DataStorage::roundToSample;
using Tavil::DataStorage::storeSamples;

/// Values around every decision of the rule: signs, halves, the top of the
/// range, the float just below 0.5 (whose half-up sum rounds to 1), NaN and
/// the infinities.
std::vector<float> edgeValues()
{
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> values = {-inf, -1e30f, -65536.0f, -1.5f, -0.5f, -0.4f, -0.0f, 0.0f, 0.25f,
                                 std::nextafter(0.5f, 0.0f), 0.5f, 1.49f, 1.5f, 2.5f, 127.5f, 254.49f, 254.5f,
                                 255.0f, 255.5f, 256.0f, 32767.5f, 32768.0f, 65534.5f, 65535.0f, 65535.5f,
                                 70000.0f, 3e9f, 1e30f, inf, std::numeric_limits<float>::quiet_NaN()};
    // A plain run from -20 to 90.63 brings the list to 330 values, enough for many full vectors.
    for (int i = 0; i < 300; ++i)
        values.push_back(i * 0.37f - 20.0f);
    return values;
}

TEST(RoundToSample, RoundsHalfAwayFromZeroAndSaturates)
{
    struct Case {
        float v;
        int byte, word;
    };
    const Case cases[] = {
        {-3.0f, 0, 0},     {-0.5f, 0, 0},       {0.0f, 0, 0},          {std::nextafter(0.5f, 0.0f), 1, 1},
        {0.5f, 1, 1},      {2.5f, 3, 3},        {254.5f, 255, 255},    {300.0f, 255, 300},
        {65534.5f, 255, 65535}, {1e20f, 255, 65535}, {std::numeric_limits<float>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundToSample<std::uint8_t>(c.v), c.byte) << c.v;
        EXPECT_EQ(roundToSample<std::uint16_t>(c.v), c.word) << c.v;
    }
    // For float samples the value passes through: no rounding, and negative values are kept.
    EXPECT_EQ(roundToSample<float>(-0.25f), -0.25f);
}

template <class T>
class StoreSamplesTyped : public ::testing::Test {};
using SampleTypes = ::testing::Types<std::uint8_t, std::uint16_t, float>;
TYPED_TEST_SUITE(StoreSamplesTyped, SampleTypes);

TYPED_TEST(StoreSamplesTyped, GivesTheScalarRuleForEveryValueAndTail)
{
    using T = TypeParam;
    const std::vector<float> values = edgeValues();
    // Every count up to a few vector widths, so each tail length occurs.
    for (int count : {1, 7, 8, 9, 15, 16, 17, static_cast<int>(values.size())}) {
        // One element more than the longest run, preset to 77, so that a write past count shows
        // up.
        std::vector<T> out(values.size() + 1, T(77));
        storeSamples<T>(out.data(), values.data(), count);
        for (int i = 0; i < count; ++i) {
            const T expected = roundToSample<T>(values[std::size_t(i)]);
            if constexpr (std::is_floating_point_v<T>) {
                // NaN compares unequal to itself, so ASSERT_EQ would fail on a correct result.
                if (std::isnan(expected)) {
                    ASSERT_TRUE(std::isnan(out[std::size_t(i)]));
                    continue;
                }
            }
            ASSERT_EQ(out[std::size_t(i)], expected) << "value " << values[std::size_t(i)] << ", count " << count;
        }
        // The element right behind the run must still hold its preset.
        ASSERT_EQ(out[std::size_t(count)], T(77)) << "count " << count;
    }
}

} // namespace

/*
 * Checks both forms of interpolateMemory, which move destination samples towards source samples by
 * a factor t, optionally scaled by a weight per sample. Integer samples are blended with a scaled
 * integer factor and truncating division, so the tables pin exact results, while float and double
 * blend directly. The remaining tests cover the ways a call can leave the destination alone: a
 * factor of zero or less, one that cannot be scaled to an integer, and refused types.
 */
#include "resample/SampleInterpolation.h"
#include "SampleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace SampleTest;
using Tavil::DataStorage::interpolateMemory;

// `d` is the destination's starting value and `s` the source's. A double holds all the sample
// types exactly, so one table serves them and results are compared without tolerance.
struct BlendCase {
    const char* name;
    int type;
    double d, s;
    float t;
    double expected;
};

struct WeightedBlendCase {
    const char* name;
    int type;
    double d, s, w;
    float t;
    double expected;
};

// For 8 bits, a = int(t * 255) and the sample moves by (s - d) * a / 255. From 200 to 100 at t =
// 0.5, a is 127 and -12700 / 255 truncates to -49, giving 151. At t = 2, a = 510 is cut to a byte,
// 254. At 16 bits a full product is 65535 * 65535, beyond 32 bits signed.
TEST(InterpolateMemory, BlendsTowardsTheSourceByTheFactor)
{
    const BlendCase cases[] = {
        {"8-bit half: a = 127", Type_8bit, 0, 255, 0.5f, 127},
        {"8-bit full", Type_8bit, 0, 255, 1.0f, 255},
        {"8-bit downwards truncates towards zero", Type_8bit, 200, 100, 0.5f, 151},
        {"16-bit half", Type_16bit, 0, 65535, 0.5f, 32767},
        {"16-bit full needs 64-bit products", Type_16bit, 0, 65535, 1.0f, 65535},
        {"16-bit downwards full", Type_16bit, 65535, 0, 1.0f, 0},
        {"float", Type_float, 0.25, 0.75, 0.5f, 0.5},
        {"double widens t", Type_double, 0.0, 1.0, 0.1f, double(0.1f)},
        {"8-bit t above 1 wraps: a = 254", Type_8bit, 0, 255, 2.0f, 254},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto dst = sampleBytes(c.type, c.d);
        const auto src = sampleBytes(c.type, c.s);
        EXPECT_TRUE(interpolateMemory(dst.data(), src.data(), c.type, c.type, c.t, 1));
        EXPECT_EQ(getSample(dst.data(), c.type), c.expected);
    }
}

// The weight uses the samples' own type, with its full value standing for 1. For 8 bits, k = w * a
// / 255: weight 128 at t = 0.5 gives 128 * 127 / 255 = 63. For floats the step is (s - d) * w * t,
// so 1 + 2 * 0.5 * 0.5 = 1.5.
TEST(InterpolateMemory, WeightScalesTheFactorPerSample)
{
    const WeightedBlendCase cases[] = {
        {"8-bit full weight", Type_8bit, 0, 255, 255, 1.0f, 255},
        {"8-bit zero weight", Type_8bit, 10, 255, 0, 1.0f, 10},
        {"8-bit half weight: k = 128", Type_8bit, 0, 255, 128, 1.0f, 128},
        {"8-bit half weight, half t: k = 63", Type_8bit, 0, 255, 128, 0.5f, 63},
        {"16-bit full weight needs 64-bit products", Type_16bit, 0, 65535, 65535, 1.0f, 65535},
        {"16-bit downwards", Type_16bit, 65535, 0, 65535, 0.5f, 32768},
        {"float", Type_float, 1.0, 3.0, 0.5, 0.5f, 1.5},
        {"double", Type_double, 1.0, 3.0, 0.25, 1.0f, 1.5},
    };
    for (const WeightedBlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto dst = sampleBytes(c.type, c.d);
        const auto src = sampleBytes(c.type, c.s);
        const auto weight = sampleBytes(c.type, c.w);
        EXPECT_TRUE(
            interpolateMemory(dst.data(), src.data(), weight.data(), c.type, c.type, c.t, 1));
        EXPECT_EQ(getSample(dst.data(), c.type), c.expected);
    }
}

TEST(InterpolateMemory, FactorOfZeroOrLessChangesNothing)
{
    for (float t : {0.0f, -0.5f, -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(t);
        unsigned char dst[3] = {1, 2, 3};
        const unsigned char src[3] = {200, 200, 200};
        EXPECT_TRUE(interpolateMemory(dst, src, Type_8bit, Type_8bit, t, 3));
        EXPECT_TRUE(interpolateMemory(dst, src, src, Type_8bit, Type_8bit, t, 3));
        EXPECT_EQ(dst[0], 1);
        EXPECT_EQ(dst[2], 3);
    }
}

TEST(InterpolateMemory, MixedOrUnknownTypesAreRefusedWithoutWriting)
{
    struct Pair {
        int dstType, srcType;
    };
    // Here even the equal positive codes {1, 1} are refused, since raw elements can be copied but
    // not blended.
    const Pair refused[] = {{Type_8bit, Type_16bit}, {Type_float, Type_double}, {1, 1}, {-5, -5}};
    for (const Pair& p : refused) {
        SCOPED_TRACE(testing::Message() << p.dstType << " " << p.srcType);
        unsigned char dst[16] = {};
        const unsigned char src[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                       255, 255, 255, 255, 255, 255, 255, 255};
        EXPECT_FALSE(interpolateMemory(dst, src, p.dstType, p.srcType, 0.5f, 1));
        EXPECT_FALSE(interpolateMemory(dst, src, src, p.dstType, p.srcType, 0.5f, 1));
        EXPECT_EQ(dst[0], 0);
    }
}

TEST(InterpolateMemory, UnrepresentableFactorLeavesIntegerSamplesAlone)
{
    // NaN and factors whose scaled value leaves the 32-bit range give a = 0.
    for (float t : {std::numeric_limits<float>::quiet_NaN(), 1e20f,
                    std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(t);
        unsigned char bytes[2] = {10, 20};
        const unsigned char byteSrc[2] = {250, 0};
        // NaN compares false with any number, so a test for t <= 0 does not catch it, and
        // converting an out-of-range float to an integer is undefined in C++. The range has to be
        // settled before the conversion.
        EXPECT_TRUE(interpolateMemory(bytes, byteSrc, Type_8bit, Type_8bit, t, 2));
        EXPECT_EQ(bytes[0], 10);
        EXPECT_EQ(bytes[1], 20);
        std::uint16_t words[1] = {1000};
        const std::uint16_t wordSrc[1] = {60000};
        EXPECT_TRUE(interpolateMemory(words, wordSrc, wordSrc, Type_16bit, Type_16bit, t, 1));
        EXPECT_EQ(words[0], 1000);
    }
}

TEST(InterpolateMemory, RunsOverEverySample)
{
    float dst[4] = {0.0f, 1.0f, 0.5f, 0.0f};
    const float src[4] = {1.0f, 0.0f, 0.5f, 0.25f};
    const float weight[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    // The count of 3 is one less than the array length. The first two samples approach 0.5 from
    // opposite sides, and the third already equals its source.
    EXPECT_TRUE(interpolateMemory(dst, src, weight, Type_float, Type_float, 0.5f, 3));
    EXPECT_EQ(dst[0], 0.5f);
    EXPECT_EQ(dst[1], 0.5f);
    EXPECT_EQ(dst[2], 0.5f);
    EXPECT_EQ(dst[3], 0.0f);   // beyond the count
}

}   // namespace

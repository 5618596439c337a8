/*
 * Pins down the conversion of single samples between the four types, bit for bit. Each table row
 * goes through convertOne, which encodes a double as source bytes, calls convertMemory for a run
 * of one, and decodes the result to a double again. Converting to an integer type multiplies by
 * the range end, truncates to 32 bits and keeps the low bits, without clamping. The last test
 * checks that truncation, truncateToInt32, on its own at the bounds where its result switches to
 * INT32_MIN.
 */
#include "resample/SampleConversion.h"
#include "SampleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using namespace SampleTest;
using Tavil::DataStorage::convertMemory;
using Tavil::DataStorage::truncateToInt32;

constexpr int allTypes[] = {Type_8bit, Type_16bit, Type_float, Type_double};
constexpr float nanF = std::numeric_limits<float>::quiet_NaN();
constexpr float infF = std::numeric_limits<float>::infinity();
constexpr double nanD = std::numeric_limits<double>::quiet_NaN();
constexpr double infD = std::numeric_limits<double>::infinity();

struct ConversionCase {
    int srcType;
    double src;
    int dstType;
    double expected;
};

// Converts one sample through the public run interface and reads it back.
double convertOne(int srcType, double value, int dstType)
{
    const auto src = sampleBytes(srcType, value);
    // Eight bytes hold the largest sample, a double; narrower types use the front of the array.
    unsigned char dst[8] = {};
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns
    // a double.
    EXPECT_TRUE(convertMemory(dst, src.data(), dstType, srcType, 1));
    return getSample(dst, dstType);
}

void expectCases(const std::vector<ConversionCase>& cases)
{
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << typeName(c.srcType) << " " << c.src << " -> "
                                        << typeName(c.dstType));
        EXPECT_EQ(convertOne(c.srcType, c.src, c.dstType), c.expected);
    }
}

TEST(SampleConversion, RangeEndsMapOntoRangeEndsForEveryPair)
{
    for (int srcType : allTypes) {
        for (int dstType : allTypes) {
            SCOPED_TRACE(testing::Message() << typeName(srcType) << " -> " << typeName(dstType));
            // Zero has to stay exactly zero, and the range end has to land exactly on the other
            // range end, as in 255 -> 65535 -> 1.0.
            EXPECT_EQ(convertOne(srcType, 0.0, dstType), 0.0);
            EXPECT_EQ(convertOne(srcType, rangeEnd(srcType), dstType), rangeEnd(dstType));
        }
    }
}

// Bytes widen by a factor of 257, so 128 gives 32896, and words narrow by dividing by 257, so
// 65534 gives 254 and not 255. Floating-point sources are truncated after scaling: 0.5 * 65535 =
// 32767.5 becomes 32767.
TEST(SampleConversion, IntermediateValuesFollowTheTypeRules)
{
    expectCases({
        {Type_8bit, 128, Type_16bit, 32896},
        {Type_8bit, 128, Type_float, double(0.50196081f)},   // formed in single precision
        {Type_8bit, 128, Type_double, 128 / 255.0},
        {Type_8bit, 1, Type_16bit, 257},
        {Type_16bit, 256, Type_8bit, 0},     // integer division drops the remainder
        {Type_16bit, 257, Type_8bit, 1},
        {Type_16bit, 65534, Type_8bit, 254},
        {Type_16bit, 1, Type_double, 1 / 65535.0},
        {Type_float, 0.999, Type_8bit, 254},   // trunc(254.745)
        {Type_float, 0.5, Type_16bit, 32767},
        {Type_double, 0.5, Type_16bit, 32767},
        {Type_double, 0.999, Type_8bit, 254},
        {Type_float, double(0.1f), Type_double, double(0.1f)},   // widened exactly
        {Type_double, 0.1, Type_float, double(0.1f)},             // nearest float
    });
}

// The product is truncated to a 32-bit integer first and cut to the sample width afterwards. For
// 1.01 to 8 bits: 1.01 * 255 = 257.55, truncated to 257 = 0x101, of which the byte 0x01 remains.
// Clamping here would give 255 and change these results.
TEST(SampleConversion, UnclampedValuesKeepTheLowBitsOfTheTruncatedProduct)
{
    expectCases({
        {Type_float, -0.5, Type_8bit, 129},        // -127 -> 0x81
        {Type_double, -0.5, Type_8bit, 129},
        {Type_float, 1.01, Type_8bit, 1},          // 257 -> 0x01
        {Type_double, 2.0, Type_8bit, 254},        // 510 -> 0xFE
        {Type_float, -0.5, Type_16bit, 32769},     // -32767 -> 0x8001
        {Type_double, 1.5, Type_16bit, 32766},     // 98302 -> 0x17FFE
        {Type_double, -1e-9, Type_8bit, 0},        // truncates towards zero
        {Type_float, -0.001, Type_16bit, 65471},   // -65 -> 0xFFBF
    });
}

// At 32768 the product is 2147450880 = 0x7FFF8000, whose low 16 bits are 32768. One step further
// it no longer fits, the truncation yields 0x80000000, and its low 8 or 16 bits are 0.
TEST(SampleConversion, ValuesBeyondThe32BitRangeGiveTheIntegerIndefiniteLowBits)
{
    // 32768 * 65535 still fits in 32 bits, 32769 * 65535 does not.
    expectCases({
        {Type_double, 32768.0, Type_16bit, 32768},
        {Type_double, 32769.0, Type_16bit, 0},
        {Type_double, -32768.0, Type_16bit, 32768},
        {Type_double, -32769.0, Type_16bit, 0},
        {Type_float, 32768.0, Type_16bit, 32768},
        {Type_float, 32769.0, Type_16bit, 0},
        {Type_float, 1e10, Type_8bit, 0},
        {Type_float, -1e10, Type_16bit, 0},
        {Type_double, 1e300, Type_8bit, 0},
        {Type_double, -1e300, Type_16bit, 0},
        {Type_float, double(std::numeric_limits<float>::max()), Type_8bit, 0},
    });
}

// These take the same route as products that are too large: the truncation gives 0x80000000, whose
// low bits are zero.
TEST(SampleConversion, NotANumberAndInfinitiesGiveZero)
{
    const double specials[] = {nanD, infD, -infD};
    for (double v : specials) {
        for (int srcType : {Type_float, Type_double}) {
            for (int dstType : {Type_8bit, Type_16bit}) {
                SCOPED_TRACE(testing::Message() << typeName(srcType) << " " << v << " -> "
                                                << typeName(dstType));
                EXPECT_EQ(convertOne(srcType, v, dstType), 0.0);
            }
        }
    }
}

TEST(SampleConversion, FloatingPointSpecialsPassBetweenFloatAndDouble)
{
    // Tested with isnan, since NaN is not equal to itself.
    EXPECT_TRUE(std::isnan(convertOne(Type_float, nanD, Type_double)));
    EXPECT_TRUE(std::isnan(convertOne(Type_double, nanD, Type_float)));
    EXPECT_EQ(convertOne(Type_double, -infD, Type_float), -infD);
    EXPECT_EQ(convertOne(Type_double, 1e300, Type_float), infD);   // overflows to infinity
}

TEST(TruncateToInt32, MatchesX86TruncationAtTheRangeBounds)
{
    struct Case {
        double value;
        bool isFloat;
        std::int32_t expected;
    };
    // INT32_MIN, bit pattern 0x80000000, stands for every input whose truncated value does not
    // fit, NaN included.
    constexpr std::int32_t indefinite = std::numeric_limits<std::int32_t>::min();
    const Case cases[] = {
        {2147483520.0, true, 2147483520},   // largest float below 2^31
        {2147483648.0, true, indefinite},
        {-2147483648.0, true, indefinite},   // exactly INT32_MIN, also a valid result
        {-2147483904.0, true, indefinite},
        {-2.75, true, -2},
        {2.75, true, 2},
        {double(nanF), true, indefinite},
        {double(infF), true, indefinite},
        {2147483647.9, false, 2147483647},
        {2147483648.0, false, indefinite},
        {-2147483648.9, false, -2147483647 - 1},
        {-2147483649.0, false, indefinite},
        {nanD, false, indefinite},
        {-infD, false, indefinite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << (c.isFloat ? " (float)" : " (double)"));
        // The argument type selects the float or the double version. 2147483647.9 can only be
        // tested as a double: as a float it would round up to 2^31 and leave the range.
        const std::int32_t result =
            c.isFloat ? truncateToInt32(float(c.value)) : truncateToInt32(c.value);
        EXPECT_EQ(result, c.expected);
    }
}

}   // namespace

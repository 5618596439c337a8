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

constexpr int allTypes[] = {Int8, Int16, Float, Double};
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
    unsigned char dst[8] = {};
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
            EXPECT_EQ(convertOne(srcType, 0.0, dstType), 0.0);
            EXPECT_EQ(convertOne(srcType, rangeEnd(srcType), dstType), rangeEnd(dstType));
        }
    }
}

TEST(SampleConversion, IntermediateValuesFollowTheTypeRules)
{
    expectCases({
        {Int8, 128, Int16, 32896},
        {Int8, 128, Float, double(0.50196081f)},   // formed in single precision
        {Int8, 128, Double, 128 / 255.0},
        {Int8, 1, Int16, 257},
        {Int16, 256, Int8, 0},     // integer division drops the remainder
        {Int16, 257, Int8, 1},
        {Int16, 65534, Int8, 254},
        {Int16, 1, Double, 1 / 65535.0},
        {Float, 0.999, Int8, 254},   // trunc(254.745)
        {Float, 0.5, Int16, 32767},
        {Double, 0.5, Int16, 32767},
        {Double, 0.999, Int8, 254},
        {Float, double(0.1f), Double, double(0.1f)},   // widened exactly
        {Double, 0.1, Float, double(0.1f)},             // nearest float
    });
}

TEST(SampleConversion, UnclampedValuesKeepTheLowBitsOfTheTruncatedProduct)
{
    expectCases({
        {Float, -0.5, Int8, 129},        // -127 -> 0x81
        {Double, -0.5, Int8, 129},
        {Float, 1.01, Int8, 1},          // 257 -> 0x01
        {Double, 2.0, Int8, 254},        // 510 -> 0xFE
        {Float, -0.5, Int16, 32769},     // -32767 -> 0x8001
        {Double, 1.5, Int16, 32766},     // 98302 -> 0x17FFE
        {Double, -1e-9, Int8, 0},        // truncates towards zero
        {Float, -0.001, Int16, 65471},   // -65 -> 0xFFBF
    });
}

TEST(SampleConversion, ValuesBeyondThe32BitRangeGiveTheIntegerIndefiniteLowBits)
{
    // 32768 * 65535 still fits in 32 bits, 32769 * 65535 does not.
    expectCases({
        {Double, 32768.0, Int16, 32768},
        {Double, 32769.0, Int16, 0},
        {Double, -32768.0, Int16, 32768},
        {Double, -32769.0, Int16, 0},
        {Float, 32768.0, Int16, 32768},
        {Float, 32769.0, Int16, 0},
        {Float, 1e10, Int8, 0},
        {Float, -1e10, Int16, 0},
        {Double, 1e300, Int8, 0},
        {Double, -1e300, Int16, 0},
        {Float, double(std::numeric_limits<float>::max()), Int8, 0},
    });
}

TEST(SampleConversion, NotANumberAndInfinitiesGiveZero)
{
    const double specials[] = {nanD, infD, -infD};
    for (double v : specials) {
        for (int srcType : {Float, Double}) {
            for (int dstType : {Int8, Int16}) {
                SCOPED_TRACE(testing::Message() << typeName(srcType) << " " << v << " -> "
                                                << typeName(dstType));
                EXPECT_EQ(convertOne(srcType, v, dstType), 0.0);
            }
        }
    }
}

TEST(SampleConversion, FloatingPointSpecialsPassBetweenFloatAndDouble)
{
    EXPECT_TRUE(std::isnan(convertOne(Float, nanD, Double)));
    EXPECT_TRUE(std::isnan(convertOne(Double, nanD, Float)));
    EXPECT_EQ(convertOne(Double, -infD, Float), -infD);
    EXPECT_EQ(convertOne(Double, 1e300, Float), infD);   // overflows to infinity
}

TEST(TruncateToInt32, MatchesX86TruncationAtTheRangeBounds)
{
    struct Case {
        double value;
        bool isFloat;
        std::int32_t expected;
    };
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
        const std::int32_t result =
            c.isFloat ? truncateToInt32(float(c.value)) : truncateToInt32(c.value);
        EXPECT_EQ(result, c.expected);
    }
}

}   // namespace

/*
 * Checks how floating-point numbers become numerator and denominator pairs, and how the pairs turn
 * back into numbers. Two tables fix the exact pair for ordinary, out-of-range, infinite and NaN
 * input, first for double and then for float where the narrowed value is the same. The later tests
 * cover saturation from float and the way back, where 0/0 reads as NaN.
 */
#include "metadata/Rational.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Tavil::Document::FileFormat::SRational;
using Tavil::Document::FileFormat::URational;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Finite values in range are scaled by a power of two: 72 is held as 72 × 2^24 over 2^24. The
// scale stops at 2^30, so 1e-300 rounds to 0 over 2^30, while an exact zero is 0 over 1. Negative
// input gives 0/0, just as NaN does.
TEST(Rational, UnsignedValuesAndExtremes)
{
    const struct {
        double x;
        quint32 numerator;
        quint32 denominator;
    } cases[] = {
        {1.0, 1073741824u, 1073741824u},
        {0.5, 536870912u, 1073741824u},
        {72.0, 1207959552u, 16777216u},
        {100.0, 1677721600u, 16777216u},
        {300000000.0, 300000000u, 1u},
        {0.0, 0u, 1u},
        {-1.0, 0u, 0u},
        {-kInf, 0u, 0u},
        {kNaN, 0u, 0u},
        {1e20, 4294967295u, 1u},
        {kInf, 4294967295u, 1u},
        {4294967295.4, 4294967295u, 1u},
        {4294967295.5, 4294967295u, 1u},   // rounds past the range: held
        {1e-300, 0u, 1073741824u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        const URational fromDouble(c.x);
        EXPECT_EQ(fromDouble.numerator, c.numerator);
        EXPECT_EQ(fromDouble.denominator, c.denominator);
        // Narrowing a finite double beyond float's range is undefined behaviour, so larger table
        // values would skip the float check.
        if (std::isnan(c.x) || std::isinf(c.x) || std::abs(c.x) < 1e30) {
            const URational fromFloat(static_cast<float>(c.x));
            // The expected pair holds for float only if narrowing kept the value: 4294967295.4
            // becomes 4294967296. NaN never equals itself and needs its own test.
            if (static_cast<double>(static_cast<float>(c.x)) == c.x || std::isnan(c.x)) {
                EXPECT_EQ(fromFloat.numerator, c.numerator);
                EXPECT_EQ(fromFloat.denominator, c.denominator);
            }
        }
    }
}

// The range is symmetric: -2147483648.0 is held at -2147483647, not at the lowest qint32.
TEST(Rational, SignedValuesAndExtremes)
{
    const struct {
        double x;
        qint32 numerator;
        qint32 denominator;
    } cases[] = {
        {1.0, 1073741824, 1073741824},
        {-2.5, -335544320, 134217728},
        {-0.5, -536870912, 1073741824},
        {0.0, 0, 1},
        {kNaN, 0, 0},
        {1e20, 2147483647, 1},
        {-1e20, -2147483647, 1},
        {kInf, 2147483647, 1},
        {-kInf, -2147483647, 1},
        {2147483647.5, 2147483647, 1},
        {-2147483648.0, -2147483647, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        const SRational fromDouble(c.x);
        EXPECT_EQ(fromDouble.numerator, c.numerator);
        EXPECT_EQ(fromDouble.denominator, c.denominator);
        const SRational fromFloat(static_cast<float>(c.x));
        if (static_cast<double>(static_cast<float>(c.x)) == c.x || std::isnan(c.x)) {
            EXPECT_EQ(fromFloat.numerator, c.numerator);
            EXPECT_EQ(fromFloat.denominator, c.denominator);
        }
    }
}

TEST(Rational, FloatFormsSaturateLikeTheDoubleForms)
{
    for (float x : {1e20f, 3e38f, 4294967296.0f}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(URational(x).numerator, 4294967295u);
        EXPECT_EQ(URational(x).denominator, 1u);
        EXPECT_EQ(SRational(x).numerator, 2147483647);
        EXPECT_EQ(SRational(-x).numerator, -2147483647);
        EXPECT_EQ(SRational(-x).denominator, 1);
    }
    // 2^31 still fits the unsigned numerator but is one past the signed maximum.
    EXPECT_EQ(URational(2147483648.0f).numerator, 2147483648u);
    EXPECT_EQ(SRational(2147483648.0f).numerator, 2147483647);
    EXPECT_EQ(URational(std::numeric_limits<float>::quiet_NaN()).denominator, 0u);
}

TEST(Rational, ConversionsTreatPartsByTheirSignedness)
{
    EXPECT_EQ(static_cast<double>(URational(4294967295u, 1u)), 4294967295.0);
    // A float has 24 significant bits, so 4294967295 rounds up to 2^32.
    EXPECT_EQ(static_cast<float>(URational(4294967295u, 1u)), 4294967296.0f);
    // Read as signed, 0x80000000 would be negative; unsigned it is 2^31 / 2^30 = 2.
    EXPECT_EQ(static_cast<float>(URational(0x80000000u, 0x40000000u)), 2.0f);
    EXPECT_EQ(static_cast<double>(SRational(-3, 2)), -1.5);
    EXPECT_EQ(static_cast<float>(SRational(-3, 2)), -1.5f);
    EXPECT_TRUE(std::isinf(static_cast<double>(URational(1u, 0u))));
    EXPECT_TRUE(std::isnan(static_cast<double>(URational(0u, 0u))));
    // Round trips keep 28 significant bits, or half a step of the largest
    // denominator (2^30) for small numbers.
    for (double x : {1.0 / 3, 72.0, 0.0166666, 123456.789}) {
        SCOPED_TRACE(x);
        // For 0.0166666 the relative part is about 1.7e-10, so the fixed half step of about
        // 4.7e-10 decides; for 1/3 the relative part is the larger.
        const double tolerance = std::max(x * 1e-8, 0.5 / 1073741824.0);
        EXPECT_NEAR(static_cast<double>(URational(x)), x, tolerance);
        EXPECT_NEAR(static_cast<double>(SRational(-x)), -x, tolerance);
    }
}

} // namespace

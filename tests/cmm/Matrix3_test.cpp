/*
 * Checks the 3x3 matrix and vector arithmetic twice, in floating point and in signed 15.16 fixed
 * point, where 0x10000 stands for 1.0. The real-valued tests take inverse, solve and product
 * through small matrices whose results can be worked out by hand or multiplied back. The
 * fixed-point tests follow a value's path: in from 16-bit or floating-point numbers, through
 * products and sums, and out again with clamping. Exact comparison is used where rounding is part
 * of the contract, a tolerance where float division is involved.
 */
#include "cmm/Fixed1516.h"
#include "cmm/Matrix3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Tavil::CMM;

TEST(Matrix3, InverseOfPermutationIsItsTranspose)
{
    const mat33real_t permutation{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
    mat33real_t inverse;
    ASSERT_TRUE(permutation.InverseTo(inverse));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(inverse[i][j], permutation[j][i]) << i << "," << j;
}

TEST(Matrix3, InverseFailsForMatrixWithZeroColumn)
{
    // The zero column makes the determinant 0, so no pivot can be found for it. Both ways of
    // solving have to report that by their result; what they leave in the output is not checked.
    const mat33real_t singular{{1, 0, 3}, {4, 0, 6}, {7, 0, 9}};
    mat33real_t inverse;
    EXPECT_FALSE(singular.InverseTo(inverse));
    vec3real_t x;
    EXPECT_FALSE(singular.solve(x, {1, 2, 3}));
}

TEST(Matrix3, InverseNeedsPivotingAndTimesMatrixGivesIdentity)
{
    // A zero on the first diagonal element only works with row exchanges.
    const mat33real_t m{{0, 2, 1}, {1, 1, 0}, {3, 0, 4}};
    mat33real_t inverse;
    ASSERT_TRUE(m.InverseTo(inverse));
    // Multiplied from both sides, since a wrongly ordered row exchange could go unnoticed in one.
    EXPECT_TRUE((inverse * m).IsIdentity(1e-6f));
    EXPECT_TRUE((m * inverse).IsIdentity(1e-6f));
}

TEST(Matrix3, SolveGivesVectorThatMapsToRightHandSide)
{
    const mat33real_t m{{2, 1, 0}, {1, 3, 1}, {0, 1, 4}};
    const vec3real_t b{1, 2, 3};
    vec3real_t x;
    ASSERT_TRUE(m.solve(x, b));
    const vec3real_t back = m * x;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back[i], b[i], 1e-6f);
}

TEST(Matrix3, ProductIsRowTimesColumn)
{
    const mat33real_t a{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    const mat33real_t b{{9, 8, 7}, {6, 5, 4}, {3, 2, 1}};
    // First element: 1 x 9 + 2 x 6 + 3 x 3 = 30. With the factors swapped it would be 90, so the
    // order is tested too.
    const mat33real_t expected{{30, 24, 18}, {84, 69, 54}, {138, 114, 90}};
    EXPECT_EQ(a * b, expected);
}

TEST(Fixed1516, SixteenBitValuesEnterAsFractionsAndComeBackUnchanged)
{
    const vec3fixed_t v = vec3fixed_t::fromU16(0, 0x8000, 0xFFFF);
    // Full scale 0xFFFF has to become exactly 1.0, so values are stretched by 65536 / 65535:
    // 0x8000 gives 32768.5, rounded to 0x8001.
    EXPECT_EQ(v, vec3fixed_t(0, 0x8001, 0x10000));
    EXPECT_EQ(fixedToU16(v[0]), 0);
    EXPECT_EQ(fixedToU16(v[1]), 0x8000);
    EXPECT_EQ(fixedToU16(v[2]), 0xFFFF);
    for (int value = 0; value <= 0xFFFF; ++value)
        ASSERT_EQ(fixedToU16(u16ToFixed(uint16_t(value))), value);
}

TEST(Fixed1516, LeavingFixedPointClampsToSixteenBits)
{
    EXPECT_EQ(fixedToU16(-1), 0);
    EXPECT_EQ(fixedToU16(std::numeric_limits<int32_t>::min()), 0);
    EXPECT_EQ(fixedToU16(0x20000), 0xFFFF);
    EXPECT_EQ(fixedToU16(std::numeric_limits<int32_t>::max()), 0xFFFF);
}

TEST(Fixed1516, XYZ115SidesHalveAndSaturate)
{
    EXPECT_EQ(fixedToXYZ115(-5), 0);
    EXPECT_EQ(fixedToXYZ115(0x10000), 0x8000);
    // 0x1FFFF halves to 0xFFFF, the last value that fits; 0x20000 would halve to 0x10000 and is
    // held at the limit.
    EXPECT_EQ(fixedToXYZ115(0x1FFFF), 0xFFFF);
    EXPECT_EQ(fixedToXYZ115(0x20000), 0xFFFF);
    EXPECT_EQ(xyz115ToFixed(0x8000), 0x10000);
}

TEST(Fixed1516, FloatEntersRoundedHalfAwayFromZero)
{
    struct Case {
        double value;
        int32_t expected;
    } const cases[] = {
        {1.0, 0x10000},
        {0.5 / 65536.0, 1},
        {-0.5 / 65536.0, -1},
        {0.49 / 65536.0, 0},
        {-1.5, -0x18000},
        {1e12, std::numeric_limits<int32_t>::max()},
        {-1e12, std::numeric_limits<int32_t>::min()},
        {std::nan(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(toFixed1516(c.value), c.expected);
    }
}

TEST(Fixed1516, MatrixProductSumsInSixtyFourBitsAndRounds)
{
    mat33fixed_t m;
    m = mat33real_t{{2.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}};
    // Three products of 0x10000 * 0x7FFFFFFF overflow 32 bits.
    const vec3fixed_t big(0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF);
    const vec3fixed_t r = m * big;
    // Half of the largest value: the sum before the shift is 2 to the 46th, and the result
    // 0x40000000.
    EXPECT_EQ(r[1], int32_t((int64_t(0x8000) * 0x7FFFFFFF + 0x8000) >> 16));
    // Half of 1 (in 15.16 units) rounds up.
    const vec3fixed_t one(1, 1, 1);
    EXPECT_EQ((m * one)[1], 1);

    fixed15_16_t a(0x18000);
    a *= fixed15_16_t(0x8000);
    // 1.5 x 0.5 = 0.75.
    EXPECT_EQ(a.value, 0xC000);
}

TEST(Fixed1516, SumsSaturateAtTheEndsOfTheRange)
{
    // A damaged profile's offset may sit at an end of the range; a product
    // added to it stays there instead of wrapping to the other end.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const vec3fixed_t ends(kMax, kMin, 0x10000);
    const vec3fixed_t step(0x10000, -228, -0x8000);
    const vec3fixed_t expected(kMax, kMin, 0x8000);
    EXPECT_EQ(ends + step, expected);
    vec3fixed_t sum = ends;
    sum += step;
    EXPECT_EQ(sum, expected);
}

TEST(Fixed1516, IdentityToleranceIsInFractionsOfOne)
{
    mat33fixed_t m = mat33fixed_t::identity();
    // A tolerance of 0 accepts the exact identity, so the limit itself still counts as within.
    EXPECT_TRUE(m.IsIdentity(0.0f));
    m[1][2] = 6; // 6 / 65536 ~ 0.0000916
    EXPECT_TRUE(m.IsIdentity(0.0001f));
    m[1][2] = 7; // ~ 0.000107
    EXPECT_FALSE(m.IsIdentity(0.0001f));
}

/*
 * Pins down the conventions of the transform. Points are row vectors, so the third matrix row
 * holds the translation, and a newly added step acts on a point before the steps already there.
 * Results are compared exactly where the formula is fixed and with a tolerance where rounding
 * comes in.
 */
#include "core/AffineTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Transform = Tavil::tAffineTransform<double>;
using Point = Tavil::Detail::PointT<double>;

void expectNear(const Point& actual, const Point& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
}

TEST(AffineTransform, StartsAsIdentity)
{
    const Transform t;
    EXPECT_EQ(t.map(3.5, -2.0), Point(3.5, -2.0));
}

TEST(AffineTransform, SetRotateUsesSinglePrecisionDegreeFactor)
{
    Transform t;
    t.set_rotate(30.0);
    const double a = 30.0 * static_cast<double>(static_cast<float>(M_PI / 180.0));
    EXPECT_EQ(t.m[0][0], std::cos(a));
    EXPECT_EQ(t.m[0][1], std::sin(a));
    EXPECT_EQ(t.m[1][0], -std::sin(a));
    EXPECT_EQ(t.m[1][1], std::cos(a));
    EXPECT_EQ(t.m[2][0], 0.0);
    EXPECT_EQ(t.m[2][2], 1.0);
    // Row vectors: (1, 0) goes to (cos, sin).
    expectNear(t.map(1, 0), Point(std::cos(a), std::sin(a)));
}

TEST(AffineTransform, NewStepsActBeforeTheExistingMapping)
{
    // (1, 1) is scaled to (2, 3) and then moved to (12, 23).
    Transform t;
    t.translate(10, 20);  // applied last
    t.scale(2, 3);        // applied first
    expectNear(t.map(1, 1), Point(12, 23));

    // Now the move acts first: (1, 1) goes to (11, 21), which scales to (22, 63).
    Transform u;
    u.scale(2, 3);
    u.translate(10, 20);
    expectNear(u.map(1, 1), Point(22, 63));
}

TEST(AffineTransform, RotateThenTranslateComposes)
{
    Transform t;
    t.translate(5, 0).rotate(90);
    // (1, 0) is first rotated by 90 degrees to (0, 1), then moved by (5, 0).
    const Point p = t.map(1, 0);
    // 1e-12 would be too strict: a degree factor rounded to float misses 90 degrees by about
    // 1.2e-8 radians.
    EXPECT_NEAR(p.x, 5.0, 1e-7);
    EXPECT_NEAR(p.y, 1.0, 1e-7);
}

TEST(AffineTransform, InvertUndoesTheMapping)
{
    Transform t;
    t.translate(7, -3).rotate(33).scale(2.5, 0.5);
    Transform inv = t;
    inv.invert();
    for (const Point& p : {Point(0, 0), Point(1, 2), Point(-40, 13.5)}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        expectNear(inv.map(t.map(p)), p);
    }
}

TEST(AffineTransform, InvertOfSingularMatrixGivesNonFiniteEntries)
{
    Transform t;
    // Collapses x, so the determinant is 0 * 1 = 0 and no inverse exists.
    t.scale(0, 1);
    t.invert();
    EXPECT_FALSE(std::isfinite(t.m[0][0]));
}

TEST(AffineTransform, ScaleIsLengthOfUnitVectorImages)
{
    Transform t;
    t.rotate(20).scale(3, 4);  // scale first, then rotate
    // Rotation keeps lengths: (1, 0) becomes a vector of length 3 and (0, 1) one of length 4.
    // getScale gives the first.
    EXPECT_NEAR(t.getScale(), 3.0, 1e-12);
    double sx = 0, sy = 0;
    t.getScaleXY(sx, sy);
    EXPECT_NEAR(sx, 3.0, 1e-12);
    EXPECT_NEAR(sy, 4.0, 1e-12);
    t.translate(100, 100);
    EXPECT_NEAR(t.getScale(), 3.0, 1e-12) << "translation does not count";
}

} // namespace

/*
 * Checks the colour matrix and white point functions against published values and against each
 * other. The matrix tests build an RGB to XYZ matrix from primaries and a white, adapt it to D50
 * and back, and compare element by element within a tolerance. Functions that return a bool write
 * their result through the first argument, and on singular input they must fail and leave it
 * untouched. The white point tests check which name a chromaticity gets and the temperature worked
 * out for it.
 */
#include "cmm/Adaptation.h"

#include <gtest/gtest.h>

using namespace Tavil::CMM;

namespace {

void expectMatrixNear(const mat33real_t& actual, const mat33real_t& expected, float tolerance)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(actual[i][j], expected[i][j], tolerance) << "element " << i << "," << j;
}

const sCIExyYTriple sRGBPrimaries{{0.64f, 0.33f, 1.0f}, {0.30f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};
const sCIExyY D65{0.3127f, 0.3290f, 1.0f};

} // namespace

TEST(Adaptation, SRGBPrimariesGivePublishedRGBToXYZMatrix)
{
    mat33real_t m;
    ASSERT_TRUE(BuildRGB2XYZ_TransferMatrix(m, D65, sRGBPrimaries));
    // Each row adds up to one component of the white: the middle one gives 0.2127 + 0.7152 +
    // 0.0722 = 1, the Y of D65.
    const mat33real_t published{{0.4124564f, 0.3575761f, 0.1804375f},
                                {0.2126729f, 0.7151522f, 0.0721750f},
                                {0.0193339f, 0.1191920f, 0.9503041f}};
    // The published matrix takes D65 from xy (0.31271, 0.32902).
    expectMatrixNear(m, published, 5e-4f);
}

TEST(Adaptation, SRGBMatrixAdaptedToD50MatchesPublishedMatrix)
{
    mat33real_t m;
    ASSERT_TRUE(BuildRGB2XYZ_TransferMatrix(m, D65, sRGBPrimaries));
    ASSERT_TRUE(AdaptMatrixToD50(m, D65));
    // The rows now add up to D50 instead of D65: the first gives 0.4361 + 0.3851 + 0.1431 =
    // 0.9642, the X of D50.
    const mat33real_t published{{0.4360747f, 0.3850649f, 0.1430804f},
                                {0.2225045f, 0.7168786f, 0.0606169f},
                                {0.0139322f, 0.0971045f, 0.7141733f}};
    expectMatrixNear(m, published, 1e-3f);
    // Going back from D50 undoes it.
    ASSERT_TRUE(AdaptMatrixFromD50(m, D65));
    // The adaptation changes m in place, so the matrix to compare with is built again. Only
    // rounding should separate the two, hence the much smaller tolerance.
    mat33real_t direct;
    ASSERT_TRUE(BuildRGB2XYZ_TransferMatrix(direct, D65, sRGBPrimaries));
    expectMatrixNear(m, direct, 1e-5f);
}

TEST(Adaptation, BradfordFromD65ToD50MatchesPublishedMatrix)
{
    mat33real_t m;
    ASSERT_TRUE(AdaptationMatrix(m, {0.95047f, 1.0f, 1.08883f}, {0.96422f, 1.0f, 0.82521f}));
    const mat33real_t published{{1.0478112f, 0.0228866f, -0.0501270f},
                                {0.0295424f, 0.9904844f, -0.0170491f},
                                {-0.0092345f, 0.0150436f, 0.7521316f}};
    expectMatrixNear(m, published, 2e-5f);

    sCIEXYZ adapted;
    // The arguments after the result are the source white, the target white and the colour to
    // adapt. The source white itself has to land exactly on the target white.
    ASSERT_TRUE(AdaptToIlluminant(adapted, {0.95047f, 1.0f, 1.08883f}, D50XYZ(), {0.95047f, 1.0f, 1.08883f}));
    EXPECT_NEAR(adapted.X, D50X, 1e-5f);
    EXPECT_NEAR(adapted.Y, D50Y, 1e-5f);
    EXPECT_NEAR(adapted.Z, D50Z, 1e-5f);
}

TEST(Adaptation, D50ToD50IsTheIdentity)
{
    mat33real_t m;
    ASSERT_TRUE(AdaptationMatrix(m, D50XYZ(), D50XYZ()));
    EXPECT_TRUE(m.IsIdentity(1e-6f));
}

TEST(Adaptation, SingularInputsFailAndLeaveOutputUnchanged)
{
    // Two equal rows make the determinant zero, so this cone matrix has no inverse.
    const mat33real_t singularCone{{1, 1, 1}, {1, 1, 1}, {0, 0, 1}};
    // The sevens are a marker that no real result would give, so any write to the output shows.
    mat33real_t m = mat33real_t::diagonal(7, 7, 7);
    EXPECT_FALSE(AdaptationMatrix(m, D50XYZ(), D50XYZ(), &singularCone));
    EXPECT_EQ(m, mat33real_t::diagonal(7, 7, 7));
    // All three points lie on the line x = y, so they span no triangle and their matrix can't be
    // inverted.
    const sCIExyYTriple collinear{{0.2f, 0.2f, 1}, {0.3f, 0.3f, 1}, {0.4f, 0.4f, 1}};
    EXPECT_FALSE(BuildRGB2XYZ_TransferMatrix(m, D65, collinear));
    EXPECT_EQ(m, mat33real_t::diagonal(7, 7, 7));
}

TEST(WhitePointName, NamedEntriesWinOverDaylight)
{
    EXPECT_EQ(IdentifyWhitePoint({0.3127f, 0.3291f, 1.0f}), "WhitePoint : D65 (daylight)");
    EXPECT_EQ(ShortIdentifyWhitePoint({0.3127f, 0.3291f, 1.0f}), "D65 (daylight)");
    EXPECT_EQ(IdentifyWhitePoint({0.3457f, 0.3585f, 1.0f}), "WhitePoint : D50");
    EXPECT_EQ(IdentifyWhitePoint({0.4476f, 0.4074f, 1.0f}), "WhitePoint : CIE illuminant A");
    sCIExyY d55;
    // This white is calculated from its temperature and not typed in, so the match must allow for
    // a small distance from the table entry.
    ASSERT_TRUE(d55.SetWhitePointFromTemp(5500));
    EXPECT_EQ(ShortIdentifyWhitePoint(d55), "D55");
    // Above 9000 K neighbouring daylight entries lie within the match
    // radius; the first of them names the white.
    sCIExyY d93;
    ASSERT_TRUE(d93.SetWhitePointFromTemp(9300));
    EXPECT_EQ(ShortIdentifyWhitePoint(d93), "D91");
}

TEST(WhitePointName, OtherWhitesAreNamedByTemperatureOrUnknown)
{
    // On the Planckian locus, away from the daylight entries.
    const QString near = IdentifyWhitePoint({0.4000f, 0.3900f, 1.0f});
    EXPECT_TRUE(near.startsWith("White point near ")) << near.toStdString();
    EXPECT_TRUE(near.endsWith("K"));
    EXPECT_EQ(IdentifyWhitePoint({0.2f, 0.2f, 1.0f}), "Unknown white point (x:0.2, y:0.2, Y:1)");
    // The short form gives an empty string for an unknown white, where the long form describes its
    // coordinates.
    EXPECT_EQ(ShortIdentifyWhitePoint({0.2f, 0.2f, 1.0f}), "");
}

TEST(WhitePointName, CorrelatedTemperatureOfD65IsAbout6504K)
{
    EXPECT_NEAR(CorrelatedColorTemperature(0.3127f, 0.3290f), 6504.0, 10.0);
    EXPECT_NEAR(CorrelatedColorTemperature(0.4476f, 0.4074f), 2856.0, 10.0);
    // A chromaticity too far from the Planckian locus has no correlated temperature, and -1
    // reports that.
    EXPECT_EQ(CorrelatedColorTemperature(0.2f, 0.2f), -1.0);
}

/*
 * Checks the conversion between RGB bytes and Lab in two steps. The exact functions are held
 * against known colours and against each other in a round trip, and the table-based FastConvert is
 * then held against the exact one: equal on its grid points, close between them, clamped beyond
 * them. Errors in the exact conversion can therefore surface in the FastConvert cases too.
 */
#include "drawing/FastConvert.h"
#include "drawing/LabColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(LabColorTest, KnownColoursHaveTheirPublishedLab)
{
    // Lightness is not linear in the byte value: grey 128 is about 0.216 of full linear light, and
    // 116 * cbrt(0.216) - 16 gives 53.6. Greys have to come out with a and b at zero.
    struct Case {
        int r, g, b;
        float L, a, bb;
    } cases[] = {
        {255, 255, 255, 100.0f, 0.0f, 0.0f},  {0, 0, 0, 0.0f, 0.0f, 0.0f},
        {255, 0, 0, 53.24f, 80.09f, 67.20f},  {0, 255, 0, 87.73f, -86.18f, 83.18f},
        {0, 0, 255, 32.30f, 79.19f, -107.86f}, {128, 128, 128, 53.59f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        float L, a, b;
        RGBtoLAB(c.r, c.g, c.b, L, a, b);
        EXPECT_NEAR(L, c.L, 0.02f);
        EXPECT_NEAR(a, c.a, 0.05f);
        EXPECT_NEAR(b, c.bb, 0.05f);
    }
}

TEST(LabColorTest, RoundTripLandsWithinOneStepOfTheColour)
{
    // LABtoRGB truncates v * 255, so a round trip may lose one step.
    for (int r = 0; r < 256; r += 51)
        for (int g = 0; g < 256; g += 51)
            for (int b = 0; b < 256; b += 51) {
                SCOPED_TRACE(testing::Message() << r << "," << g << "," << b);
                float L, la, lb;
                RGBtoLAB(r, g, b, L, la, lb);
                int r2, g2, b2;
                LABtoRGB(L, la, lb, r2, g2, b2);
                EXPECT_NEAR(r2, r, 1);
                EXPECT_NEAR(g2, g, 1);
                EXPECT_NEAR(b2, b, 1);
            }
}

TEST(LabColorTest, OutOfGamutAndNaNLandOnTheEnds)
{
    // Results beyond the byte range must be clamped before they are stored, or they would wrap
    // round to unrelated colours. NaN has no nearer end and is expected to give 0.
    int r, g, b;
    // Far into blue: red goes negative, green and blue beyond one.
    LABtoRGB(100.0f, 0.0f, -300.0f, r, g, b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 255);
    LABtoRGB(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, r, g, b);
    EXPECT_EQ(r, 0);
}

TEST(FastConvertTest, GridPointsAreExactConversions)
{
    // These values sit on grid nodes, where interpolation has nothing to blend and must return the
    // stored colour. Changing the grid's spacing or range may move the nodes away from them. Many
    // of the combinations lie outside the gamut, so clamped colours are compared as well.
    for (float L : {0.0f, 30.0f, 100.0f})
        for (float a : {-120.0f, -10.0f, 120.0f})
            for (float b : {-120.0f, 40.0f, 120.0f}) {
                SCOPED_TRACE(testing::Message() << L << "," << a << "," << b);
                int r1, g1, b1, r2, g2, b2;
                LABtoRGB(L, a, b, r1, g1, b1);
                FastConvert::LABtoRGB(L, a, b, r2, g2, b2);
                EXPECT_EQ(r1, r2);
                EXPECT_EQ(g1, g2);
                EXPECT_EQ(b1, b2);
            }
}

TEST(FastConvertTest, BetweenGridPointsStaysCloseToTheExactConversion)
{
    // Inside the gamut, away from the clamped edges the grid cannot follow.
    for (float L = 35.0f; L < 90.0f; L += 13.0f)
        for (float a = -20.0f; a < 21.0f; a += 7.0f)
            for (float b = -20.0f; b < 21.0f; b += 7.0f) {
                SCOPED_TRACE(testing::Message() << L << "," << a << "," << b);
                int r1, g1, b1, r2, g2, b2;
                LABtoRGB(L, a, b, r1, g1, b1);
                FastConvert::LABtoRGB(L, a, b, r2, g2, b2);
                EXPECT_NEAR(r1, r2, 12);
                EXPECT_NEAR(g1, g2, 12);
                EXPECT_NEAR(b1, b2, 12);
            }
}

TEST(FastConvertTest, InputsOutsideTheGridAreClampedToIt)
{
    int r1, g1, b1, r2, g2, b2;
    // Each coordinate is clamped on its own: 150 to 100, -500 to -120 and 500 to 120. The two
    // calls must then agree exactly, whatever the colour is.
    FastConvert::LABtoRGB(150.0f, -500.0f, 500.0f, r1, g1, b1);
    FastConvert::LABtoRGB(100.0f, -120.0f, 120.0f, r2, g2, b2);
    EXPECT_EQ(r1, r2);
    EXPECT_EQ(g1, g2);
    EXPECT_EQ(b1, b2);
    FastConvert::LABtoRGB(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, r1, g1, b1);
    EXPECT_EQ(r1, 0);
}

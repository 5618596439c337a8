/*
 * Checks the cubic B-spline weight function and the resampler rescaleBytes. Unlike an
 * interpolating cubic, the spline has weight 4/6 at its centre and 1/6 one pixel away, so the
 * image is smoothed even when its size stays the same. The resampling tests also fix which bytes
 * are written: the first three of each pixel, and none at all for unsupported input.
 */
#include "resample/InterleavedRescale.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Tavil::cubicBSplineWeight;
using Tavil::rescaleBytes;

TEST(CubicBSplineWeight, TakesTheSplineValuesAtTheKnots)
{
    EXPECT_EQ(cubicBSplineWeight(-2.0f), 0.0f);
    EXPECT_FLOAT_EQ(cubicBSplineWeight(-1.0f), 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(cubicBSplineWeight(0.0f), 4.0f / 6.0f);
    EXPECT_FLOAT_EQ(cubicBSplineWeight(1.0f), 1.0f / 6.0f);
    EXPECT_EQ(cubicBSplineWeight(2.0f), 0.0f);
    EXPECT_FLOAT_EQ(cubicBSplineWeight(0.5f), 23.0f / 48.0f);
    EXPECT_FLOAT_EQ(cubicBSplineWeight(-0.5f), cubicBSplineWeight(0.5f));
}

TEST(CubicBSplineWeight, FourTapsSumToOne)
{
    for (float t : {0.0f, 0.125f, 0.5f, 0.9f}) {
        float sum = 0.0f;
        // For t in [0, 1) the taps lie at distances t + 1, t, t - 1 and t - 2, which covers the
        // spline's whole width of four.
        for (int m = -1; m <= 2; ++m)
            sum += cubicBSplineWeight(t - float(m));
        EXPECT_NEAR(sum, 1.0f, 4e-6f) << t;   // a few float steps
    }
}

TEST(RescaleBytes, SmoothsAnImpulseEvenAtEqualSizes)
{
    // 5 x 5 RGBA, zero but for the centre; weights 1/6, 4/6, 1/6 per axis.
    std::vector<unsigned char> src(5 * 5 * 4, 0);
    // 216 is 6 * 6 * 6, so the products of the two axis weights come out whole: 216 / 36 = 6, 216
    // * 4 / 36 = 24 and 216 * 16 / 36 = 96.
    for (int c = 0; c < 3; ++c)
        src[(2 * 5 + 2) * 4 + std::size_t(c)] = 216;
    std::vector<unsigned char> dst(5 * 5 * 4, 0xEE);
    rescaleBytes(dst.data(), 5, 5, 4, src.data(), 5, 5, 4);
    const int expected[5][5] = {
        {0, 0, 0, 0, 0},
        {0, 6, 24, 6, 0},
        {0, 24, 96, 24, 0},
        {0, 6, 24, 6, 0},
        {0, 0, 0, 0, 0},
    };
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            const std::size_t p = std::size_t(y * 5 + x) * 4;
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(dst[p + std::size_t(c)], expected[y][x]) << x << "," << y << " c" << c;
            EXPECT_EQ(dst[p + 3], 0xEE) << "byte 3 is not written";
        }
    }
}

TEST(RescaleBytes, EnlargingOnePixelReadsOnlyThatPixel)
{
    // Every tap clamps to the one source pixel; the weights sum to about 1
    // and the sum is truncated.
    const unsigned char src[3] = {200, 100, 7};
    std::vector<unsigned char> dst(6 * 4 * 3, 0);
    rescaleBytes(dst.data(), 6, 4, 3, src, 1, 1, 3);
    for (std::size_t i = 0; i < dst.size(); ++i) {
        EXPECT_LE(dst[i], src[i % 3]) << i;
        // A weight sum just under 1 turns 200 into 199.99, which truncates to 199; hence one step
        // of slack downwards and none upwards.
        EXPECT_GE(dst[i], src[i % 3] - 1) << i;
    }
}

TEST(RescaleBytes, FewerThanThreeBytesPerPixelWriteNothing)
{
    const unsigned char src[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    unsigned char dst[8] = {};
    rescaleBytes(dst, 2, 2, 2, src, 2, 2, 2);
    rescaleBytes(dst, 2, 1, 4, src, 4, 1, 2);
    // This call has enough bytes per pixel and is turned down for its zero width instead.
    rescaleBytes(dst, 0, 1, 4, src, 2, 1, 4);
    for (unsigned char b : dst)
        EXPECT_EQ(b, 0);
}

}   // namespace

/*
 * Runs motionBlur on small synthetic pictures and checks what holds without a reference image: a
 * flat colour stays flat, distance 0 changes next to nothing, and a line spreads across the motion
 * direction but not along it. Extreme shapes and an empty picture cover the limits.
 */
#include "drawing/MotionBlur.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using testpictures::Rgba;

TEST(MotionBlurTest, UniformPictureStaysUniformAtEveryAngleAndDistance)
{
    for (int angle : {0, 17, 45, 90, 135, 180, 233, 270, 359, -30})
        for (int distance : {0, 1, 5, 30})
            for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 7}, std::pair{9, 2}, std::pair{31, 17}}) {
                SCOPED_TRACE(testing::Message() << angle << " deg, " << distance << ", " << w << "x" << h);
                const Rgba src(w, h, 200, 3, 99, 50);
                // The target's alpha of 7 differs from the source's 50, so an alpha that was
                // copied or blurred would show up in the comparison.
                Rgba dst(w, h, 0, 0, 0, 7);
                ASSERT_TRUE(motionBlur(src.pixels.data(), dst.pixels.data(), w, h, angle, distance));
                // Colour everywhere as before, alpha never written.
                ASSERT_EQ(dst.pixels, Rgba(w, h, 200, 3, 99, 7).pixels);
            }
}

TEST(MotionBlurTest, ZeroDistanceReproducesThePictureUpToResampling)
{
    const Rgba src = testpictures::syntheticPhoto(40, 30);
    for (int angle : {0, 90, 180}) {
        SCOPED_TRACE(angle);
        Rgba dst(40, 30);
        ASSERT_TRUE(motionBlur(src.pixels.data(), dst.pixels.data(), 40, 30, angle, 0));
        // The step of 4 compares the first channel of each pixel.
        for (std::size_t i = 0; i < src.pixels.size(); i += 4)
            ASSERT_LE(std::abs(int(dst.pixels[i]) - int(src.pixels[i])), 1) << i / 4;
    }
}

TEST(MotionBlurTest, BlursAlongTheMotionOnly)
{
    // A horizontal line blurred horizontally stays a line; blurred
    // vertically it spreads over the rows.
    Rgba src(41, 41, 0, 0, 0);
    for (int x = 0; x < 41; ++x)
        src.at(x, 20)[0] = 255;
    Rgba along(41, 41), across(41, 41);
    ASSERT_TRUE(motionBlur(src.pixels.data(), along.pixels.data(), 41, 41, 0, 5));
    ASSERT_TRUE(motionBlur(src.pixels.data(), across.pixels.data(), 41, 41, 90, 5));
    EXPECT_GE(along.at(20, 20)[0], 254);
    EXPECT_LE(along.at(20, 23)[0], 1);
    // Distance 5 reaches five rows to either side, so the line spreads over 11 rows and 255 / 11
    // gives 23 in each. Row 23 lies three rows off the line and must hold as much as row 20.
    EXPECT_NEAR(across.at(20, 20)[0], 255 / 11, 2);
    EXPECT_NEAR(across.at(20, 23)[0], 255 / 11, 2);
}

TEST(MotionBlurTest, LongThinPictureNeedsNoHugeGrid)
{
    // A square grid over the diagonal of 20000 x 2 would hold 4e8 cells per
    // channel; the grid follows the picture instead.
    const Rgba src(20000, 2, 10, 20, 30);
    Rgba dst(20000, 2);
    ASSERT_TRUE(motionBlur(src.pixels.data(), dst.pixels.data(), 20000, 2, 45, 30));
    EXPECT_EQ(dst.at(19999, 1)[0], 10);
    EXPECT_EQ(dst.at(0, 0)[2], 30);
}

TEST(MotionBlurTest, EmptyPictureIsANoOp)
{
    // A width of 0 counts as success, and null pointers are accepted with it.
    EXPECT_TRUE(motionBlur(nullptr, nullptr, 0, 10, 45, 30));
}

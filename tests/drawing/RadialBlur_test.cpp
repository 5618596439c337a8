#include "drawing/RadialBlur.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using testpictures::Rgba;

TEST(RadialBlurTest, UniformPictureStaysUniformInBothModes)
{
    for (int mode : {0, 1})
        for (int amount : {0, 1, 30, 500})
            for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 6}, std::pair{7, 1}, std::pair{2, 2},
                                std::pair{33, 21}}) {
                SCOPED_TRACE(testing::Message() << "mode " << mode << " amount " << amount << " " << w << "x" << h);
                const Rgba src(w, h, 90, 180, 240, 12);
                Rgba dst(w, h, 0, 0, 0, 5);
                ASSERT_TRUE(radialBlur(src.pixels.data(), dst.pixels.data(), w, h, amount, mode));
                // The far corners included; alpha never written.
                ASSERT_EQ(dst.pixels, Rgba(w, h, 90, 180, 240, 5).pixels);
            }
}

TEST(RadialBlurTest, ZoomKeepsTheCentreAndSpinZeroReproducesThePicture)
{
    const Rgba src = testpictures::syntheticPhoto(40, 30);
    Rgba zoomed(40, 30), spun(40, 30);
    ASSERT_TRUE(radialBlur(src.pixels.data(), zoomed.pixels.data(), 40, 30, 30, 1));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(zoomed.at(20, 15)[c], src.at(20, 15)[c]);
    ASSERT_TRUE(radialBlur(src.pixels.data(), spun.pixels.data(), 40, 30, 0, 0));
    int far = 0;
    for (std::size_t i = 0; i < src.pixels.size(); i += 4)
        far += std::abs(int(spun.pixels[i]) - int(src.pixels[i])) > 40;
    // Two polar resamplings soften hard edges but move nothing.
    EXPECT_LT(far, 40);
}

TEST(RadialBlurTest, SpinBlursAlongCirclesZoomAlongRays)
{
    // A ray from the centre: spin smears it sideways, zoom keeps it.
    Rgba src(61, 61, 0, 0, 0);
    for (int x = 30; x < 61; ++x)
        src.at(x, 30)[0] = 255;
    Rgba spun(61, 61), zoomed(61, 61);
    ASSERT_TRUE(radialBlur(src.pixels.data(), spun.pixels.data(), 61, 61, 30, 0));
    ASSERT_TRUE(radialBlur(src.pixels.data(), zoomed.pixels.data(), 61, 61, 30, 1));
    EXPECT_LT(spun.at(55, 30)[0], 128);
    EXPECT_GT(spun.at(55, 32)[0], 0);
    EXPECT_GT(zoomed.at(55, 30)[0], 128);
}

TEST(RadialBlurTest, GridBeyondItsLimitIsRefusedAndNothingWritten)
{
    const Rgba src(20000, 1, 1, 2, 3);
    Rgba dst(20000, 1, 9, 9, 9, 9);
    EXPECT_FALSE(radialBlur(src.pixels.data(), dst.pixels.data(), 20000, 1, 30, 0));
    EXPECT_EQ(dst.pixels, Rgba(20000, 1, 9, 9, 9, 9).pixels);
    EXPECT_EQ(radialGridCellLimit(100, 100), 160000);
    EXPECT_EQ(radialGridCellLimit(1, 1), 65536);
}

TEST(RadialBlurTest, EmptyPictureIsANoOp)
{
    EXPECT_TRUE(radialBlur(nullptr, nullptr, 5, 0, 30, 1));
}

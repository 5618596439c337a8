#include "drawing/RadialBlur.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>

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

TEST(RadialBlurTest, GridStaysWithinTheCircumferenceAndTheCellBudget)
{
    struct Case {
        int width, height;
        bool natural; // the grid of the plain formula fits both bounds
    } const cases[] = {
        {100, 100, true}, {640, 480, true}, {4000, 3000, true}, {1, 1, true},
        {1920, 1080, false}, {300, 100, false}, {20000, 400, false}, {400, 20000, false}, {20000, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const RadialGridShape shape = radialGridShape(c.width, c.height);
        // No more angles than the outermost circle has pixels.
        EXPECT_LE(shape.angles, std::ceil(2.0 * M_PI * shape.radii));
        EXPECT_LE(static_cast<long long>(shape.radii) * shape.angles, radialGridCellLimit(c.width, c.height));
        EXPECT_GE(shape.angles, 1);
        EXPECT_NEAR(shape.angularStep * shape.angles, 2.0 * M_PI, shape.angularStep / 2 + 1e-3);
        EXPECT_EQ(shape.spinScale == 1.0, c.natural);
    }
    EXPECT_EQ(radialGridCellLimit(1000, 1000), 4000000);
    EXPECT_EQ(radialGridCellLimit(1, 1), 65536);
}

TEST(RadialBlurTest, PanoramasAreBlurredAndUniformStaysUniform)
{
    // 50:1 both ways, one mode each (the grid is the same for both modes).
    // The unoptimised sanitizer build blurs the same shapes at an eighth of
    // the size: still far past the grid's floor of 2^16 cells, so the same
    // caps apply, at a sixty-fourth of the time.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kLong = 2500, kShort = 50;
#else
    constexpr int kLong = 20000, kShort = 400;
#endif
    struct Case {
        int width, height, mode;
    } const cases[] = {{kLong, kShort, 0}, {kShort, kLong, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " mode " << c.mode);
        const Rgba src(c.width, c.height, 90, 180, 240, 12);
        Rgba dst(c.width, c.height, 0, 0, 0, 5);
        ASSERT_TRUE(radialBlur(src.pixels.data(), dst.pixels.data(), c.width, c.height, 30, c.mode));
        ASSERT_EQ(dst.pixels, Rgba(c.width, c.height, 90, 180, 240, 5).pixels);
    }
}

TEST(RadialBlurTest, SpinOnACoarserGridCoversTheSameArc)
{
    // Rows striped 16 dark, 16 bright. Near the ends of a 10:1 picture the
    // circles run almost vertically and a grid cell spans about 4 pixels
    // there; spin 5 asks for an arc of about 2 pixels, which must not grow
    // into 11 coarse cells that grey the stripes out.
    const int w = 960, h = 96;
    Rgba src(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            src.at(x, y)[0] = (y / 16) % 2 ? 255 : 0;
    ASSERT_LT(radialGridShape(w, h).spinScale, 0.2);
    Rgba spun(w, h);
    ASSERT_TRUE(radialBlur(src.pixels.data(), spun.pixels.data(), w, h, 5, 0));
    for (int x : {2, w - 3})
        for (int y : {40, 56}) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            EXPECT_NEAR(spun.at(x, y)[0], src.at(x, y)[0], 60);
        }
}

TEST(RadialBlurTest, EmptyPictureIsANoOp)
{
    EXPECT_TRUE(radialBlur(nullptr, nullptr, 5, 0, 30, 1));
}

/*
 * Checks two ways of blending RGBA pictures in integer arithmetic: mixImage weighs each pixel by a
 * mask byte, interpolateImage weighs the whole picture by one amount turned into a weight of 0 to
 * 255. Both add a weighted difference to one input, so the cases concentrate on truncation of
 * negative differences, the end weights, the source of alpha, and output written over an input.
 */
#include "drawing/ImageBlend.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

#include <limits>

using testpictures::Rgba;

TEST(MixImageTest, MaskChoosesBetweenThePicturesAlphaFromTheFirst)
{
    // In the last case blue shows the truncation best: (90 - 91) * 128 / 255 is -0.5, which
    // becomes 0 and leaves b's 91.
    struct Case {
        unsigned char m;
        int r, g, b;
    } cases[] = {
        {255, 200, 10, 90},  // a
        {0, 100, 30, 91},    // b
        // (200 - 100) * 128 / 255 = 50.19 -> 50; (10 - 30) * 128 / 255 = -10.04 -> -10 (toward zero)
        {128, 150, 20, 91},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.m));
        const Rgba a(3, 2, 200, 10, 90, 77), b(3, 2, 100, 30, 91, 5);
        Rgba out(3, 2);
        // The mask has one byte per pixel, six for 3 x 2, and not one per channel.
        const std::vector<unsigned char> mask(6, c.m);
        mixImage(a.pixels.data(), b.pixels.data(), out.pixels.data(), mask.data(), {3, 2});
        EXPECT_EQ(out.pixels, Rgba(3, 2, c.r, c.g, c.b, 77).pixels);
    }
}

TEST(MixImageTest, OutMayBeEitherInputAndNullsDoNothing)
{
    Rgba a(2, 2, 255, 255, 255, 1), b(2, 2, 0, 0, 0, 2);
    // Mask 0 takes the black picture and 255 keeps the white one, while alpha stays 1 from the
    // first picture even where the colour comes from the second.
    const std::vector<unsigned char> mask = {0, 255, 0, 255};
    mixImage(a.pixels.data(), b.pixels.data(), a.pixels.data(), mask.data(), {2, 2});
    EXPECT_EQ(a.at(0, 0)[0], 0);
    EXPECT_EQ(a.at(1, 0)[0], 255);
    EXPECT_EQ(a.at(0, 0)[3], 1);
    // The filler of 9 shows that a call with a missing picture or mask returns before writing a
    // single byte.
    Rgba untouched(2, 2, 9, 9, 9, 9);
    mixImage(a.pixels.data(), nullptr, untouched.pixels.data(), mask.data(), {2, 2});
    mixImage(a.pixels.data(), b.pixels.data(), untouched.pixels.data(), nullptr, {2, 2});
    EXPECT_EQ(untouched.pixels, Rgba(2, 2, 9, 9, 9, 9).pixels);
}

TEST(InterpolateImageTest, AmountBecomesAWeightOf255)
{
    // Half an amount gives 10 + 190 * 128 / 255 = 10 + 95 = 105. Amounts outside 0 to 1 act as the
    // nearer end and NaN acts as 0. Alpha is not blended: it is the drawing's 30 at weight 0 and
    // the colour picture's 40 in the other cases.
    struct Case {
        double amount;
        int r, alpha;
    } cases[] = {
        {0.5, 10 + (200 - 10) * 128 / 255, 40},  // round(127.5) = 128
        {0.0, 10, 30},                          // the drawing, whole
        {-1.0, 10, 30},
        {std::numeric_limits<double>::quiet_NaN(), 10, 30},
        {1.0, 200, 40},  // the colour picture, whole
        {3.0, 200, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        const Rgba colour(2, 1, 200, 0, 100, 40), drawing(2, 1, 10, 250, 100, 30);
        Rgba out(2, 1);
        interpolateImage(colour.pixels.data(), drawing.pixels.data(), out.pixels.data(), 2, 1, c.amount);
        EXPECT_EQ(out.at(1, 0)[0], c.r);
        EXPECT_EQ(out.at(1, 0)[3], c.alpha);
    }
}

TEST(InterpolateImageTest, NegativeDifferencesTruncateTowardZero)
{
    const Rgba colour(1, 1, 0, 0, 0, 255), drawing(1, 1, 255, 1, 0, 255);
    Rgba out(1, 1);
    interpolateImage(colour.pixels.data(), drawing.pixels.data(), out.pixels.data(), 1, 1, 0.5);
    EXPECT_EQ(out.at(0, 0)[0], 255 - 128);  // -255 * 128 / 255 = -128 exactly
    EXPECT_EQ(out.at(0, 0)[1], 1);          // -128 / 255 truncates to 0
    // Here the output is the second input, so each byte has to be read before it is replaced.
    Rgba inPlace = drawing;
    interpolateImage(colour.pixels.data(), inPlace.pixels.data(), inPlace.pixels.data(), 1, 1, 0.5);
    EXPECT_EQ(inPlace.pixels, out.pixels);
}

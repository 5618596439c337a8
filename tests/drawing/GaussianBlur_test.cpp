/*
 * Checks the Gaussian blur on small four-channel pictures, from the kernel weights up to whole
 * blurred images. Most cases go through blurFast, which supplies the scratch buffer, leaves alpha
 * out and returns a new picture. The results are then held against something known without a
 * reference image: the source itself, a direct convolution, or the symmetry and sum of a single
 * bright pixel.
 */
#include "drawing/GaussianBlur.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

#include <numeric>

using testpictures::Rgba;

namespace {

const bool rgbOnly[4] = {true, true, true, false};

Rgba blurFast(const Rgba& src, float sigma)
{
    Rgba dst(src.width, src.height);
    // The scratch buffer holds one float per pixel, not one per channel, whatever the number of
    // selected channels.
    std::vector<float> temp(std::size_t(src.width) * src.height);
    Bluring_fast<unsigned char, unsigned char>(src.width, src.height, 4, rgbOnly, src.pixels.data(),
                                               dst.pixels.data(), temp.data(), sigma);
    return dst;
}

} // namespace

TEST(GaussianBlurTest, KernelIsNormalisedOddAndAtLeastThreeTaps)
{
    // The sizes are the smallest odd number above six sigma, and never below three: 0.6 gives 3.6
    // and so 5, 2.0 gives 12 and so 13, 0.3 gives 1.8 and so 3.
    struct Case {
        float sigma;
        std::size_t size;
    } cases[] = {{0.3f, 3}, {0.6f, 5}, {1.0f, 7}, {2.0f, 13}, {10.0f, 61}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sigma);
        std::vector<float> k;
        BuildGaussKernel1D(k, c.sigma);
        ASSERT_EQ(k.size(), c.size);
        EXPECT_NEAR(std::accumulate(k.begin(), k.end(), 0.0f), 1.0f, 1e-5f);
        EXPECT_EQ(k.front(), k.back());
        EXPECT_GT(k[k.size() / 2], k[k.size() / 2 + 1]);
    }
    std::vector<float> huge;
    // Six times this sigma is far beyond any integer type, so the length has to be capped before
    // it is used as a size.
    BuildGaussKernel1D(huge, 1e30f);
    EXPECT_EQ(huge.size(), std::size_t(maxGaussKernelLength));
}

TEST(GaussianBlurTest, UniformPictureStaysUniform)
{
    // The 1 x 1 and 3 x 9 pictures are narrower than most of these kernels, so the weights that
    // fall outside the picture must not darken or brighten it.
    for (float sigma : {0.3f, 0.8f, 2.5f, 10.0f, 40.0f})
        for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 9}, std::pair{32, 20}}) {
            SCOPED_TRACE(testing::Message() << sigma << " on " << w << "x" << h);
            const Rgba src(w, h, 17, 128, 250, 33);
            EXPECT_EQ(blurFast(src, sigma).pixels, src.pixels);
        }
}

TEST(GaussianBlurTest, SmallSigmaUsesTheDirectConvolutionWithThreeTaps)
{
    const Rgba src = testpictures::syntheticPhoto(16, 12);
    std::vector<float> kernel;
    BuildGaussKernel1D(kernel, 0.3f);
    ASSERT_EQ(kernel.size(), 3u);
    Rgba direct(16, 12);
    std::vector<float> temp(16 * 12);
    Bluring_classic<unsigned char, unsigned char>(16, 12, 4, rgbOnly, src.pixels.data(), direct.pixels.data(),
                                                  temp.data(), kernel);
    EXPECT_EQ(blurFast(src, 0.3f).pixels, direct.pixels);
}

TEST(GaussianBlurTest, UnselectedChannelsAndNoBlurAreCopies)
{
    const Rgba src = testpictures::syntheticPhoto(20, 10);
    const Rgba blurred = blurFast(src, 3.0f);
    // Starting at 3 and stepping by 4 visits the alpha bytes only.
    for (std::size_t i = 3; i < src.pixels.size(); i += 4)
        ASSERT_EQ(blurred.pixels[i], src.pixels[i]);
    // Without this the alpha check would also pass for a blur that merely copied its input.
    EXPECT_NE(blurred.pixels, src.pixels);
    for (float sigma : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(sigma);
        EXPECT_EQ(blurFast(src, sigma).pixels, src.pixels);
    }
}

TEST(GaussianBlurTest, ImpulseSpreadsSymmetricallyAndKeepsItsMass)
{
    Rgba src(41, 41, 0, 0, 0);
    // At sigma 3 the peak falls to about 255 / (2 * pi * 9) = 4.5, so rounding to bytes is a large
    // part of each pixel. That is why the sum below is allowed to drift by 40.
    src.at(20, 20)[0] = 255;
    Rgba dst(41, 41);
    std::vector<float> temp(41 * 41);
    const bool red[4] = {true, false, false, false};
    Bluring_fast<unsigned char, unsigned char>(41, 41, 4, red, src.pixels.data(), dst.pixels.data(), temp.data(),
                                               3.0f);
    EXPECT_EQ(dst.at(17, 20)[0], dst.at(23, 20)[0]);
    EXPECT_EQ(dst.at(20, 17)[0], dst.at(20, 23)[0]);
    EXPECT_GT(dst.at(20, 20)[0], dst.at(22, 20)[0]);
    int mass = 0;
    for (std::size_t i = 0; i < dst.pixels.size(); i += 4)
        mass += dst.pixels[i];
    EXPECT_NEAR(mass, 255, 40);
}

TEST(GaussianBlurTest, InPlaceBlurEqualsBlurIntoAnotherBuffer)
{
    Rgba picture = testpictures::syntheticPhoto(24, 18);
    // The expected picture has to be made first, because the in-place call overwrites its own
    // source.
    const Rgba expected = blurFast(picture, 2.0f);
    std::vector<float> temp(24 * 18);
    Bluring_fast<unsigned char, unsigned char>(24, 18, 4, rgbOnly, picture.pixels.data(), picture.pixels.data(),
                                               temp.data(), 2.0f);
    EXPECT_EQ(picture.pixels, expected.pixels);
}

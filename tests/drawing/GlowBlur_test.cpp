// The one-channel blur with row strides that makes the signature's glow.
#include "drawing/GaussianBlur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

const bool on[1] = {true};
const bool off[1] = {false};

// A w x h byte picture whose rows are `stride` bytes apart; the padding
// holds 77 so that a write past a row shows.
struct Gray {
    int width, height, stride;
    std::vector<std::uint8_t> bytes;
    // The whole buffer starts at 77 and only the first w bytes of each row are then overwritten
    // with the fill, which leaves the padding marked.
    Gray(int w, int h, int s, std::uint8_t fill = 0)
        : width(w), height(h), stride(s), bytes(std::size_t(s) * h, 77)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                at(x, y) = fill;
    }
    std::uint8_t& at(int x, int y) { return bytes[std::size_t(y) * stride + x]; }
    std::uint8_t at(int x, int y) const { return bytes[std::size_t(y) * stride + x]; }
    bool paddingIntact() const
    {
        for (int y = 0; y < height; ++y)
            for (int x = width; x < stride; ++x)
                if (bytes[std::size_t(y) * stride + x] != 77)
                    return false;
        return true;
    }
};

Gray noise(int w, int h, int stride)
{
    // A linear congruential generator with a fixed seed, so each call with the same size gives the
    // same picture. The state wraps at 32 bits, and the top byte is taken because the low bits of
    // such a generator repeat after short periods.
    Gray g(w, h, stride);
    std::uint32_t state = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            g.at(x, y) = static_cast<std::uint8_t>(state >> 24);
        }
    return g;
}

void blur(const Gray& src, Gray& dst, const bool* enabled, float sigma)
{
    // The scratch starts at -1 here and at 0 in blurInPlace. A result that depended on what the
    // scratch held beforehand would make the two differ in InPlaceEqualsSeparateBuffers.
    std::vector<float> work(std::size_t(src.width) * src.height, -1.0f);
    Bluring_fast<unsigned char, unsigned char, 1>(src.width, src.height, src.bytes.data(), src.stride,
                                                  dst.bytes.data(), dst.stride, enabled, work.data(), sigma);
}

void blurInPlace(Gray& g, float sigma)
{
    std::vector<float> work(std::size_t(g.width) * g.height);
    Bluring_fast<unsigned char, unsigned char, 1>(g.width, g.height, g.bytes.data(), g.stride, g.bytes.data(),
                                                  g.stride, on, work.data(), sigma);
}

// Compares picture bytes only, so the strides may differ. The loops run over a's size, and b must
// be at least that large.
bool samePixels(const Gray& a, const Gray& b)
{
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y))
                return false;
    return true;
}

TEST(GlowBlur, NoSigmaOrChannelOffCopiesAndKeepsThePadding)
{
    const struct {
        const bool* enabled;
        float sigma;
    } cases[] = {{on, 0.0f}, {on, -2.0f}, {on, NAN}, {off, 0.3f}, {off, 3.0f}, {off, 50.0f}};
    const Gray src = noise(13, 9, 16);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sigma);
        // The target has its own stride of 20 against 16 in the source and starts at 5, so a row
        // copied with the wrong stride or not written at all shows up.
        Gray dst(13, 9, 20, 5);
        blur(src, dst, c.enabled, c.sigma);
        EXPECT_TRUE(samePixels(src, dst));
        EXPECT_TRUE(dst.paddingIntact());
        Gray same = src;
        // blurInPlace has no channel switch and always enables its channel, so the cases with the
        // channel off pass sigma 0 to ask for the same plain copy.
        blurInPlace(same, c.enabled == on ? c.sigma : 0.0f);
        EXPECT_EQ(same.bytes, src.bytes);
    }
}

TEST(GlowBlur, ShortKernelLengthIsSixSigmaKeptWithinThreeAndThirtyOne)
{
    // Lengths are the smallest odd number above six sigma, then limited: 0.75 gives 4.5 and so 5,
    // 5.0 gives 30 and so 31, while 5.5 would give 35 and stays at 31.
    const struct {
        float sigma;
        std::size_t length;
    } cases[] = {{0.1f, 3}, {0.4f, 3}, {0.6f, 5}, {0.75f, 5}, {1.0f, 7}, {5.0f, 31}, {5.5f, 31}, {10.0f, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sigma);
        std::vector<float> k;
        BuildShortGaussKernel1D(k, c.sigma);
        ASSERT_EQ(k.size(), c.length);
        float sum = 0.0f;
        for (float v : k)
            sum += v;
        EXPECT_NEAR(sum, 1.0f, 1e-5f);
        const std::size_t c0 = k.size() / 2;
        // The ratio of two neighbouring weights is independent of the normalisation, so it tests
        // the shape of the curve alone. For sigma 1 it is exp(-0.5), about 0.607.
        EXPECT_NEAR(k[c0 + 1] / k[c0], std::exp(-1.0f / (2.0f * c.sigma * c.sigma)), 1e-5f);
    }
}

TEST(GlowBlur, SmallSigmasAndThinPicturesConvolveWithTheShortKernel)
{
    // 3 x 100 and 100 x 3 cannot take the recursive start; sigma 0.4 never does.
    const struct {
        int w, h;
        float sigma;
    } cases[] = {{3, 100, 1.0f}, {3, 100, 10.0f}, {100, 3, 5.5f}, {3, 3, 0.75f}, {40, 30, 0.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sigma);
        // Source and target get different strides, w + 3 and w + 1, so mixing the two up spoils
        // every row after the first.
        const Gray src = noise(c.w, c.h, c.w + 3);
        Gray got(c.w, c.h, c.w + 1);
        blur(src, got, on, c.sigma);

        std::vector<float> k;
        BuildShortGaussKernel1D(k, c.sigma);
        // The reference convolution takes rows without padding, so the source is packed first and
        // the results are compared by coordinates rather than by raw bytes.
        std::vector<unsigned char> packed(std::size_t(c.w) * c.h), expected(packed.size());
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                packed[std::size_t(y) * c.w + x] = src.at(x, y);
        std::vector<float> work(packed.size());
        Bluring_classic<unsigned char, unsigned char>(c.w, c.h, 1, on, packed.data(), expected.data(), work.data(), k);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(got.at(x, y), expected[std::size_t(y) * c.w + x]) << x << "," << y;
        EXPECT_TRUE(got.paddingIntact());
    }
}

TEST(GlowBlur, ConstantPictureStaysOnBothPaths)
{
    // The 3 x 20 picture and sigma 0.3 take the short kernel, and the larger sigmas on wide
    // pictures the recursive path. Both have to return exactly 200, right up to the borders.
    const struct {
        int w, h;
        float sigma;
    } cases[] = {{3, 20, 2.0f}, {64, 64, 0.3f}, {64, 64, 0.5f}, {64, 64, 2.4f}, {64, 64, 3.2f}, {200, 40, 50.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sigma);
        Gray g(c.w, c.h, c.w + 2, 200);
        blurInPlace(g, c.sigma);
        EXPECT_TRUE(samePixels(g, Gray(c.w, c.h, c.w + 2, 200)));
        EXPECT_TRUE(g.paddingIntact());
    }
}

TEST(GlowBlur, ImpulseSpreadsSymmetricallyAndLineFollowsTheGaussian)
{
    const float sigma = 3.2f;
    Gray dot(64, 64, 64);
    dot.at(32, 32) = 255;
    blurInPlace(dot, sigma);
    // With d below 20 the offsets stay between 13 and 51, inside the 64 pixels. The peak is only
    // about 255 / (2 * pi * 10.24) = 4, too coarse for comparing values, so just symmetry and a
    // steady fall are checked.
    for (int d = 1; d < 20; ++d) {
        EXPECT_EQ(dot.at(32 + d, 32), dot.at(32 - d, 32)) << d;
        EXPECT_EQ(dot.at(32, 32 + d), dot.at(32, 32 - d)) << d;
        EXPECT_EQ(dot.at(32 + d, 32), dot.at(32, 32 + d)) << d;
        EXPECT_LE(dot.at(32 + d, 32), dot.at(32 + d - 1, 32)) << d;
    }
    EXPECT_GT(dot.at(32, 32), 0);

    // A white row gives the one-dimensional profile across it, large
    // enough to compare with 255 g(d).
    Gray row(64, 64, 64);
    // A row of constant value is unchanged by the horizontal pass, so only the vertical one shapes
    // the result. Its peak is 255 / (2.507 * 3.2), about 31.8, and at d = 8 about 1.4 remains.
    for (int x = 0; x < 64; ++x)
        row.at(x, 32) = 255;
    blurInPlace(row, sigma);
    const double pi = std::acos(-1.0);
    for (int d = 0; d <= 8; ++d) {
        const double g = 255.0 / (std::sqrt(2.0 * pi) * sigma) * std::exp(-d * d / (2.0 * sigma * sigma));
        EXPECT_NEAR(row.at(20, 32 + d), g, 2.0) << d;
        EXPECT_EQ(row.at(20, 32 + d), row.at(20, 32 - d)) << d;
    }
}

TEST(GlowBlur, InPlaceEqualsSeparateBuffers)
{
    for (float sigma : {0.3f, 0.8f, 3.2f, 20.0f}) {
        SCOPED_TRACE(sigma);
        const Gray src = noise(37, 23, 40);
        Gray separate(37, 23, 40);
        blur(src, separate, on, sigma);
        Gray inPlace = src;
        blurInPlace(inPlace, sigma);
        // Both pictures have the same stride and padding value, so comparing all the bytes also
        // proves that neither call wrote past a row.
        EXPECT_EQ(inPlace.bytes, separate.bytes);
    }
}

} // namespace

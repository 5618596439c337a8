/*
 * Pins down the bytes that rescaleBytes2 writes: a straight copy at equal sizes, a four-tap cubic
 * at other sizes, and block averages ahead of the cubic for strong shrinking. Most tests preset a
 * destination Buffer with a marker byte, run the call and compare the pixels apart from the guard
 * bytes behind them. The last test uses plain vectors and holds a one-thread and a many-thread run
 * to one pinned hash, so a change that alters a single byte shows up there.
 */
#include "resample/InterleavedRescale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <cstdint>
#include <vector>

#include <tbb/global_control.h>
#include <tbb/info.h>

namespace {

using Tavil::rescaleBytes2;

constexpr unsigned char untouched = 0xA5;
constexpr std::size_t guardBytes = 32;

// An interleaved 8-bit image followed by guard bytes that no call may touch.
struct Buffer {
    // The whole vector starts as the marker and the fill then covers the image part alone, so the
    // guard keeps its marker for any fill. With the default fill, a new Buffer also serves as the
    // expected state of an unwritten destination.
    Buffer(int w, int h, int bpp, unsigned char fill = untouched)
        : width(w), height(h), bytesPerPixel(bpp),
          bytes(std::size_t(w) * std::size_t(h) * std::size_t(bpp) + guardBytes, untouched)
    {
        std::fill_n(bytes.begin(), bytes.size() - guardBytes, fill);
    }
    unsigned char* data() { return bytes.data(); }
    const unsigned char* data() const { return bytes.data(); }
    // Rows are packed without padding: in an image 7 wide with 3 bytes per pixel, at(2, 1, 1) is
    // byte (1 * 7 + 2) * 3 + 1 = 28. The range is not checked.
    unsigned char& at(int x, int y, int c)
    {
        const std::size_t pixel = std::size_t(y) * std::size_t(width) + std::size_t(x);
        return bytes[pixel * std::size_t(bytesPerPixel) + std::size_t(c)];
    }
    bool guardIntact() const
    {
        return std::all_of(bytes.end() - guardBytes, bytes.end(),
                           [](unsigned char b) { return b == untouched; });
    }
    int width, height, bytesPerPixel;
    std::vector<unsigned char> bytes;
};

void rescale(Buffer& dst, const Buffer& src)
{
    rescaleBytes2(dst.data(), dst.width, dst.height, dst.bytesPerPixel, src.data(), src.width,
                  src.height, src.bytesPerPixel);
}

// A seed gives the same picture on each run, as the standard fixes the mt19937 sequence. The shift
// keeps the top byte of each 32-bit number.
Buffer randomImage(int w, int h, int bpp, unsigned seed)
{
    Buffer image(w, h, bpp);
    std::mt19937 random(seed);
    std::generate(image.bytes.begin(), image.bytes.end() - guardBytes,
                  [&] { return static_cast<unsigned char>(random() >> 24); });
    return image;
}

// One row of single-byte pixels.
Buffer rowOf(const std::vector<unsigned char>& values)
{
    Buffer row(int(values.size()), 1, 1);
    std::copy(values.begin(), values.end(), row.bytes.begin());
    return row;
}

std::vector<unsigned char> pixelsOf(const Buffer& b)
{
    return {b.bytes.begin(), b.bytes.end() - guardBytes};
}

TEST(RescaleBytes2, EqualSizesCopyTheSharedBytesExactly)
{
    struct Case {
        int dstBpp, srcBpp;
    };
    // The destination size comes first in each pair. With {4, 3}, byte 3 of a destination pixel
    // has no source and must keep 0xA5; with {3, 4}, the fourth source byte is dropped.
    for (const Case& c : {Case{4, 4}, Case{4, 3}, Case{3, 4}, Case{2, 2}, Case{6, 6}}) {
        SCOPED_TRACE(testing::Message() << c.srcBpp << " -> " << c.dstBpp << " bytes per pixel");
        const Buffer src = randomImage(7, 5, c.srcBpp, 17);
        Buffer dst(7, 5, c.dstBpp);
        rescale(dst, src);
        Buffer copy = src;
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 7; ++x) {
                for (int byte = 0; byte < c.dstBpp; ++byte) {
                    const unsigned char expected =
                        byte < c.srcBpp ? copy.at(x, y, byte) : untouched;
                    ASSERT_EQ(dst.at(x, y, byte), expected) << x << "," << y << " byte " << byte;
                }
            }
        }
        EXPECT_TRUE(dst.guardIntact());
    }
}

TEST(RescaleBytes2, UniformImageStaysUniformAndFillsExactlyTheDestination)
{
    struct Case {
        int srcW, srcH, dstW, dstH, bpp;
    };
    const Case cases[] = {
        {1, 1, 5, 3, 4},       // one source pixel, every tap clamped
        {5, 3, 1, 1, 4},       // to one pixel: box stage on both axes
        {9, 1, 2, 1, 3},       // one row
        {1, 9, 1, 4, 3},       // one column
        {3, 2, 17, 11, 4},     // enlarging
        {1000, 10, 300, 3, 1}, // box stage then cubic
        {23, 17, 11, 9, 4},    // odd sizes, exact halving on neither axis
        {16, 16, 8, 8, 4},     // exact halving
        {7, 40, 13, 3, 2},     // enlarging one axis, shrinking the other
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.srcW << "x" << c.srcH << " -> " << c.dstW << "x"
                                        << c.dstH << ", " << c.bpp << " bytes");
        // The weights sum to one, so a flat image must come back exactly, also at both ends of the
        // byte range. None of the values equals the preset 0xA5 (165), so a pixel left unwritten
        // fails the comparison.
        for (unsigned char value : {0, 1, 137, 254, 255}) {
            const Buffer src(c.srcW, c.srcH, c.bpp, value);
            Buffer dst(c.dstW, c.dstH, c.bpp);
            rescale(dst, src);
            EXPECT_EQ(pixelsOf(dst), pixelsOf(Buffer(c.dstW, c.dstH, c.bpp, value)));
            EXPECT_TRUE(dst.guardIntact());
        }
    }
}

TEST(RescaleBytes2, HalvingARampUsesTheCubicWithClampedTapsAtTheBorders)
{
    // Halfway positions weigh -0.09375, 0.59375, 0.59375, -0.09375. The first
    // and last outputs read clamped taps; a box average would give 5 and 65.
    const Buffer src = rowOf({0, 10, 20, 30, 40, 50, 60, 70});
    Buffer dst(4, 1, 1);
    rescale(dst, src);
    // The first output is 0.59375 * 10 - 0.09375 * 20 = 4.06, the last 0.59375 * (60 + 70) -
    // 0.09375 * (50 + 70) = 65.94. That 66 comes out shows rounding to nearest, not truncation.
    EXPECT_EQ(pixelsOf(dst), (std::vector<unsigned char>{4, 25, 45, 66}));
}

TEST(RescaleBytes2, OvershootAtASharpEdgeIsClamped)
{
    // Unclamped sums would be 0, -23.9, 278.9 and 255.
    const Buffer src = rowOf({0, 0, 0, 0, 255, 255, 255, 255});
    Buffer dst(4, 1, 1);
    rescale(dst, src);
    // Output 1 reads 0, 0, 0, 255 and gets -0.09375 * 255 = -23.9; output 2 reads 0, 255, 255, 255
    // and gets 1.09375 * 255 = 278.9. Both must be limited before they are narrowed to a byte.
    EXPECT_EQ(pixelsOf(dst), (std::vector<unsigned char>{0, 0, 255, 255}));
}

TEST(RescaleBytes2, EnlargingBeforeTheFirstCentreRepeatsTheFirstPixel)
{
    // 2 -> 8: positions 0 and 1 map below 0 and read source pixel 0 alone.
    const Buffer src = rowOf({40, 200});
    Buffer dst(8, 1, 1);
    rescale(dst, src);
    EXPECT_EQ(dst.at(0, 0, 0), 40);
    EXPECT_EQ(dst.at(1, 0, 0), 40);
    EXPECT_GT(dst.at(4, 0, 0), 40);
}

TEST(RescaleBytes2, ShrinkingByMoreThanTwoAveragesBlocksFirst)
{
    // 1000 -> 300 columns: 3-pixel blocks of a period-3 pattern average to 85
    // (the last block holds a single 0). Without the box stage the cubic
    // would sample the pattern and stripe the result.
    Buffer src(1000, 2, 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 1000; ++x)
            src.at(x, y, 0) = x % 3 == 2 ? 255 : 0;
    Buffer dst(300, 1, 1);
    rescale(dst, src);
    // The 1000 columns make 334 blocks. Output 298 maps to about block 331.8, so its taps reach
    // block 333, the one that holds the single 0; the loop stops before such outputs.
    for (int x = 0; x < 295; ++x)
        ASSERT_EQ(dst.at(x, 0, 0), 85) << x;
}

TEST(RescaleBytes2, BlockAveragesCopyThroughWhenTheReducedSizeIsTheTarget)
{
    // 9 x 6 -> 3 x 2: 3 x 3 blocks, then an identity cubic stage.
    Buffer src(9, 6, 1, 0);
    // 13 and 14 sit on either side of a rounding step: 17 / 9 gives 1, 18 / 9 gives 2. 2295 is 9 *
    // 255, a fully white block.
    const int sums[2][3] = {{13, 14, 2295}, {0, 5, 1000}};
    for (int by = 0; by < 2; ++by) {
        for (int bx = 0; bx < 3; ++bx) {
            int left = sums[by][bx];
            // Spends the sum in row order, at most 255 per pixel: 1000 becomes 255, 255, 255, 235
            // and five zeros. The uneven spread must not affect the average.
            for (int i = 0; i < 9 && left > 0; ++i) {
                const int v = std::min(left, 255);
                src.at(bx * 3 + i % 3, by * 3 + i / 3, 0) = static_cast<unsigned char>(v);
                left -= v;
            }
        }
    }
    Buffer dst(3, 2, 1);
    rescale(dst, src);
    // (sum + 4) / 9
    EXPECT_EQ(pixelsOf(dst), (std::vector<unsigned char>{1, 2, 255, 0, 1, 111}));
}

TEST(RescaleBytes2, OnePixelFromAHugeImageKeepsItsAverage)
{
    // One 5000 x 4000 block: 255 times its size needs more than 32 bits.
    const Buffer src(5000, 4000, 1, 255);
    Buffer dst(1, 1, 1);
    rescale(dst, src);
    EXPECT_EQ(dst.at(0, 0, 0), 255);
}

TEST(RescaleBytes2, UnsupportedSizesWriteNothing)
{
    const Buffer src = randomImage(4, 4, 4, 3);
    struct Case {
        const char* name;
        int dstW, dstH, dstBpp, srcW, srcH, srcBpp;
    };
    const Case cases[] = {
        {"zero destination width", 0, 4, 4, 4, 4, 4},
        {"zero destination height", 4, 0, 4, 4, 4, 4},
        {"negative destination width", -3, 4, 4, 4, 4, 4},
        {"empty source", 4, 4, 4, 0, 4, 4},
        {"more than 16 source bytes per pixel", 1, 1, 4, 1, 1, 17},
        {"no destination bytes per pixel", 4, 4, 0, 4, 4, 4},
    };
    const std::vector<unsigned char> big(64, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The real buffer is 4 x 4 x 4 in each case, whatever sizes the call is told, so stray
        // pixel writes have somewhere to show.
        Buffer dst(4, 4, 4);
        rescaleBytes2(dst.data(), c.dstW, c.dstH, c.dstBpp, c.srcBpp > 4 ? big.data() : src.data(),
                      c.srcW, c.srcH, c.srcBpp);
        EXPECT_EQ(pixelsOf(dst), pixelsOf(Buffer(4, 4, 4)));
    }
}

TEST(RescaleBytes2, CallsBackOnceAfterEachDestinationRow)
{
    const Buffer src = randomImage(20, 30, 4, 9);
    Buffer dst(7, 11, 4);
    std::vector<unsigned char> firstPixelSeen;
    // The number of earlier calls serves as the row index. This relies on rows being reported from
    // top to bottom, one call at a time, as the vector has no lock.
    rescaleBytes2(dst.data(), 7, 11, 4, src.data(), 20, 30, 4, [&] {
        firstPixelSeen.push_back(dst.at(0, int(firstPixelSeen.size()), 0));
    });
    ASSERT_EQ(firstPixelSeen.size(), 11u);
    // Each call comes after its row is written.
    for (int y = 0; y < 11; ++y)
        EXPECT_EQ(firstPixelSeen[std::size_t(y)], dst.at(0, y, 0)) << y;
}

}   // namespace

// Rows run on all cores; one thread and all give the same bytes, those the
// row-by-row code made (pinned), shrinking through the box stage and enlarging.
TEST(RescaleBytes2, OneThreadAndAllThreadsGiveTheSequentialBytes)
{
    const int w = 701, h = 503;
    std::vector<unsigned char> src(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<unsigned char>((i * 2654435761u) >> 11);
    auto rescaled = [&] {
        std::vector<unsigned char> small(std::size_t(150) * 97 * 4), large(std::size_t(913) * 655 * 3);
        Tavil::rescaleBytes2(small.data(), 150, 97, 4, src.data(), w, h, 4);
        Tavil::rescaleBytes2(large.data(), 913, 655, 3, src.data(), w, h, 4);
        small.insert(small.end(), large.begin(), large.end());
        return small;
    };
    std::vector<unsigned char> one;
    {
        // While several controls of this kind exist, the lowest limit wins. The inner scope must
        // therefore end this one before the wider limit below can take effect.
        const tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
        one = rescaled();
    }
    // Allows at least four threads even on a machine with fewer cores.
    const tbb::global_control many(tbb::global_control::max_allowed_parallelism,
                                   std::size_t(std::max(4, tbb::info::default_concurrency())));
    // Comparing to a plain bool keeps a failure from printing two vectors of 1,852,245 bytes.
    EXPECT_TRUE(rescaled() == one);
    std::uint64_t hash = 1469598103934665603ull;
    // The hash depends on byte order as well as values; the multiplication wraps modulo 2^64 by
    // design of unsigned arithmetic.
    for (unsigned char byte : one)
        hash = (hash ^ byte) * 1099511628211ull;
    EXPECT_EQ(hash, 9822347476922108750ull);
}

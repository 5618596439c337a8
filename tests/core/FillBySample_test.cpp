/*
 * Tests two byte fills that repeat a small sample, one along a single run and one over rows with
 * strides. Each test first floods a buffer with a guard byte, runs the fill, and then checks every
 * byte, so a write in the wrong place shows as well as a missing one. The helpers supply samples
 * that cannot be mistaken for the guard and work out which sample byte belongs where.
 */
#include "core/FillBySample.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Tavil::fillBySample;
using Tavil::fillBySample2D;

// Must not occur in a sample, or an unwanted write could look like an untouched byte.
constexpr unsigned char kGuard = 0xEE;

// A sample whose bytes all differ, so a misplaced or torn copy shows.
std::vector<unsigned char> sampleOf(int size)
{
    // The step 0x11 is odd, so the values repeat only after 256 bytes. Sixteen bytes run 0x14,
    // 0x25 up to 0xF1 and then wrap to 0x02 and 0x13, without meeting kGuard.
    std::vector<unsigned char> s(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<unsigned char>(0x11 * (i + 1) + 3);
    return s;
}

// Reference: byte k of the area is sample[k % size] where written, guard elsewhere.
TEST(FillBySample, RepeatsSamplesOfEverySize)
{
    for (int size : {1, 2, 3, 4, 5, 8, 12, 16}) {
        for (int count : {1, 2, 7, 33}) {
            SCOPED_TRACE(testing::Message() << "size " << size << " count " << count);
            const auto sample = sampleOf(size);
            // One byte of offset: destinations need no alignment.
            std::vector<unsigned char> buf(static_cast<std::size_t>(size * count + 2), kGuard);
            fillBySample(buf.data() + 1, sample.data(), size, count);
            EXPECT_EQ(buf.front(), kGuard);
            EXPECT_EQ(buf.back(), kGuard);
            for (int k = 0; k < size * count; ++k)
                ASSERT_EQ(buf[static_cast<std::size_t>(k + 1)], sample[static_cast<std::size_t>(k % size)]) << "byte " << k;
        }
    }
}

TEST(FillBySample, NonPositiveCountOrSizeWritesNothing)
{
    const auto sample = sampleOf(8);
    std::vector<unsigned char> buf(16, kGuard);
    fillBySample(buf.data(), sample.data(), 4, 0);
    fillBySample(buf.data(), sample.data(), 4, -3);
    fillBySample(buf.data(), sample.data(), 0, 4);
    fillBySample(buf.data(), sample.data(), -2, 4);
    EXPECT_EQ(buf, std::vector<unsigned char>(16, kGuard));
}

TEST(FillBySample, ThreeByteSampleFiveTimes)
{
    const unsigned char sample[3] = {1, 2, 3};
    unsigned char buf[16];
    std::fill(std::begin(buf), std::end(buf), kGuard);
    // Fills 15 of the 16 bytes. Copying in blocks of 4 or 8 bytes without a proper tail would hit
    // the last one.
    fillBySample(buf, sample, 3, 5);
    const unsigned char expected[16] = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, kGuard};
    EXPECT_TRUE(std::equal(std::begin(buf), std::end(buf), expected));
}

struct Area {
    // size and both strides are in bytes, width and height in samples. pixelStride runs from the
    // start of one sample to the next, rowStride from row to row.
    int size, width, height, pixelStride, rowStride;
};

// Checks every byte of a buffer after a 2D fill against where the sample
// must and must not be.
void checkArea(const std::vector<unsigned char>& buf, const std::vector<unsigned char>& sample, const Area& a)
{
    // Built from the strides alone, independently of the code under test. Places left at -1 must
    // still hold the guard.
    std::vector<int> owner(buf.size(), -1);  // byte index inside the sample, or -1
    for (int r = 0; r < a.height; ++r)
        for (int i = 0; i < a.width; ++i)
            for (int b = 0; b < a.size; ++b)
                owner[static_cast<std::size_t>(r * a.rowStride + i * a.pixelStride + b)] = b;
    for (std::size_t k = 0; k < buf.size(); ++k) {
        const unsigned char want = owner[k] < 0 ? kGuard : sample[static_cast<std::size_t>(owner[k])];
        // A failed ASSERT leaves only this helper, so the calling loop goes on with the next area.
        ASSERT_EQ(buf[k], want) << "byte " << k;
    }
}

TEST(FillBySample2D, FillsRowsAndLeavesGapsAlone)
{
    const Area cases[] = {
        {2, 4, 3, 2, 8},    // contiguous rows: one run
        {2, 4, 3, 2, 10},   // two bytes between rows untouched
        {1, 5, 2, 1, 7},
        {3, 3, 4, 3, 11},
        {4, 2, 3, 4, 9},
        {8, 3, 2, 8, 30},
        {16, 2, 2, 16, 40},
    };
    for (const Area& a : cases) {
        SCOPED_TRACE(testing::Message() << "size " << a.size << " width " << a.width << " rowStride " << a.rowStride);
        const auto sample = sampleOf(a.size);
        // The spare bytes at the end catch a fill that runs past the last row.
        std::vector<unsigned char> buf(static_cast<std::size_t>(a.rowStride * a.height + 5), kGuard);
        fillBySample2D(buf.data(), sample.data(), a.size, a.width, a.height, a.rowStride);
        checkArea(buf, sample, a);
    }
}

TEST(FillBySample2D, PixelStrideWritesOnlyTheSamplePlaces)
{
    const Area cases[] = {
        {1, 4, 3, 4, 17},   // every fourth byte of each row
        {2, 3, 2, 6, 20},
        {3, 5, 2, 4, 23},
        {4, 2, 3, 12, 25},
        {8, 2, 2, 16, 33},
        {2, 4, 3, 2, 9},    // pixel stride = size: the row form
    };
    for (const Area& a : cases) {
        SCOPED_TRACE(testing::Message() << "size " << a.size << " pixelStride " << a.pixelStride);
        const auto sample = sampleOf(a.size);
        std::vector<unsigned char> buf(static_cast<std::size_t>(a.rowStride * a.height + 3), kGuard);
        // The form with a pixel stride. For size 1, stride 4 and row stride 17 it writes bytes 0,
        // 4, 8 and 12, then starts the next row at 17.
        fillBySample2D(buf.data(), sample.data(), a.size, a.width, a.height, a.pixelStride, a.rowStride);
        checkArea(buf, sample, a);
    }
}

TEST(FillBySample2D, EmptyAreaWritesNothing)
{
    const auto sample = sampleOf(4);
    std::vector<unsigned char> buf(64, kGuard);
    fillBySample2D(buf.data(), sample.data(), 4, 0, 3, 16);
    fillBySample2D(buf.data(), sample.data(), 4, 3, 0, 16);
    fillBySample2D(buf.data(), sample.data(), 4, -1, 3, 16);
    // Here 8 is the pixel stride and 16 the row stride; the calls with one stride pass only the
    // row stride.
    fillBySample2D(buf.data(), sample.data(), 4, 3, -2, 8, 16);
    fillBySample2D(buf.data(), sample.data(), 4, 0, 2, 8, 16);
    EXPECT_EQ(buf, std::vector<unsigned char>(64, kGuard));
}

} // namespace

/*
 * Checks convertMemory and convertMemory2D, which copy or convert samples between typed memory
 * layouts, as runs or as rectangles. Steps and strides are given in bytes, destination before
 * source. Conversion goes between the named sample types, while two equal positive codes mean a
 * raw copy of elements of that many bytes. Many tests preset the destination with a marker and
 * then look at the gaps and the bytes past the end, and a scoped message handler records what
 * refused calls log.
 */
#include "resample/SampleConversion.h"
#include "SampleTestSupport.h"

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using namespace SampleTest;
using Tavil::DataStorage::convertMemory;
using Tavil::DataStorage::convertMemory2D;

// Records every message logged while it lives.
class CapturedMessages {
public:
    CapturedMessages() { m_previous = qInstallMessageHandler(&record); }
    ~CapturedMessages()
    {
        qInstallMessageHandler(m_previous);
        s_messages.clear();
    }
    const std::vector<std::pair<QtMsgType, QString>>& messages() const { return s_messages; }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        s_messages.emplace_back(type, text);
    }
    static inline std::vector<std::pair<QtMsgType, QString>> s_messages;
    QtMessageHandler m_previous;
};

// 37 is odd, so the values repeat only after 256 bytes (11, 48, 85, ...), and a copy from a wrong
// offset within that span is noticed.
std::vector<unsigned char> patternBytes(std::size_t n)
{
    std::vector<unsigned char> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    return bytes;
}

TEST(ConvertMemory, RefusedPairsLogOneCriticalLineAndWriteNothing)
{
    struct Pair {
        int srcType, dstType;
    };
    // The source type comes first here, but the calls take the destination type first. Equal codes
    // are not enough for acceptance: {0, 0} and {-5, -5} are refused, and so are positive codes
    // that differ, such as {2, 3}.
    const Pair refused[] = {{Type_8bit, 1}, {1, Type_8bit},  {2, 3},          {0, 0},
                            {-5, -5},       {-5, Type_8bit}, {Type_16bit, 0}, {3, Type_float}};
    enum class Entry { Run, SteppedRun, Rectangle };
    for (const Pair& p : refused) {
        for (Entry entry : {Entry::Run, Entry::SteppedRun, Entry::Rectangle}) {
            SCOPED_TRACE(testing::Message() << "src " << p.srcType << " dst " << p.dstType
                                            << " entry " << int(entry));
            const std::vector<unsigned char> src = patternBytes(64);
            std::vector<unsigned char> dst(64, 0xAB);
            CapturedMessages log;
            // Starts as the opposite of the expected result, so the check depends on the call's
            // answer.
            bool converted = true;
            switch (entry) {
            case Entry::Run:
                converted = convertMemory(dst.data(), src.data(), p.dstType, p.srcType, 4);
                break;
            case Entry::SteppedRun:
                converted = convertMemory(dst.data(), src.data(), p.dstType, p.srcType, 4, 8, 8);
                break;
            case Entry::Rectangle:
                converted = convertMemory2D(dst.data(), src.data(), p.dstType, p.srcType, 2, 2, 8,
                                            8, 16, 16);
                break;
            }
            EXPECT_FALSE(converted);
            EXPECT_EQ(dst, std::vector<unsigned char>(64, 0xAB));
            // One line per call, also for the rectangle with its two rows: the types are judged
            // once, not per row or sample.
            ASSERT_EQ(log.messages().size(), 1u);
            EXPECT_EQ(log.messages()[0].first, QtCriticalMsg);
            EXPECT_EQ(log.messages()[0].second,
                      QString("can't convert memory for src type: %1, dst type: %2\n")
                          .arg(p.srcType)
                          .arg(p.dstType));
        }
    }
}

TEST(ConvertMemory, EmptyRunSucceedsForSupportedPairsOnly)
{
    unsigned char dst[4] = {1, 2, 3, 4};
    const unsigned char src[4] = {9, 9, 9, 9};
    EXPECT_TRUE(convertMemory(dst, src, Type_16bit, Type_8bit, 0));
    EXPECT_TRUE(convertMemory2D(dst, src, Type_float, Type_8bit, 0, 5, 4, 1, 0, 1));
    EXPECT_TRUE(convertMemory2D(dst, src, Type_float, Type_8bit, 5, 0, 4, 1, 0, 1));
    EXPECT_EQ(dst[0], 1);
    EXPECT_EQ(dst[3], 4);
    CapturedMessages log;
    // The types are judged even when there is nothing to convert, so a count of 0 does not hide an
    // unsupported pair.
    EXPECT_FALSE(convertMemory(dst, src, 1, Type_8bit, 0));
    EXPECT_EQ(log.messages().size(), 1u);
}

TEST(ConvertMemory, EqualTypesCopyBitsUnchanged)
{
    // A copy must not pass through arithmetic: NaN payloads and -0 survive.
    std::uint32_t bits[3] = {0x7FA00001u, 0x80000000u, 0x3F800000u};
    std::uint32_t copy[3] = {};
    EXPECT_TRUE(convertMemory(copy, bits, Type_float, Type_float, 3));
    EXPECT_EQ(std::memcmp(copy, bits, sizeof bits), 0);

    std::uint64_t doubleBits[2] = {0x7FF0000000000001ull, 0x8000000000000000ull};
    std::uint64_t doubleCopy[2] = {};
    EXPECT_TRUE(convertMemory(doubleCopy, doubleBits, Type_double, Type_double, 2));
    EXPECT_EQ(std::memcmp(doubleCopy, doubleBits, sizeof doubleBits), 0);
}

TEST(ConvertMemory, PositiveCodeCopiesElementsOfThatManyBytes)
{
    const std::vector<unsigned char> src = patternBytes(12);
    std::vector<unsigned char> dst(16, 0);
    EXPECT_TRUE(convertMemory(dst.data(), src.data(), 3, 3, 4));
    EXPECT_TRUE(std::equal(src.begin(), src.end(), dst.begin()));
    EXPECT_EQ(dst[12], 0);

    // Spread into 4-byte wideSlots: the fourth byte of each slot is left alone.
    std::vector<unsigned char> spread(16, 0xEE);
    EXPECT_TRUE(convertMemory(spread.data(), src.data(), 3, 3, 4, 4, 3));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::memcmp(&spread[i * 4], &src[i * 3], 3), 0);
        EXPECT_EQ(spread[i * 4 + 3], 0xEE);
    }
}

TEST(ConvertMemory, SteppedRunReadsAndWritesOnlyItsSamples)
{
    // Green of 16-bit RGBA pixels into packed floats.
    std::vector<std::uint16_t> rgba;
    for (std::uint16_t i = 0; i < 5; ++i)
        rgba.insert(rgba.end(), {1, std::uint16_t(i * 16383), 3, 4});
    std::vector<float> green(6, -1.0f);
    // Starting at element 1 selects green, and the source step of 8 bytes skips one pixel of four
    // 16-bit values. The expected value multiplies by the float nearest 1/65535, and the
    // comparison is exact, so dividing by 65535 instead could differ in the last bit.
    EXPECT_TRUE(convertMemory(green.data(), &rgba[1], Type_float, Type_16bit, 5, 4, 8));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(green[i], float(i * 16383) * 0.000015259022f) << i;
    EXPECT_EQ(green[5], -1.0f);

    // Packed bytes into every other 16-bit slot; the gaps stay as they were.
    const unsigned char bytes[3] = {0, 128, 255};
    std::uint16_t wideSlots[6] = {7, 7, 7, 7, 7, 7};
    EXPECT_TRUE(convertMemory(wideSlots, bytes, Type_16bit, Type_8bit, 3, 4, 1));
    // Widening multiplies by 257, so 128 becomes 32896 and 255 reaches the full 65535.
    const std::uint16_t expected[6] = {0, 7, 32896, 7, 65535, 7};
    EXPECT_TRUE(std::equal(std::begin(wideSlots), std::end(wideSlots), std::begin(expected)));
}

TEST(ConvertMemory, SamplesNeedNoAlignment)
{
    // Pixels of one byte and one float, packed into 5 bytes each.
    const float values[4] = {0.0f, 0.25f, 1.0f, 0.999f};
    unsigned char pixels[4 * 5 + 1] = {};
    // The floats start at offsets 2, 7, 12 and 17, which differ modulo 4, so at most one of them
    // can be aligned wherever the array lies. The last one ends at byte 21, the end of the array.
    for (int i = 0; i < 4; ++i)
        std::memcpy(&pixels[1 + i * 5 + 1], &values[i], sizeof(float));
    unsigned char out[4] = {};
    EXPECT_TRUE(convertMemory(out, &pixels[2], Type_8bit, Type_float, 4, 1, 5));
    EXPECT_EQ(out[0], 0);
    // 0.25 * 255 = 63.75 gives 63 and 0.999 * 255 = 254.7 gives 254: the conversion truncates.
    EXPECT_EQ(out[1], 63);
    EXPECT_EQ(out[2], 255);
    EXPECT_EQ(out[3], 254);

    double doubles[4] = {};
    EXPECT_TRUE(convertMemory(doubles, &pixels[2], Type_double, Type_float, 4, 8, 5));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(doubles[i], double(values[i])) << i;
}

TEST(ConvertMemory2D, TileSubRectangleIntoPackedBuffer)
{
    // A 64 x 64 tile of 16-bit samples; rectangle (5, 7) of 10 x 3 into packed 8-bit.
    std::vector<std::uint16_t> tile(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            tile[std::size_t(y * 64 + x)] = std::uint16_t(x * 257 * 3 + y);
    const int width = 10;
    const int height = 3;
    std::vector<unsigned char> packed(width * height + 4, 0xCD);
    // The source pointer already stands on the rectangle's first sample; its stride stays that of
    // the full tile, 128 bytes, while the destination rows are packed.
    EXPECT_TRUE(convertMemory2D(packed.data(), &tile[7 * 64 + 5], Type_8bit, Type_16bit, width,
                                height, 1, 2, width, 64 * 2));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(packed[std::size_t(y * width + x)], (5 + x) * 3) << x << "," << y;
    EXPECT_EQ(packed[width * height], 0xCD);
}

TEST(ConvertMemory2D, EqualTypesCopyRowsAndLeaveTheRowPaddingAlone)
{
    struct Layout {
        const char* name;
        int dstStep, srcStep, dstStride, srcStride;
    };
    // 4 x 3 floats; strides in bytes.
    const Layout layouts[] = {
        {"whole block", 4, 4, 16, 16},
        {"padded rows", 4, 4, 24, 20},
        {"stepped samples", 8, 4, 40, 16},
    };
    const std::vector<unsigned char> src = patternBytes(64);
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        std::vector<unsigned char> dst(160, 0x5A);
        EXPECT_TRUE(convertMemory2D(dst.data(), src.data(), Type_float, Type_float, 4, 3, l.dstStep,
                                    l.srcStep, l.dstStride, l.srcStride));
        // Marks the bytes that belong to samples. What remains unmarked is row padding, gaps
        // between stepped samples and the tail, and all of it must still hold 0x5A.
        std::vector<bool> written(dst.size(), false);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                const int d = y * l.dstStride + x * l.dstStep;
                const int s = y * l.srcStride + x * l.srcStep;
                EXPECT_EQ(std::memcmp(&dst[d], &src[s], 4), 0) << x << "," << y;
                std::fill(written.begin() + d, written.begin() + d + 4, true);
            }
        }
        for (std::size_t i = 0; i < dst.size(); ++i) {
            if (!written[i]) {
                EXPECT_EQ(dst[i], 0x5A) << "byte " << i;
            }
        }
    }
}

TEST(ConvertMemory2D, ConvertsEveryRowWithItsStride)
{
    // 3 x 2 doubles, rows 40 bytes apart, to 16-bit rows 8 bytes apart.
    std::vector<double> src(10, 0.0);
    const double values[2][3] = {{0.0, 0.5, 1.0}, {0.25, 0.75, -0.5}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            src[std::size_t(y * 5 + x)] = values[y][x];
    std::uint16_t dst[8];
    std::fill(std::begin(dst), std::end(dst), 0x1234);
    EXPECT_TRUE(convertMemory2D(dst, src.data(), Type_16bit, Type_double, 3, 2, 2, 8, 8, 40));
    // Scaled by 65535 and truncated, 0.5 gives 32767 and 0.75 gives 49151. -0.5 is not clamped: it
    // gives -32767, which wraps to 65536 - 32767 = 32769. The fourth slot of each row is padding,
    // as 8-byte rows hold three 2-byte samples.
    const std::uint16_t expected[8] = {0, 32767, 65535, 0x1234, 16383, 49151, 32769, 0x1234};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(dst[i], expected[i]) << i;
}

}   // namespace

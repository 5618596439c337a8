/*
 * Checks the JPEG reader's scaled and oriented decoding against images encoded in memory from
 * known samples. Tests of decoded pixels build a stream with encodeJpeg, hand it to decode, which
 * opens a device, reads the header and then asks for the image, and compare the plane's size or
 * samples with values worked out from the same formula. The header has to be read before the
 * image. The tests that expect a FileFormatError drive the reader themselves, so that a failed
 * header ends them before the throwing call.
 */
#include "JpegFixtures.h"


#include <gtest/gtest.h>

using namespace JpegTest;

namespace {

/// A 640 × 480 gray image whose four 16 × 16 corner squares have distinct
/// values on a mid-gray ground.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

unsigned char cornerSample(int x, int y, int)
{
    // The squares cover columns 0 to 15 and 624 to 639, rows 0 to 15 and 464 to 479. Their edges
    // fall on multiples of 8, so no 8 × 8 JPEG block mixes two values and compression leaves the
    // squares flat.
    const bool left = x < 16, right = x >= kWidth - 16, top = y < 16, bottom = y >= kHeight - 16;
    if (top && left) return 20;
    if (top && right) return 80;
    if (bottom && left) return 160;
    if (bottom && right) return 230;
    return 128;
}

PixelPlane decode(const QByteArray& jpeg, unsigned scale, bool alpha, unsigned orientation)
{
    BytesDevice device(jpeg);
    JpegFileStruct reader(&device, true);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a plane does not allow. After a bad header the decode below still runs, and whatever it
    // throws reaches the calling test.
    EXPECT_EQ(reader.ReadHeader(true), JPEG_HEADER_OK);
    PixelPlane plane;
    reader.ReadScaledImage(plane, scale, alpha, orientation, nullptr);
    return plane;
}

unsigned char grayAt(const PixelPlane& plane, int x, int y)
{
    unsigned char value = 0;
    getData(plane, RectT<int>(x, y, x + 1, y + 1), &value, 1, PixelFormat(ChannelSet::standardChannels(ColorSpace_Gray, false), Type_8bit));
    return value;
}

} // namespace

// Where the stored corners land for every orientation: the plane's corners
// top-left, top-right, bottom-left, bottom-right hold these stored corners.
TEST(JpegOrientedDecode, CornersLandWhereTheOrientationTurnsThem)
{
    EncodeOptions gray;
    gray.space = JCS_GRAYSCALE;
    gray.quality = 100;
    const QByteArray jpeg = encodeJpeg(kWidth, kHeight, cornerSample, gray);
    // The same numbers as in cornerSample; the two must change together.
    enum { TL = 20, TR = 80, BL = 160, BR = 230 };
    struct Case {
        unsigned orientation;
        bool turned;
        int topLeft, topRight, bottomLeft, bottomRight;
    };
    // Orientations 0 and 9 lie outside the defined 1 to 8 and must behave like 1. For 6 the stored
    // bottom-left corner (160) comes out top-left, a quarter turn clockwise.
    const Case cases[] = {
        {1, false, TL, TR, BL, BR}, {0, false, TL, TR, BL, BR}, {9, false, TL, TR, BL, BR},
        {2, false, TR, TL, BR, BL}, {3, false, BR, BL, TR, TL}, {4, false, BL, BR, TL, TR},
        {5, true, TL, BL, TR, BR},  {6, true, BL, TL, BR, TR},  {7, true, BR, TR, BL, TL},
        {8, true, TR, BR, TL, BL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation);
        const PixelPlane plane = decode(jpeg, 1, false, c.orientation);
        const int w = c.turned ? kHeight : kWidth, h = c.turned ? kWidth : kHeight;
        // Fatal, because the sample positions below are computed from w and h and mean nothing in
        // a plane of another size.
        ASSERT_EQ(plane.size(), SizeT<int>(w, h));
        // Quality 100 gray: within 2 of the coded value, far from the others.
        EXPECT_NEAR(grayAt(plane, 2, 2), c.topLeft, 2);
        // Three pixels in from the edge is well inside the square: column 637 of 640, where the
        // square starts at 624.
        EXPECT_NEAR(grayAt(plane, w - 3, 2), c.topRight, 2);
        EXPECT_NEAR(grayAt(plane, 2, h - 3), c.bottomLeft, 2);
        EXPECT_NEAR(grayAt(plane, w - 3, h - 3), c.bottomRight, 2);
    }
}

// Every orientation is the orientation-1 decode turned pixel for pixel: the
// band writing must not lose or shift a row at a band edge (heights that are
// not multiples of 64 make a short band).
TEST(JpegOrientedDecode, EveryOrientationIsAnExactTurnOfTheStoredImage)
{
    // 131 rows are two bands of 64 and a short one of 3. Neither side is a multiple of 8, so the
    // last blocks are partly filled too.
    const int w = 77, h = 131;
    EncodeOptions rgb;
    // The cast wraps the sum modulo 256. How much the encoder loses does not matter, since both
    // sides of the comparison decode the same stream.
    const QByteArray jpeg = encodeJpeg(w, h, [](int x, int y, int c) { return (unsigned char)(x * 3 + y * 5 + c * 70); }, rgb);
    const PixelPlane stored = decode(jpeg, 1, false, 1);
    const std::vector<unsigned char> s = samplesOf(stored, ColorSpace_RGB);
    for (unsigned orientation = 2; orientation <= 8; ++orientation) {
        SCOPED_TRACE(testing::Message() << "orientation " << orientation);
        const PixelPlane turned = decode(jpeg, 1, false, orientation);
        const bool transpose = orientation >= 5;
        // Orientation 6 transposes and uses the far end without mirroring: stored pixel (0, 0)
        // gets row 130 and col 0, hence tx 130 and ty 0, the top-right corner of the 131 × 77
        // result.
        const bool farEnd = orientation == 3 || orientation == 4 || orientation == 6 || orientation == 7;
        const bool mirror = orientation == 2 || orientation == 3 || orientation == 7 || orientation == 8;
        const int tw = transpose ? h : w;
        ASSERT_EQ(turned.size(), transpose ? SizeT<int>(h, w) : SizeT<int>(w, h));
        const std::vector<unsigned char> t = samplesOf(turned, ColorSpace_RGB);
        // Counted and checked once per orientation, so that a shifted image gives one failure and
        // not one for each of its 30261 samples.
        int mismatches = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int row = farEnd ? h - 1 - y : y;     // decoded row y goes to row/column `row`
                const int col = mirror ? w - 1 - x : x;     // pixel x goes to position `col`
                const int tx = transpose ? row : col, ty = transpose ? col : row;
                for (int c = 0; c < 3; ++c)
                    mismatches += s[(size_t(y) * w + x) * 3 + c] != t[(size_t(ty) * tw + tx) * 3 + c];
            }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(JpegScaledDecode, PlaneHasTheSizeLibjpegComputesForTheScale)
{
    const QByteArray jpeg = encodeJpeg(1001, 601, [](int, int, int) { return 100; });
    struct Case {
        unsigned scale;
        int width, height;
    };
    // libjpeg rounds a scaled side up: 1001 / 8 = 125.125 gives 126, and 601 / 4 = 150.25 gives
    // 151.
    for (const Case& c : {Case{1, 1001, 601}, Case{2, 501, 301}, Case{4, 251, 151}, Case{8, 126, 76}}) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(decode(jpeg, c.scale, false, 1).size(), SizeT<int>(c.width, c.height));
    }
    // Turned planes swap the scaled sides.
    EXPECT_EQ(decode(jpeg, 8, false, 6).size(), SizeT<int>(76, 126));
}

TEST(JpegScaledDecode, CmykIsInvertedOnlyWhenTheStreamHasAnAdobeSegment)
{
    for (const bool adobe : {true, false}) {
        SCOPED_TRACE(adobe ? "Adobe" : "no Adobe");
        EncodeOptions cmyk;
        cmyk.space = JCS_CMYK;
        cmyk.adobe = adobe;
        cmyk.quality = 100;
        // The file stores the byte 0 in both cases: with Adobe it means 255.
        const QByteArray jpeg = encodeJpeg(16, 16, [adobe](int, int, int) { return adobe ? 255 : 0; }, cmyk);
        const PixelPlane plane = decode(jpeg, 1, false, 1);
        ASSERT_EQ(plane.channelSet(ChannelFilter(7u)), ChannelSet::standardChannels(ColorSpace_CMYK, false));
        for (unsigned char v : samplesOf(plane, ColorSpace_CMYK))
            ASSERT_NEAR(v, adobe ? 255 : 0, 1);
    }
}

TEST(JpegScaledDecode, AlphaIsOpaqueEverywhereOnlyWhenAskedFor)
{
    // 65 stored rows leave a last band of a single row, and orientation 6 turns it into a column;
    // alpha has to be filled there as well.
    const QByteArray jpeg = encodeJpeg(70, 65, [](int x, int, int) { return (unsigned char)x; });
    const PixelPlane with = decode(jpeg, 1, true, 6);
    ASSERT_TRUE(with.hasChannel(Channel_Alpha));
    std::vector<unsigned char> alpha(size_t(with.size().width) * with.size().height);
    getData(*with.channel(Channel_Alpha), with.rect(), alpha.data(), unsigned(with.size().width));
    EXPECT_EQ(std::count(alpha.begin(), alpha.end(), 255), std::ptrdiff_t(alpha.size()));
    EXPECT_FALSE(decode(jpeg, 1, false, 1).hasChannel(Channel_Alpha));
}

TEST(JpegScaledDecode, MirroringAnOddWidthKeepsTheMiddlePixel)
{
    EncodeOptions gray;
    gray.space = JCS_GRAYSCALE;
    gray.quality = 100;
    // Three columns of 8 pixels: 0..7 dark, 8..15 mid, 16..23 light, width 23.
    const QByteArray jpeg = encodeJpeg(23, 8, [](int x, int, int) { return x < 8 ? 30 : x < 15 ? 128 : 220; }, gray);
    const PixelPlane plane = decode(jpeg, 1, false, 2);
    EXPECT_NEAR(grayAt(plane, 11, 4), 128, 3);
    EXPECT_NEAR(grayAt(plane, 0, 4), 220, 3);
    EXPECT_NEAR(grayAt(plane, 22, 4), 30, 3);
}

TEST(JpegScaledDecode, TwoComponentStreamIsAnUnsupportedColorSpace)
{
    // libjpeg has no output space for two components: the header parses,
    // decoding refuses before anything is allocated.
    MemoryCompressor compressor;
    jpeg_compress_struct& cinfo = compressor.cinfo;
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = 2;
    // Set before jpeg_set_defaults, which derives the stored colour space from it. JCS_UNKNOWN
    // makes libjpeg store the two components without conversion.
    cinfo.in_color_space = JCS_UNKNOWN;
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, JCS_UNKNOWN);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(16, 7);
    JSAMPROW rows[1] = {row.data()};
    for (int y = 0; y < 8; ++y)
        jpeg_write_scanlines(&cinfo, rows, 1);
    jpeg_finish_compress(&cinfo);
    const QByteArray jpeg = compressor.bytes();

    BytesDevice device(jpeg);
    JpegFileStruct reader(&device, true);
    ASSERT_EQ(reader.ReadHeader(true), JPEG_HEADER_OK);
    PixelPlane plane;
    try {
        reader.ReadScaledImage(plane, 1, true, 1, nullptr);
        // FAIL records the failure and returns; it does not throw, so the handler below cannot
        // mistake it for the expected refusal.
        FAIL() << "decoded a two-component stream";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unsupported color space!"));
    }
}

TEST(JpegScaledDecode, CancelStopsBetweenRowsWithCanceledByUser)
{
    const QByteArray jpeg = encodeJpeg(64, 64, [](int, int, int) { return 1; });
    BytesDevice device(jpeg);
    JpegFileStruct reader(&device, true);
    ASSERT_EQ(reader.ReadHeader(true), JPEG_HEADER_OK);
    ProgressData progress;
    // Canceled before decoding starts, so the outcome does not depend on timing.
    progress.cancel();
    PixelPlane plane;
    try {
        reader.ReadScaledImage(plane, 1, true, 1, &progress);
        FAIL();
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Canceled by user"));
    }
}

// Crafted JPEG files that would make libjpeg work or allocate far beyond
// their bytes: scans repeated thousands of times, and a progressive header
// claiming an image whose coefficients the data cannot justify.

#include "tests/codecs/HostileJpegs.h"
#include "tests/codecs/JpegFixtures.h"

#include <gtest/gtest.h>

using namespace JpegTest;

namespace {

/// `jpeg` with its frame size replaced and `padding` bytes of comments
/// after SOI, so that the file is long enough for the blocks it claims.
QByteArray claiming(const QByteArray& jpeg, quint16 width, quint16 height, int padding)
{
    QByteArray out = jpeg.left(2);
    while (padding > 0) {
        const int n = std::min(padding, 65533);
        out.append(segment(0xFE, QByteArray(n, 'c')));
        padding -= n + 4;
    }
    QByteArray rest = jpeg.mid(2);
    for (qsizetype at = 0; at + 9 < rest.size(); ++at) {
        if (quint8(rest[at]) == 0xFF && (quint8(rest[at + 1]) == 0xC2 || quint8(rest[at + 1]) == 0xC0)) {
            rest[at + 5] = char(height >> 8);
            rest[at + 6] = char(height & 0xFF);
            rest[at + 7] = char(width >> 8);
            rest[at + 8] = char(width & 0xFF);
            break;
        }
    }
    return out + rest;
}

struct LimitCase {
    const char* what;
    QByteArray bytes;
    const char* error;   // null: loads
};

TEST(JpegLimits, CraftedProgressiveFilesAreRefusedAndSoundOnesLoad)
{
    app();
    const LimitCase cases[] = {
        {"a sound progressive file", HostileJpegs::progressiveGray(512, 384), nullptr},
        {"its last scan repeated 100 times", HostileJpegs::repeatedScans(512, 384, 100), nullptr},
        {"its last scan repeated 3000 times", HostileJpegs::repeatedScans(1024, 1024, 3000),
         "JPEG image has more than 1000 scans"},
        {"a 4096 x 4096 file with 3000 repeats: a large image allows fewer",
         HostileJpegs::repeatedScans(4096, 4096, 3000), "JPEG image has more than 100 scans"},
        {"16000 x 16000 over 600 KB: 512 MB of coefficients",
         claiming(HostileJpegs::progressiveGray(64, 64), 16000, 16000, 600000), "Image is too large!"},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Loaded loaded = loadJpeg(c.bytes);
        if (!c.error) {
            ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
            EXPECT_EQ(loaded.plane.size().width, 512);
            continue;
        }
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.error.toStdString(), c.error);
        // The file dialog's thumbnails read through the same decoder.
        FileFormatJpeg codec;
        BytesDevice device(c.bytes);
        QImage image;
        EXPECT_FALSE(codec.LoadThumbnail(&device, image, 128, nullptr));
        EXPECT_EQ(codec.errorText.toStdString(), c.error);
    }
}

TEST(JpegLimits, ALargeSoundProgressiveFileStaysWithinTheLimit)
{
    // 4096 x 4096 flat gray compresses to a few KB yet needs 32 MB of
    // coefficients: under the floor, so it loads.
    app();
    const QByteArray jpeg = HostileJpegs::progressiveGray(4096, 4096);
    ASSERT_LT(jpeg.size(), 300000);
    const Loaded loaded = loadJpeg(jpeg);
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    EXPECT_EQ(loaded.plane.size().height, 4096);
}

} // namespace

namespace {

TEST(JpegLimits, ArithmeticCodedFilesDecodeAsFarAsTheirBytesReach)
{
    // Arithmetic coding spends next to nothing on a flat block: a flat file
    // of any size is a few hundred bytes, and a file cut short decodes on as
    // zeros. Up to 2048 x 2048 pixels always decode; beyond, the data must
    // hold a bit per block, as Huffman-coded data always does.
    app();
    const auto flat = [](unsigned, unsigned, int) { return 200; };
    const auto smooth = [](unsigned x, unsigned y, int c) { return (x * 7 + y * 13 + unsigned(c) * 50) & 0xFF; };
    const struct {
        const char* what;
        QByteArray bytes;
        int width;
        const char* error; // null: loads
    } cases[] = {
        {"flat 2048 x 2048, the most that always decodes",
         TestJpegs::encode(2048, 2048, {3, false, true}, flat), 2048, nullptr},
        {"the same, progressive", TestJpegs::encode(2048, 2048, {1, true, true}, flat), 2048, nullptr},
        {"flat 2056 x 2048: one column of blocks more than its bytes hold",
         TestJpegs::encode(2056, 2048, {1, false, true}, flat), 0, "Bad image size!"},
        {"a picture past that size whose data holds it",
         TestJpegs::encode(3000, 2000, {3, false, true}, smooth), 3000, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Loaded loaded = loadJpeg(c.bytes);
        FileFormatJpeg codec;
        BytesDevice device(c.bytes);
        QImage thumbnail;
        const bool thumbnailed = codec.LoadThumbnail(&device, thumbnail, 128, nullptr);
        if (c.error) {
            EXPECT_FALSE(loaded.ok);
            EXPECT_EQ(loaded.error.toStdString(), c.error);
            // The file dialog's thumbnails read through the same decoder.
            EXPECT_FALSE(thumbnailed);
            EXPECT_EQ(codec.errorText.toStdString(), c.error);
            continue;
        }
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        EXPECT_EQ(loaded.plane.size().width, c.width);
        EXPECT_TRUE(thumbnailed) << codec.errorText.toStdString();
    }
}

} // namespace

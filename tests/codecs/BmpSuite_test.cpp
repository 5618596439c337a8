// The bmpsuite images: good files against their pictures, questionable and
// bad ones refused or loaded sensibly, truncations of good files.

#include "tests/codecs/CodecTestSupport.h"
#include "tests/support/SharedMaterial.h"

#include <QImage>

#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace CodecTest;

// Each file is loaded and compared sample by sample with a PNG, so a failure points at the decoder
// or at the pairing in the table. The comparison is exact except for the entries with tolerance 1.
TEST(BmpSuite, GoodFilesMatchTheirPictures)
{
    // Variants of one image share its picture.
    const struct {
        const char* file;
        const char* picture;
        int tolerance;  // one level for bit fields under 8 bits
    } cases[] = {
        {"pal1", "pal1", 0},         {"pal1bg", "pal1bg", 0},       {"pal1wb", "pal1", 0},
        {"pal4", "pal4", 0},         {"pal4gs", "pal4gs", 0},       {"pal4rle", "pal4", 0},
        {"pal8-0", "pal8", 0},       {"pal8", "pal8", 0},           {"pal8gs", "pal8gs", 0},
        {"pal8nonsquare", "pal8nonsquare-e", 0}, {"pal8rle", "pal8", 0}, {"pal8topdown", "pal8", 0},
        {"pal8v4", "pal8", 0},       {"pal8v5", "pal8", 0},         {"pal8w124", "pal8w124", 0},
        {"pal8w125", "pal8w125", 0}, {"pal8w126", "pal8w126", 0},   {"rgb16-565", "rgb16-565", 1},
        {"rgb16-565pal", "rgb16-565", 1}, {"rgb16", "rgb16", 1},    {"rgb16bfdef", "rgb16", 1},
        {"rgb24", "rgb24", 0},       {"rgb24pal", "rgb24", 0},      {"rgb32", "rgb24", 0},
        {"rgb32bf", "rgb24", 0},     {"rgb32bfdef", "rgb24", 0},
    };
    // One file stands in for the whole suite here: if it can't be read, the test is skipped before
    // the table is tried.
    if (ReadFile(kBmpSuite + "/g/pal1.bmp").isEmpty())
        SKIP_WITHOUT_SHARED(kBmpSuite.toStdString());
    FileFormatBMP codec;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Loaded loaded = LoadFile(codec, kBmpSuite + "/g/" + c.file + ".bmp");
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        // RGBA8888 fixes the byte order as R, G, B, A on every platform, so the scan lines can be
        // compared directly with the four samples per pixel taken from the plane.
        const QImage picture =
            QImage(kBmpSuite + "/expected/" + c.picture + ".png").convertToFormat(QImage::Format_RGBA8888);
        // A PNG that is missing or unreadable gives a null image. This check and the two size
        // checks must come before the loops, which index both buffers by the picture's dimensions.
        ASSERT_FALSE(picture.isNull());
        ASSERT_EQ(loaded.plane.size().width, picture.width());
        ASSERT_EQ(loaded.plane.size().height, picture.height());
        const auto pixels = Pixels<unsigned char>(loaded.plane, ColorSpace_RGB);
        // Both loops stop after three differing samples, so one badly decoded file can't flood the
        // log; the count starts afresh for the next file.
        int reported = 0;
        for (int y = 0; y < picture.height() && reported < 3; ++y) {
            const uchar* want = picture.constScanLine(y);
            // x counts samples, not pixels: x = 9 is sample 1 (green) of pixel 2.
            for (int x = 0; x < picture.width() * 4 && reported < 3; ++x) {
                const int got = pixels[std::size_t(y) * picture.width() * 4 + x];
                if (std::abs(got - int(want[x])) > c.tolerance) {
                    ++reported;
                    ADD_FAILURE() << "pixel " << x / 4 << "," << y << " sample " << x % 4 << ": " << got << " not "
                                  << int(want[x]);
                }
            }
        }
    }
}

// The error text is compared literally, so rewording the codec's message breaks this test.
TEST(BmpSuite, CoreHeaderFileIsRefused)
{
    const QByteArray bytes = ReadFile(kBmpSuite + "/g/pal8os2.bmp");
    if (bytes.isEmpty())
        SKIP_WITHOUT_SHARED("bmpsuite");
    const Loaded loaded = LoadBytes(FileFormatBMP(), bytes);
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.error, QStringLiteral("Bad File Format"));
}

// Either outcome passes as long as it is consistent: a loaded plane has a real size and an alpha
// channel, a refusal carries a message.
TEST(BmpSuite, QuestionableAndBadFilesAreRefusedOrLoadedSensibly)
{
    FileFormatBMP codec;
    for (const char* folder : {"q", "b", "x"}) {
        for (const QString& name : FilesIn(kBmpSuite + "/" + folder, "*.bmp")) {
            SCOPED_TRACE(std::string(folder) + "/" + name.toStdString());
            const QByteArray bytes = ReadFile(kBmpSuite + "/" + folder + "/" + name);
            const Loaded loaded = LoadBytes(codec, bytes);
            if (loaded.ok) {
                EXPECT_GT(loaded.plane.size().width, 0);
                EXPECT_GT(loaded.plane.size().height, 0);
                EXPECT_TRUE(loaded.plane.hasChannel(Channel_Alpha));
            } else {
                EXPECT_FALSE(loaded.error.isEmpty());
            }
            // The thumbnail path runs even when the full load was refused. It may fail too, but
            // when it reports success it must have produced an image.
            QImage thumbnail;
            QByteArray copy = bytes;
            QBuffer buffer(&copy);
            if (codec.LoadThumbnail(&buffer, thumbnail, 16, nullptr)) {
                EXPECT_FALSE(thumbnail.isNull());
            }
        }
    }
}

TEST(BmpSuite, TruncatedGoodFilesFailCleanlyOrKeepTheirIntactRows)
{
    // Run-length, 16 and 32-bit rows cut short fail; other rows cut short
    // load once one whole row is there, the intact rows as in the whole file.
    FileFormatBMP codec;
    for (const char* name : {"pal4rle", "pal8rle", "rgb24", "rgb16-565", "rgb32bf", "pal8v5", "pal1"}) {
        const QByteArray bytes = ReadFile(kBmpSuite + "/g/" + name + ".bmp");
        if (bytes.isEmpty())
            SKIP_WITHOUT_SHARED("bmpsuite");
        const Loaded whole = LoadBytes(codec, bytes);
        ASSERT_TRUE(whole.ok);
        const int offBits = qFromLittleEndian<qint32>(bytes.constData() + 10);
        const int width = qFromLittleEndian<qint32>(bytes.constData() + 18);
        const int height = qFromLittleEndian<qint32>(bytes.constData() + 22);
        const int bits = qFromLittleEndian<quint16>(bytes.constData() + 28);
        const int compression = qFromLittleEndian<qint32>(bytes.constData() + 30);
        // True for uncompressed 1 to 8-bit and 24-bit files, here rgb24, pal8v5 and pal1; the
        // other four must fail at every cut.
        const bool repeats = compression == 0 && (bits <= 8 || bits == 24);
        // Stored rows are padded to a multiple of four bytes: 127 pixels of 24 bits take 381
        // bytes, stored as 384.
        const int rowBytes = ((bits * width + 7) / 8 + 3) & ~3;
        const std::vector<unsigned char> wholePixels = Pixels<unsigned char>(whole.plane, ColorSpace_RGB);
        // Cuts are dense at the start, where the headers lie, and sparse after that: 0, 3, ...
        // 159, 162, 259 and so on.
        for (int cut = 0; cut < bytes.size(); cut += cut < 160 ? 3 : 97) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
            const Loaded loaded = LoadBytes(codec, bytes.left(cut));
            // The limit is the first row without its padding. With 381 data bytes in a 384-byte
            // row, a cut right after the 381st must already load, although intact is then 0 and
            // the comparison below covers an empty range.
            if (!repeats || cut < offBits + (bits * width + 7) / 8) {
                EXPECT_FALSE(loaded.ok);
                EXPECT_FALSE(loaded.error.isEmpty());
                continue;
            }
            ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
            // The plane keeps the size declared in the header, however few rows are present.
            ASSERT_EQ(loaded.plane.size(), whole.plane.size());
            // Bottom-up: the intact stored rows are the image's last rows.
            const int intact = std::min(height, (cut - offBits) / rowBytes);
            const std::vector<unsigned char> pixels = Pixels<unsigned char>(loaded.plane, ColorSpace_RGB);
            // Index of the first sample of the intact rows: with height 64 and 10 intact rows, 54
            // rows are passed over. A partly present row isn't compared.
            const std::size_t from = std::size_t(height - intact) * width * 4;
            EXPECT_TRUE(std::equal(pixels.begin() + std::ptrdiff_t(from), pixels.end(),
                                   wholePixels.begin() + std::ptrdiff_t(from)));
        }
    }
}

} // namespace

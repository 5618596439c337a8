// The BMP codec: run-length rows both ways, bit fields, checks of the
// header before allocating, resolution, profile, the writer's headers and
// round trips.

#include "tests/codecs/BmpTestFiles.h"
#include "tests/codecs/CodecTestSupport.h"
#include "tests/codecs/PngTestFiles.h"

#include "cmm/ProfileRegistry.h"
#include "codecs/ProfileWithIntent.h"
#include "fileformat/FileOptionsStore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace CodecTest;
using namespace BmpTestFiles;

/// Decodes rows of `width` from coded bytes; each row in a buffer with
/// guard bytes after it that must stay untouched.
std::vector<std::vector<int>> DecodeRows(const QByteArray& coded, int width, int rows, bool rle4)
{
    // QBuffer needs a modifiable array to work on, so the constant input is copied first.
    QByteArray copy = coded;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // One reader serves all rows. It has to carry its state from call to call, since a delta
    // escape can leave whole rows to be skipped by later calls.
    BmpFileStruct file(&buffer);
    std::vector<std::vector<int>> out;
    for (int r = 0; r < rows; ++r) {
        // The eight extra bytes start as 0xEE. Any of them that changes reveals a write behind the
        // end of the row.
        std::vector<unsigned char> row(std::size_t(width) + 8, 0xEE);
        std::vector<int> values;
        if (rle4) {
            // Two pixels share a byte, the even column in the high nibble. The values are unpacked
            // to one int per pixel so that both codings compare against the same kind of list.
            file.ReadRLE4(row.data(), width);
            for (int x = 0; x < width; ++x)
                values.push_back((x & 1) ? row[std::size_t(x / 2)] & 0x0F : row[std::size_t(x / 2)] >> 4);
            // A row takes (width + 1) / 2 bytes, so width 3 uses two and the guard begins at the
            // third. The low nibble of the last byte is not checked for odd widths.
            for (std::size_t i = std::size_t(width + 1) / 2; i < row.size(); ++i)
                EXPECT_EQ(row[i], 0xEE) << "written past the row at " << i;
        } else {
            file.ReadRLE8(row.data(), width);
            values.assign(row.begin(), row.begin() + width);
            for (std::size_t i = std::size_t(width); i < row.size(); ++i)
                EXPECT_EQ(row[i], 0xEE) << "written past the row at " << i;
        }
        out.push_back(values);
    }
    return out;
}

TEST(BmpRle, RowsDecodeFromEveryEscape)
{
    using Rows = std::vector<std::vector<int>>;
    // How the codes read: a nonzero count repeats the next byte; 0 0 ends the line; 0 2 dx dy
    // moves the position; 0 n with n of 3 or more copies n literal pixels, padded to an even
    // number of bytes.
    const struct {
        const char* name;
        bool rle4;
        int width;
        // In the delta case, 1 5 fills column 0 and leaves the position at column 1. The move of 3
        // and 1 leads to column 4 of the next row, where 1 8 places the 8. Everything passed over
        // reads as zero.
        QByteArray coded;
        // The number of rows here decides how many are decoded. Where a run is too long, as with 7
        // literals for width 4, the surplus and its padding byte still have to be consumed, or the
        // next row would start in the middle of the data.
        Rows rows;
    } cases[] = {
        {"encoded and absolute run (odd, padded)", false, 6, Bytes({2, 9, 0, 3, 1, 2, 3, 0, 1, 4, 0, 0}),
         {{9, 9, 1, 2, 3, 4}}},
        {"absolute run of 4 needs no padding", false, 5, Bytes({0, 4, 5, 6, 7, 8, 1, 1, 0, 0}), {{5, 6, 7, 8, 1}}},
        {"end of line fills zeros", false, 4, Bytes({1, 7, 0, 0, 2, 3, 0, 0}), {{7, 0, 0, 0}, {3, 3, 0, 0}}},
        {"delta dx 3 dy 1 from column 1", false, 6, Bytes({1, 5, 0, 2, 3, 1, 1, 8, 0, 0}),
         {{5, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 8, 0}}},
        {"delta over several rows", false, 3, Bytes({0, 2, 0, 3, 2, 4, 0, 0}), {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {4, 4, 0}}},
        {"runs past the row are dropped", false, 4, Bytes({200, 6, 0, 0, 0, 7, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0}),
         {{6, 6, 6, 6}, {1, 2, 3, 4}}},
        {"RLE4 encoded run of 5 alternates nibbles", true, 6, Bytes({5, 0x1F, 0, 0}), {{1, 15, 1, 15, 1, 0}}},
        {"RLE4 absolute 3 nibbles in 2 bytes, no padding", true, 4, Bytes({0, 3, 0x12, 0x30, 1, 0xA0, 0, 0}),
         {{1, 2, 3, 10}}},
        {"RLE4 absolute 5 nibbles in 3 bytes, padded", true, 5, Bytes({0, 5, 0x12, 0x34, 0x50, 0, 0, 0}),
         {{1, 2, 3, 4, 5}}},
        {"RLE4 odd width keeps its last nibble high", true, 3, Bytes({3, 0x78, 0, 0}), {{7, 8, 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeRows(c.coded, c.width, int(c.rows.size()), c.rle4), c.rows);
    }
}

TEST(BmpRle, CodedDataEndingEarlyIsAReadError)
{
    // The first row gets three of its four pixels before the data stops without an end of line. In
    // the second case a literal run promises five bytes and delivers two. Both must throw rather
    // than return a partly filled row.
    EXPECT_THROW(DecodeRows(Bytes({3, 1}), 4, 2, false), FileFormatError);
    EXPECT_THROW(DecodeRows(Bytes({0, 5, 1, 2}), 8, 1, false), FileFormatError);
}

// Literal runs only exist from length 3 up, because 0 1 and 0 2 are escapes. That is why the pair
// 1 2 is written as two runs of one pixel.
TEST(BmpRle, RowsEncodeToTheShortestForm)
{
    // A count has to fit into one byte, so 300 equal pixels split into runs of 255 and 45.
    std::vector<int> equal300(300, 4);
    std::vector<int> mixed = {1, 2, 3, 4, 4, 4, 4, 5};
    // Three differing values become a literal run with one padding byte, the four equal ones a
    // repeat and the last pixel a run of its own.
    const struct {
        const char* name;
        std::vector<int> row;
        QByteArray coded;
    } cases[] = {
        {"7 7 7 3", {7, 7, 7, 3}, Bytes({3, 7, 1, 3, 0, 0})},
        {"1 2", {1, 2}, Bytes({1, 1, 1, 2, 0, 0})},
        {"300 equal", equal300, Bytes({255, 4, 45, 4, 0, 0})},
        {"absolute run of 3 is padded", mixed, Bytes({0, 3, 1, 2, 3, 0, 4, 4, 1, 5, 0, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::ReadWrite);
        BmpFileStruct file(&buffer);
        std::vector<unsigned char> row(c.row.begin(), c.row.end());
        // The returned length must match the bytes really written, because the compressed size
        // cannot be worked out from the width alone.
        EXPECT_EQ(file.WriteRLE8(row.data(), int(row.size())), c.coded.size());
        EXPECT_EQ(out, c.coded);
        // Decoding the result closes the circle, so an encoder and an expectation that share the
        // same mistake do not pass together.
        EXPECT_EQ(DecodeRows(out, int(row.size()), 1, false)[0], c.row);
    }
}

TEST(BmpBitFields, FieldsExpandToEightBits)
{
    const struct {
        unsigned word, mask;
        // A field of n bits is stretched so that its maximum becomes 255. For 0x0010 under a 5-bit
        // mask that is 16 * 255 / 31 = 131.6, hence 132; for 0x0020 under the 6-bit mask it is 1 *
        // 255 / 63, hence 4.
        unsigned value;
    } cases[] = {
        {0x7FFF, 0x7C00, 255}, {0x001F, 0x001F, 255}, {0x0010, 0x001F, 132}, {0x07E0, 0x07E0, 255},
        {0x0020, 0x07E0, 4},   {0x8000, 0x8000, 255}, {0x0000, 0x8000, 0},   {0x0002, 0x0003, 170},
        {0x0004, 0x0007, 146}, {0x0008, 0x000F, 136}, {0x3FF00000, 0x3FF00000, 255}, {0x12345678, 0, 0},
        {0xAB000000, 0xFF000000, 0xAB}, {0x40, 0x7F, 129},
    };
    // An empty mask must give 0 and not hang or divide by zero while its shift is determined. The
    // mask with the top bit set needs unsigned arithmetic, or 0xAB would arrive with its sign
    // extended.
    for (const auto& c : cases)
        EXPECT_EQ(ExpandBitField(c.word, c.mask, MaskShift(c.mask)), c.value)
            << std::hex << "word " << c.word << " mask " << c.mask;
}

PixelPlane LoadedPlane(const QByteArray& bytes)
{
    // A failed load is recorded with EXPECT, since a function that returns a plane cannot use
    // ASSERT. The caller then goes on with whatever plane it receives.
    const Loaded loaded = LoadBytes(FileFormatBMP(), bytes);
    EXPECT_TRUE(loaded.ok) << loaded.error.toStdString();
    return loaded.plane;
}

// Gives four bytes per pixel in the order red, green, blue, alpha, whatever the bit depth of the
// file, so that all forms compare alike.
std::vector<unsigned char> Rgba(const QByteArray& bytes)
{
    return Pixels<unsigned char>(LoadedPlane(bytes), ColorSpace_RGB);
}

TEST(BmpPixels, MasksAndAlphaFollowTheHeader)
{
    // Read as a little-endian word these bytes are 0x80332211. The red mask 0x00FF0000 therefore
    // picks 0x33, and the top byte 0x80 is alpha only if a mask claims it.
    const QByteArray word32 = Bytes({0x11, 0x22, 0x33, 0x80});
    const struct {
        const char* name;
        Bmp file;
        // In the 5-5-5 case the first word is 0x0010, which is blue 16 of 31 and expands to 132.
        // The second, 0x7FFF, has all three fields full and gives white. In the palette case,
        // index 5 has no entry among two colours.
        std::vector<unsigned char> rgba;
    } cases[] = {
        {"32-bit fields without alpha mask load opaque",
         {40, 1, 1, 32, 3, 0, 0, 0, {0x00FF0000, 0x0000FF00, 0x000000FF}, 0, 0, 0, 0, {}, word32, {}},
         {0x33, 0x22, 0x11, 255}},
        {"32-bit fields with alpha mask keep alpha",
         {56, 1, 1, 32, 3, 0, 0, 0, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 0, 0, 0, 0, {}, word32, {}},
         {0x33, 0x22, 0x11, 0x80}},
        {"32-bit plain with alpha bytes 0 loads opaque",
         {40, 1, 1, 32, 0, 0, 0, 0, {}, 0, 0, 0, 0, {}, Bytes({1, 2, 3, 0}), {}}, {3, 2, 1, 255}},
        {"16-bit 5-5-5", {40, 2, 1, 16, 0, 0, 0, 0, {}, 0, 0, 0, 0, {}, Bytes({0x10, 0, 0xFF, 0x7F}), {}},
         {0, 0, 132, 255, 255, 255, 255, 255}},
        {"16-bit 5-6-5", {40, 1, 1, 16, 3, 0, 0, 0, {0xF800, 0x07E0, 0x001F}, 0, 0, 0, 0, {}, Bytes({0xE0, 0x07, 0, 0}), {}},
         {0, 255, 0, 255}},
        {"index past the palette is opaque black",
         {40, 2, 1, 8, 0, 0, 0, 2, {}, 0, 0, 0, 0, {0xFF0000, 0x00FF00}, Bytes({1, 5, 0, 0}), {}},
         {0, 255, 0, 255, 0, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rgba(Build(c.file)), c.rgba);
    }
}

TEST(BmpPixels, HeadersTheReaderCannotTrustAreRefused)
{
    Bmp good;
    good.pixels = Rows24(4, 2, [](int x, int r) { return quint32(x * 40 + r); });
    // Builds a file from a copy of the good header with one change applied. The copy matters: each
    // case then fails for its own reason and not for one left over from the case before.
    auto with = [&](auto change) {
        Bmp f = good;
        change(f);
        return Build(f);
    };
    const struct {
        const char* name;
        // The size cases include INT_MIN, whose negation does not fit into 32 bits, so taking the
        // absolute height first would not help. The image of 1 << 20 by 1 << 20 would need 2^40
        // pixels and must be turned down before memory is requested.
        QByteArray file;
        // The exact text is compared because it shows which check caught the file. A short file
        // without the signature is a wrong format, while one that starts with BM and then ends is
        // a read error.
        const char* error;
    } cases[] = {
        {"core header", with([](Bmp& f) { f.headerSize = 12; }), "Bad File Format"},
        {"short file of another format", QByteArray("GIF8"), "Bad File Format"},
        {"short file after the signature", QByteArray("BM\x10\0"), "Read error!"},
        {"JPEG payload", with([](Bmp& f) { f.compression = 4; }), "Bad File Format"},
        {"PNG payload", with([](Bmp& f) { f.compression = 5; }), "Bad File Format"},
        {"2 bits", with([](Bmp& f) { f.bits = 2; }), "Bad File Format"},
        {"0 bits", with([](Bmp& f) { f.bits = 0; }), "Unsupported color space!"},
        {"width 0", with([](Bmp& f) { f.width = 0; }), "Bad image size!"},
        {"negative width", with([](Bmp& f) { f.width = -4; }), "Bad image size!"},
        {"height 0", with([](Bmp& f) { f.height = 0; }), "Bad image size!"},
        {"height INT_MIN", with([](Bmp& f) { f.height = INT_MIN; }), "Bad image size!"},
        {"rows beyond the file", with([](Bmp& f) { f.width = 100000; f.height = 10000; }), "Read error!"},
        {"too many pixels", with([](Bmp& f) { f.width = 1 << 20; f.height = 1 << 20; }), "Image is too large!"},
        {"more colours than 8 bits hold", with([](Bmp& f) { f.bits = 8; f.colorsUsed = 300; }), "Bad File Format"},
    };
    // One codec takes all the files in turn, so an error left by one of them must not show up in
    // the next.
    FileFormatBMP codec;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded = LoadBytes(codec, c.file);
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.error, QString::fromLatin1(c.error));
    }
}

Bmp Gradient24(int w, int h)
{
    Bmp f;
    f.width = w;
    f.height = h;
    // Red carries the column, green the stored row and blue a constant, so each pixel tells where
    // it came from: column 3 of stored row 6 is 0x030640. Both coordinates wrap after 255.
    f.pixels = Rows24(w, h, [](int x, int r) { return quint32((x & 0xFF) << 16 | (r & 0xFF) << 8 | 0x40); });
    return f;
}

TEST(BmpReduced, EveryFactorthPixelOfEveryFactorthStoredRow)
{
    QByteArray bytes = Build(Gradient24(10, 10));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    BmpFileStruct file(&buffer);
    // The two headers have to be read first and in this order; the image is then read with the
    // size and layout they gave.
    file.GetFileHeader();
    file.GetInfoHeader();
    PixelPlane plane;
    // With factor 3 the sides are rounded down: 10 / 3 = 3. Stored rows 0, 3 and 6 are used, and
    // row 9 is left out.
    file.ReadScaledImage(plane, 3, nullptr);
    ASSERT_EQ(plane.size().width, 3);
    ASSERT_EQ(plane.size().height, 3);
    const auto px = Pixels<unsigned char>(plane, ColorSpace_RGB);
    // Bottom-up: output row 2 (the bottom) holds stored row 0.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // For i = 1 and j = 2 the output pixel lies in row 1, column 2. Its red must be 6, the
            // source column, and its green 3, the stored row.
            EXPECT_EQ(px[(std::size_t(2 - i) * 3 + j) * 4], 3 * j) << i << "," << j;
            EXPECT_EQ(px[(std::size_t(2 - i) * 3 + j) * 4 + 1], 3 * i) << i << "," << j;
        }
}

TEST(BmpReduced, ThinImagesKeepEverySideAtLeastOnePixel)
{
    const QByteArray bytes = Build(Gradient24(1000, 5));
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QImage thumbnail;
    FileFormatBMP codec;
    // The codec receives the buffer unopened. It is opened again below for the direct reading,
    // which needs to start at the file header.
    ASSERT_TRUE(codec.LoadThumbnail(&buffer, thumbnail, 96, nullptr)) << codec.errorText.toStdString();
    EXPECT_GE(thumbnail.height(), 1);
    EXPECT_GT(thumbnail.width(), 0);
    buffer.open(QIODevice::ReadOnly);
    BmpFileStruct file(&buffer);
    file.GetFileHeader();
    file.GetInfoHeader();
    PixelPlane plane;
    file.ReadScaledImage(plane, 8, nullptr);
    EXPECT_EQ(plane.size().width, 125);
    // Dividing 5 rows by 8 gives 0, which must be raised to 1. The long side is simply 1000 / 8 =
    // 125.
    EXPECT_EQ(plane.size().height, 1);
}

TEST(BmpReduced, PreviewIsTheImageSampledOnItsGridToTheLastRow)
{
    const struct {
        int w, h;
        unsigned previewSize;
        // Preview sides are rounded up, unlike those of the scaled image: 37 x 21 at factor 2
        // gives 19 x 11. The last preview row then takes source row 20, the last one of the image.
        int pw, ph;
    } cases[] = {{1000, 700, 128, 250, 175}, {100, 100, 128, 100, 100}, {37, 21, 16, 19, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        QByteArray bytes = Build(Gradient24(c.w, c.h));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        BmpFileStruct file(&buffer);
        file.GetFileHeader();
        file.GetInfoHeader();
        PixelPlane image, preview;
        file.ReadImage(image, preview, c.previewSize, nullptr);
        ASSERT_EQ(preview.size().width, c.pw);
        ASSERT_EQ(preview.size().height, c.ph);
        // Recovers the sampling factor from the two widths, rounding up: (1000 + 249) / 250 = 4
        // and (37 + 18) / 19 = 2. Where the image is small enough the factor is 1 and the preview
        // equals the image.
        const int f = (c.w + c.pw - 1) / c.pw;
        // Both planes come from the same pass over the file, so every preview pixel can be
        // compared with the full image at f times its coordinates, alpha included.
        const auto full = Pixels<unsigned char>(image, ColorSpace_RGB);
        const auto small = Pixels<unsigned char>(preview, ColorSpace_RGB);
        for (int y = 0; y < c.ph; ++y)
            for (int x = 0; x < c.pw; ++x)
                for (int k = 0; k < 4; ++k)
                    ASSERT_EQ(small[(std::size_t(y) * c.pw + x) * 4 + k],
                              full[(std::size_t(y) * f * c.w + x * f) * 4 + k])
                        << x << "," << y;
    }
}

TEST(BmpResolution, PixelsPerMetreBecomeCentimetresOrTheDefault)
{
    const struct {
        quint32 x, y;
        // Despite its name this holds pixels per centimetre when the unit is 3: 2835 per metre
        // give 28.35. The division is done in float to match the precision of the stored value. If
        // either direction is 0, both fall back to 72 per inch, unit 2.
        double dpi;
        int unit;
    } cases[] = {{2835, 2835, double(2835.0f / 100.0f), 3}, {0, 2835, 72.0, 2}, {2835, 0, 72.0, 2}};
    for (const auto& c : cases) {
        Bmp f = Gradient24(2, 2);
        f.xPpm = c.x;
        f.yPpm = c.y;
        const Loaded loaded = LoadBytes(FileFormatBMP(), Build(f));
        ASSERT_TRUE(loaded.ok);
        const auto& section = loaded.metadata->GetSection("/STD");
        EXPECT_DOUBLE_EQ(section->GetValue("XResolution").toDouble(), c.dpi);
        EXPECT_EQ(section->GetValue("ResolutionUnit").toInt(), c.unit);
        EXPECT_EQ(loaded.metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "BMP");

        QByteArray bytes = Build(f);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        shared_ptr<MetaData> metadata;
        FileFormatBMP codec;
        // Reading only the metadata is a separate path through the codec and has to come to the
        // same unit as the full load.
        ASSERT_TRUE(codec.LoadMetaInfo(&buffer, metadata));
        EXPECT_EQ(metadata->GetSection("/STD")->GetValue("ResolutionUnit").toInt(), c.unit);
    }
}

TEST(BmpProfile, LargestHeaderGivesTheProfileWithinTheFile)
{
    QBuffer iccBuffer;
    iccBuffer.open(QIODevice::WriteOnly);
    ManagerCMM_Profile()->GetDefault(ColorSpace_RGB)->Save(iccBuffer);
    const QByteArray icc = iccBuffer.data();
    // The default profile is one object shared by its users. Its address and its intent are
    // remembered so that the cases can tell whether the loader handed out the object itself and
    // whether it altered it.
    const SmartPtr<CMM::cProfile> shared = ManagerCMM_Profile()->GetDefault(ColorSpace_RGB);
    const icRenderingIntent own = shared->GetRenderingIntent();

    auto file = [&](quint32 header, quint32 type, quint32 intent, qint64 offsetShift, quint32 size) {
        Bmp f = Gradient24(2, 2);
        f.headerSize = header;
        f.csType = type;
        f.intent = intent;
        f.trailer = icc;
        const quint32 pixelsAt = 14 + header;
        // The header counts the profile's offset from its own start, not from the start of the
        // file, so the 14 bytes of the file header are taken off again. With a 124-byte header and
        // 16 bytes of pixels the profile starts at 140; offsetShift moves it from there.
        f.profileData = quint32(qint64(pixelsAt - 14 + f.pixels.size()) + offsetShift);
        f.profileSize = size;
        return Build(f);
    };
    // SharedDefault expects the very object of the registry, DefaultCopy another object. Embedded
    // also expects a profile of its own, read from the file.
    enum Expect { None, Embedded, SharedDefault, DefaultCopy };
    const struct {
        const char* name;
        QByteArray bytes;
        // A damaged profile block costs only the profile: the image must still load in the three
        // cases whose offset or size leads out of the file. A 108-byte header gives no profile,
        // even when it names sRGB.
        Expect expect;
    } cases[] = {
        {"embedded", file(124, 0x4D424544, 0, 0, quint32(icc.size())), Embedded},
        {"embedded block past the end", file(124, 0x4D424544, 0, 16, quint32(icc.size())), None},
        {"embedded size past the end", file(124, 0x4D424544, 0, 0, 0xFFFFFFF0u), None},
        {"embedded offset wrapping", file(124, 0x4D424544, 0, 0xFFFFFF00ll, 64), None},
        {"sRGB with the default's own intent", file(124, 0x73524742, own == icPerceptual ? 4 : 2, 0, 0),
         own == icPerceptual || own == icRelativeColorimetric ? SharedDefault : DefaultCopy},
        {"sRGB with another intent", file(124, 0x73524742, own == icSaturation ? 4 : 1, 0, 0), DefaultCopy},
        {"108-byte header never", file(108, 0x73524742, 4, 0, 0), None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded = LoadBytes(FileFormatBMP(), c.bytes);
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        switch (c.expect) {
        case None: EXPECT_FALSE(loaded.profile); break;
        case Embedded:
            ASSERT_TRUE(loaded.profile);
            EXPECT_NE(loaded.profile.get(), shared.get());
            break;
        case SharedDefault: EXPECT_EQ(loaded.profile.get(), shared.get()); break;
        case DefaultCopy:
            ASSERT_TRUE(loaded.profile);
            EXPECT_NE(loaded.profile.get(), shared.get());
            break;
        }
        // Checked after every case, because setting the file's intent on the shared default would
        // change it for all other users. A differing intent must go to a copy.
        EXPECT_EQ(shared->GetRenderingIntent(), own);
    }
}

// The header uses one bit per intent while the ICC values run from 0 to 3 in a different order, so
// no shift or cast converts between them and each pair is checked.
TEST(BmpProfile, HeaderIntentsMapToIccIntents)
{
    EXPECT_EQ(IccIntentOfBmp(4), icPerceptual);
    EXPECT_EQ(IccIntentOfBmp(2), icRelativeColorimetric);
    EXPECT_EQ(IccIntentOfBmp(1), icSaturation);
    EXPECT_EQ(IccIntentOfBmp(8), icAbsoluteColorimetric);
}

// The saved bytes together with the header fields the tests compare. The height is signed, as a
// negative one marks rows stored from the top.
struct Written {
    QByteArray bytes;
    quint32 fileSize, offBits, compression;
    qint32 height;
    quint16 bits;
    quint32 ppm;
};

Written Save(const PixelPlane& plane, bool alpha, const std::function<void(FileSaveOptionsBMP&)>& adjust = {},
             const shared_ptr<MetaData>& metadata = {})
{
    // All fields start at zero and stay so when saving failed or gave less than a full header.
    Written w{};
    // SaveBytes hands over the options as their base type. The cast holds because the codec used
    // here is the BMP one.
    w.bytes = SaveBytes(FileFormatBMP(), plane, alpha, [&](FileSaveOptionsBase& r) {
        if (adjust)
            adjust(static_cast<FileSaveOptionsBMP&>(r));
    }, metadata);
    // The file header of 14 bytes and the info header of 40 have to be present before the fixed
    // offsets below may be read.
    if (w.bytes.size() < 54)
        return w;
    const char* d = w.bytes.constData();
    // Header fields are little-endian on every platform, so they are converted rather than copied.
    // Of the two resolution fields only the horizontal one, at offset 38, is kept.
    w.fileSize = qFromLittleEndian<quint32>(d + 2);
    w.offBits = qFromLittleEndian<quint32>(d + 10);
    w.height = qFromLittleEndian<qint32>(d + 22);
    w.bits = qFromLittleEndian<quint16>(d + 28);
    w.compression = qFromLittleEndian<quint32>(d + 30);
    w.ppm = qFromLittleEndian<quint32>(d + 38);
    return w;
}

TEST(BmpWriter, HeadersAndRowsFollowThePlane)
{
    // Each byte encodes column, row and channel. In the bottom row, y = 1, the first pixel is 100,
    // 101, 102 and must appear in the file as 102, 101, 100, since BMP stores blue first.
    const PixelPlane rgb = MakePlane<unsigned char>(ColorSpace_RGB, true, 3, 2, [](int x, int y, int k) {
        return static_cast<unsigned char>(k == 3 ? 255 : 10 * x + 100 * y + k);
    });
    const PixelPlane gray = MakePlane<unsigned char>(ColorSpace_Gray, false, 5, 2,
                                                     [](int x, int y, int) { return static_cast<unsigned char>(x + 9 * y); });
    const struct {
        const char* name;
        Written w;
        quint16 bits;
        // The sizes follow from rows padded to four bytes: 3 pixels of 24 bits take 9 bytes,
        // padded to 12, so two rows and the headers make 54 + 24 = 78. Gray adds a table of 256 *
        // 4 bytes, which moves the pixels to 1078.
        quint32 offBits, size, compression;
        qint32 height;
        // In the RLE8 row, five differing pixels form one literal run: two bytes of code, five
        // values, one of padding and the 0 0 that ends the line. That makes 10 bytes per row and
        // 20 in all, with no further end mark.
        QByteArray firstRow;
    } cases[] = {
        {"24-bit, bottom row first", Save(rgb, false), 24, 54, 78, 0, 2, Bytes({102, 101, 100, 112, 111, 110, 122, 121, 120, 0, 0, 0})},
        {"flipped, top row first", Save(rgb, false, [](auto& r) { r.flipped = true; }), 24, 54, 78, 0, -2,
         Bytes({2, 1, 0, 12, 11, 10, 22, 21, 20, 0, 0, 0})},
        {"32-bit with alpha", Save(rgb, true), 32, 54, 54 + 24, 0, 2, Bytes({102, 101, 100, 255, 112, 111, 110, 255, 122, 121, 120, 255})},
        {"gray with its table", Save(gray, false), 8, 1078, 1078 + 16, 0, 2, Bytes({9, 10, 11, 12, 13, 0, 0, 0})},
        {"gray RLE8, each row ends with 0 0", Save(gray, false, [](auto& r) { r.compress = true; }), 8, 1078, 1078 + 20, 1, 2,
         Bytes({0, 5, 9, 10, 11, 12, 13, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.w.bytes.isEmpty());
        EXPECT_EQ(c.w.bits, c.bits);
        EXPECT_EQ(c.w.offBits, c.offBits);
        EXPECT_EQ(c.w.fileSize, c.size);
        // The size in the header is also held against the real length, which catches a header not
        // updated after compression.
        EXPECT_EQ(c.w.fileSize, quint32(c.w.bytes.size()));
        EXPECT_EQ(c.w.compression, c.compression);
        EXPECT_EQ(c.w.height, c.height);
        EXPECT_EQ(c.w.bytes.mid(int(c.offBits), c.firstRow.size()), c.firstRow);
    }
    const QByteArray table = Save(gray, false).bytes.mid(54, 1024);
    // Entry 200 of the gray table must hold 200 in all three colours and a zero in the reserved
    // byte, so that an index is its own brightness.
    EXPECT_EQ(table.mid(4 * 200, 4), Bytes({200, 200, 200, 0}));
}

TEST(BmpWriter, ResolutionInPixelsPerMetre)
{
    const PixelPlane rgb = MakePlane<unsigned char>(ColorSpace_RGB, false, 2, 2, [](int, int, int) { return 1; });
    const struct {
        std::vector<std::pair<const char*, QVariant>> entries;
        // 72 per inch divided by 0.0254 is 2834.6, rounded to 2835; 28.35 per centimetre times 100
        // gives the same. No entries at all count as 72 per inch, whereas a negative resolution is
        // written as 0, meaning unknown.
        quint32 ppm;
    } cases[] = {
        {{{"XResolution", 72.0}, {"YResolution", 72.0}, {"ResolutionUnit", 2}}, 2835},
        {{{"XResolution", 28.35}, {"YResolution", 28.35}, {"ResolutionUnit", 3}}, 2835},
        {{}, 2835},
        {{{"XResolution", -5.0}, {"YResolution", 1e12}, {"ResolutionUnit", 2}}, 0},
    };
    for (const auto& c : cases) {
        shared_ptr<MetaData> metadata(new MetaData);
        for (const auto& [key, value] : c.entries)
            metadata.rw()->rwGetSection("/STD").rw()->SetValue(key, value);
        const Written w = Save(rgb, false, {}, metadata);
        EXPECT_EQ(w.ppm, c.ppm);
    }
}

TEST(BmpWriter, RecordsThatDoNotFitThePlaneStillWriteTheImage)
{
    // A record built for an indexed image asks for 8 bits; the plane is RGB.
    const PixelPlane rgb = MakePlane<unsigned char>(ColorSpace_RGB, false, 5, 3, [](int x, int y, int k) {
        return static_cast<unsigned char>(x * 30 + y * 7 + k);
    });
    const Written w = Save(rgb, false, [](auto& r) { r.bitsPerPixel = 8; });
    // The plane decides the depth, not the record. Following the 8 would write one byte for pixels
    // that have three.
    EXPECT_EQ(w.bits, 24);
    EXPECT_EQ(Rgba(w.bytes), Pixels<unsigned char>(rgb, ColorSpace_RGB));
}

// An 8-bit file has no room for alpha, so gray with alpha is written as 32-bit colour with the
// gray value repeated.
TEST(BmpWriter, GrayWithAlphaKeepsItsAlpha)
{
    const PixelPlane gray = MakePlane<unsigned char>(ColorSpace_Gray, true, 4, 2, [](int x, int y, int k) {
        return static_cast<unsigned char>(k ? 40 * x + y + 1 : 60 * x + y);
    });
    const Written w = Save(gray, true);
    EXPECT_EQ(w.bits, 32);
    const auto loaded = Rgba(w.bytes);
    const auto original = Pixels<unsigned char>(gray, ColorSpace_Gray);
    for (std::size_t p = 0; p < 8; ++p) {
        // The two layouts differ in stride: four bytes per loaded pixel against a gray and an
        // alpha byte in the original.
        EXPECT_EQ(loaded[4 * p], original[2 * p]);
        EXPECT_EQ(loaded[4 * p + 3], original[2 * p + 1]) << "alpha of pixel " << p;
    }
}

TEST(BmpRoundTrip, EveryWrittenFormReadsBack)
{
    const PixelPlane rgb = MakePlane<unsigned char>(ColorSpace_RGB, true, 7, 5, [](int x, int y, int k) {
        return static_cast<unsigned char>(k == 3 ? 200 + x : x * 31 + y * 17 + k * 5);
    });
    // The first 20 pixels of a row are equal and the 17 after them all differ, so RLE8 needs both
    // a repeat and a literal run of odd length with padding. Width 37 also forces row padding in
    // the plain form.
    const PixelPlane gray = MakePlane<unsigned char>(ColorSpace_Gray, false, 37, 5, [](int x, int y, int) {
        return static_cast<unsigned char>(x < 20 ? 7 : x * 5 + y);
    });
    const struct {
        const char* name;
        // A reference, so the planes above must outlive the table. They are also what the loaded
        // result is compared with.
        const PixelPlane& plane;
        bool alpha;
        std::function<void(FileSaveOptionsBMP&)> adjust;
    } cases[] = {
        {"24-bit", rgb, false, {}},
        {"32-bit", rgb, true, {}},
        {"flipped", rgb, true, [](auto& r) { r.flipped = true; }},
        {"8-bit gray", gray, false, {}},
        {"RLE8 gray", gray, false, [](auto& r) { r.compress = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Written w = Save(c.plane, c.alpha, c.adjust);
        ASSERT_FALSE(w.bytes.isEmpty());
        const auto loaded = Rgba(w.bytes);
        // Gray files load as RGB, so the original is fetched in its own space and its single value
        // is compared with red and blue.
        const bool isGray = SpaceOf(c.plane) == ColorSpace_Gray;
        const auto original = Pixels<unsigned char>(c.plane, isGray ? ColorSpace_Gray : ColorSpace_RGB);
        const std::size_t n = loaded.size() / 4;
        ASSERT_EQ(n, std::size_t(c.plane.size().width * c.plane.size().height));
        for (std::size_t p = 0; p < n; ++p) {
            if (isGray) {
                ASSERT_EQ(loaded[4 * p], original[2 * p]) << p;
                ASSERT_EQ(loaded[4 * p + 2], original[2 * p]) << p;
            } else {
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(loaded[4 * p + k], original[4 * p + k]) << p;
                // Saved without alpha, the image must come back opaque, although the plane itself
                // held values from 200 upwards.
                ASSERT_EQ(loaded[4 * p + 3], c.alpha ? original[4 * p + 3] : 255) << p;
            }
        }
    }
}

} // namespace

namespace {

TEST(CodecResolution, TheScreenResolutionSettingFillsAMissingResolution)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
    settings.setValue("Units/ScreenResolution", 96);
    // The store is set for the whole process and points to a local object. It has to be withdrawn
    // before this test ends.
    SetFileOptionsStore(&settings);
    const Loaded png = LoadBytes(FileFormatPNG(), PngTestFiles::Write(2, 2, PNG_COLOR_TYPE_GRAY, {}, [](int, int, int) {
        return 1;
    }));
    const Loaded bmp = LoadBytes(FileFormatBMP(), Build(Gradient24(2, 2)));
    QByteArray bytes = Build(Gradient24(2, 2));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    shared_ptr<MetaData> meta;
    // Done while the setting of 96 is still in force; otherwise the 72 expected below would say
    // nothing about whether this path ignores it.
    FileFormatBMP().LoadMetaInfo(&buffer, meta);
    // Withdrawn before the first ASSERT, because a failing one leaves the function at once and
    // would keep a pointer to the destroyed settings.
    SetFileOptionsStore(nullptr);
    ASSERT_TRUE(png.ok && bmp.ok);
    EXPECT_EQ(png.metadata->GetSection("/STD")->GetValue("XResolution").toDouble(), 96.0);
    EXPECT_EQ(bmp.metadata->GetSection("/STD")->GetValue("YResolution").toDouble(), 96.0);
    // Reading the metadata alone always says 72.
    EXPECT_EQ(meta->GetSection("/STD")->GetValue("XResolution").toDouble(), 72.0);
}

} // namespace

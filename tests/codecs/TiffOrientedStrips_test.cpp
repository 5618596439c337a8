// Chunky strip images load upright in every Orientation: each stored sample
// encodes its row, column and sample, and the test transposes by the
// Orientation's meaning, independent of the reader's placement. Also the
// opaque Alpha of files without extra samples, compressed rows, and a
// cancel that keeps the first row and leaves Alpha unfilled.

#include "tests/codecs/CodecTestSupport.h"
#include "tests/codecs/TiffFixtures.h"

#include "codecs/FileFormatTiff.h"
#include "codecs/TiffFileStruct.h"
#include "core/ProgressData.h"
#include "fileformat/FileFormatError.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace CodecTest;
using TiffFixture::Directory;
using TiffFixture::UprightPosition;

namespace {

/// The fixture file with the Orientation tag set to `orientation`, or
/// without the tag.
QByteArray WriteOriented(const Directory& d, std::optional<uint16_t> orientation)
{
    // The folder and the file in it go when this object leaves scope, so the bytes are read back
    // into memory before the return.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("oriented.tif"));
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!tif)
        return {};
    // An empty optional leaves the tag out altogether, which is a different file from one that
    // stores 1.
    if (orientation)
        TIFFSetField(tif, TIFFTAG_ORIENTATION, *orientation);
    const bool ok = TiffFixture::WriteDirectory(tif, d);
    // TIFFClose writes out what libtiff still holds, so it has to come before the file is opened
    // for reading.
    TIFFClose(tif);
    QFile file(path);
    // A failed write or open gives an empty array; there is no assertion here, so the caller sees
    // it only through the load that follows.
    return ok && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// T has to match `bits`. The value y · 40 + x · 4 + s + 1 differs for every sample of a 5 × 3
// picture with up to four samples; it runs from 1 to 2 · 40 + 4 · 4 + 3 + 1 = 100, so it fits 8
// bits and a 0 in the plane can only mean an unfilled entry.
template <class T>
Directory Encoded(uint16_t bits, uint16_t samples, uint16_t photometric, uint32_t w, uint32_t h)
{
    Directory d;
    d.width = w;
    d.height = h;
    d.bits = bits;
    d.samples = samples;
    d.photometric = photometric;
    TiffFixture::FillRows<T>(d, [](uint32_t x, uint32_t y, uint32_t s) { return T(y * 40 + x * 4 + s + 1); });
    return d;
}

} // namespace

TEST(TiffOrientedStrips, EveryOrientationShowsThePictureUpright)
{
    struct Case {
        const char* name;
        Directory d;
        ColorSpace space;
        bool alpha;
        uint16_t compression;
    };
    Directory rgba = Encoded<uint8_t>(8, 4, PHOTOMETRIC_RGB, 5, 3);
    // The fourth sample becomes alpha and keeps its coded value, so a misplaced alpha shows as
    // clearly as a misplaced colour.
    rgba.extraSamples = {EXTRASAMPLE_UNASSALPHA};
    const std::vector<Case> cases = {
        {"RGB with alpha", rgba, ColorSpace_RGB, true, COMPRESSION_NONE},
        {"RGB with alpha, LZW", rgba, ColorSpace_RGB, true, COMPRESSION_LZW},
        {"gray 16-bit", Encoded<uint16_t>(16, 1, PHOTOMETRIC_MINISBLACK, 5, 3), ColorSpace_Gray, false,
         COMPRESSION_ADOBE_DEFLATE},
    };
    // Besides 1 to 8 this covers the missing tag and the values 0 and 9 on either side of the
    // range, which are expected to keep width and height as stored.
    const std::optional<uint16_t> orientations[] = {std::nullopt, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    FileFormatTiff codec;
    for (const Case& c : cases) {
        for (const auto orientation : orientations) {
            const uint16_t value = orientation.value_or(1);
            SCOPED_TRACE(testing::Message() << c.name << ", Orientation " << (orientation ? int(value) : -1));
            Directory d = c.d;
            d.compression = c.compression;
            // Three rows in strips of two leave a last strip of a single row.
            d.rowsPerStrip = 2;
            const Loaded loaded = LoadBytes(codec, WriteOriented(d, orientation));
            ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
            const int w = int(d.width), h = int(d.height);
            // Orientations 5 to 8 exchange rows and columns, so the stored 5 × 3 picture loads as
            // 3 × 5.
            const bool swapped = value >= 5 && value <= 8;
            ASSERT_EQ(loaded.plane.size().width, swapped ? h : w);
            ASSERT_EQ(loaded.plane.size().height, swapped ? w : h);
            const int planeWidth = loaded.plane.size().width;
            const unsigned colors = c.space == ColorSpace_Gray ? 1 : 3;
            // The loaded plane has an Alpha entry after the colours even when the file stores
            // none.
            const unsigned entries = colors + 1;
            // Generic so that 8-bit and 16-bit pixels share the check. A failing ASSERT inside
            // leaves only this lambda, and the loop goes on with the next Orientation.
            auto check = [&](const auto& pixels, auto opaque) {
                for (int r = 0; r < h; ++r)
                    for (int col = 0; col < w; ++col) {
                        // The walk follows stored positions and looks up where each belongs. With
                        // Orientation 3 the stored corner 0,0 belongs at 4,2, so in an RGB plane
                        // `at` is (2 · 5 + 4) · 4 = 56.
                        const auto [x, y] = UprightPosition(value, col, r, w, h);
                        const std::size_t at = (std::size_t(y) * planeWidth + x) * entries;
                        for (unsigned s = 0; s < colors; ++s)
                            ASSERT_EQ(unsigned(pixels[at + s]), unsigned(r * 40 + col * 4 + s + 1))
                                << "stored " << col << "," << r;
                        ASSERT_EQ(unsigned(pixels[at + colors]), c.alpha ? unsigned(r * 40 + col * 4 + 4)
                                                                         : unsigned(opaque));
                    }
            };
            if (c.d.bits == 16)
                check(Pixels<uint16_t>(loaded.plane, c.space), 65535u);
            else
                check(Pixels<uint8_t>(loaded.plane, c.space), 255u);
        }
    }
}

// Calls the reader directly instead of the codec, so that the exception and the partly filled
// plane can both be examined.
TEST(TiffOrientedStrips, PresetCancelKeepsTheFirstRowAndLeavesAlphaUnfilled)
{
    for (const uint16_t orientation : {uint16_t(1), uint16_t(3), uint16_t(6)}) {
        SCOPED_TRACE(orientation);
        QByteArray bytes = WriteOriented(Encoded<uint8_t>(8, 3, PHOTOMETRIC_RGB, 5, 3), orientation);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TiffFileStruct file(&buffer);
        ProgressData progress;
        // Cancelled before the read begins, so the point where the load stops does not depend on
        // timing.
        progress.cancel();
        PixelPlane plane;
        SmartPtr<CMM::cProfile> profile;
        try {
            file.ReadImage(plane, profile, &progress);
            ADD_FAILURE() << "the load went on";
        } catch (const FileFormatError& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Canceled by user"));
        }
        const bool swapped = orientation == 6;
        // The plane already has its upright size when the cancel takes effect; Orientation 6 makes
        // it 3 wide.
        ASSERT_EQ(plane.size().width, swapped ? 3 : 5);
        const std::vector<uint8_t> pixels = Pixels<uint8_t>(plane, ColorSpace_RGB);
        // Stored row 0 is in; stored row 1 is not; no Alpha anywhere.
        for (int col = 0; col < 5; ++col) {
            for (int r = 0; r < 2; ++r) {
                const auto [x, y] = UprightPosition(orientation, col, r, 5, 3);
                const std::size_t at = (std::size_t(y) * plane.size().width + x) * 4;
                // Red in stored row 0 runs from 1 to 17, so it cannot be mistaken for the 0 of a
                // row that was not read.
                EXPECT_EQ(pixels[at], r == 0 ? uint8_t(col * 4 + 1) : 0) << col << "," << r;
                // Even the row that was read has Alpha 0, whereas a completed load of a file
                // without alpha ends with 255 there.
                EXPECT_EQ(pixels[at + 3], 0);
            }
        }
    }
}

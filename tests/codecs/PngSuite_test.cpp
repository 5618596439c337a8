// Every PngSuite image against its decoded pixels, and the reduced reads
// against the full image sampled on the reduction's grid.

#include "tests/codecs/CodecTestSupport.h"
#include "tests/support/SharedMaterial.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using namespace CodecTest;

// Decodes PngSuite images through FileFormatPNG or PngFileStruct and compares samples, never
// encoded bytes. The first test checks whole images against pixels stored as JSON, four values to
// a pixel. The other tests use the codec as its own reference: reduced reads and previews must
// equal the full image at every factor-th column and row, and the two ways of reading interlaced
// rows must agree. Those comparisons rest on the full read that the first test checks. Each read
// through PngFileStruct takes a fresh buffer and calls ReadInfo before the pixels.
std::vector<int> JsonPixels(const QString& name)
{
    const QJsonArray array = QJsonDocument::fromJson(ReadFile(kPngSuite + "/json/" + name + ".json")).array();
    std::vector<int> values;
    values.reserve(std::size_t(array.size()));
    for (const QJsonValue& v : array)
        values.push_back(v.toInt());
    return values;
}

/// The data of the first chunk of this type, read independently of libpng.
QByteArray Chunk(const QByteArray& file, const char* type)
{
    // The first chunk starts after the 8-byte PNG signature.
    int at = 8;
    // Twelve bytes is the smallest chunk: length, type and CRC, four bytes each.
    while (at + 12 <= file.size()) {
        const quint32 length = qFromBigEndian<quint32>(file.constData() + at);
        if (file.mid(at + 4, 4) == type)
            return file.mid(at + 8, int(length));
        // The length counts the data alone. IHDR at 8 holds 13 bytes, so the next chunk starts at
        // 8 + 12 + 13 = 33.
        at += 12 + int(length);
    }
    // An absent chunk and one without data both come back empty, so callers use isEmpty() as their
    // test for presence.
    return QByteArray();
}

QStringList SuiteFiles()
{
    QStringList good;
    // PngSuite starts the names of its deliberately broken files with x; those have no pixels to
    // compare.
    for (const QString& name : FilesIn(kPngSuite + "/png", "*.png"))
        if (!name.startsWith('x'))
            good << name;
    return good;
}

TEST(PngSuite, EveryGoodFileMatchesItsDecodedPixels)
{
    const QStringList files = SuiteFiles();
    if (files.isEmpty())
        SKIP_WITHOUT_SHARED(kPngSuite.toStdString());
    FileFormatPNG codec;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = ReadFile(kPngSuite + "/png/" + name);
        const Loaded loaded = LoadBytes(codec, bytes);
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        const QString stem = name.chopped(4);
        const std::vector<int> expected = JsonPixels(stem);
        const bool sixteen = loaded.plane.colorChannelType() == Type_16bit;
        const bool gray = SpaceOf(loaded.plane) == ColorSpace_Gray;
        const int maxValue = sixteen ? 65535 : 255;

        // Gray or colour with tRNS and bKGD: the transparent colour shows as
        // the background, opaque (palette images ignore bKGD).
        const QByteArray ihdr = Chunk(bytes, "IHDR");
        // IHDR holds width and height in bytes 0 to 7, then the bit depth in byte 8 and the colour
        // type in byte 9.
        const int colorType = quint8(ihdr.at(9));
        const int depth = quint8(ihdr.at(8));
        const QByteArray background = Chunk(bytes, "bKGD");
        const bool replaced = colorType != 3 && !Chunk(bytes, "tRNS").isEmpty() && !background.isEmpty();
        // bKGD holds big-endian 16-bit values, one for gray and three for colour, so gray reads
        // the first for every k. Gray below 16 bits is stretched to 0..255: at depth 2 the factor
        // is 255 / 3 = 85 and a stored 1 becomes 85; at depth 8 the factor is 1.
        auto bkgd = [&](int k) {
            const int v = qFromBigEndian<quint16>(background.constData() + 2 * (gray ? 0 : k));
            return gray && !sixteen ? v * (255 / ((1 << depth) - 1)) : v;
        };

        // Both depths are widened to int, so one comparison below serves them.
        std::vector<int> got;
        if (sixteen) {
            for (unsigned short v : Pixels<unsigned short>(loaded.plane, SpaceOf(loaded.plane)))
                got.push_back(v);
        } else {
            for (unsigned char v : Pixels<unsigned char>(loaded.plane, SpaceOf(loaded.plane)))
                got.push_back(v);
        }
        // Gray planes give value and alpha, colour planes four samples, while the JSON has four
        // for either. A 32 × 32 gray image gives 2048 samples, and 2048 / 2 * 4 = 4096 expected
        // values.
        const int c = gray ? 2 : 4;
        ASSERT_EQ(got.size() / c * 4, expected.size());
        int mismatches = 0;
        // The count starts anew for each file, so one bad image reports at most five pixels and
        // the following files are still compared.
        for (std::size_t p = 0; p < expected.size() / 4 && mismatches < 5; ++p) {
            int want[4] = {expected[4 * p], expected[4 * p + 1], expected[4 * p + 2], expected[4 * p + 3]};
            // The JSON keeps transparent pixels at alpha 0, so the expectation is rewritten to the
            // opaque background before comparing.
            if (replaced && want[3] == 0) {
                for (int k = 0; k < 3; ++k)
                    want[k] = bkgd(k);
                want[3] = maxValue;
            }
            const bool same = gray ? (got[2 * p] == want[0] && got[2 * p + 1] == want[3])
                                   : (got[4 * p] == want[0] && got[4 * p + 1] == want[1] &&
                                      got[4 * p + 2] == want[2] && got[4 * p + 3] == want[3]);
            if (!same) {
                ++mismatches;
                ADD_FAILURE() << "pixel " << p << ": want " << want[0] << "," << want[1] << "," << want[2] << ","
                              << want[3] << " got " << got[c * p] << "," << got[c * p + 1];
            }
        }
    }
}

TEST(PngSuite, ReducedReadsAreTheFullImageSampledPlainAndInterlaced)
{
    // Widths such as 1, 7, 9 and 35 are not multiples of the larger factors, so the rounding up of
    // the reduced size is exercised too.
    const QStringList files = {"basn2c08.png", "basi2c08.png", "basn0g04.png", "basi0g04.png", "basi3p02.png",
                               "basi6a16.png", "s09i3p02.png", "s35i3p04.png", "s07n3p02.png", "s01i3p01.png"};
    FileFormatPNG codec;
    for (const QString& name : files) {
        const QByteArray bytes = ReadFile(kPngSuite + "/png/" + name);
        if (bytes.isEmpty())
            SKIP_WITHOUT_SHARED("PngSuite");
        const Loaded full = LoadBytes(codec, bytes);
        ASSERT_TRUE(full.ok);
        const ColorSpace space = SpaceOf(full.plane);
        // Both sides are read as unsigned short whatever the file's depth, so one comparison fits
        // all the files.
        const auto fullPixels = Pixels<unsigned short>(full.plane, space);
        const int c = space == ColorSpace_Gray ? 2 : 4;
        const int w = full.plane.size().width, h = full.plane.size().height;
        for (unsigned factor : {1u, 2u, 4u, 8u}) {
            SCOPED_TRACE(name.toStdString() + " factor " + std::to_string(factor));
            // QBuffer keeps a pointer to the array, so the copy must outlive it. Each factor
            // starts again from the first byte.
            QByteArray copy = bytes;
            QBuffer buffer(&copy);
            buffer.open(QIODevice::ReadOnly);
            PngFileStruct file(&buffer);
            file.ReadInfo();
            PixelPlane reduced;
            file.ReadScaledImage(reduced, factor, nullptr);
            // Sizes round up, so a partial last step still yields a pixel: width 9 at factor 4
            // gives (9 + 3) / 4 = 3, from columns 0, 4 and 8.
            const int rw = (w + int(factor) - 1) / int(factor), rh = (h + int(factor) - 1) / int(factor);
            ASSERT_EQ(reduced.size().width, rw);
            ASSERT_EQ(reduced.size().height, rh);
            const auto small = Pixels<unsigned short>(reduced, space);
            for (int y = 0; y < rh; ++y)
                for (int x = 0; x < rw; ++x)
                    for (int k = 0; k < c; ++k)
                        ASSERT_EQ(small[(std::size_t(y) * rw + x) * c + k],
                                  fullPixels[(std::size_t(y) * factor * w + x * factor) * c + k])
                            << "at " << x << "," << y;
        }
    }
}

TEST(PngSuite, PreviewFromTheSamePassIsTheFullImageSampled)
{
    FileFormatPNG codec;
    for (const char* name : {"basn2c08.png", "basi2c08.png", "s09i3p02.png", "s09n3p02.png"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = ReadFile(kPngSuite + "/png/" + name);
        if (bytes.isEmpty())
            SKIP_WITHOUT_SHARED("PngSuite");
        // 100 exceeds the sides of these images, which covers a minimum that the image itself
        // cannot meet.
        for (unsigned minSize : {1u, 2u, 4u, 8u, 100u}) {
            QByteArray copy = bytes;
            QBuffer buffer(&copy);
            buffer.open(QIODevice::ReadOnly);
            PngFileStruct file(&buffer);
            file.ReadInfo();
            const int w = int(png_get_image_width(file.png, file.info));
            const int h = int(png_get_image_height(file.png, file.info));
            // The factor comes from the codec's own function, so this test checks that the preview
            // agrees with it, not that the choice of factor is right.
            const unsigned f = PngFileStruct::ReductionFactor(unsigned(w), unsigned(h), minSize);
            PixelPlane image, preview;
            file.ReadImage(image, preview, minSize, nullptr);
            const auto full = Pixels<unsigned char>(image, ColorSpace_RGB);
            const auto small = Pixels<unsigned char>(preview, ColorSpace_RGB);
            const int pw = (w + int(f) - 1) / int(f), ph = (h + int(f) - 1) / int(f);
            ASSERT_EQ(preview.size().width, pw);
            ASSERT_EQ(preview.size().height, ph);
            for (int y = 0; y < ph; ++y)
                for (int x = 0; x < pw; ++x)
                    for (int k = 0; k < 4; ++k)
                        ASSERT_EQ(small[(std::size_t(y) * pw + x) * 4 + k], full[(std::size_t(y) * f * w + x * f) * 4 + k])
                            << "min " << minSize << " at " << x << "," << y;
        }
    }
}

TEST(PngSuite, InterlacedRowsReadBackFromThePlaneGiveTheSameImage)
{
    // Images too large to hold their even rows take the other way.
    for (const char* name : {"basi2c08.png", "basi0g01.png", "basi6a16.png", "s09i3p02.png", "s01i3p01.png"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = ReadFile(kPngSuite + "/png/" + name);
        if (bytes.isEmpty())
            SKIP_WITHOUT_SHARED("PngSuite");
        PixelPlane images[2], previews[2];
        // Index 0 is read with no row budget and index 1 with the default one. The budget is set
        // before any reading starts.
        for (int budget = 0; budget < 2; ++budget) {
            QByteArray copy = bytes;
            QBuffer buffer(&copy);
            buffer.open(QIODevice::ReadOnly);
            PngFileStruct file(&buffer);
            if (budget == 0)
                file.interlacedRowBudget = 0;
            file.ReadInfo();
            file.ReadImage(images[budget], previews[budget], 2, nullptr);
        }
        const ColorSpace space = SpaceOf(images[1]);
        // Comparing whole vectors also catches a differing number of samples.
        EXPECT_EQ(Pixels<unsigned short>(images[0], space), Pixels<unsigned short>(images[1], space));
        EXPECT_EQ(Pixels<unsigned short>(previews[0], space), Pixels<unsigned short>(previews[1], space));
    }
}

} // namespace

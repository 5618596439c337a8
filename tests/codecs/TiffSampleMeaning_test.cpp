// What TIFF samples mean beyond their bits: CIE L*a*b* with signed a* and
// b* around the colour engine's neutral, and associated alpha made
// straight. Files are written by libtiff here; the saved rows are read back
// with libtiff.

#include "tests/codecs/CodecTestSupport.h"
#include "tests/codecs/TiffFixtures.h"

#include "cmm/ProfileRegistry.h"
#include "codecs/FileFormatTiff.h"
#include "core/AutoConvertingCopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using namespace CodecTest;
using TiffFixture::Directory;

/// The raw chunky rows of the first directory, and its ExtraSamples.
struct Stored {
    std::vector<uint8_t> rows;
    std::vector<uint16_t> extra;
};

Stored ReadStored(const QByteArray& bytes)
{
    Stored out;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("saved.tif"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return out;
    file.close();
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
    if (!tif)
        return out;
    uint32_t height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    const tmsize_t rowBytes = TIFFScanlineSize(tif);
    out.rows.resize(std::size_t(rowBytes) * height);
    for (uint32_t y = 0; y < height; ++y)
        TIFFReadScanline(tif, out.rows.data() + std::size_t(rowBytes) * y, y, 0);
    uint16_t count = 0;
    uint16_t* kinds = nullptr;
    if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &kinds) == 1)
        out.extra.assign(kinds, kinds + count);
    TIFFClose(tif);
    return out;
}

/// The plane in an 8-bit RGBA pyramid of the default RGB profile, as the
/// window shows it: R, G, B, A of pixel i.
std::vector<uint8_t> Shown(const Loaded& loaded)
{
    PixelPlane plane = loaded.plane;
    plane.setProfile(loaded.profile);
    DataPyramid source(ChannelSet::standardChannels(ColorSpace_RGB, true), Type_8bit, plane.size(),
                       ManagerCMM_Profile()->GetDefault(ColorSpace_RGB));
    copy(source, plane, plane.rect(), Detail::PointT<int>(0, 0));
    std::vector<uint8_t> out(std::size_t(plane.size().width) * plane.size().height * 4);
    getData(source, source.rect(), out.data(), unsigned(plane.size().width * 4),
            PixelFormat(ChannelSet::standardChannels(ColorSpace_RGB, true), Type_8bit));
    return out;
}

Directory LabDirectory(uint16_t bits, uint32_t width, uint32_t height)
{
    Directory d;
    d.width = width;
    d.height = height;
    d.bits = bits;
    d.samples = 3;
    d.photometric = PHOTOMETRIC_CIELAB;
    return d;
}

// L* 100 with a* = b* = 0 is white, and every L* with a* = b* = 0 is grey,
// within the colour engine's own rounding of its neutral (a level or two).
TEST(TiffLab, StoredNeutralsShowNeutral)
{
    const FileFormatTiff codec;
    for (const uint16_t bits : {uint16_t(8), uint16_t(16)}) {
        SCOPED_TRACE(bits);
        Directory d = LabDirectory(bits, 5, 1);
        // L* 100, 75, 50, 25, 0; a* = b* = 0.
        if (bits == 8)
            TiffFixture::FillRows<uint8_t>(d, [](uint32_t x, uint32_t, uint32_t s) {
                return uint8_t(s == 0 ? 255 - x * 255 / 4 : 0);
            });
        else
            TiffFixture::FillRows<uint16_t>(d, [](uint32_t x, uint32_t, uint32_t s) {
                return uint16_t(s == 0 ? 65535 - x * 65535 / 4 : 0);
            });
        const Loaded loaded = LoadBytes(codec, TiffFixture::Write(d));
        ASSERT_TRUE(loaded.ok) << qPrintable(loaded.error);
        ASSERT_EQ(SpaceOf(loaded.plane), ColorSpace_Lab);
        const std::vector<float> samples = Samples(loaded.plane, false);
        EXPECT_EQ(samples[1], bits == 8 ? 128.0f : 32768.0f) << "the engine's neutral";
        EXPECT_EQ(samples[2], samples[1]);
        const std::vector<uint8_t> shown = Shown(loaded);
        for (int x = 0; x < 5; ++x) {
            SCOPED_TRACE(x);
            const uint8_t* p = &shown[std::size_t(x) * 4];
            EXPECT_LE(std::abs(p[0] - p[1]), 2);
            EXPECT_LE(std::abs(p[1] - p[2]), 2);
            EXPECT_LE(std::abs(p[0] - p[2]), 2);
            if (x == 0) {
                EXPECT_GE(std::min({p[0], p[1], p[2]}), 253);
            }
        }
    }
}

// Loading and saving gives back the file's samples, every a* and b* value.
TEST(TiffLab, LoadAndSaveKeepEverySample)
{
    const FileFormatTiff codec;
    Directory d8 = LabDirectory(8, 256, 2);
    TiffFixture::FillRows<uint8_t>(d8, [](uint32_t x, uint32_t y, uint32_t s) {
        return uint8_t(s == 0 ? 200 - y : s == 1 ? x : 255 - x);
    });
    Directory d16 = LabDirectory(16, 256, 2);
    TiffFixture::FillRows<uint16_t>(d16, [](uint32_t x, uint32_t y, uint32_t s) {
        // Every high byte, with low bytes that hit 0x0000, 0x8000 and 0xFFFF.
        const uint16_t v = uint16_t(x << 8 | (y ? 0xFF : 0x00));
        return s == 0 ? uint16_t(40000 + x) : s == 1 ? v : uint16_t(v ^ 0x8000);
    });
    for (const Directory* d : {&d8, &d16}) {
        SCOPED_TRACE(d->bits);
        const Loaded loaded = LoadBytes(codec, TiffFixture::Write(*d));
        ASSERT_TRUE(loaded.ok) << qPrintable(loaded.error);
        const QByteArray saved = SaveBytes(codec, loaded.plane, false);
        ASSERT_FALSE(saved.isEmpty());
        const Stored stored = ReadStored(saved);
        EXPECT_TRUE(stored.rows == d->rows);
        // And again: nothing drifts over repeated saves.
        const Loaded again = LoadBytes(codec, saved);
        ASSERT_TRUE(again.ok);
        EXPECT_EQ(Samples(again.plane), Samples(loaded.plane));
    }
}

/// Straight colour c under alpha a, both of full scale `full`, stored
/// premultiplied (rounded).
double Premultiplied(double c, double a, double full)
{
    return std::round(c * a / full);
}

struct AlphaCase {
    const char* name;
    uint16_t bits;
    uint16_t sampleFormat;
    uint16_t planar;
};

// Colour stored premultiplied (ExtraSamples 1) loads as straight colour:
// as the same picture stored with unassociated alpha, within the rounding
// of the premultiplied file. Zero alpha keeps zero colours.
TEST(TiffAssociatedAlpha, LoadsAsTheStraightPicture)
{
    const FileFormatTiff codec;
    const AlphaCase cases[] = {
        {"8-bit", 8, SAMPLEFORMAT_UINT, PLANARCONFIG_CONTIG},
        {"8-bit planar", 8, SAMPLEFORMAT_UINT, PLANARCONFIG_SEPARATE},
        {"16-bit", 16, SAMPLEFORMAT_UINT, PLANARCONFIG_CONTIG},
        {"float", 32, SAMPLEFORMAT_IEEEFP, PLANARCONFIG_CONTIG},
    };
    // Straight pixels as fractions: colours by column and channel, alpha by row.
    const double alphas[] = {1.0, 0.8, 0.5, 0.2, 0.0};
    auto straight = [&](uint32_t x, uint32_t y, uint32_t s) {
        return s == 3 ? alphas[y] : std::fmod(0.15 + 0.27 * x + 0.31 * s, 1.0);
    };
    for (const AlphaCase& c : cases) {
        SCOPED_TRACE(c.name);
        const double full = c.sampleFormat == SAMPLEFORMAT_IEEEFP ? 1.0 : c.bits == 8 ? 255.0 : 65535.0;
        auto stored = [&](bool associated) {
            Directory d;
            d.width = 7;
            d.height = 5;
            d.bits = c.bits;
            d.samples = 4;
            d.photometric = PHOTOMETRIC_RGB;
            d.sampleFormat = c.sampleFormat;
            d.planar = c.planar;
            d.extraSamples = {associated ? uint16_t(EXTRASAMPLE_ASSOCALPHA) : uint16_t(EXTRASAMPLE_UNASSALPHA)};
            auto value = [&](uint32_t x, uint32_t y, uint32_t s) {
                const double a = std::round(alphas[y] * full), v = std::round(straight(x, y, s) * full);
                if (full == 1.0)
                    return s == 3 ? alphas[y] : associated ? straight(x, y, s) * alphas[y] : straight(x, y, s);
                return s == 3 ? a : associated ? Premultiplied(v, a, full) : v;
            };
            if (c.bits == 8)
                TiffFixture::FillRows<uint8_t>(d, [&](uint32_t x, uint32_t y, uint32_t s) { return uint8_t(value(x, y, s)); });
            else if (c.bits == 16)
                TiffFixture::FillRows<uint16_t>(d, [&](uint32_t x, uint32_t y, uint32_t s) { return uint16_t(value(x, y, s)); });
            else
                TiffFixture::FillRows<float>(d, [&](uint32_t x, uint32_t y, uint32_t s) { return float(value(x, y, s)); });
            return TiffFixture::Write(d);
        };
        const Loaded associated = LoadBytes(codec, stored(true));
        const Loaded reference = LoadBytes(codec, stored(false));
        ASSERT_TRUE(associated.ok && reference.ok) << qPrintable(associated.error);
        const std::vector<float> got = Samples(associated.plane), want = Samples(reference.plane);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            const std::size_t y = i / 4 / 7, s = i % 4;
            SCOPED_TRACE(testing::Message() << "sample " << i);
            if (s == 3 || alphas[y] == 1.0) {
                EXPECT_EQ(got[i], want[i]);
            } else if (alphas[y] == 0.0) {
                EXPECT_EQ(got[i], 0.0f);
            } else {
                // The premultiplied sample's rounding, half a step, grows
                // by full / a in straight terms; then the division rounds.
                const double step = full == 1.0 ? 1e-6 : 0.5 * full / std::round(alphas[y] * full) + 0.5;
                EXPECT_NEAR(got[i], want[i], step);
            }
        }
    }
}

// What loads straight saves straight (ExtraSamples 2) and loads again the
// same: a load and save no longer darken the picture.
TEST(TiffAssociatedAlpha, SaveKeepsThePicture)
{
    const FileFormatTiff codec;
    Directory d;
    d.width = 6;
    d.height = 3;
    d.samples = 4;
    d.photometric = PHOTOMETRIC_RGB;
    d.extraSamples = {EXTRASAMPLE_ASSOCALPHA};
    // Premultiplied by 51: exact both ways.
    TiffFixture::FillRows<uint8_t>(d, [](uint32_t x, uint32_t y, uint32_t s) {
        const uint32_t a = y == 0 ? 255 : y == 1 ? 51 : 0;
        return uint8_t(s == 3 ? a : (40 * x + 5 * s) * a / 255);
    });
    const Loaded loaded = LoadBytes(codec, TiffFixture::Write(d));
    ASSERT_TRUE(loaded.ok);
    const std::vector<float> samples = Samples(loaded.plane);
    EXPECT_EQ(samples[4 * 6 + 4 * 5 + 1], 205.0f) << "straight colour under alpha 51";
    const QByteArray saved = SaveBytes(codec, loaded.plane, true);
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(ReadStored(saved).extra, std::vector<uint16_t>{EXTRASAMPLE_UNASSALPHA});
    const Loaded again = LoadBytes(codec, saved);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(Samples(again.plane), samples);
}

} // namespace

// Grey files that carry an RGB profile (PNG sRGB, gAMA with cHRM or an RGB
// iCCP chunk, TIFF with an RGB ICC tag) load with a profile that fits grey,
// so they show the same grey as the file without the chunk: in the load's
// thumbnail, in the file dialog's and when copied into an 8-bit RGBA
// pyramid as the window does.

#include "tests/codecs/CodecTestSupport.h"
#include "tests/codecs/PngTestFiles.h"
#include "tests/codecs/TiffFixtures.h"
#include "tests/support/CriticalLog.h"

#include "cmm/ProfileRegistry.h"
#include "codecs/FileFormatTiff.h"
#include "core/AutoConvertingCopy.h"

#include <gtest/gtest.h>

namespace {

using namespace CodecTest;

QByteArray DefaultRgbBytes()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ManagerCMM_Profile()->GetDefault(ColorSpace_RGB)->Save(buffer);
    return buffer.data();
}

/// 8-bit grey ramp across, or a 1-bit pattern; with alpha for colour type 4.
QByteArray GreyPng(int depth, int colorType, const PngTestFiles::ChunkSetter& chunks)
{
    return PngTestFiles::Write(
        64, 48, colorType, chunks,
        [depth](int x, int, int k) { return k == 1 ? 180 : depth == 1 ? (x / 8) & 1 : x * 4; }, depth);
}

QByteArray GreyTiff(const QByteArray& profile)
{
    TiffFixture::Directory d;
    d.width = 64;
    d.height = 48;
    d.profile = profile;
    TiffFixture::FillRows<uint8_t>(d, [](uint32_t x, uint32_t, uint32_t) { return uint8_t(x * 4); });
    return TiffFixture::Write(d);
}

/// The plane in an 8-bit RGBA pyramid of the default RGB profile, as the
/// window's source is made.
std::vector<uint8_t> AsWindowSource(const PixelPlane& plane)
{
    DataPyramid source(ChannelSet::standardChannels(ColorSpace_RGB, true), Type_8bit, plane.size(),
                       ManagerCMM_Profile()->GetDefault(ColorSpace_RGB));
    copy(source, plane, plane.rect(), Detail::PointT<int>(0, 0));
    const PixelFormat rgba(ChannelSet::standardChannels(ColorSpace_RGB, true), Type_8bit);
    std::vector<uint8_t> out(std::size_t(plane.size().width) * plane.size().height * 4);
    getData(source, source.rect(), out.data(), unsigned(plane.size().width * 4), rgba);
    return out;
}

QImage DialogThumbnail(const FileFormatBase& codec, const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImage image;
    EXPECT_TRUE(codec.LoadThumbnail(&buffer, image, 32, nullptr));
    return image;
}

TEST(GreyWithRgbProfile, ShowsTheGreyOfTheFileWithoutIt)
{
    const QByteArray rgbProfile = DefaultRgbBytes();
    const FileFormatPNG png;
    const FileFormatTiff tiff;
    struct Case {
        const char* name;
        const FileFormatBase& codec;
        QByteArray tagged;
        QByteArray plain;
        int logged;   // 1: the codec drops a profile it was given (0 no, -1 either)
    };
    auto srgb = [](png_structp p, png_infop i) { png_set_sRGB(p, i, PNG_sRGB_INTENT_PERCEPTUAL); };
    auto gamaChrm = [](png_structp p, png_infop i) {
        png_set_gAMA(p, i, 1.0 / 2.2);
        png_set_cHRM(p, i, 0.3127, 0.329, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06);
    };
    const Case cases[] = {
        {"8-bit grey PNG, sRGB chunk", png, GreyPng(8, PNG_COLOR_TYPE_GRAY, srgb), GreyPng(8, PNG_COLOR_TYPE_GRAY, {}),
         1},
        {"1-bit grey PNG, sRGB chunk", png, GreyPng(1, PNG_COLOR_TYPE_GRAY, srgb), GreyPng(1, PNG_COLOR_TYPE_GRAY, {}),
         1},
        {"grey and alpha PNG, sRGB chunk", png, GreyPng(8, PNG_COLOR_TYPE_GRAY_ALPHA, srgb),
         GreyPng(8, PNG_COLOR_TYPE_GRAY_ALPHA, {}), 1},
        {"8-bit grey PNG, gAMA and cHRM", png, GreyPng(8, PNG_COLOR_TYPE_GRAY, gamaChrm),
         GreyPng(8, PNG_COLOR_TYPE_GRAY, {}), 1},
        {"1-bit grey PNG, gAMA and cHRM", png, GreyPng(1, PNG_COLOR_TYPE_GRAY, gamaChrm),
         GreyPng(1, PNG_COLOR_TYPE_GRAY, {}), 1},
        {"8-bit grey PNG, RGB iCCP", png,
         PngTestFiles::WithChunk(GreyPng(8, PNG_COLOR_TYPE_GRAY, {}), "iCCP", PngTestFiles::IccpData(rgbProfile)),
         GreyPng(8, PNG_COLOR_TYPE_GRAY, {}), -1 /* libpng itself may drop the chunk */},
        {"8-bit grey TIFF, RGB ICC tag", tiff, GreyTiff(rgbProfile), GreyTiff({}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.tagged.isEmpty());
        QImage taggedThumbnail, plainThumbnail;
        TestSupport::CriticalLog log;
        const Loaded tagged = LoadBytes(c.codec, c.tagged, &taggedThumbnail);
        const Loaded plain = LoadBytes(c.codec, c.plain, &plainThumbnail);
        ASSERT_TRUE(tagged.ok && plain.ok) << qPrintable(tagged.error);
        ASSERT_EQ(SpaceOf(tagged.plane), ColorSpace_Gray);
        ASSERT_EQ(Samples(tagged.plane), Samples(plain.plane)) << "the decoders read the same grey";
        // A profile that cannot describe grey is not attached.
        if (tagged.profile) {
            EXPECT_EQ(tagged.profile->GetColorSpace(), icSigGrayData);
        }
        const bool logged = log.containsPrefix(&c.codec == &png ? QStringLiteral("FileFormatPNG::LoadPlane : ")
                                                                : QStringLiteral("FileFormatTiff::LoadPlane : "));
        if (c.logged >= 0) {
            EXPECT_EQ(logged, c.logged == 1) << qPrintable(log.joined());
        }

        PixelPlane plane = tagged.plane;
        plane.setProfile(tagged.profile);
        const std::vector<uint8_t> shown = AsWindowSource(plane);
        EXPECT_EQ(shown, AsWindowSource(plain.plane));
        const int light = (shown.size() / 4 - 1) * 4;   // the last pixel of the last row
        EXPECT_GT(shown[std::size_t(light)], 100);
        EXPECT_EQ(shown[std::size_t(light)], shown[std::size_t(light) + 2]);

        EXPECT_EQ(taggedThumbnail, plainThumbnail);
        EXPECT_GT(qGray(taggedThumbnail.pixel(taggedThumbnail.width() - 1, 0)), 100);
        EXPECT_EQ(DialogThumbnail(c.codec, c.tagged), DialogThumbnail(c.codec, c.plain));
    }
}

} // namespace

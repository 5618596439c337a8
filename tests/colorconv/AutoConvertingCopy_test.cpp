/*
 * Exercises copy() between images whose pixel formats or profiles differ, and checks that colour
 * conversion, plain sample conversion or a thrown error results. The larger tests build a source
 * plane, copy it into a target plane or pyramid, then read pixels back through pixelsOf() as
 * tightly packed bytes and compare them. The reference is made apart from the copy under test:
 * convertEachPixel() runs the pair's converter one pixel at a time, or a second copy starts from a
 * source without a profile. Random pixels come from a fixed seed, so a failing run repeats.
 */
#include "core/AutoConvertingCopy.h"

#include "core/Fill.h"
#include "core/InterleavedAccess.h"

#include "ConversionTestSupport.h"
#include "tests/support/CriticalLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using namespace ConversionTest;
using namespace Tavil::DataStorage;
using Tavil::Detail::PointT;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

PixelFormat formatOf(std::initializer_list<Channel> ids, ChannelType type)
{
    PixelFormat format;
    for (Channel id : ids)
        format.addChannel(id, type);
    return format;
}

const PixelFormat kRGBA8 = formatOf({Channel_Red, Channel_Green, Channel_Blue, Channel_Alpha}, Type_8bit);
const PixelFormat kRGB8 = formatOf({Channel_Red, Channel_Green, Channel_Blue}, Type_8bit);
const PixelFormat kCMYK8 = formatOf({Channel_Cyan, Channel_Magenta, Channel_Yellow, Channel_Black}, Type_8bit);
const PixelFormat kCMYKA8 =
    formatOf({Channel_Cyan, Channel_Magenta, Channel_Yellow, Channel_Black, Channel_Alpha}, Type_8bit);

/// The pixels of `rect` in `format`, row after row.
template <class Image>
std::vector<std::uint8_t> pixelsOf(const Image& image, const RectT<int>& rect, const PixelFormat& format)
{
    // The size is in bytes, as pixelSize() counts them: 150 x 130 pixels of kCMYK8 make 150 * 130
    // * 4 = 78000.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(rect.width() * rect.height() * format.pixelSize()));
    // The stride equals the row's own width, so no padding bytes enter the vector and two results
    // can be compared with ==.
    getData(image, rect, pixels.data(), unsigned(rect.width() * format.pixelSize()), format);
    return pixels;
}

/// An sRGB plane with alpha of seeded random pixels, whose tile (1, 0) is
/// one colour.
PixelPlane randomRGBAPlane(const SizeT<int>& size)
{
    PixelPlane plane(kRGBA8, size, builtIn("*sRGB"));
    std::mt19937 random(20240611);
    std::vector<std::uint8_t> pixels(static_cast<size_t>(size.width * size.height * 4));
    for (std::uint8_t& b : pixels)
        b = static_cast<std::uint8_t>(random());
    setData(plane, plane.rect(), pixels.data(), unsigned(size.width * 4), kRGBA8);
    const std::uint8_t orange[4] = {240, 130, 20, 200};
    // Comes after setData(), which would otherwise overwrite the tile with random bytes. The
    // rectangle is left, top, right, bottom and covers columns 64 to 127 and rows 0 to 63, so a
    // plane must measure at least 128 x 64 to hold the whole tile.
    fill(plane, RectT<int>(64, 0, 128, 64), orange, kRGBA8);
    return plane;
}

/// Each pixel converted on its own by the converter between the two formats
/// and profiles.
std::vector<std::uint8_t> convertEachPixel(const std::vector<std::uint8_t>& rgb, const SmartPtr<cProfile>& cmyk)
{
    const SmartPtr<cProcessing> converter = GetProcessingCMM(kRGB8, builtIn("*sRGB"), kCMYK8, cmyk);
    EXPECT_TRUE(converter);
    std::vector<std::uint8_t> result(rgb.size() / 3 * 4);
    for (size_t i = 0; i < rgb.size() / 3; ++i)
        converter->Do(&rgb[3 * i], &result[4 * i], 1);
    return result;
}

TEST(AutoConvertingCopy, SRGBIntoCMYKEqualsConvertingEachPixel)
{
    // Neither side is a multiple of 64, so the last tile column is 22 pixels wide and the last
    // tile row 2 high, and the copy has to handle partly filled tiles.
    const PixelPlane source = randomRGBAPlane(SizeT<int>(150, 130));
    const SmartPtr<cProfile> cmyk = builtIn("*CMYK");
    PixelPlane target(kCMYKA8, source.size(), cmyk);
    copy(target, source, source.rect(), PointT<int>(0, 0));

    // Reading the target as kCMYK8 and the source as kRGB8 leaves alpha out of both, so this line
    // compares colour alone; alpha has its own check below.
    EXPECT_EQ(pixelsOf(target, target.rect(), kCMYK8), convertEachPixel(pixelsOf(source, source.rect(), kRGB8), cmyk));
    const PixelFormat alpha = formatOf({Channel_Alpha}, Type_8bit);
    EXPECT_EQ(pixelsOf(target, target.rect(), alpha), pixelsOf(source, source.rect(), alpha))
        << "alpha is copied, not converted";

    // The single-colour source tile became single-colour target tiles.
    for (Channel id : {Channel_Cyan, Channel_Magenta, Channel_Yellow, Channel_Black, Channel_Alpha})
        EXPECT_TRUE(target.channel(id)->isTileMonotone(1)) << channelName(id);
    // Counter-check: tile 0 holds random pixels, so an isTileMonotone() that answered true for
    // everything would fail here.
    EXPECT_FALSE(target.channel(Channel_Cyan)->isTileMonotone(0));
}

TEST(AutoConvertingCopy, TranslatedAreaLandsConvertedInPlace)
{
    const PixelPlane source = randomRGBAPlane(SizeT<int>(140, 100));
    const SmartPtr<cProfile> cmyk = builtIn("*CMYK");
    DataPyramid target(kCMYK8, SizeT<int>(160, 120), cmyk);
    const std::uint8_t paper[4] = {1, 2, 3, 4};
    fill(target, RectT<int>(0, 0, 160, 120), paper, kCMYK8);

    // The area is 130 x 87 pixels and moves by (10, 7). Source column 64, a tile border, arrives
    // at column 74, so source and target tiles overlap out of step.
    const RectT<int> area(5, 3, 135, 90);
    copy(target, source, area, PointT<int>(15, 10));

    const RectT<int> landed(15, 10, 145, 97);
    EXPECT_EQ(pixelsOf(target, landed, kCMYK8), convertEachPixel(pixelsOf(source, area, kRGB8), cmyk));
    std::vector<std::uint8_t> untouched;
    for (int i = 0; i < 160 * 10; ++i)
        untouched.insert(untouched.end(), paper, paper + 4);
    EXPECT_EQ(pixelsOf(target, RectT<int>(0, 0, 160, 10), kCMYK8), untouched)
        << "outside the area the target keeps its pixels";
}

TEST(AutoConvertingCopy, SameProfileObjectCopiesWithoutColourConversion)
{
    const SmartPtr<cProfile> srgb = builtIn("*sRGB");
    PixelPlane source(kRGB8, SizeT<int>(70, 70), srgb);
    const std::uint8_t colour[3] = {10, 128, 255};
    fill(source, source.rect(), colour, kRGB8);
    DataPyramid target(formatOf({Channel_Red, Channel_Green, Channel_Blue}, Type_16bit), SizeT<int>(70, 70), srgb);

    // Both images hold the same profile object, so no converter is made and copy() has just the
    // sample type to change. The inner parentheses keep the comma between the template arguments
    // from splitting the macro's argument.
    EXPECT_FALSE((tGetProcessingCMM<DataPyramid, PixelPlane>(source, target)));
    copy(target, source, source.rect(), PointT<int>(0, 0));
    std::uint16_t pixel[3];
    getData(target, RectT<int>(33, 33, 34, 34), pixel, 6,
            formatOf({Channel_Red, Channel_Green, Channel_Blue}, Type_16bit));
    // Widening 8 to 16 bits multiplies by 257, which takes 255 to exactly 65535; here 10 becomes
    // 2570 and 128 becomes 32896.
    EXPECT_EQ(pixel[0], 10 * 257);
    EXPECT_EQ(pixel[1], 128 * 257);
    EXPECT_EQ(pixel[2], 65535);
}

TEST(AutoConvertingCopy, ExplicitProfilesOverrideTheImagesOwn)
{
    const PixelPlane source(kRGB8, SizeT<int>(8, 8), nullptr);
    const PixelPlane target(kCMYK8, SizeT<int>(8, 8), nullptr);
    // Neither image carries a profile, so the profiles come from the arguments while the pixel
    // formats still come from the images, as the two codes below confirm.
    const SmartPtr<cProcessing> converter =
        tGetProcessingCMM<PixelPlane, PixelPlane>(source, builtIn("*sRGB"), target, builtIn("*CMYK"));
    ASSERT_TRUE(converter);
    EXPECT_EQ(converter->GetXForm()->GetInputFormat(), 0x60019u);
    EXPECT_EQ(converter->GetXForm()->GetOutputFormat(), 0x80021u);
}

/// A grey ramp of `type` with alpha, in `profile`.
PixelPlane greyRamp(ChannelType type, const SmartPtr<cProfile>& profile)
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpace_Gray, true), type, SizeT<int>(256, 3), profile);
    // Gray x and alpha 200 for column x, the same in the three rows. The data is 8-bit whatever
    // `type` is, and setData() converts it; a row takes 256 * 2 = 512 bytes.
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 256; ++x)
            pixels.insert(pixels.end(), {std::uint8_t(x), std::uint8_t(200)});
    setData(plane, plane.rect(), pixels.data(), 512, formatOf({Channel_Gray, Channel_Alpha}, Type_8bit));
    return plane;
}

// A grey plane carrying an RGB (or other foreign) profile, as files with
// sRGB or cHRM chunks give it, has no converter from that profile; a channel
// copy would leave red, green and blue at 0. It must reach RGB as the same
// grey in its own space's default profile would.
TEST(AutoConvertingCopy, GreyWithAProfileOfAnotherSpaceReachesRgbAsGrey)
{
    struct Case {
        const char* name;
        SmartPtr<cProfile> profile;
        ChannelType type;
    };
    const Case cases[] = {
        {"8-bit, sRGB", builtIn("*sRGB"), Type_8bit},
        {"16-bit, sRGB", builtIn("*sRGB"), Type_16bit},
        {"float, sRGB", builtIn("*sRGB"), Type_float},
        {"8-bit, CMYK", builtIn("*CMYK"), Type_8bit},
        {"8-bit, Lab", builtIn("*Lab"), Type_8bit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelPlane tagged = greyRamp(c.type, c.profile);
        const PixelPlane plain = greyRamp(c.type, nullptr);
        DataPyramid window(ChannelSet::standardChannels(ColorSpace_RGB, true), Type_8bit, tagged.size(),
                           builtIn("*sRGB"));
        DataPyramid expected(ChannelSet::standardChannels(ColorSpace_RGB, true), Type_8bit, tagged.size(),
                             builtIn("*sRGB"));
        copy(window, tagged, tagged.rect(), PointT<int>(0, 0));
        copy(expected, plain, plain.rect(), PointT<int>(0, 0));
        const std::vector<std::uint8_t> got = pixelsOf(window, window.rect(), kRGBA8);
        ASSERT_EQ(got, pixelsOf(expected, expected.rect(), kRGBA8));
        for (int x = 0; x < 256; ++x) {
            const std::uint8_t* p = &got[std::size_t(x) * 4];
            // Grey within the engine's rounding.
            ASSERT_LE(std::abs(p[0] - p[1]), 1) << x;
            ASSERT_LE(std::abs(p[1] - p[2]), 1) << x;
            ASSERT_EQ(p[3], 200) << x;
            // Columns 0 to 16 may round down to black; from 17 on a zero would mean the grey never
            // reached red.
            if (x > 16) {
                ASSERT_GT(p[0], 0) << x;
            }
        }
        // The same must hold for a target without profile and alpha: the last ramp column, 255,
        // has to arrive as pure white.
        PixelPlane rgbPlane(kRGB8, tagged.size(), nullptr);
        copy(rgbPlane, tagged, tagged.rect(), PointT<int>(0, 0));
        EXPECT_EQ(pixelsOf(rgbPlane, RectT<int>(255, 0, 256, 1), kRGB8), (std::vector<std::uint8_t>{255, 255, 255}));
    }
}

// Between colour spaces that no converter joins (double samples have no
// pixel-format code) a copy must not pretend: it fails and says so.
TEST(AutoConvertingCopy, ColourSpacesWithoutAConverterFailLoudly)
{
    PixelPlane source(formatOf({Channel_Gray}, Type_double), SizeT<int>(8, 8), nullptr);
    PixelPlane target(kRGB8, SizeT<int>(8, 8), nullptr);
    TestSupport::CriticalLog log;
    EXPECT_THROW(copy(target, source, source.rect(), PointT<int>(0, 0)), std::runtime_error);
    EXPECT_TRUE(log.containsPrefix(QStringLiteral("copy() : no colour conversion"))) << qPrintable(log.joined());

    // Within one colour space sample types change without a converter, as before.
    PixelPlane grey(formatOf({Channel_Gray}, Type_8bit), SizeT<int>(8, 8), nullptr);
    const double half = 0.5;
    // The value is a double because the channel's samples are; the copy then narrows it to 8 bits
    // within gray, where no converter is needed.
    source.channelWriteOnly(Channel_Gray).fillRect(source.rect(), &half);
    EXPECT_NO_THROW(copy(grey, source, source.rect(), PointT<int>(0, 0)));
}

} // namespace

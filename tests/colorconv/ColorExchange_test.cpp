/*
 * Checks the colour value that ColorExchange carries: construction from a pixel, a QColor or a Lab
 * value, comparison, conversion and swapping. Whatever the source, the value ends up as floats in
 * the channel order of its colour space with alpha behind the colours, and valuesOf() reads them
 * back. ConvertTo() writes the samples straight when profile and colour space agree, and goes
 * through the colour engine when the spaces differ.
 */
#include "colorconv/ColorExchange.h"

#include "ConversionTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace ConversionTest;
using namespace Tavil::DataStorage;
using Tavil::CMM::sCIELab;

PixelFormat formatOf(std::initializer_list<Channel> ids, ChannelType type)
{
    PixelFormat format;
    for (Channel id : ids)
        format.addChannel(id, type);
    return format;
}

// `n` has to count alpha as well: 2 for gray, 4 for RGB and Lab, 5 for CMYK.
std::vector<float> valuesOf(const ColorExchange& value, int n)
{
    return std::vector<float>(value.values(), value.values() + n);
}

TEST(ColorExchange, DefaultIsOpaqueBlackRGB)
{
    const ColorExchange black;
    EXPECT_EQ(black.colorSpace(), ColorSpace_RGB);
    EXPECT_FALSE(black.profile());
    EXPECT_EQ(valuesOf(black, 4), (std::vector<float>{0, 0, 0, 1}));
    EXPECT_EQ(black.PF(), formatOf({Channel_Red, Channel_Green, Channel_Blue, Channel_Alpha}, Type_float));
}

TEST(ColorExchange, LabValueHoldsTheNormalisedForm)
{
    // L is stored as L / 100, a and b as (v + 128) / 255.99609375. So 50 gives 0.5, -0.001953125
    // gives 127.998046875 / 255.99609375 = 0.5, and 127.99609375 gives 1. These inputs are exact
    // in float, which allows the comparison without a tolerance.
    const ColorExchange lab(sCIELab{50.0f, -0.001953125f, 127.99609375f});
    EXPECT_EQ(lab.colorSpace(), ColorSpace_Lab);
    EXPECT_EQ(valuesOf(lab, 4), (std::vector<float>{0.5f, 0.5f, 1.0f, 1.0f}));
}

TEST(ColorExchange, EqualityComparesSamplesAlphaOnRequestAndProfilesByIdentity)
{
    const ColorExchange a(QColor(10, 20, 30, 255)), b(QColor(10, 20, 30, 255)), translucent(QColor(10, 20, 30, 128));
    EXPECT_TRUE(a.IsEqual(b, false));
    // With true as second argument alpha is left out, so 255 and 128 count as equal.
    EXPECT_TRUE(a.IsEqual(translucent, true));
    EXPECT_FALSE(a.IsEqual(translucent, false));

    const std::uint8_t pixel[4] = {10, 20, 30, 255};
    const PixelFormat rgba8 = formatOf({Channel_Red, Channel_Green, Channel_Blue, Channel_Alpha}, Type_8bit);
    const ColorExchange withDefault(rgba8, builtIn("*sRGB"), pixel);
    const ColorExchange withNull(rgba8, nullptr, pixel);
    const ColorExchange withOther(rgba8, builtIn("*XYZ"), pixel);
    EXPECT_TRUE(withNull.IsEqual(withDefault, false)) << "null stands for the default profile";
    EXPECT_TRUE(withDefault.IsEqual(withNull, false));
    EXPECT_FALSE(withOther.IsEqual(withNull, false));
    EXPECT_FALSE(withOther.IsEqual(withDefault, false));
    EXPECT_FALSE(a.IsEqual(ColorExchange(sCIELab{}), true)) << "other colour space";
}

TEST(ColorExchange, PixelWithoutAlphaIsOpaqueAndMissingColoursAreZero)
{
    const std::uint16_t gray = 32768;
    const ColorExchange fromGray(formatOf({Channel_Gray}, Type_16bit), nullptr, &gray);
    EXPECT_EQ(fromGray.colorSpace(), ColorSpace_Gray);
    // The factor is 1 / 65535 as a float; repeating the multiplication matches the stored sample
    // exactly, which is about 0.500008 and not 0.5.
    EXPECT_EQ(valuesOf(fromGray, 2), (std::vector<float>{32768.0f * 0.000015259022f, 1.0f}));

    const std::uint8_t redOnly[2] = {255, 51};
    const ColorExchange partial(formatOf({Channel_Red, Channel_Alpha}, Type_8bit), nullptr, redOnly);
    EXPECT_EQ(partial.colorSpace(), ColorSpace_RGB);
    EXPECT_EQ(valuesOf(partial, 4), (std::vector<float>{1.0f, 0.0f, 0.0f, 51.0f * 0.003921569f}));

    const ColorExchange none(formatOf({Channel_Cyan, Channel_Magenta, Channel_Yellow, Channel_Black}, Type_8bit),
                             nullptr, nullptr);
    EXPECT_EQ(valuesOf(none, 5), (std::vector<float>{0, 0, 0, 0, 1}));
}

TEST(ColorExchange, MixedSampleTypesLeaveTheNeutralValues)
{
    PixelFormat mixed = formatOf({Channel_Red, Channel_Green}, Type_8bit);
    mixed.addChannel(Channel_Blue, Type_16bit);
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    TestSupport::CriticalLog capture;
    const ColorExchange value(mixed, nullptr, pixel);
    // None of the bytes 1 to 4 may show up: without a single sample type the value stays black and
    // opaque.
    EXPECT_EQ(valuesOf(value, 4), (std::vector<float>{0, 0, 0, 1}));
}

TEST(ColorExchange, SameProfileWritesSamplesStraightByChannel)
{
    // R G B A M, 8-bit: the values truncated, the Mask the value lacks at 255.
    const float rgba[4] = {0.5f, 1.0f, 0.2f, 0.75f};
    const ColorExchange value(formatOf({Channel_Red, Channel_Green, Channel_Blue, Channel_Alpha}, Type_float), nullptr,
                              rgba);
    const PixelFormat target =
        formatOf({Channel_Blue, Channel_Green, Channel_Red, Channel_Alpha, Channel_Mask}, Type_8bit);
    std::uint8_t pixel[5] = {};
    value.ConvertTo(target, nullptr, pixel);
    // Truncation shows in two samples: 0.5 * 255 = 127.5 gives 127 and 0.75 * 255 = 191.25 gives
    // 191. The order follows the target's channels, so blue's 0.2 comes first, as 51.
    EXPECT_EQ(std::vector<std::uint8_t>(pixel, pixel + 5), (std::vector<std::uint8_t>{51, 255, 127, 191, 255}));

    std::uint16_t words[3] = {};
    value.ConvertTo(formatOf({Channel_Red, Channel_Gray, Channel_Alpha}, Type_16bit), builtIn("*sRGB"), words);
    EXPECT_EQ(words[0], 32767);
    EXPECT_EQ(words[1], 0) << "a colour channel the value lacks";
    EXPECT_EQ(words[2], 49151);
}

TEST(ColorExchange, ConvertsIntoAnotherSpaceThroughTheEngine)
{
    const ColorExchange white(QColor(255, 255, 255));
    const sCIELab lab = white.GetCIELab();
    EXPECT_NEAR(lab.L, 100.0f, 0.5f);
    EXPECT_NEAR(lab.a, 0.0f, 1.0f);
    EXPECT_NEAR(lab.b, 0.0f, 1.0f);

    ColorExchange gray(formatOf({Channel_Gray}, Type_8bit), nullptr, nullptr);
    // The target object supplies the format and receives the result. It starts as zero gray, so a
    // value near 1 must come from the conversion.
    white.ConvertTo(gray);
    EXPECT_EQ(gray.colorSpace(), ColorSpace_Gray);
    EXPECT_NEAR(gray.values()[0], 1.0f, 0.01f);
    EXPECT_EQ(gray.values()[1], 1.0f) << "alpha passes as an extra";

    const QColor back = ColorExchange(sCIELab{100.0f, 0.0f, 0.0f}).GetQColor();
    EXPECT_GE(back.red(), 250);
    EXPECT_GE(back.blue(), 250);
    EXPECT_EQ(back.alpha(), 255);
}

TEST(ColorExchange, SwapExchangesEverything)
{
    ColorExchange a(QColor(255, 0, 0)), b(sCIELab{50.0f, 0.0f, 0.0f});
    // Copies are taken before the swap, which changes both objects. The two differ in colour
    // space, so exchanging the samples alone would not pass.
    const ColorExchange aCopy = a, bCopy = b;
    a.swap(b);
    EXPECT_TRUE(a.IsEqual(bCopy, false));
    EXPECT_TRUE(b.IsEqual(aCopy, false));
}

} // namespace

/*
 * Checks that a pixel format and its packed code describe pixels of the same size, in both
 * directions of the mapping. Formats are assembled channel by channel, turned into a code and,
 * where one exists, measured through the code and through the format rebuilt from it. Zero stands
 * for having no code, and a format without channels stands for a code that names none. The last
 * test covers the mapping from profile signatures to colour spaces.
 */
#include "colorconv/PixelFormatCode.h"

#include "ConversionTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ConversionTest;
using namespace Tavil::DataStorage;

// The order of the ids is the order of the samples in the pixel, and one type applies to the whole
// format.
PixelFormat formatOf(std::initializer_list<Channel> ids, ChannelType type = Type_8bit)
{
    PixelFormat format;
    for (Channel id : ids)
        format.addChannel(id, type);
    return format;
}

// A code and the formats built from it must agree on the pixel size:
// storage stages pixels by the format while the converters step by the code.
TEST(PixelFormatCodeStrides, EveryCodeAFormatGetsHasTheFormatsPixelSize)
{
    // In these cases a code exists with at most one sample beyond the colours, and a skipped
    // Channel_None sample counts as that one. Repeated colours or a second extra leave the format
    // without a code.
    const struct {
        const char* name;
        PixelFormat format;
        bool hasCode;
    } cases[] = {
        {"RGB", formatOf({Channel_Red, Channel_Green, Channel_Blue}), true},
        {"BGRA", formatOf({Channel_Blue, Channel_Green, Channel_Red, Channel_Alpha}), true},
        {"A Gray", formatOf({Channel_Alpha, Channel_Gray}, Type_16bit), true},
        {"Lab and a skipped sample", formatOf({Channel_L, Channel_A, Channel_B, Channel_None}, Type_float), true},
        {"two extras after", formatOf({Channel_Red, Channel_Green, Channel_Blue, Channel_Alpha, Channel_Mask}), false},
        {"two extras before", formatOf({Channel_Mask, Channel_Alpha, Channel_Red, Channel_Green, Channel_Blue}), false},
        {"alpha twice", formatOf({Channel_Red, Channel_Green, Channel_Blue, Channel_Alpha, Channel_Alpha}), false},
        {"two skipped samples", formatOf({Channel_Gray, Channel_None, Channel_None}), false},
        {"a colour twice", formatOf({Channel_Gray, Channel_Gray}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned code = PixelFormat2CMM_PF(c.format);
        EXPECT_EQ(code != 0, c.hasCode) << std::hex << code;
        // Without a code there is no size to compare, and the expectation above has already judged
        // whether that is right.
        if (code == 0)
            continue;
        EXPECT_EQ(CMM_PF2PixelSize(code), c.format.pixelSize());
        // The rebuilt format must keep the skipped sample too: Lab with one is four floats, 16
        // bytes, and dropping it would give 12.
        EXPECT_EQ(CMM_PF2PixelFormat(code).pixelSize(), c.format.pixelSize());
    }
}

TEST(PixelFormatCodeStrides, EmptyFormatHasNoCodeAndNoComplaint)
{
    // Has to exist before the call, so that a message logged during it would be caught.
    TestSupport::CriticalLog capture;
    EXPECT_EQ(PixelFormat2CMM_PF(PixelFormat()), 0u);
    EXPECT_TRUE(capture.lines().isEmpty()) << capture.lines().join("|").toStdString();
}

// For 0x60119 a pixel is five bytes, R G B and two extras, while an RGB format would claim three.
TEST(PixelFormatCodeStrides, CodeWithSeveralExtrasNamesNoFormat)
{
    // Its extras are unnamed, and a format of its colours alone would be
    // narrower than the pixels its converter steps over.
    for (unsigned code : {0x60119u, 0x60919u, 0x50389u, 0x80FA2u}) {
        SCOPED_TRACE(testing::Message() << std::hex << code);
        EXPECT_EQ(CMM_PF2PixelFormat(code).count(), 0);
    }
}

TEST(PixelFormatCodeStrides, ProfileSignaturesNameTheirColourSpaces)
{
    EXPECT_EQ(ColorSpaceCMM2Tavil(icSigGrayData), ColorSpace_Gray);
    EXPECT_EQ(ColorSpaceCMM2Tavil(icSigRgbData), ColorSpace_RGB);
    EXPECT_EQ(ColorSpaceCMM2Tavil(icSigCmykData), ColorSpace_CMYK);
    EXPECT_EQ(ColorSpaceCMM2Tavil(icSigLabData), ColorSpace_Lab);
    // XYZ is a valid profile signature with no counterpart among the storage colour spaces, so it
    // maps to none.
    EXPECT_EQ(ColorSpaceCMM2Tavil(icSigXYZData), ColorSpace_None);
    EXPECT_EQ(ColorSpaceCMM2Tavil(builtIn("*sRGB")->GetColorSpace()), ColorSpace_RGB);
}

} // namespace

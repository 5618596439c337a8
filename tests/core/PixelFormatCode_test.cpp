/*
 * Sets channel layouts beside the colour engine codes they pack into and checks both directions.
 * In a code, bits 0-2 hold the bytes per sample, bits 3-6 the colour count, bits 7-9 the extras
 * count, 0x400 marks a reversed and 0x800 a rotated order, and the colour space number starts at
 * bit 16. A layout that cannot be expressed gives code 0, and a code that cannot be decoded gives
 * an empty format. Most refusals are silent, but two write a critical line, so several tests
 * capture the log as well as the result.
 */
#include "colorconv/PixelFormatCode.h"
#include "tests/support/CriticalLog.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Tavil::DataStorage;
namespace PF = Tavil::CMM::PF;

// Ids come out in entry order, which is the order of the samples inside a pixel, so comparing the
// vectors checks the layout and not just which channels are present.
std::vector<int> idsOf(const PixelFormat& f)
{
    std::vector<int> ids;
    for (int i = 0; i < f.count(); ++i)
        ids.push_back(f.id(i));
    return ids;
}

PixelFormat formatOf(std::initializer_list<Channel> ids, ChannelType type)
{
    std::vector<Channel> list(ids);
    // The constructor gets a bare pointer without a length, so the end marker is what stops it
    // reading past the array.
    list.push_back(kChannelListEnd);
    return PixelFormat(list.data(), type);
}

TEST(PixelFormatCode, FieldsReadBackWhatTheBuilderWrote)
{
    // Worked value: space 6 gives 0x60000, three colours 3 << 3 = 0x18, one extra 1 << 7 = 0x80,
    // one byte 0x1, and the two order marks 0xC00, which add up to 0x60C99.
    const auto code = PF::makeCode(PF::SpaceRGB, 3, 1, PF::Bytes8, true, true);
    EXPECT_EQ(code, 0x60C99u);
    EXPECT_EQ(PF::colorSpaceField(code), 6u);
    EXPECT_EQ(PF::colorCount(code), 3u);
    EXPECT_EQ(PF::extrasCount(code), 1u);
    EXPECT_EQ(PF::bytesField(code), 1u);
    EXPECT_TRUE(PF::isReversed(code));
    EXPECT_TRUE(PF::isRotated(code));
    EXPECT_FALSE(PF::hasFlavor(code));
    EXPECT_EQ(code & PF::ReservedMask, 0u);
    // Samples are colours plus extras: 0xA1 holds four colours and one extra, so five.
    EXPECT_EQ(Tavil::CMM::cColorFormat(0x800A1).Samples(), 5);
    // The raw field value 0 must be turned into four bytes before multiplying: three colours times
    // 4 is 12.
    EXPECT_EQ(PF::pixelSizeOf(0x40018), 12) << "bytes field 0 is float";
}

TEST(PixelFormatCode, ColorSpaceTranslations)
{
    EXPECT_EQ(ColorSpace2CMM_PF(ColorSpace_CMYK, Type_16bit), 0x80022u);
    EXPECT_EQ(ColorSpace2CMM_PF(ColorSpace_Lab, Type_float), 0x40018u);
    EXPECT_EQ(ColorSpace2CMM_PF(ColorSpace_Gray, Type_8bit), 0x50009u);
    // Palette indexes, double samples and a missing colour space cannot be expressed, and 0 is the
    // result for all three.
    EXPECT_EQ(ColorSpace2CMM_PF(ColorSpace_Indexed, Type_8bit), 0u);
    EXPECT_EQ(ColorSpace2CMM_PF(ColorSpace_RGB, Type_double), 0u);
    EXPECT_EQ(ColorSpace2CMM_PF(ColorSpace_None, Type_8bit), 0u);

    EXPECT_EQ(CMM_PF2ColorSpace(0x60019), ColorSpace_RGB);
    EXPECT_EQ(CMM_PF2ColorSpace(0x50009), ColorSpace_Gray);
    EXPECT_EQ(CMM_PF2ColorSpace(0x80021), ColorSpace_CMYK);
    EXPECT_EQ(CMM_PF2ColorSpace(0x40019), ColorSpace_Lab);
    EXPECT_EQ(CMM_PF2ColorSpace(0x30019), ColorSpace_None) << "the engine's XYZ";
    EXPECT_EQ(CMM_PF2ColorSpace(0x10009), ColorSpace_None) << "the engine's other Gray value";
    EXPECT_TRUE(CMM_PF2ChannelSet(0x30019).isEmpty());
    EXPECT_EQ(CMM_PF2ChannelSet(0x60099), ChannelSet::standardChannels(ColorSpace_RGB, true));
    // 0x119 carries an extras count of 2. Only a count of one is turned into alpha, so the set
    // falls back to the plain colours.
    EXPECT_EQ(CMM_PF2ChannelSet(0x60119), ChannelSet::standardChannels(ColorSpace_RGB, false))
        << "two extras are not named";
}

TEST(PixelFormatCode, FormatsToCodes)
{
    // The expected order marks follow from rotating first and reversing second. Starting from
    // RGBA, rotating brings the extra to the front (ARGB, 0x800), reversing alone gives ABGR
    // (0x400), and doing both gives BGRA (0xC00). Extras must sit together at one end and the
    // colours must run straight forwards or backwards, so "R A G B" and "RBG" give 0.
    const struct {
        const char* name;
        PixelFormat format;
        unsigned code;
    } cases[] = {
        {"RGB", formatOf({Channel_Red, Channel_Green, Channel_Blue}, Type_8bit), 0x60019},
        {"BGR", formatOf({Channel_Blue, Channel_Green, Channel_Red}, Type_8bit), 0x60419},
        {"BGRA", formatOf({Channel_Blue, Channel_Green, Channel_Red, Channel_Alpha}, Type_8bit), 0x60C99},
        {"ARGB", formatOf({Channel_Alpha, Channel_Red, Channel_Green, Channel_Blue}, Type_8bit), 0x60899},
        {"ABGR", formatOf({Channel_Alpha, Channel_Blue, Channel_Green, Channel_Red}, Type_8bit), 0x60499},
        {"GrayA", formatOf({Channel_Gray, Channel_Alpha}, Type_8bit), 0x50089},
        {"AGray", formatOf({Channel_Alpha, Channel_Gray}, Type_8bit), 0x50889},
        {"Lab float", formatOf({Channel_L, Channel_A, Channel_B}, Type_float), 0x40018},
        {"CMYK 16", formatOf({Channel_Cyan, Channel_Magenta, Channel_Yellow, Channel_Black}, Type_16bit), 0x80022},
        // A code would not say which two extras, nor keep two leading ones in order.
        {"RGB+Alpha+Mask", formatOf({Channel_Red, Channel_Green, Channel_Blue, Channel_Alpha, Channel_Mask}, Type_8bit), 0},
        {"Mask+Alpha+RGB", formatOf({Channel_Mask, Channel_Alpha, Channel_Red, Channel_Green, Channel_Blue}, Type_8bit), 0},
        {"GrayMask is GrayAlpha", formatOf({Channel_Gray, Channel_Mask}, Type_8bit), 0x50089},
        {"R A G B", formatOf({Channel_Red, Channel_Alpha, Channel_Green, Channel_Blue}, Type_8bit), 0},
        {"A RGB A", formatOf({Channel_Alpha, Channel_Red, Channel_Green, Channel_Blue, Channel_Mask}, Type_8bit), 0},
        {"RBG", formatOf({Channel_Red, Channel_Blue, Channel_Green}, Type_8bit), 0},
        {"RGB double", formatOf({Channel_Red, Channel_Green, Channel_Blue}, Type_double), 0},
        {"RGB+Gray", formatOf({Channel_Red, Channel_Green, Channel_Blue, Channel_Gray}, Type_8bit), 0},
        {"Indexed", formatOf({Channel_Indexed}, Type_8bit), 0},
        {"RG", formatOf({Channel_Red, Channel_Green}, Type_8bit), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each row keeps the lines of one case out of the next, and shows that
        // these refusals write nothing.
        TestSupport::CriticalLog capture;
        EXPECT_EQ(PixelFormat2CMM_PF(c.format), c.code);
        EXPECT_TRUE(capture.lines().isEmpty());
    }
}

TEST(PixelFormatCode, ExtrasBeyondTheFieldHaveNoCode)
{
    // Alpha and seven user channels make eight extras. The count has three bits, so 8 would wrap
    // to 0 and the code would look like plain RGB.
    PixelFormat f = formatOf({Channel_Red, Channel_Green, Channel_Blue}, Type_8bit);
    f.addChannel(Channel_Alpha, Type_8bit);
    for (int u = 0; u < 7; ++u)
        f.addChannel(Channel(Channel_UserType0 + u), Type_8bit);
    EXPECT_EQ(PixelFormat2CMM_PF(f), 0u) << "eight extras would be counted as zero";
}

TEST(PixelFormatCode, MixedSampleTypesWriteTheCriticalLine)
{
    TestSupport::CriticalLog capture;
    PixelFormat f;
    f.addChannel(Channel_Red, Type_8bit);
    f.addChannel(Channel_Green, Type_8bit);
    f.addChannel(Channel_Blue, Type_16bit);
    EXPECT_EQ(PixelFormat2CMM_PF(f), 0u);
    // The whole list is compared, so the message must appear exactly once, including its trailing
    // newline.
    EXPECT_EQ(capture.lines(), QStringList{"Not identical pixel type in Tavil pixel format not supported\n"});
}

TEST(PixelFormatCode, CodesToFormats)
{
    // The ids are Gray 1, RGB 2 to 4, CMYK 5 to 8, Lab 9 to 11 and Alpha 13. In 0x8002A the count
    // field says five colours, yet four channels come back, because the colour space alone decides
    // which colours are listed.
    const struct {
        unsigned code;
        std::vector<int> ids;
        ChannelType type;
    } cases[] = {
        {0x60C99, {4, 3, 2, 13}, Type_8bit},
        {0x60499, {13, 4, 3, 2}, Type_8bit},
        {0x60899, {13, 2, 3, 4}, Type_8bit},
        {0x60099, {2, 3, 4, 13}, Type_8bit},
        {0x60419, {4, 3, 2}, Type_8bit},
        {0x50089, {1, 13}, Type_8bit},
        {0x50889, {13, 1}, Type_8bit},
        {0x40018, {9, 10, 11}, Type_float},
        {0x8002A, {5, 6, 7, 8}, Type_16bit},  // colour count is not read
        {0x60919, {}, Type_8bit},             // two extras: no format as wide as the code
        {0x30019, {}, Type_8bit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        const PixelFormat f = CMM_PF2PixelFormat(c.code);
        EXPECT_EQ(idsOf(f), c.ids);
        // An empty format has common type 0, so the type column is compared only for rows that
        // yield channels.
        if (f.count() > 0) {
            EXPECT_EQ(f.commonType(), c.type);
        }
    }
}

TEST(PixelFormatCode, InvalidSampleSizeGivesAnEmptyFormatSilently)
{
    TestSupport::CriticalLog capture;
    // The field can hold 0 to 7, but only 0 (float), 1 and 2 are usable sizes. The loop covers all
    // the rest, from 0x6001B to 0x6001F.
    for (unsigned bytes = 3; bytes <= 7; ++bytes)
        EXPECT_EQ(CMM_PF2PixelFormat(0x60018 | bytes).count(), 0) << bytes;
    EXPECT_TRUE(capture.lines().isEmpty());
}

TEST(PixelFormatCode, FlavourBitWritesTheCriticalLineAndGivesAnEmptyFormat)
{
    TestSupport::CriticalLog capture;
    // The base code 0x60019 is plain 8-bit RGB and decodes by itself, so the flavour bit alone
    // causes the refusal and the message.
    EXPECT_EQ(CMM_PF2PixelFormat(0x60019 | PF::FlavorBit).count(), 0);
    EXPECT_EQ(capture.lines(), QStringList{"CMM Flavor in color format not supported\n"});
}

TEST(PixelFormatCode, EveryBuiltCodeRoundTrips)
{
    const ColorSpace spaces[] = {ColorSpace_Gray, ColorSpace_RGB, ColorSpace_CMYK, ColorSpace_Lab};
    const ChannelType types[] = {Type_8bit, Type_16bit, Type_float};
    for (ColorSpace space : spaces) {
        for (ChannelType type : types) {
            for (bool alpha : {false, true}) {
                // 0x80 is an extras count of one. Without an extra there is nothing to rotate, so
                // the rotated layouts are added only for the alpha case.
                const unsigned base = ColorSpace2CMM_PF(space, type) | (alpha ? 0x80u : 0u);
                std::vector<unsigned> layouts = {base, base | PF::ReverseBit};
                if (alpha) {
                    layouts.push_back(base | PF::RotateBit);
                    layouts.push_back(base | PF::RotateBit | PF::ReverseBit);
                }
                for (unsigned code : layouts) {
                    SCOPED_TRACE(testing::Message() << std::hex << code);
                    // A single colour is never marked reversed by the
                    // format-to-code direction.
                    if (space == ColorSpace_Gray && (code & PF::ReverseBit))
                        continue;
                    const PixelFormat f = CMM_PF2PixelFormat(code);
                    // The size is worked out in two ways, from the decoded entries and from the
                    // code's own fields, and they must agree. CMYK float with alpha gives 5 * 4 =
                    // 20 bytes either way.
                    EXPECT_EQ(f.pixelSize(), CMM_PF2PixelSize(code));
                    EXPECT_EQ(PixelFormat2CMM_PF(f), code);
                }
            }
        }
    }
}

TEST(PixelFormatCode, ToolkitWordLayoutRoundTrips)
{
    // Blue, green, red, alpha is the byte order of Qt's QRgb word on a little-endian machine,
    // hence both order marks.
    EXPECT_EQ(PixelFormat2CMM_PF(PixelFormat::qrgbaFormat()), 0x60C99u);
    EXPECT_EQ(CMM_PF2PixelFormat(0x60C99), PixelFormat::qrgbaFormat());
}

TEST(PixelFormatCode, SingleNonAlphaExtraComesBackAsAlpha)
{
    // The code stores how many extras there are but not which. The mask is therefore lost on the
    // way, and decoding names the single extra alpha (13).
    const unsigned code = PixelFormat2CMM_PF(formatOf({Channel_Red, Channel_Green, Channel_Blue, Channel_Mask}, Type_16bit));
    EXPECT_EQ(code, 0x6009Au);
    EXPECT_EQ(idsOf(CMM_PF2PixelFormat(code)), (std::vector<int>{2, 3, 4, 13}));
}

} // namespace

/*
 * Pins down which converter is handed out for a pair of pixel formats, and when none is.
 * GetXFormProcessing() takes a finished transform and chooses by its two pixel-format codes, while
 * GetProcessingCMM() starts from pixel formats and profiles and returns null when no conversion is
 * needed or possible. The tests look at the dynamic type of the result through typeOf() and, where
 * a refusal or a silent success matters, at the critical lines captured meanwhile.
 */
#include "colorconv/ConverterSelection.h"
#include "colorconv/DynamicProcessor.h"
#include "colorconv/StaticProcessor.h"

#include "ConversionTestSupport.h"

#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>

namespace {

using namespace ConversionTest;
using namespace Tavil::DataStorage;
namespace PF = Tavil::CMM::PF;

PixelFormat formatOf(std::initializer_list<Channel> ids, ChannelType type)
{
    PixelFormat format;
    for (Channel id : ids)
        format.addChannel(id, type);
    return format;
}

const PixelFormat kRGB8 = formatOf({Channel_Red, Channel_Green, Channel_Blue}, Type_8bit);
const PixelFormat kRGBFloat = formatOf({Channel_Red, Channel_Green, Channel_Blue}, Type_float);
const PixelFormat kLabFloat = formatOf({Channel_L, Channel_A, Channel_B}, Type_float);

// typeid on the dereferenced pointer gives the dynamic class of the converter. A null pointer maps
// to void instead of being dereferenced, so a refusal shows up as a type mismatch in the test.
std::type_index typeOf(const SmartPtr<cProcessing>& converter)
{
    return converter ? std::type_index(typeid(*converter)) : std::type_index(typeid(void));
}

TEST(ConverterSelection, PicksTheKernelOfThePairOrTheGenericConverter)
{
    // The kernels' template arguments are the same codes in decimal: 393241 is 0x60019 and 393369
    // is 0x60099. The pair must match as a whole: 0x60019 has a kernel into 0x60099, but into
    // 0x60018 it gets the generic converter.
    const struct {
        CMM_PF input;
        CMM_PF output;
        std::type_index expected;
    } cases[] = {
        {0x60019, 0x60099, typeid(tDefCMMProcessing<393241u, 393369u>)},
        {0x6001A, 0x50009, typeid(tDefCMMProcessing<393242u, 327689u>)},
        {0x40018, 0x60018, typeid(tDefCMMProcessing<262168u, 393240u>)},
        {0x50089, 0x800A2, typeid(tDefCMMProcessing<327817u, 524450u>)},
        {0x60019, 0x60C99, typeid(cDefCMMProcessing)},
        {0x60019, 0x60018, typeid(cDefCMMProcessing)},
        {0x50889, 0x800A2, typeid(cDefCMMProcessing)},
        // Two extras: a kernel without extras would step over the pixels
        // with the wrong stride; the generic converter counts them.
        {0x60119, 0x60099, typeid(cDefCMMProcessing)},
        {0x60019, 0x6011A, typeid(cDefCMMProcessing)},
        // A colour count that is not its space's sets another stride too.
        {0x60021, 0x60019, typeid(cDefCMMProcessing)},
        // The reserved bits take no part.
        {0x60019 | 0x4000, 0x60099 | 0x800000, typeid(tDefCMMProcessing<393241u, 393369u>)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "0x" << c.input << " -> 0x" << c.output);
        // A fresh log for each case, so that a line from one pair cannot be charged to the next.
        TestSupport::CriticalLog capture;
        EXPECT_EQ(typeOf(GetXFormProcessing(transformFor(c.input, c.output))), c.expected);
        EXPECT_TRUE(capture.lines().isEmpty()) << capture.lines().join("|").toStdString();
    }
}

TEST(ConverterSelection, RefusesWhatNoConverterCanServeWithItsCriticalLine)
{
    // `lines` is the exact output in order, line feeds included. The bytes fields of input and
    // output are both examined, input first, so 0x6001D with 0x6001F leaves two lines. In the case
    // of 15 colours and 7 extras, 22 samples exceed the 16 of a working pixel.
    const struct {
        const char* name;
        SmartPtr<cXForm> xform;
        QStringList lines;
    } cases[] = {
        {"no transform", nullptr, {"XForm not valid\n"}},
        // The routine is tested before the codes.
        {"invalid transform", SmartPtr<cXForm>(new cXForm(0x60019 | PF::Bit12, 0x60019)), {"XForm not valid\n"}},
        {"bit 12", transformFor(0x60019 | PF::Bit12, 0x60099), {"Pixel format not supported\n"}},
        {"flavour bit", transformFor(0x60019, 0x60099 | PF::FlavorBit), {"Pixel format not supported\n"}},
        // A converter that would convert nothing is not handed out.
        {"bytes field 3", transformFor(0x6001B, 0x60019), {"Unsupported bytes size: 3\n"}},
        {"both bytes fields", transformFor(0x6001D, 0x6001F),
         {"Unsupported bytes size: 5\n", "Unsupported bytes size: 7\n"}},
        // Working pixels hold 16 samples.
        {"15 colours and 7 extras", transformFor(PF::makeCode(PF::SpaceRGB, 15, 7, 1), 0x60019),
         {"Pixel format not supported\n"}},
        // With two colours the extras would not start where the loop takes them.
        {"two colours", transformFor(PF::makeCode(PF::SpaceRGB, 2, 1, 1), 0x60019), {"Pixel format not supported\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::CriticalLog capture;
        EXPECT_FALSE(GetXFormProcessing(c.xform));
        EXPECT_EQ(capture.lines(), c.lines);
    }
}

TEST(ConverterSelection, NoConverterWhenProfileAndColourSpaceAgree)
{
    const SmartPtr<cProfile> srgb = builtIn("*sRGB");
    EXPECT_FALSE(GetProcessingCMM(kRGB8, srgb, kRGBFloat, srgb)) << "sample types alone are the caller's";
    EXPECT_FALSE(GetProcessingCMM(kRGB8, nullptr, kRGBFloat, nullptr));
    EXPECT_FALSE(GetProcessingCMM(kRGB8, nullptr, kRGBFloat, srgb)) << "null stands for the default profile";
    // A different pixel layout, like a different sample type, does not call for a converter as
    // long as profile and colour space agree.
    EXPECT_FALSE(GetProcessingCMM(kRGB8, srgb, PixelFormat::qrgbaFormat(), nullptr));
}

TEST(ConverterSelection, ConvertsBetweenDefaultProfilesOfDifferentSpaces)
{
    // With null on both sides the default profile of each space is used, and since Lab and RGB
    // differ, a converter is needed here.
    const SmartPtr<cProcessing> converter = GetProcessingCMM(kLabFloat, nullptr, kRGBFloat, nullptr);
    ASSERT_TRUE(converter);
    EXPECT_EQ(std::type_index(typeid(*converter)), std::type_index(typeid(tDefCMMProcessing<262168u, 393240u>)));
    EXPECT_EQ(converter->GetXForm()->GetInputFormat(), 0x40018u);
    EXPECT_EQ(converter->GetXForm()->GetOutputFormat(), 0x60018u);

    // Lab 100, 0, 0 normalised is white in sRGB.
    const float white[3] = {1.0f, 128.0f / 255.99609375f, 128.0f / 255.99609375f};
    float rgb[3];
    converter->Do(white, rgb, 1);
    for (float v : rgb)
        EXPECT_NEAR(v, 1.0f, 0.01f);
}

TEST(ConverterSelection, NoConverterForFormatsWithoutACode)
{
    // The output is kLabFloat throughout, which has a code, so the refusal comes from the input
    // format. GetXFormProcessing() does serve a code with two extras, 0x60119 above; here the
    // format already fails to become a code.
    const struct {
        const char* name;
        PixelFormat input;
        PixelFormat output;
    } cases[] = {
        {"indexed", formatOf({Channel_Indexed}, Type_8bit), kLabFloat},
        {"double samples", formatOf({Channel_Red, Channel_Green, Channel_Blue}, Type_double), kLabFloat},
        {"two extras", formatOf({Channel_Red, Channel_Green, Channel_Blue, Channel_Alpha, Channel_Mask}, Type_8bit),
         kLabFloat},
        {"repeated channel", formatOf({Channel_Red, Channel_Green, Channel_Blue, Channel_Alpha, Channel_Alpha},
                                      Type_8bit),
         kLabFloat},
        {"no colour space", formatOf({Channel_Alpha}, Type_8bit), kLabFloat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::CriticalLog capture;
        EXPECT_FALSE(GetProcessingCMM(c.input, nullptr, c.output, nullptr));
        // Having no code is a quiet answer, whereas mixed sample types, tested further down, do
        // write a line.
        EXPECT_TRUE(capture.lines().isEmpty()) << capture.lines().join("|").toStdString();
    }
}

TEST(ConverterSelection, ProfileOfAnotherSpaceGivesNoConverterAndTheEnginesLine)
{
    TestSupport::CriticalLog capture;
    EXPECT_FALSE(GetProcessingCMM(kRGB8, builtIn("*CMYK"), kLabFloat, nullptr));
    EXPECT_TRUE(capture.lines().contains("Input profile is operating on wrong colorspace\n"))
        << capture.lines().join("|").toStdString();
}

TEST(ConverterSelection, MixedSampleTypesWriteTheCodeBuildersLine)
{
    PixelFormat mixed = formatOf({Channel_Red, Channel_Green}, Type_8bit);
    mixed.addChannel(Channel_Blue, Type_16bit);
    TestSupport::CriticalLog capture;
    EXPECT_FALSE(GetProcessingCMM(mixed, nullptr, kLabFloat, nullptr));
    // The whole log is compared, so the builder's message must appear once and nothing may follow
    // it.
    EXPECT_EQ(capture.lines(), QStringList{"Not identical pixel type in Tavil pixel format not supported\n"});
}

TEST(ConverterSelection, GrayWithAlphaFirstGetsTheGenericConverter)
{
    // The input code becomes 0x50889, which differs from 0x50089 by the bit 0x800. In the table of
    // the first test 0x50089 into 0x800A2 has a kernel, while 0x50889 into the same output gets
    // the generic converter, so here the channel order decides the choice.
    const SmartPtr<cProcessing> first =
        GetProcessingCMM(formatOf({Channel_Alpha, Channel_Gray}, Type_8bit), nullptr,
                         formatOf({Channel_Cyan, Channel_Magenta, Channel_Yellow, Channel_Black, Channel_Alpha},
                                  Type_16bit),
                         nullptr);
    ASSERT_TRUE(first);
    EXPECT_EQ(std::type_index(typeid(*first)), std::type_index(typeid(cDefCMMProcessing)));
    EXPECT_EQ(first->GetXForm()->GetInputFormat(), 0x50889u);
}

} // namespace

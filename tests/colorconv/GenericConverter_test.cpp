/*
 * Runs hand-written pixels through the converter that cDefCMMProcessing::Create builds for a pair
 * of format codes. The helper generic makes the converter, and run sizes an output buffer, calls
 * Do and returns the samples. Several tests compare two conversions of the same colours stored in
 * different orders, which avoids hard-coding what the transform itself yields. The others follow
 * the extra samples, whose values can be worked out by hand.
 */
#include "colorconv/DynamicProcessor.h"

#include "ConversionTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace ConversionTest;
using Tavil::DataStorage::cDefCMMProcessing;
namespace PF = Tavil::CMM::PF;

// Asks for this converter directly instead of going through GetXFormProcessing, so the tests
// exercise the one that reads its layout from the codes at run time.
SmartPtr<cProcessing> generic(CMM_PF input, CMM_PF output)
{
    SmartPtr<cProcessing> converter = cDefCMMProcessing::Create(transformFor(input, output));
    EXPECT_TRUE(converter);
    return converter;
}

/// Converts `count` pixels into samples of type Out.
template <class Out, class In>
std::vector<Out> run(const cProcessing& converter, const std::vector<In>& input, int count, int outputSamples)
{
    // outputSamples counts the samples of one pixel, extras included, so two RGBA pixels need 4 *
    // 2 = 8. Out and In must match the sample types in the converter's codes, because Do takes its
    // buffers without regard to their element type.
    std::vector<Out> output(static_cast<size_t>(outputSamples * count));
    converter.Do(input.data(), output.data(), count);
    return output;
}

TEST(GenericConverter, CountOfZeroOrLessWritesNothing)
{
    const auto converter = generic(0x60019, 0x60099);
    const std::vector<uint8_t> input{1, 2, 3};
    for (int count : {0, -1}) {
        // The four filler bytes have room for one RGBA pixel, so writing even a single pixel would
        // change them.
        std::vector<uint8_t> output(4, 0xCD);
        converter->Do(input.data(), output.data(), count);
        EXPECT_EQ(output, std::vector<uint8_t>(4, 0xCD)) << count;
    }
}

TEST(GenericConverter, ExtraTheInputLacksComesOutAtFullScale)
{
    const std::vector<uint8_t> rgb8{10, 20, 30, 200, 100, 0};
    // Two pixels are converted, so the filled extras sit at indices 3 and 7; checking both shows
    // that the fill happens per pixel.
    const auto to8 = run<uint8_t>(*generic(0x60019, 0x60099), rgb8, 2, 4);
    EXPECT_EQ(to8[3], 255);
    EXPECT_EQ(to8[7], 255);
    const auto to16 = run<uint16_t>(*generic(0x60019, 0x6009A), std::vector<uint8_t>{10, 20, 30}, 1, 4);
    EXPECT_EQ(to16[3], 65535);
    const auto toFloat = run<float>(*generic(0x60018, 0x60098), std::vector<float>{0.1f, 0.2f, 0.3f}, 1, 4);
    EXPECT_EQ(toFloat[3], 1.0f);
}

// Extras are paired by position among the extras, counted from the first one.
TEST(GenericConverter, FirstExtrasPassSurplusOnesDropMissingOnesFill)
{
    // R G B X0 X1 into R G B A: X0 passes, X1 is dropped.
    const auto fewer = run<uint8_t>(*generic(0x60119, 0x60099), std::vector<uint8_t>{10, 20, 30, 77, 88}, 1, 4);
    EXPECT_EQ(fewer[3], 77);
    // R G B A into R G B X0 X1: A passes, X1 is full scale.
    const auto more = run<uint8_t>(*generic(0x60099, 0x60119), std::vector<uint8_t>{10, 20, 30, 77}, 1, 5);
    EXPECT_EQ(more[3], 77);
    EXPECT_EQ(more[4], 255);
}

TEST(GenericConverter, ExtrasTravelAsSixteenBitWorkingValues)
{
    const auto floats = run<float>(*generic(0x60098, 0x60098), std::vector<float>{0.5f, 0.5f, 0.5f, 0.3f}, 1, 4);
    // 0.3 * 65535 is about 19660.5 and rounds to 19661, so the sample comes back as roughly
    // 0.300008 and not as the 0.3 that went in. The second factor is the single-precision inverse
    // of 65535.
    EXPECT_EQ(floats[3], 19661.0f * (65537.0f / 4294967296.0f));
    const auto bytes = run<uint8_t>(*generic(0x60099, 0x60099), std::vector<uint8_t>{1, 2, 3, 200}, 1, 4);
    EXPECT_EQ(bytes[3], 200);
    const auto words = run<uint16_t>(*generic(0x60099, 0x6009A), std::vector<uint8_t>{1, 2, 3, 128}, 1, 4);
    // 128 * 257 = 32896 = 0x8080.
    EXPECT_EQ(words[3], 0x8080);
    const auto narrowed = run<uint8_t>(*generic(0x6009A, 0x60099), std::vector<uint16_t>{1, 2, 3, 0x807F}, 1, 4);
    // 0x807F is 32895, and 32895 / 257 is just under 128, so truncation gives 127. Taking the high
    // byte would give 128.
    EXPECT_EQ(narrowed[3], 127);
}

TEST(GenericConverter, GrayWithAlphaFirstConvertsAsGrayWithAlphaLast)
{
    // A G pixels (code 0x50889) must reach the transform as the same gray
    // and extra as G A pixels (0x50089).
    const std::vector<uint8_t> alphaFirst{40, 200, 90, 10, 255, 128};
    const std::vector<uint8_t> alphaLast{200, 40, 10, 90, 128, 255};
    for (CMM_PF output : {PF::GrayExtra8, PF::RGBExtra8, PF::CMYKExtra8}) {
        SCOPED_TRACE(testing::Message() << std::hex << output);
        // The count includes the extra, as run needs it to size the buffer.
        const int samples = PF::samplesOf(output);
        EXPECT_EQ(run<uint8_t>(*generic(0x50889, output), alphaFirst, 3, samples),
                  run<uint8_t>(*generic(0x50089, output), alphaLast, 3, samples));
    }
}

TEST(GenericConverter, ChannelOrderBitsReadEveryPixelInItsOwnPlace)
{
    // B G R A (both bits) against R G B A of the same colours.
    const std::vector<uint8_t> bgra{30, 20, 10, 1, 60, 50, 40, 2, 90, 80, 70, 3};
    // Three different pixels are used because a wrong step between pixels would go unnoticed in a
    // run of one.
    const std::vector<uint8_t> rgba{10, 20, 30, 1, 40, 50, 60, 2, 70, 80, 90, 3};
    EXPECT_EQ(run<uint16_t>(*generic(0x60C99, 0x80022), bgra, 3, 4),
              run<uint16_t>(*generic(0x60099, 0x80022), rgba, 3, 4));

    // Float Lab in every order against the canonical L a b X.
    const std::vector<float> canonical{0.5f, 0.25f, 0.75f, 0.1f, 0.9f, 0.5f, 0.5f, 0.2f, 0.1f, 0.8f, 0.3f, 0.3f};
    const auto expected = run<float>(*generic(0x40098, 0x60098), canonical, 3, 4);
    // The first canonical pixel is L 0.5, a 0.25, b 0.75, X 0.1. With 0x400 set it is stored
    // backwards as X b a L, with 0x800 the extra moves to the front as X L a b, and with both it
    // becomes b a L X.
    const struct {
        CMM_PF code;
        std::vector<float> stored;
    } orders[] = {
        {0x40498, {0.1f, 0.75f, 0.25f, 0.5f, 0.2f, 0.5f, 0.5f, 0.9f, 0.3f, 0.3f, 0.8f, 0.1f}},
        {0x40898, {0.1f, 0.5f, 0.25f, 0.75f, 0.2f, 0.9f, 0.5f, 0.5f, 0.3f, 0.1f, 0.8f, 0.3f}},
        {0x40C98, {0.75f, 0.25f, 0.5f, 0.1f, 0.5f, 0.5f, 0.9f, 0.2f, 0.3f, 0.8f, 0.1f, 0.3f}},
    };
    for (const auto& o : orders) {
        SCOPED_TRACE(testing::Message() << std::hex << o.code);
        // Exact float equality is justified, since the arithmetic is the same once the samples are
        // in canonical order.
        EXPECT_EQ(run<float>(*generic(o.code, 0x60098), o.stored, 3, 4), expected);
    }
}

TEST(GenericConverter, ReversedOutputWritesTheColoursBackwards)
{
    const std::vector<uint16_t> rgb{1000, 30000, 60000, 5, 6, 7};
    const auto plain = run<uint8_t>(*generic(0x6001A, 0x60019), rgb, 2, 3);
    const auto reversed = run<uint8_t>(*generic(0x6001A, 0x60419), rgb, 2, 3);
    // The reversal stays inside each pixel: indices 2 1 0 come first, then 5 4 3. Reversing the
    // whole buffer would put the second pixel first.
    EXPECT_EQ(reversed, (std::vector<uint8_t>{plain[2], plain[1], plain[0], plain[5], plain[4], plain[3]}));
}

} // namespace

// The converters stage pixels in blocks through a precalculated
// transform's run form, and large runs and images are cut into pieces
// converted on all cores. Both must keep every byte of the plain form:
// one pixel after the other through the per-pixel routine, in one thread.

// Before any Qt header: Qt's "emit" keyword macro breaks oneTBB's headers.
#include <tbb/task_arena.h>

#include "ConversionTestSupport.h"

#include "colorconv/ConversionLoop.h"
#include "colorconv/ConverterSelection.h"
#include "colorconv/ConverterSides.h"
#include "colorconv/DynamicProcessor.h"
#include "colorconv/ParallelConversion.h"

#include <gtest/gtest.h>

#include <string>

using namespace ConversionTest;
namespace PF = Tavil::CMM::PF;
using Tavil::DataStorage::cDefCMMProcessing;
using Tavil::DataStorage::DoParallel;
using Tavil::DataStorage::DoRowsParallel;
using Tavil::DataStorage::GetXFormProcessing;
namespace ConvDetail = Tavil::DataStorage::ConvDetail;

namespace {

struct Pair {
    const char* name;
    CMM_PF input;
    CMM_PF output;
    /// Lab input keeps the curves that spread it over the grid.
    bool inputCurves = false;
};

/// A precalculated transform whose device link is a bare table (no
/// prelinearisation curves) or, with `inputCurves`, curves before one.
SmartPtr<cXForm> precalculated(CMM_PF input, CMM_PF output, bool inputCurves = false)
{
    return transformFor(input, output,
                        inputCurves ? Tavil::CMM::XFormFlags() : Tavil::CMM::XForm_NoPrelinearization);
}

/// The plain form of a pair: the run-time sides, pixel by pixel.
std::vector<unsigned char> plainBytes(const cXForm& xform, const std::vector<unsigned char>& input, int count)
{
    const ConvDetail::sInputConv in(xform.GetInputFormat());
    const ConvDetail::sOutputConv out(xform.GetOutputFormat());
    std::vector<unsigned char> result(static_cast<size_t>(PF::pixelSizeOf(xform.GetOutputFormat()) * count + 16),
                                      kGuard);
    ConvDetail::convertPixelByPixel(in, out, input.data(), result.data(), count, xform);
    return result;
}

class StagedConversion : public ::testing::TestWithParam<Pair> {};

TEST_P(StagedConversion, StaticAndGenericConvertersGiveThePlainBytes)
{
    const Pair pair = GetParam();
    const SmartPtr<cXForm> xform = precalculated(pair.input, pair.output, pair.inputCurves);
    ASSERT_TRUE(xform->IsValid());
    ASSERT_EQ(bool(xform->GetDeviceLink().Flags() & Tavil::CMM::LUT_HasInputCurves), pair.inputCurves);
    ASSERT_GT(xform->RunOutputs(), 0) << "no run form: the staging would not be reached";
    const SmartPtr<cProcessing> selected = GetXFormProcessing(xform);
    const SmartPtr<cProcessing> generic = cDefCMMProcessing::Create(xform);
    ASSERT_TRUE(selected && generic);
    // Runs inside one block, on its end, just past it and over many; runs
    // of four-pixel groups and their tails.
    for (int count : {1, 3, 5, 7, 64, 65, 67, 300}) {
        SCOPED_TRACE(std::to_string(count) + " pixels");
        const std::vector<unsigned char> input = randomPixels(pair.input, count, unsigned(count) + 1);
        const std::vector<unsigned char> plain = plainBytes(*xform, input, count);
        EXPECT_EQ(convert(*selected, input, count, pair.output), plain);
        EXPECT_EQ(convert(*generic, input, count, pair.output), plain);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, StagedConversion,
                         ::testing::Values(Pair{"RGB8ToRGBA8", PF::RGB8, PF::RGBExtra8},
                                           Pair{"RGB8ToBGRA8", PF::RGB8, PF::BGRA8},
                                           Pair{"RGBA16ToRGB8", PF::RGBExtra16, PF::RGB8},
                                           Pair{"RGBA8ToGrayAlpha16", PF::RGBExtra8, PF::GrayExtra16},
                                           Pair{"RGBFloatToCMYKFloat", PF::RGBFloat, PF::CMYKFloat},
                                           Pair{"Lab16ToRGB8Trilinear", PF::Lab16, PF::RGB8},
                                           Pair{"LabFloatToBGR8Trilinear", PF::LabFloat, PF::BGR8},
                                           Pair{"CMYK8ToRGB8FourInputs", PF::CMYK8, PF::RGB8},
                                           Pair{"CMYKA16ToBGRA8FourInputs", PF::CMYKExtra16, PF::BGRA8},
                                           Pair{"Lab8ToRGB8InputCurves", PF::Lab8, PF::RGB8, true},
                                           Pair{"LabFloatToBGRA8InputCurves", PF::LabFloat, PF::BGRA8, true}),
                         [](const ::testing::TestParamInfo<Pair>& info) { return std::string(info.param.name); });

/// Runs `body` with at most `threads` threads of the parallel runtime.
template <class Body>
void withThreads(int threads, Body body)
{
    tbb::task_arena arena(threads);
    arena.execute(body);
}

TEST(ParallelConversion, ManyThreadsGiveTheBytesOfOneAndOfThePlainForm)
{
    const SmartPtr<cXForm> xform = precalculated(PF::RGB8, PF::RGBExtra8);
    const SmartPtr<cProcessing> converter = GetXFormProcessing(xform);
    ASSERT_TRUE(converter);
    // Several pieces and a short last one.
    const int count = int(3 * Tavil::DataStorage::kParallelPiecePixels + 123);
    const std::vector<unsigned char> input = randomPixels(PF::RGB8, count, 77);
    const size_t outputBytes = size_t(PF::pixelSizeOf(PF::RGBExtra8)) * size_t(count);

    std::vector<unsigned char> one(outputBytes + 16, kGuard), many(outputBytes + 16, kGuard);
    withThreads(1, [&] { DoParallel(*converter, input.data(), one.data(), count); });
    withThreads(8, [&] { DoParallel(*converter, input.data(), many.data(), count); });
    EXPECT_EQ(many, one);
    EXPECT_EQ(one, plainBytes(*xform, input, count));
}

TEST(ParallelConversion, RowsKeepTheirStridesAndPadding)
{
    const SmartPtr<cXForm> xform = precalculated(PF::RGBExtra16, PF::BGR8);
    const SmartPtr<cProcessing> converter = GetXFormProcessing(xform);
    ASSERT_TRUE(converter);
    const int width = 333, height = 120;
    const std::ptrdiff_t inputStride = width * 8 + 24, outputStride = width * 3 + 5;
    const std::vector<unsigned char> input = randomPixels(PF::RGBExtra16, int(inputStride / 8) * height, 5);

    std::vector<unsigned char> one(size_t(outputStride) * height, kGuard), many = one;
    withThreads(1, [&] {
        DoRowsParallel(*converter, input.data(), inputStride, one.data(), outputStride, width, height);
    });
    withThreads(8, [&] {
        DoRowsParallel(*converter, input.data(), inputStride, many.data(), outputStride, width, height);
    });
    EXPECT_EQ(many, one);
    for (int y = 0; y < height; ++y) {
        SCOPED_TRACE("row " + std::to_string(y));
        const std::vector<unsigned char> row(input.begin() + y * inputStride,
                                             input.begin() + y * inputStride + width * 8);
        const std::vector<unsigned char> plain = plainBytes(*xform, row, width);
        ASSERT_TRUE(std::equal(plain.begin(), plain.begin() + width * 3, one.begin() + y * outputStride));
        // The padding behind each row is never written.
        for (std::ptrdiff_t i = width * 3; i < outputStride; ++i)
            ASSERT_EQ(one[size_t(y * outputStride + i)], kGuard);
    }
}

} // namespace

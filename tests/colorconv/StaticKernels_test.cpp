/*
 * Runs two converters built on the same transform, a kernel and the generic one, over the same
 * random pixels and compares the bytes they write. The first test takes its kernels from
 * GetXFormProcessing and also checks which pairs get one, while the image view test constructs its
 * kernels directly. The comparison itself sits in expectSameBytes. The thread test has no generic
 * side: it compares a shared converter with its own earlier output from a single thread.
 */
#include "colorconv/ConverterSelection.h"
#include "colorconv/DynamicProcessor.h"
#include "colorconv/StaticProcessor.h"

#include "ConversionTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

using namespace ConversionTest;
using Tavil::DataStorage::cDefCMMProcessing;
using Tavil::DataStorage::GetXFormProcessing;
using Tavil::DataStorage::tDefCMMProcessing;
namespace PF = Tavil::CMM::PF;

// Four colour spaces, each with and without an extra, in three sample types: 4 * 2 * 3 = 24 codes,
// 8 of them float.
const CMM_PF kKernelCodes[] = {
    PF::Lab8,  PF::Lab16,  PF::LabFloat,  PF::LabExtra8,  PF::LabExtra16,  PF::LabExtraFloat,
    PF::Gray8, PF::Gray16, PF::GrayFloat, PF::GrayExtra8, PF::GrayExtra16, PF::GrayExtraFloat,
    PF::RGB8,  PF::RGB16,  PF::RGBFloat,  PF::RGBExtra8,  PF::RGBExtra16,  PF::RGBExtraFloat,
    PF::CMYK8, PF::CMYK16, PF::CMYKFloat, PF::CMYKExtra8, PF::CMYKExtra16, PF::CMYKExtraFloat,
};

bool isFloat(CMM_PF code)
{
    return PF::bytesField(code) == PF::BytesFloat;
}

// dynamic_cast turns a null pointer into null, so a missing converter would pass as not generic;
// callers assert the pointer first.
bool isGeneric(const SmartPtr<cProcessing>& converter)
{
    return dynamic_cast<const cDefCMMProcessing*>(converter.get()) != nullptr;
}

/// Both converters give the same bytes for a run of random pixels and
/// write nothing behind it; a count of 0 or less writes nothing at all.
void expectSameBytes(const cProcessing& kernel, const cProcessing& generic, CMM_PF input, CMM_PF output)
{
    constexpr int kCount = 97;
    // The shift keeps the two codes from cancelling out: without it, pairs with equal input and
    // output would all pass 0.
    const auto pixels = randomPixels(input, kCount, input ^ (output << 1));
    const auto expected = convert(generic, pixels, kCount, output);
    const auto actual = convert(kernel, pixels, kCount, output);
    // On a mismatch this returns from the helper alone, so the calling loop still goes on to the
    // remaining pairs.
    ASSERT_EQ(actual, expected);
    const size_t runBytes = size_t(PF::pixelSizeOf(output) * kCount);
    // Equality is not enough here: two converters that overrun by the same bytes would still
    // match, so the tail is compared with the guard value itself.
    for (size_t i = runBytes; i < actual.size(); ++i)
        ASSERT_EQ(actual[i], kGuard) << "written behind the run at byte " << i;

    for (int count : {0, -1}) {
        std::vector<unsigned char> untouched(16, kGuard);
        kernel.Do(pixels.data(), untouched.data(), count);
        EXPECT_EQ(untouched, std::vector<unsigned char>(16, kGuard)) << "count " << count;
    }
}

TEST(StaticKernels, EveryKernelPairGivesTheGenericConvertersBytes)
{
    int kernels = 0;
    for (CMM_PF input : kKernelCodes) {
        for (CMM_PF output : kKernelCodes) {
            SCOPED_TRACE(testing::Message() << std::hex << "0x" << input << " -> 0x" << output);
            const SmartPtr<cXForm> xform = transformFor(input, output);
            ASSERT_TRUE(xform->IsValid());
            const SmartPtr<cProcessing> selected = GetXFormProcessing(xform);
            const SmartPtr<cProcessing> generic = cDefCMMProcessing::Create(xform);
            ASSERT_TRUE(selected && generic);
            // Mixed pairs fall back to the generic converter, so a comparison would set it against
            // itself; they stay out of the count as well.
            if (isFloat(input) != isFloat(output)) {
                EXPECT_TRUE(isGeneric(selected)) << "no kernel mixes float and integer samples";
                continue;
            }
            ASSERT_FALSE(isGeneric(selected));
            ++kernels;
            expectSameBytes(*selected, *generic, input, output);
        }
    }
    // The 16 integer codes pair up in 16 * 16 = 256 ways and the 8 float codes in 8 * 8 = 64,
    // together 320.
    EXPECT_EQ(kernels, 320);
}

// The image view's pairs: every code without an extra into B G R, every
// code with one into B G R A.
struct ViewPair {
    CMM_PF input;
    CMM_PF output;
    std::function<cProcessing*(const SmartPtr<cXForm>&)> make;
};

// The fold pushes one entry per input code. The codes are template arguments of the converter, so
// each entry needs its own lambda, and std::function gives them one type to loop over. The pointer
// a lambda returns is owned by the caller.
template <CMM_PF Output, CMM_PF... Inputs>
void addViewPairs(std::vector<ViewPair>& pairs)
{
    (pairs.push_back({Inputs, Output,
                      [](const SmartPtr<cXForm>& x) -> cProcessing* {
                          return new tDefCMMProcessing<Inputs, Output>(x);
                      }}),
     ...);
}

// Does not ask the selection, so pairs such as LabFloat to BGR8 run here although they mix float
// and integer samples.
TEST(StaticKernels, ImageViewPairsGiveTheGenericConvertersBytes)
{
    std::vector<ViewPair> pairs;
    addViewPairs<PF::BGR8, PF::Lab8, PF::Lab16, PF::LabFloat, PF::Gray8, PF::Gray16, PF::GrayFloat, PF::RGB8,
                 PF::RGB16, PF::RGBFloat, PF::CMYK8, PF::CMYK16, PF::CMYKFloat>(pairs);
    addViewPairs<PF::BGRA8, PF::LabExtra8, PF::LabExtra16, PF::LabExtraFloat, PF::GrayExtra8, PF::GrayExtra16,
                 PF::GrayExtraFloat, PF::RGBExtra8, PF::RGBExtra16, PF::RGBExtraFloat, PF::CMYKExtra8,
                 PF::CMYKExtra16, PF::CMYKExtraFloat>(pairs);
    ASSERT_EQ(pairs.size(), 24u);
    for (const ViewPair& pair : pairs) {
        SCOPED_TRACE(testing::Message() << std::hex << "0x" << pair.input << " -> 0x" << pair.output);
        const SmartPtr<cXForm> xform = transformFor(pair.input, pair.output);
        const SmartPtr<cProcessing> kernel(pair.make(xform));
        const SmartPtr<cProcessing> generic = cDefCMMProcessing::Create(xform);
        ASSERT_TRUE(generic);
        expectSameBytes(*kernel, *generic, pair.input, pair.output);
    }
}

TEST(StaticKernels, PrecalculatedTransformsToo)
{
    // The loop is the same whatever the routine; one precalculated pair per
    // input space makes sure of it with the routines the cache hands out.
    for (CMM_PF input : {PF::Lab16, PF::GrayExtra8, PF::RGB8, PF::CMYKExtra16}) {
        SCOPED_TRACE(testing::Message() << std::hex << "0x" << input);
        const SmartPtr<cXForm> xform = transformFor(input, PF::RGBExtra8, {});
        const SmartPtr<cProcessing> selected = GetXFormProcessing(xform);
        const SmartPtr<cProcessing> generic = cDefCMMProcessing::Create(xform);
        ASSERT_TRUE(selected && generic);
        ASSERT_FALSE(isGeneric(selected));
        expectSameBytes(*selected, *generic, input, PF::RGBExtra8);
    }
}

TEST(StaticKernels, OneConverterServesSeveralThreadsAtOnce)
{
    for (CMM_PF output : {PF::CMYKExtra16, PF::BGRA8}) {
        SCOPED_TRACE(testing::Message() << std::hex << "0x" << output);
        const SmartPtr<cProcessing> converter = GetXFormProcessing(transformFor(PF::RGBExtra8, output, {}));
        ASSERT_TRUE(converter);
        constexpr int kThreads = 4;
        constexpr int kCount = 20000;
        // together gets its full size up front, so each thread assigns to an element of its own
        // and the outer vector does not move meanwhile.
        std::vector<std::vector<unsigned char>> inputs, alone, together(kThreads);
        for (int t = 0; t < kThreads; ++t) {
            inputs.push_back(randomPixels(PF::RGBExtra8, kCount, 100u + unsigned(t)));
            alone.push_back(convert(*converter, inputs.back(), kCount, output));
        }
        std::vector<std::thread> threads;
        // t is captured by value because the loop changes it while earlier threads may still be
        // starting; the other captures outlive the join below.
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back(
                [&, t] { together[size_t(t)] = convert(*converter, inputs[size_t(t)], kCount, output); });
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(together, alone);
    }
}

} // namespace

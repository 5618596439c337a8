// The pixel-format converters on 16 megapixels, converted in runs of 64 and
// of 4096 pixels as storage and the view call them: RGB8 to RGBA8 (static
// kernel), RGB8 to BGRA8 (generic converter), CMYK16 to RGB8 (static) and
// float Lab to RGB8 (generic). Each figure is printed in nanoseconds per
// pixel, as the ratio of the static kernel to the generic converter of the
// same codes, and as the ratio of the whole conversion to the transform's
// routine alone on already unpacked pixels, measured in the same run.
//
// "plain" is the same converter run pixel by pixel through the per-pixel
// routine (the form whose bytes the converters keep); "gain" is plain time
// over the converter's time on one core. These per-core figures are the
// thread's processor time, which a busy machine disturbs less than the
// clock. Last, each case converts a 24 MP image on all cores (pieces in
// parallel) and on one, by the clock, as ratios to memcpy of the image.

// Before any Qt header: Qt's "emit" keyword macro breaks oneTBB's headers.
#include <tbb/info.h>
#include <tbb/task_arena.h>

#include "BenchTiming.h"

#include "cmm/ProfileRegistry.h"
#include "cmm/Ipol3DAvx2.h"
#include "cmm/XForm.h"
#include "colorconv/ConversionLoop.h"
#include "colorconv/ConverterSelection.h"
#include "colorconv/DynamicProcessor.h"
#include "colorconv/ParallelConversion.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

using namespace Tavil;
using namespace Tavil::CMM;
using Tavil::DataStorage::cDefCMMProcessing;

namespace {

constexpr int kTotalPixels = 16 * 1024 * 1024;
// The pixels of one pass; the passes repeat until 16 MP are converted.
constexpr int kPassPixels = 1024 * 1024;
constexpr int kRuns = 3;

struct Case {
    const char* name;
    const char* profileIn;
    uint32_t codeIn;
    const char* profileOut;
    uint32_t codeOut;
};

/// The plain form of a converter: the same sides, pixel by pixel through
/// the per-pixel routine.
class PlainConverter final : public cProcessing {
public:
    explicit PlainConverter(const SmartPtr<cXForm>& xform)
        : cProcessing(xform), m_in(xform->GetInputFormat()), m_out(xform->GetOutputFormat())
    {
    }
    void Do(const void* source, void* destination, int count) const override
    {
        DataStorage::ConvDetail::convertPixelByPixel(m_in, m_out, source, destination, count, *GetXForm());
    }

private:
    DataStorage::ConvDetail::sInputConv m_in;
    DataStorage::ConvDetail::sOutputConv m_out;
};

/// The plain form of a static kernel: its compile-time sides, pixel by pixel.
template <CMM_PF In, CMM_PF Out>
class PlainStaticConverter final : public cProcessing {
public:
    explicit PlainStaticConverter(const SmartPtr<cXForm>& xform) : cProcessing(xform) {}
    void Do(const void* source, void* destination, int count) const override
    {
        DataStorage::ConvDetail::convertPixelByPixel(DataStorage::ConvDetail::tInputConv<In>(),
                                                     DataStorage::ConvDetail::tOutputConv<Out>(), source,
                                                     destination, count, *GetXForm());
    }
};

SmartPtr<cProcessing> plainOf(const Case& c, const SmartPtr<cXForm>& xform, bool isStatic)
{
    if (isStatic && c.codeIn == PF::RGB8 && c.codeOut == PF::RGBExtra8)
        return new PlainStaticConverter<PF::RGB8, PF::RGBExtra8>(xform);
    if (isStatic && c.codeIn == PF::CMYK16 && c.codeOut == PF::RGB8)
        return new PlainStaticConverter<PF::CMYK16, PF::RGB8>(xform);
    return new PlainConverter(xform);
}

SmartPtr<cXForm> transformOf(const Case& c)
{
    auto* registry = DataStorage::ManagerCMM_Profile();
    const auto in = registry->Get(QString::fromLatin1(c.profileIn));
    const auto out = registry->Get(QString::fromLatin1(c.profileOut));
    return SmartPtr<cXForm>(new cXForm(in.get(), c.codeIn, out.get(), c.codeOut, icPerceptual, XFormFlags()));
}

std::vector<unsigned char> inputPixels(uint32_t code)
{
    std::mt19937 random(11);
    std::vector<unsigned char> bytes(size_t(PF::pixelSizeOf(code)) * kPassPixels);
    if (PF::bytesField(code) == PF::BytesFloat) {
        std::uniform_real_distribution<float> value(0.0f, 1.0f);
        auto* samples = reinterpret_cast<float*>(bytes.data());
        for (size_t i = 0; i < bytes.size() / 4; ++i)
            samples[i] = value(random);
    } else {
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(random());
    }
    return bytes;
}

/// Nanoseconds per pixel of converting 16 MP in runs of `run` pixels.
double convertNs(const cProcessing& converter, const Case& c, int run)
{
    const std::vector<unsigned char> input = inputPixels(c.codeIn);
    std::vector<unsigned char> output(size_t(PF::pixelSizeOf(c.codeOut)) * kPassPixels);
    const size_t inStride = size_t(PF::pixelSizeOf(c.codeIn)) * size_t(run);
    const size_t outStride = size_t(PF::pixelSizeOf(c.codeOut)) * size_t(run);
    const double ms = Bench::bestCpuMilliseconds(kRuns, [&] {
        for (int pass = 0; pass < kTotalPixels / kPassPixels; ++pass)
            for (int i = 0; i < kPassPixels / run; ++i)
                converter.Do(input.data() + size_t(i) * inStride, output.data() + size_t(i) * outStride, run);
        Bench::keep(output.data());
    });
    return ms * 1e6 / kTotalPixels;
}

/// Nanoseconds per pixel of the transform's routine alone, on pixels already
/// unpacked into working samples.
double routineNs(const cXForm& xform)
{
    std::mt19937 random(11);
    std::vector<uint16_t> working(size_t(4) * kPassPixels);
    for (uint16_t& w : working)
        w = static_cast<uint16_t>(random());
    const cXForm::Routine routine = xform.GetRoutine();
    const double ms = Bench::bestCpuMilliseconds(kRuns, [&] {
        uint16_t out[16] = {};
        unsigned sum = 0;
        for (int pass = 0; pass < kTotalPixels / kPassPixels; ++pass)
            for (int i = 0; i < kPassPixels; ++i) {
                (xform.*routine)(working.data() + size_t(4) * size_t(i), out);
                sum += out[0];
            }
        Bench::keep(&sum);
    });
    return ms * 1e6 / kTotalPixels;
}

/// A 24 MP image converted in one call on all cores and in one thread, as
/// ratios to memcpy of its output bytes.
void reportImage(const cProcessing& converter, const Case& c)
{
    constexpr int64_t imagePixels = 6000 * 4000;
    std::vector<unsigned char> input(size_t(PF::pixelSizeOf(c.codeIn)) * imagePixels);
    const std::vector<unsigned char> pass = inputPixels(c.codeIn);
    for (size_t i = 0; i < input.size(); i += pass.size())
        std::memcpy(input.data() + i, pass.data(), std::min(pass.size(), input.size() - i));
    const size_t outputBytes = size_t(PF::pixelSizeOf(c.codeOut)) * imagePixels;
    std::vector<unsigned char> output(outputBytes), copy(outputBytes);
    const double memcpyMs = Bench::bestMilliseconds(kRuns, [&] {
        std::memcpy(copy.data(), input.data(), std::min(input.size(), outputBytes));
        Bench::keep(copy.data());
    });
    const auto convertWith = [&](int threads) {
        tbb::task_arena arena(threads);
        return Bench::bestMilliseconds(kRuns, [&] {
            arena.execute([&] { DataStorage::DoParallel(converter, input.data(), output.data(), imagePixels); });
            Bench::keep(output.data());
        });
    };
    const int cores = tbb::info::default_concurrency();
    const double allCores = convertWith(cores);
    const double oneCore = convertWith(1);
    std::printf("%-24s 24 MP  %d cores %8.1f ms = %6.1fx memcpy (%.1f ms), 1 core %8.1f ms = %6.1fx memcpy, "
                "scaling %.2fx\n",
                c.name, cores, allCores, allCores / memcpyMs, memcpyMs, oneCore, oneCore / memcpyMs,
                oneCore / allCores);
}

void report(const Case& c)
{
    const SmartPtr<cXForm> xform = transformOf(c);
    const SmartPtr<cProcessing> selected = DataStorage::GetXFormProcessing(xform);
    const SmartPtr<cProcessing> generic = cDefCMMProcessing::Create(xform);
    if (!selected || !generic) {
        std::printf("%-24s no converter\n", c.name);
        return;
    }
    const bool isStatic = dynamic_cast<const cDefCMMProcessing*>(selected.get()) == nullptr;
    const SmartPtr<cProcessing> plain = plainOf(c, xform, isStatic);
    const double routine = routineNs(*xform);
    for (int run : {64, 4096}) {
        const double total = convertNs(*selected, c, run);
        const double plainTotal = convertNs(*plain, c, run);
        std::printf("%-24s run %4d  %s %6.2f ns/px   plain %6.2f ns/px   gain %5.2fx", c.name, run,
                    isStatic ? "static " : "generic", total, plainTotal, plainTotal / total);
        if (isStatic)
            std::printf("   static/generic %.2f", total / convertNs(*generic, c, run));
        std::printf("   total/transform-only %.2f (%.2f ns/px)\n", total / routine, routine);
    }
    reportImage(*selected, c);
}

} // namespace

int main()
{
    const Case cases[] = {
        {"RGB8 -> RGBA8", "*sRGB", PF::RGB8, "*sRGB", PF::RGBExtra8},
        {"RGB8 -> BGRA8", "*sRGB", PF::RGB8, "*sRGB", PF::BGRA8},
        {"CMYK16 -> RGB8", "*CMYK", PF::CMYK16, "*sRGB", PF::RGB8},
        {"float Lab -> RGB8", "*Lab", PF::LabFloat, "*sRGB", PF::RGB8},
    };
    std::printf("table runs: %s\n",
                Tavil::CMM::Avx2::Available() ? "AVX2, 8 pixels at once" : "SSE2, 4 pixels at once");
    for (const Case& c : cases)
        report(c);
    return 0;
}

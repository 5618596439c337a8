// Colour transforms on a 24-megapixel 8-bit image through the engine's own
// converter: sRGB to a LUT-based RGB profile and CMYK to sRGB, each through
// the precalculated device link and stage by stage, plus the time to build
// each transform. Throughput is printed in megapixels per second and as a
// ratio to memcpy of the same bytes measured in the same run.
//
// The device link is timed three ways: pixel by pixel through the per-pixel
// routine (the plain form, whose bytes the converter keeps) and staged as
// the converter runs it, both on one core by the thread's processor time
// ("gain" is their ratio); and staged on all cores by the clock, the image
// cut into pieces converted in parallel. Where the processor has AVX2 the
// staged form is timed once more with SSE2 only.

// Before any Qt header: Qt's "emit" keyword macro breaks oneTBB's headers.
#include <tbb/info.h>
#include <tbb/task_arena.h>

#include "BenchTiming.h"
#include "cmm/InternalProcessing.h"
#include "cmm/Profile.h"
#include "cmm/Ipol3DAvx2.h"
#include "cmm/XForm.h"
#include "colorconv/ParallelConversion.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

using namespace Tavil;
using namespace Tavil::CMM;

namespace {

constexpr int Width = 6000;
constexpr int Height = 4000;
constexpr int Pixels = Width * Height;
constexpr uint32_t RGB8 = 0x60019;
constexpr uint32_t CMYK8 = 0x80021;
constexpr uint32_t RGB16 = 0x6001A;
constexpr uint32_t Lab16 = 0x4001A;

/// Smooth gradients with a little noise, so that neighbouring pixels share
/// table cells as in photographs.
std::vector<uint8_t> photoLike(int channels)
{
    std::mt19937 random(7);
    std::vector<uint8_t> image(size_t(Pixels) * size_t(channels));
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            for (int c = 0; c < channels; ++c) {
                const int v = (x * (3 + c) / 16 + y * (5 + 2 * c) / 24 + int(random() % 6)) % 256;
                image[(size_t(y) * Width + size_t(x)) * size_t(channels) + size_t(c)] = uint8_t(v);
            }
    return image;
}

/// An RGB output profile of tables only, sampled from a wide-gamut
/// matrix/TRC profile with gamma 1.8.
cProfile::ptr_t lutRgbProfile()
{
    const sCIExyY d50{0.3457f, 0.3585f, 1.0f};
    const sCIExyYTriple primaries{{0.68f, 0.31f, 1}, {0.21f, 0.71f, 1}, {0.15f, 0.06f, 1}};
    const cGammaTable curves[3] = {cGammaTable(1024, 1.8f), cGammaTable(1024, 1.8f), cGammaTable(1024, 1.8f)};
    const cProfile::ptr_t shaper = cProfile::CreateRGB(&d50, &primaries, curves);
    const cProfile::ptr_t lab = cProfile::CreateLab();
    if (!shaper || !lab)
        return nullptr;
    cLUT toPCS, toDevice;
    cXForm(shaper.get(), RGB16, lab.get(), Lab16, icPerceptual, XForm_NoPrecalculation)
        .PrecalculateDeviceLink(toPCS, XFormFlags());
    cXForm(lab.get(), Lab16, shaper.get(), RGB16, icPerceptual, XForm_NoPrecalculation)
        .PrecalculateDeviceLink(toDevice, XFormFlags());
    cProfile::ptr_t p(new cProfile);
    p->SetDeviceClass(icSigOutputClass);
    p->SetColorSpace(icSigRgbData);
    p->SetPCS(icSigLabData);
    p->SetTag(icSigAToB0Tag, toPCS);
    p->SetTag(icSigBToA0Tag, toDevice);
    return p;
}

/// The converter's plain form: the same adapters, pixel by pixel.
class PlainProcessing final : public cProcessing {
public:
    explicit PlainProcessing(const cXForm::ptr_t& xform)
        : cProcessing(xform), m_processor(xform->GetInputFormat(), xform->GetOutputFormat())
    {
    }
    void Do(const void* source, void* destination, int count) const override
    {
        m_processor._DoPixelByPixel(source, destination, count, *GetXForm(), GetXForm()->GetRoutine());
    }

private:
    tDynamicProcessor<Detail::sInputConv, Detail::sOutputConv> m_processor;
};

/// Best processor time of converting the image in runs of one tile (4096
/// pixels), as storage converts it.
double cpuSeconds(const cProcessing& converter, const std::vector<uint8_t>& image, std::vector<uint8_t>& result,
                  int inputChannels, int outputChannels)
{
    constexpr int run = 4096;
    return Bench::bestCpuMilliseconds(3, [&] {
               for (int i = 0; i < Pixels; i += run)
                   converter.Do(image.data() + size_t(i) * size_t(inputChannels),
                                result.data() + size_t(i) * size_t(outputChannels), std::min(run, Pixels - i));
               Bench::keep(result.data());
           })
           / 1e3;
}

cProfile::ptr_t cmykProfile()
{
    if (cProfile::ptr_t builtIn = cProfile::Create_CMYK())
        return builtIn;
    cProfile::ptr_t installed(new cProfile);
    if (installed->Load(QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc")))
        return installed;
    return nullptr;
}

void runCase(const char* name, const cProfile* input, uint32_t inputCode, const cProfile* output, uint32_t outputCode,
             int inputChannels, int outputChannels)
{
    const std::vector<uint8_t> image = photoLike(inputChannels);
    std::vector<uint8_t> result(size_t(Pixels) * size_t(outputChannels));
    const double memcpySeconds =
        Bench::bestSeconds(3, [&] { std::memcpy(result.data(), image.data(), std::min(image.size(), result.size())); });
    std::printf("%s\n  baseline memcpy of the image: %.1f ms\n", name, memcpySeconds * 1e3);

    double precalculatedMPs = 0.0;
    for (const auto& [label, flags] : {std::pair{"device link", XFormFlags()},
                                       std::pair{"stage by stage", XFormFlags(XForm_NoPrecalculation)}}) {
        cXForm::ptr_t xform;
        const double build = Bench::bestSeconds(1,
            [&] { xform.reset(new cXForm(input, inputCode, output, outputCode, icPerceptual, flags)); });
        if (!xform->IsValid()) {
            std::printf("  %s: transform not valid\n", label);
            continue;
        }
        const cInternalProcessing converter(xform);
        if (flags.testFlag(XForm_NoPrecalculation)) {
            // The slow path converts once.
            const double run = Bench::bestSeconds(1, [&] { converter.Do(image.data(), result.data(), Pixels); });
            std::printf("  %-15s build %8.2f ms, convert %8.1f ms = %6.1f MP/s, %5.1fx memcpy time, "
                        "device link %.1fx faster\n",
                        label, build * 1e3, run * 1e3, Pixels / run / 1e6, run / memcpySeconds,
                        precalculatedMPs / (Pixels / run / 1e6));
            continue;
        }
        const PlainProcessing plain(xform);
        const double plainRun = cpuSeconds(plain, image, result, inputChannels, outputChannels);
        const double stagedRun = cpuSeconds(converter, image, result, inputChannels, outputChannels);
        const int cores = tbb::info::default_concurrency();
        tbb::task_arena arena(cores);
        const double parallelRun = Bench::bestSeconds(3, [&] {
            arena.execute([&] { DataStorage::DoParallel(converter, image.data(), result.data(), Pixels); });
        });
        precalculatedMPs = Pixels / stagedRun / 1e6;
        std::printf("  %-15s build %8.2f ms\n", label, build * 1e3);
        std::printf("    1 core, plain   %8.1f ms = %6.1f MP/s, %5.1fx memcpy time\n", plainRun * 1e3,
                    Pixels / plainRun / 1e6, plainRun / memcpySeconds);
        std::printf("    1 core, staged  %8.1f ms = %6.1f MP/s, %5.1fx memcpy time, gain %.2fx\n", stagedRun * 1e3,
                    precalculatedMPs, stagedRun / memcpySeconds, plainRun / stagedRun);
        std::printf("    %d cores, staged %7.1f ms = %6.1f MP/s, %5.1fx memcpy time, %.2fx one core\n", cores,
                    parallelRun * 1e3, Pixels / parallelRun / 1e6, parallelRun / memcpySeconds,
                    stagedRun / parallelRun);
        if (Avx2::Available()) {
            // What the wider vectors bring on this processor.
            const int lanes = cIpol3D::SetRunLanes(4);
            const double sse2Run = cpuSeconds(converter, image, result, inputChannels, outputChannels);
            cIpol3D::SetRunLanes(lanes);
            std::printf("    1 core, SSE2    %8.1f ms = %6.1f MP/s, gain %.2fx; AVX2 %.2fx the SSE2 speed\n",
                        sse2Run * 1e3, Pixels / sse2Run / 1e6, plainRun / sse2Run, sse2Run / stagedRun);
        }
    }
}

} // namespace

int main()
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t lutRgb = lutRgbProfile();
    if (!srgb || !lutRgb) {
        std::printf("built-in profiles unavailable\n");
        return 1;
    }
    std::printf("table runs: %s\n", Avx2::Available() ? "AVX2, 8 pixels at once" : "SSE2, 4 pixels at once");
    runCase("sRGB -> LUT-based RGB, 24 MP 8-bit", srgb.get(), RGB8, lutRgb.get(), RGB8, 3, 3);

    const cProfile::ptr_t cmyk = cmykProfile();
    if (!cmyk) {
        std::printf("CMYK -> sRGB skipped: no CMYK profile available\n");
        return 0;
    }
    runCase("CMYK -> sRGB, 24 MP 8-bit", cmyk.get(), CMYK8, srgb.get(), RGB8, 4, 3);
    return 0;
}

// The pixel-format converters on 16 megapixels, converted in runs of 64 and
// of 4096 pixels as storage and the view call them: RGB8 to RGBA8 (static
// kernel), RGB8 to BGRA8 (generic converter), CMYK16 to RGB8 (static) and
// float Lab to RGB8 (generic). Each figure is printed in nanoseconds per
// pixel, as the ratio of the static kernel to the generic converter of the
// same codes, and as the ratio of the whole conversion to the transform's
// routine alone on already unpacked pixels, measured in the same run.

#include "BenchTiming.h"

#include "cmm/ProfileRegistry.h"
#include "cmm/XForm.h"
#include "colorconv/ConverterSelection.h"
#include "colorconv/DynamicProcessor.h"

#include <QString>

#include <cstdint>
#include <cstdio>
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
    const double ms = Bench::bestMilliseconds(kRuns, [&] {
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
    const double ms = Bench::bestMilliseconds(kRuns, [&] {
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
    const double routine = routineNs(*xform);
    for (int run : {64, 4096}) {
        const double total = convertNs(*selected, c, run);
        std::printf("%-24s run %4d  %s %6.2f ns/px", c.name, run, isStatic ? "static " : "generic", total);
        if (isStatic)
            std::printf("   static/generic %.2f", total / convertNs(*generic, c, run));
        std::printf("   total/transform-only %.2f (%.2f ns/px)\n", total / routine, routine);
    }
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
    for (const Case& c : cases)
        report(c);
    return 0;
}

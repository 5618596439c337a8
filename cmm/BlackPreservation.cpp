// The black-preserving CMYK device link: pure black input stays pure black
// (K mapped through a K-to-K curve that matches lightness), other colours
// follow the full transform or keep the black plane within the ink limit.

#include "cmm/XForm.h"

#include "cmm/AuxTransform.h"
#include "cmm/Profile.h"
#include "cmm/Rounding.h"
#include "cmm/XFormTags.h"

#include <algorithm>
#include <memory>

namespace Tavil::CMM {

namespace {

constexpr uint32_t Cmyk16 = 0x80022;
constexpr uint32_t Lab16 = 0x4001A;
constexpr int KCurvePoints = 256;

/// The working record of the grid samplers.
struct sCargoBPP {
    std::unique_ptr<cAuxTransform> cmykToCmyk;
    std::unique_ptr<cAuxTransform> cmykToLab;
    cGammaTable kTone;
    cLUT outputToPCS;
    std::unique_ptr<cAuxTransform> outputToOutput;
    int maxTotalInk = 0;
};

int totalInk(const uint16_t* cmyk) { return int(cmyk[0]) + cmyk[1] + cmyk[2] + cmyk[3]; }

/// Lightness of pure K on `points` steps, as 0xFFFF - L (rising with K).
bool kToLightness(cGammaTable& curve, const cProfile* profile, const cProfile* lab, icRenderingIntent intent,
                  XFormFlags flags, int points)
{
    const cAuxTransform toLab(profile, Cmyk16, lab, Lab16, intent, flags | XForm_NoPrecalculation);
    if (!toLab.IsValid())
        return false;
    curve.Resize(static_cast<unsigned long>(points));
    for (int i = 0; i < points; ++i) {
        const uint16_t cmyk[4] = {0, 0, 0, roundClampU16(double(i) * 65535.0 / double(points - 1))};
        uint16_t measured[3] = {};
        toLab.Run(cmyk, measured);
        curve.Table()[size_t(i)] = uint16_t(0xFFFF - measured[0]);
    }
    return true;
}

/// Black ink only: pure K through the K curve, everything else as the full
/// transform makes it.
int sampleBlackInk(const uint16_t* in, uint16_t* out, void* data)
{
    const auto& cargo = *static_cast<const sCargoBPP*>(data);
    if (in[0] == 0 && in[1] == 0 && in[2] == 0) {
        out[0] = out[1] = out[2] = 0;
        out[3] = cargo.kTone.Eval016(in[3]);
        return 1;
    }
    cargo.cmykToCmyk->Run(in, out);
    return 1;
}

/// Black plane: also refine other colours to carry the mapped K, within the
/// output's total-ink limit.
int sampleBlackPlane(const uint16_t* in, uint16_t* out, void* data)
{
    const auto& cargo = *static_cast<const sCargoBPP*>(data);
    const uint16_t k = cargo.kTone.Eval016(in[3]);
    if (in[0] == 0 && in[1] == 0 && in[2] == 0) {
        out[0] = out[1] = out[2] = 0;
        out[3] = k;
        return 1;
    }
    cargo.cmykToCmyk->Run(in, out);
    if (out[3] == k)
        return 1;
    // Hold the mapped K and solve C, M, Y for the colour the input has.
    uint16_t target[4] = {};
    cargo.cmykToLab->Run(in, target);
    target[3] = k;
    uint16_t refined[4] = {out[0], out[1], out[2], out[3]};
    cargo.outputToPCS.EvalReverse(target, refined, out);
    const int sum = totalInk(refined);
    const int colour = int(refined[0]) + refined[1] + refined[2];
    if (sum > cargo.maxTotalInk && colour > 0) {
        const double factor = std::max(0.0, 1.0 - double(sum - cargo.maxTotalInk) / double(colour));
        for (int i = 0; i < 3; ++i)
            refined[i] = roundClampU16(double(refined[i]) * factor);
    }
    std::copy_n(refined, 4, out);
    return 1;
}

int measureInkLimit(const uint16_t* in, uint16_t* out, void* data)
{
    auto& cargo = *static_cast<sCargoBPP*>(data);
    uint16_t result[4] = {};
    cargo.outputToOutput->Run(in, result);
    cargo.maxTotalInk = std::max(cargo.maxTotalInk, totalInk(result));
    std::fill_n(out, 4, uint16_t(0));
    return 1;
}

} // namespace

void cXForm::BuildKToneCurve(cGammaTable& curve, const cProfile* input, const cProfile* output, const cProfile* lab,
                             int points) const
{
    if (m_inputColorSpace != icSigCmykData || m_outputColorSpace != icSigCmykData)
        return;
    cGammaTable inputCurve, outputCurve;
    if (points < 2 || !kToLightness(inputCurve, input, lab, m_intent, m_flags, points)
        || !kToLightness(outputCurve, output, lab, m_intent, m_flags, points)) {
        curve = cGammaTable();
        return;
    }
    curve.Join(inputCurve, outputCurve);
    // A lightness that does not fall with K cannot be matched.
    if (!curve.IsMonotonic())
        curve = cGammaTable();
}

void cXForm::PrecalculateBlackPreservingDeviceLink(cLUT& lut, const cProfile* input, const cProfile* output,
                                                   const cProfile* lab, XFormFlags flags) const
{
    const XFormFlags subFlags = m_flags.testFlag(XForm_BlackPointCompensation)
                                    ? XForm_NoPrecalculation | XForm_BlackPointCompensation
                                    : XFormFlags(XForm_NoPrecalculation);
    sCargoBPP cargo;
    const cLUT* outputTable = nullptr;
    if (!output->GetTag(XFormTags::DeviceToPCS[m_intent], outputTable) || !outputTable->IsPresent())
        return;
    cargo.outputToPCS = *outputTable;

    BuildKToneCurve(cargo.kTone, input, output, lab, KCurvePoints);
    if (cargo.kTone.Size() == 0)
        return;

    cargo.cmykToCmyk = std::make_unique<cAuxTransform>(input, Cmyk16, output, Cmyk16, m_intent, subFlags);
    cargo.cmykToLab = std::make_unique<cAuxTransform>(input, Cmyk16, lab, Lab16, m_intent, subFlags);
    cargo.outputToOutput =
        std::make_unique<cAuxTransform>(output, Cmyk16, output, Cmyk16, m_intent, XForm_NoPrecalculation);
    if (!cargo.cmykToCmyk->IsValid() || !cargo.cmykToLab->IsValid() || !cargo.outputToOutput->IsValid())
        return;

    if (!lut.Construct3DGrid(ReasonableGridpointsByColorspace(m_inputColorSpace, flags), 4, 4, false))
        return;
    const bool inkOnly = currentPreserveStrategy() == PreserveBlackInk;
    if (!lut.Sample3DGrid(&measureInkLimit, &cargo, eSampler_Flags())
        || !lut.Sample3DGrid(inkOnly ? &sampleBlackInk : &sampleBlackPlane, &cargo, eSampler_Flags()))
        lut = cLUT();
}

} // namespace Tavil::CMM

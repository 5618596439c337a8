// Precalculating a transform into one device-link table.

#include "cmm/XForm.h"

#include "cmm/InternalProcessing.h"
#include "cmm/Profile.h"

namespace Tavil::CMM {

namespace {

/// n plain 16-bit channels, no colour space, no extras.
uint32_t plainCode(int channels) { return uint32_t(channels & 0xF) << 3 | 2u; }

} // namespace

int ReasonableGridpointsByColorspace(icColorSpaceSignature space, XFormFlags flags)
{
    const int n = ChannelsOf(space);
    if (flags.testFlag(XForm_HighResPrecalc))
        return n > 4 ? 7 : n == 4 ? 23 : 49;
    if (flags.testFlag(XForm_LowResPrecalc))
        return n > 4 ? 6 : n == 4 ? 17 : n == 1 ? 33 : 17;
    return n > 4 ? 7 : n == 4 ? 17 : 33;
}

void cXForm::PrecalculateDeviceLink(cLUT& lut, XFormFlags flags) const
{
    const int inputs = ChannelsOf(m_inputColorSpace);
    const int outputs = ChannelsOf(m_outputColorSpace);
    if (!lut.Construct3DGrid(ReasonableGridpointsByColorspace(m_inputColorSpace, flags), inputs, outputs, false)) {
        lut = cLUT();
        return;
    }
    // Plain channels on both sides and no gamut alarm: the table holds the
    // colours themselves. Nothing of this transform changes, so other
    // threads may use it meanwhile.
    const cInternalProcessing converter(this, plainCode(inputs), plainCode(outputs), &cXForm::EvalWithoutAlarm);
    if (!flags.testFlag(XForm_NoPrelinearization)) {
        const cProcessing* chain[1] = {&converter};
        lut.ComputePrelinearizationTables(chain, 1);
    }
    const bool sampled = lut.Sample3DGrid(
        [&converter](const uint16_t* in, uint16_t* out) {
            converter.Do(in, out, 1);
            return 1;
        },
        lut.SamplerFlags());
    if (!sampled)
        lut = cLUT();
}

void cXForm::FixWhiteMisalignment(const cProfile* proof)
{
    if (!m_deviceLink.IsPresent() || m_intent == icAbsoluteColorimetric)
        return;
    if (proof && m_proofingIntent == icAbsoluteColorimetric)
        return;
    const uint16_t* inputWhite = nullptr;
    const uint16_t* outputWhite = nullptr;
    const int inputs = EndPointsBySpace(m_inputColorSpace, &inputWhite, nullptr);
    const int outputs = EndPointsBySpace(m_outputColorSpace, &outputWhite, nullptr);
    if (inputs == 0 || outputs == 0)
        return;
    // Pure white must land exactly on white, whatever the sampling made of it.
    m_deviceLink.PatchLUT(inputWhite, outputWhite, outputs, inputs);
}

void cXForm::SetPrecalculatedTransform()
{
    if (m_flags.testFlag(XForm_GamutCheck) && m_deviceGamutLUT.IsPresent()) {
        m_routine = &cXForm::DoPrecalGamutCheck;
        return;
    }
    m_routine = &cXForm::DoPrecalc;
    if (m_deviceLink.GetEvaluator() != &cLUT::EvalLUT_CLUT)
        return;
    // A plain table: call its interpolation directly, without the LUT's
    // dispatch.
    if (m_deviceLink.ClutRoutine() == &cIpol3D::Eval3Inputs)
        m_routine = &cXForm::DoPrecalc3Inputs;
    else if (m_deviceLink.ClutRoutine() == &cIpol3D::EvalTetrahedral16)
        m_routine = &cXForm::DoPrecalcTetra16;
}

} // namespace Tavil::CMM

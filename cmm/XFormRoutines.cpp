// The per-pixel routines of a transform and its stage routines.

#include "cmm/XForm.h"

#include <algorithm>

namespace Tavil::CMM {

namespace {

/// A PCS stage that saturated on every component has no colour left to
/// render: the pixel becomes the output white.
bool saturated(const uint16_t* pcs) { return pcs[0] == 0xFFFF && pcs[1] == 0xFFFF && pcs[2] == 0xFFFF; }

} // namespace

void cXForm::writeOutputWhite(uint16_t* out) const
{
    // Four words at least (the widest space with a white), all channels of a
    // wider output; the table is padded, so this never reads past it.
    const int words = std::min(std::max(4, ChannelsOf(m_outputColorSpace)), int(m_outputWhite.size()));
    std::copy_n(m_outputWhite.begin(), words, out);
}

void cXForm::evalNormal(const uint16_t* in, uint16_t* out, bool gamutCheck) const
{
    uint16_t p[cLUT::MaxChannels] = {}; // a table with fewer than three outputs leaves the rest 0
    uint16_t q[cLUT::MaxChannels];
    uint16_t r[cLUT::MaxChannels];
    (this->*m_inputStage)(in, p);

    const uint16_t* current = p;
    if (m_conversion1.IsSet()) {
        m_conversion1.Eval(p, q);
        if (saturated(q)) {
            writeOutputWhite(out);
            return;
        }
        current = q;
    }
    if (gamutCheck && m_pcsGamutLUT.IsPresent()) {
        uint16_t weight[cLUT::MaxChannels];
        m_pcsGamutLUT.Eval(current, weight);
        if (weight[0] != 0) {
            writeAlarm(out);
            return;
        }
    }
    if (m_previewLUT.IsPresent()) {
        m_previewLUT.Eval(current, r);
        std::copy_n(r, 3, q);
        current = q;
    }
    if (m_conversion2.IsSet()) {
        if (saturated(current)) {
            writeOutputWhite(out);
            return;
        }
        m_conversion2.Eval(current, r);
        current = r;
    }
    (this->*m_outputStage)(current, out);
}

void cXForm::DoNormal(const uint16_t* in, uint16_t* out) const { evalNormal(in, out, true); }

void cXForm::DoMatrixShaper(const uint16_t* in, uint16_t* out) const { m_joinedShaper.Eval(in, out); }

void cXForm::DoPrecalc(const uint16_t* in, uint16_t* out) const { m_deviceLink.Eval(in, out); }

void cXForm::DoPrecalc3Inputs(const uint16_t* in, uint16_t* out) const
{
    m_deviceLink.Interpolator().Eval3Inputs(in, out, m_deviceLink.Grid().data());
}

void cXForm::DoPrecalcTetra16(const uint16_t* in, uint16_t* out) const
{
    m_deviceLink.Interpolator().EvalTetrahedral16(in, out, m_deviceLink.Grid().data());
}

int cXForm::RunOutputs() const
{
    const bool precalculated = m_routine == &cXForm::DoPrecalc || m_routine == &cXForm::DoPrecalc3Inputs
                               || m_routine == &cXForm::DoPrecalcTetra16;
    return precalculated ? m_deviceLink.RunOutputs() : 0;
}

void cXForm::EvalRun(const uint16_t* in, int inStride, uint16_t* out, int outStride, int count) const
{
    m_deviceLink.EvalRun(in, inStride, out, outStride, count);
}

void cXForm::DoPrecalGamutCheck(const uint16_t* in, uint16_t* out) const
{
    uint16_t weight[cLUT::MaxChannels];
    m_deviceGamutLUT.Eval(in, weight);
    if (weight[0] != 0)
        writeAlarm(out);
    else
        m_deviceLink.Eval(in, out);
}

void cXForm::EvalWithoutAlarm(const uint16_t* in, uint16_t* out) const
{
    if (m_routine == &cXForm::DoNormal)
        evalNormal(in, out, false);
    else if (m_routine == &cXForm::DoPrecalGamutCheck)
        m_deviceLink.Eval(in, out);
    else if (m_routine)
        (this->*m_routine)(in, out);
}

void cXForm::LUTtoPCS(const uint16_t* in, uint16_t* out) const { m_inputLUT.Eval(in, out); }

void cXForm::PCStoLUT(const uint16_t* in, uint16_t* out) const { m_outputLUT.Eval(in, out); }

void cXForm::ShaperMatrixToPCS(const uint16_t* in, uint16_t* out) const { m_inputShaper.Eval(in, out); }

void cXForm::PCStoShaperMatrix(const uint16_t* in, uint16_t* out) const { m_outputShaper.Eval(in, out); }

} // namespace Tavil::CMM

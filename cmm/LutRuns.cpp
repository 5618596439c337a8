// Runs of pixels through a bare CLUT or through input curves and a CLUT:
// the curves of a block of pixels are evaluated into a staging block, which
// the interpolation's run form then reads. Same words as Eval, pixel for
// pixel.

#include "cmm/Lut.h"

#include <algorithm>

namespace Tavil::CMM {

namespace {

/// Pixels whose curved inputs are staged at once: a few kilobytes of stack.
constexpr int StagedPixels = 64;

} // namespace

int cLUT::RunOutputs() const
{
    const uint32_t flags = m_flags.toInt();
    const bool shape = flags == LUT_HasCLUT || flags == (LUT_HasInputCurves | LUT_HasCLUT);
    const bool routine = m_clutRoutine == &cIpol3D::Eval3Inputs || m_clutRoutine == &cIpol3D::EvalTetrahedral16
                         || m_clutRoutine == &cIpol3D::Eval4Inputs;
    return shape && routine && m_evaluator ? m_outputs : 0;
}

void cLUT::clutRun(const uint16_t* in, int inStride, uint16_t* out, int outStride, int count) const
{
    if (m_clutRoutine == &cIpol3D::EvalTetrahedral16)
        m_clut.EvalTetrahedral16Run(in, inStride, out, outStride, count, m_grid.data());
    else if (m_clutRoutine == &cIpol3D::Eval3Inputs)
        m_clut.Eval3InputsRun(in, inStride, out, outStride, count, m_grid.data());
    else if (m_clutRoutine == &cIpol3D::Eval4Inputs)
        m_clut.Eval4InputsRun(in, inStride, out, outStride, count, m_grid.data());
}

void cLUT::EvalRun(const uint16_t* in, int inStride, uint16_t* out, int outStride, int count) const
{
    if (!(m_flags & LUT_HasInputCurves)) {
        clutRun(in, inStride, out, outStride, count);
        return;
    }
    const int inputs = m_inputs;
    uint16_t staged[StagedPixels * 4];
    for (int done = 0; done < count; done += StagedPixels) {
        const int n = std::min(StagedPixels, count - done);
        const uint16_t* from = in + done * inStride;
        for (int k = 0; k < n; ++k, from += inStride)
            for (int i = 0; i < inputs; ++i)
                staged[k * inputs + i] = m_inputCurves[size_t(i)].Eval016(from[i]);
        clutRun(staged, inputs, out + done * outStride, outStride, n);
    }
}

} // namespace Tavil::CMM

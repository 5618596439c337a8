// Walking, patching and inverting a cLUT's grid.

#include "cmm/Lut.h"

#include "cmm/ColorTypes.h"
#include "cmm/Rounding.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace Tavil::CMM {

bool cLUT::Sample3DGrid(Sampler sampler, void* cargo, eSampler_Flags flags)
{
    const int n = m_clut.GridPoints();
    if (!m_flags.testFlag(LUT_HasCLUT) || n <= 0 || m_outputs <= 0)
        return true;
    const size_t nodes = m_grid.size() / size_t(m_outputs);
    const bool undoInputCurves = flags.testFlag(Sampler_InputCurves);
    const bool outputCurves = flags.testFlag(Sampler_OutputCurves);
    const bool write = !flags.testFlag(Sampler_InspectOnly);

    uint16_t in[MaxChannels + 1] = {};
    uint16_t out[MaxChannels + 1] = {};
    for (size_t k = 0; k < nodes; ++k) {
        size_t rest = k;
        for (int i = m_inputs - 1; i >= 0; --i) {
            const int index = int(rest % size_t(n));
            rest /= size_t(n);
            in[i] = n > 1 ? roundClampU16(double(index) * 65535.0 / double(n - 1)) : 0;
            if (undoInputCurves)
                in[i] = cLinearIpol1D::evalReverse(in[i], m_inputCurves[i].Table().data(),
                                                   uint32_t(m_inputCurves[i].Size()));
        }
        uint16_t* node = m_grid.data() + k * size_t(m_outputs);
        for (int j = 0; j < m_outputs; ++j)
            out[j] = outputCurves ? m_outputCurves[j].Eval016(node[j]) : node[j];
        if (!sampler(in, out, cargo))
            return false;
        if (!write)
            continue;
        for (int j = 0; j < m_outputs; ++j)
            node[j] = outputCurves ? cLinearIpol1D::evalReverse(out[j], m_outputCurves[j].Table().data(),
                                                                uint32_t(m_outputCurves[j].Size()))
                                   : out[j];
    }
    return true;
}

void cLUT::PatchLUT(const uint16_t* in, const uint16_t* values, int count, int inputs)
{
    if (m_flags.testFlag(LUT_HasInputCurves) || !m_flags.testFlag(LUT_HasCLUT))
        return;
    const int offset = m_clut.PatchLUTIndex(in, inputs);
    if (offset < 0)
        return;
    const size_t end = size_t(offset) + size_t(std::max(count, 0));
    if (end > m_grid.size())
        return;
    std::copy(values, values + count, m_grid.begin() + offset);
}

namespace {

/// Lab of the LUT's output for three inputs in 0..1 and a fixed fourth.
sCIELab evalLab(const cLUT& lut, const float x[3], uint16_t k)
{
    uint16_t in[cLUT::MaxChannels] = {};
    uint16_t out[cLUT::MaxChannels] = {};
    for (int i = 0; i < 3; ++i)
        in[i] = roundClampU16(double(x[i]) * 65535.0);
    in[3] = k;
    lut.Eval(in, out);
    sCIELab lab;
    lab.SetFromFixed(out);
    return lab;
}

} // namespace

// Newton's method on f(x) = Lab(x) - target with a Jacobian by finite
// differences; keeps the best point seen and stops when the error stops
// falling.
float cLUT::EvalReverse(const uint16_t* lab, uint16_t* out, const uint16_t* hint) const
{
    // Beyond a routine, inversion needs three or four inputs and a Lab output.
    if (!IsPresent() || (m_inputs != 3 && m_inputs != 4) || m_outputs < 3) {
        qCritical("cLUT::EvalReverse, LUT is not valid\n");
        return 0.0f;
    }
    sCIELab target;
    target.SetFromFixed(lab);
    const uint16_t k = m_inputs == 4 ? lab[3] : 0;

    float x[3] = {0.3f, 0.3f, 0.3f};
    if (hint && hint[3] != 0)
        for (int i = 0; i < 3; ++i)
            x[i] = float(hint[i]) / 65535.0f;

    float lastError = 1e20f;
    float keptError = 0.0f;
    uint16_t kept[3] = {0, 0, 0};
    for (int iteration = 0; iteration < 30; ++iteration) {
        const sCIELab fx = evalLab(*this, x, k);
        const float error = fx.DeltaE(target);
        if (error >= lastError)
            break;
        for (int i = 0; i < 3; ++i)
            kept[i] = roundClampU16(double(x[i]) * 65535.0);
        keptError = error;

        mat33real_t jacobian;
        for (int i = 0; i < 3; ++i) {
            float moved[3] = {x[0], x[1], x[2]};
            const float step = x[i] >= 0.999f ? -0.001f : 0.001f;
            moved[i] += step;
            const sCIELab f2 = evalLab(*this, moved, k);
            jacobian[0][i] = (f2.L - fx.L) / step;
            jacobian[1][i] = (f2.a - fx.a) / step;
            jacobian[2][i] = (f2.b - fx.b) / step;
        }
        vec3real_t delta;
        if (!jacobian.solve(delta, {fx.L - target.L, fx.a - target.a, fx.b - target.b}))
            break;
        for (int i = 0; i < 3; ++i)
            x[i] = std::clamp(x[i] - delta[i], 0.0f, 1.0f);
        lastError = error;
    }
    for (int i = 0; i < 3; ++i)
        out[i] = kept[i];
    if (m_inputs == 4)
        out[3] = k;
    return keptError;
}

} // namespace Tavil::CMM

// Inverting a cLUT whose output is version-2 Lab.

#include "cmm/Lut.h"

#include "cmm/ColorTypes.h"
#include "cmm/Rounding.h"

#include <QtGlobal>

#include <algorithm>

namespace Tavil::CMM {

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

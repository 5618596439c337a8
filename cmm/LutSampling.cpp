// Walking and patching a cLUT's grid.

#include "cmm/Lut.h"

#include "cmm/Rounding.h"

#include <algorithm>

namespace Tavil::CMM {

// Calls the sampler once per grid node and stores what it leaves in out. A LUT without a grid
// counts as success. When the sampler returns 0 the walk ends with false, and nodes already
// written keep their new values.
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
        // Reads k as a number in base n with the last input as the lowest digit. With n = 33 and
        // three inputs, node 34 has the indices 0, 1, 1.
        for (int i = m_inputs - 1; i >= 0; --i) {
            const int index = int(rest % size_t(n));
            rest /= size_t(n);
            // Index 8 of 33 points gives 8 * 65535 / 32, rounded to 16384. A single point would
            // divide by zero, so it is placed at 0.
            in[i] = n > 1 ? roundClampU16(double(index) * 65535.0 / double(n - 1)) : 0;
            // The sampler then gets the value that the input curve maps onto this node.
            if (undoInputCurves)
                in[i] = cLinearIpol1D::evalReverse(in[i], m_inputCurves[i].Table().data(),
                                                   uint32_t(m_inputCurves[i].Size()));
        }
        uint16_t* node = m_grid.data() + k * size_t(m_outputs);
        // The sampler sees the node's present value, so it can adjust the grid as well as fill it.
        for (int j = 0; j < m_outputs; ++j)
            out[j] = outputCurves ? m_outputCurves[j].Eval016(node[j]) : node[j];
        if (!sampler(in, out, cargo))
            return false;
        if (!write)
            continue;
        // Stores the value that the output curve will turn back into the sampler's result.
        for (int j = 0; j < m_outputs; ++j)
            node[j] = outputCurves ? cLinearIpol1D::evalReverse(out[j], m_outputCurves[j].Table().data(),
                                                                uint32_t(m_outputCurves[j].Size()))
                                   : out[j];
    }
    return true;
}

// Overwrites count consecutive words, not nodes, starting at the node for in.
void cLUT::PatchLUT(const uint16_t* in, const uint16_t* values, int count, int inputs)
{
    // With input curves, in would no longer be a position on the grid.
    if (m_flags.testFlag(LUT_HasInputCurves) || !m_flags.testFlag(LUT_HasCLUT))
        return;
    const int offset = m_clut.PatchLUTIndex(in, inputs);
    if (offset < 0)
        return;
    const size_t end = size_t(offset) + size_t(std::max(count, 0));
    // A patch that would run past the end is dropped whole.
    if (end > m_grid.size())
        return;
    std::copy(values, values + count, m_grid.begin() + offset);
}

} // namespace Tavil::CMM

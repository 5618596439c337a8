// Grids of four to eight inputs are interpolated slice by slice: the first
// input picks two slices, each evaluated with one input fewer, and the two
// results are blended with the first input's fraction.

#include "cmm/Ipol3D.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace Tavil::CMM;

namespace {

struct Position {
    int node;
    int fraction;
};

Position locate(uint16_t v, int gridPoints)
{
    int64_t p = int64_t(v) * (gridPoints - 1);
    p += (p + 0x7FFF) / 0xFFFF;
    return {int(p >> 16), int(p & 0xFFFF)};
}

/// The same grid evaluated the long way: recursion down to a 3-input cell.
void sliced(const uint16_t* in, uint16_t* out, const uint16_t* grid, int inputs, int gridPoints, int outputs)
{
    if (inputs == 3) {
        const cIpol3D cell(gridPoints, 3, outputs, true);
        cell.EvalTetrahedral16(in, out, grid);
        return;
    }
    const cIpol3D shape(gridPoints, inputs, outputs, true);
    const int stride = shape.Stride(inputs - 1);
    const Position p = locate(in[0], gridPoints);
    uint16_t low[16], high[16];
    sliced(in + 1, low, grid + p.node * stride, inputs - 1, gridPoints, outputs);
    if (p.fraction == 0) {
        std::copy_n(low, outputs, out);
        return;
    }
    sliced(in + 1, high, grid + (p.node + 1) * stride, inputs - 1, gridPoints, outputs);
    for (int j = 0; j < outputs; ++j)
        out[j] = uint16_t(low[j] + int((int64_t(high[j] - low[j]) * p.fraction + 0x8000) >> 16));
}

} // namespace

TEST(LutInterpolation, ManyInputsBlendTwoSlicesOfOneInputFewer)
{
    std::mt19937 random(11);
    for (int inputs = 4; inputs <= 8; ++inputs) {
        const int gridPoints = inputs <= 5 ? 9 : 3;
        const int outputs = 3;
        SCOPED_TRACE(inputs);
        const cIpol3D ipol(gridPoints, inputs, outputs, true);
        std::vector<uint16_t> grid(size_t(cIpol3D::GridEntries(gridPoints, inputs, outputs, 1 << 24)));
        for (uint16_t& v : grid)
            v = uint16_t(random());
        const cIpol3D::Routine routine = ipol.CalcEvaluator();
        ASSERT_NE(routine, nullptr);
        for (int trial = 0; trial < 2000; ++trial) {
            uint16_t in[8];
            for (int i = 0; i < inputs; ++i)
                in[i] = trial % 7 == 0 ? uint16_t(0xFFFF * (random() % 2)) : uint16_t(random());
            uint16_t fast[16] = {}, reference[16] = {};
            (ipol.*routine)(in, fast, grid.data());
            sliced(in, reference, grid.data(), inputs, gridPoints, outputs);
            ASSERT_TRUE(std::equal(fast, fast + outputs, reference)) << "trial " << trial;
        }
    }
}

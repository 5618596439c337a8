// Runs of 3- and 4-input pixels through the CLUT: the per-pixel routines of
// Ipol3D.cpp with the cell search, the tetrahedron choice and the output
// loop written for a whole run, so that converters pay no call per pixel
// and no unpredictable branch. Every value equals the per-pixel routine's.

#include "cmm/Ipol3D.h"

#include <algorithm>

namespace Tavil::CMM {

namespace {

/// One input's cell: offset of the lower node, fraction, and the step to
/// the upper node (0 where the fraction is 0, so that the last node and a
/// one-point grid are never read past).
struct AxisCell {
    uint32_t offset;
    uint32_t fraction;
    uint32_t step;
};

/// cIpol3D::locate, for one input along a stride.
inline AxisCell locateAxis(uint32_t v, uint64_t domain, uint32_t stride)
{
    uint64_t p = v * domain;
    p += (p + 0x7FFF) / 0xFFFF;
    const uint32_t fraction = uint32_t(p & 0xFFFF);
    return {uint32_t(p >> 16) * stride, fraction, fraction ? stride : 0u};
}

/// l + ((h - l) * r + 0x8000) >> 16, the product in 64 bits.
inline uint16_t lerp(int low, int high, int fraction)
{
    return uint16_t(low + int((int64_t(high - low) * fraction + 0x8000) >> 16));
}

/// The sort key of an axis: the fraction above its step, so that the
/// largest key is the axis with the largest fraction.
inline uint64_t keyOf(const AxisCell& c) { return uint64_t(c.fraction) << 32 | c.step; }

/// Orders two keys, larger first, by masks: the order of the fractions is
/// as good as random from pixel to pixel, and a mispredicted branch costs
/// more than the whole interpolation.
inline void orderPair(uint64_t& high, uint64_t& low)
{
    const uint64_t swap = (high ^ low) & (uint64_t(0) - uint64_t(high < low));
    high ^= swap;
    low ^= swap;
}

/// The tetrahedron of one pixel's last three inputs: the grid offsets of
/// its four corners from the cell's lowest one, and their weights.
///
/// The tetrahedron holding the point is the path from the cell's lowest
/// corner that steps along the axes in falling order of their fractions:
/// the routine's c1 rx + c2 ry + c3 rz is then w1 (g1 - g0) + w2 (g2 - g1) +
/// w3 (g3 - g2) for the corners g0 ... g3 along the path. Where fractions
/// tie, the tied tetrahedra share a face and give the same exact sum, so the
/// order among them (the routine's first-match rule) does not change the
/// value.
///
/// With X that sum plus 0x7FFF, the routine's value g0 + X / 0xFFFF
/// (truncated toward zero) is floor(N / 0xFFFF) for N = 0xFFFF g0 + X when
/// X >= 0, and floor((N + 0xFFFE) / 0xFFFF) when X < 0. N weighs the corners
/// by 0xFFFF - w1, w1 - w2, w2 - w3 and w3, all >= 0 and adding up to
/// 0xFFFF, so it is never negative and fits 32 bits unsigned.
struct Tetrahedron {
    uint32_t base;
    uint32_t step1, step2, step3;
    uint32_t k0, k1, k2, k3;
};

inline Tetrahedron tetrahedronOf(const AxisCell& x, const AxisCell& y, const AxisCell& z)
{
    uint64_t first = keyOf(x), second = keyOf(y), third = keyOf(z);
    orderPair(first, second);
    orderPair(first, third);
    orderPair(second, third);
    const uint32_t w1 = uint32_t(first >> 32), w2 = uint32_t(second >> 32), w3 = uint32_t(third >> 32);
    const uint32_t step1 = uint32_t(first), step2 = step1 + uint32_t(second), step3 = step2 + uint32_t(third);
    return {x.offset + y.offset + z.offset, step1, step2, step3, 0xFFFF - w1, w1 - w2, w2 - w3, w3};
}

/// The routine's value of output j over the tetrahedron, corners at g.
inline uint16_t tetrahedralValue(const Tetrahedron& t, const uint16_t* g)
{
    const uint32_t g0 = g[0];
    uint32_t n = t.k0 * g0 + t.k1 * g[t.step1] + t.k2 * g[t.step2] + t.k3 * g[t.step3] + 0x7FFF;
    n += n < 0xFFFF * g0 ? 0xFFFEu : 0u;
    return uint16_t(std::min(n / 0xFFFF, 0xFFFFu));
}

/// Outputs fixed when compiling (3, 4), or 0 for the run-time count.
template <int FixedOutputs>
void tetrahedralRun(const cIpol3D& ipol, const uint16_t* in, int inStride, uint16_t* out, int outStride, int count,
                    const uint16_t* grid)
{
    const int outputs = FixedOutputs ? FixedOutputs : ipol.Outputs();
    const uint64_t domain = uint64_t(ipol.Domain());
    const uint32_t strideX = uint32_t(ipol.Stride(2)), strideY = uint32_t(ipol.Stride(1)),
                   strideZ = uint32_t(ipol.Stride(0));
    for (int k = 0; k < count; ++k, in += inStride, out += outStride) {
        const Tetrahedron t = tetrahedronOf(locateAxis(in[0], domain, strideX), locateAxis(in[1], domain, strideY),
                                            locateAxis(in[2], domain, strideZ));
        const uint16_t* g = grid + t.base;
        for (int j = 0; j < outputs; ++j)
            out[j] = tetrahedralValue(t, g + j);
    }
}

/// Four inputs: the first picks two slices along the slowest stride, each
/// interpolated over the tetrahedron of the last three inputs, and the two
/// values are lerped with the first input's fraction (Eval4Inputs). Where
/// that fraction is 0 the upper slice is the lower one and the lerp gives
/// the lower value, as the routine's shortcut does.
template <int FixedOutputs>
void fourInputRun(const cIpol3D& ipol, const uint16_t* in, int inStride, uint16_t* out, int outStride, int count,
                  const uint16_t* grid)
{
    const int outputs = FixedOutputs ? FixedOutputs : ipol.Outputs();
    const uint64_t domain = uint64_t(ipol.Domain());
    const uint32_t strideK = uint32_t(ipol.Stride(3)), strideX = uint32_t(ipol.Stride(2)),
                   strideY = uint32_t(ipol.Stride(1)), strideZ = uint32_t(ipol.Stride(0));
    for (int k = 0; k < count; ++k, in += inStride, out += outStride) {
        const AxisCell slice = locateAxis(in[0], domain, strideK);
        const Tetrahedron t = tetrahedronOf(locateAxis(in[1], domain, strideX), locateAxis(in[2], domain, strideY),
                                            locateAxis(in[3], domain, strideZ));
        const uint16_t* low = grid + slice.offset + t.base;
        const uint16_t* high = low + slice.step;
        for (int j = 0; j < outputs; ++j)
            out[j] = lerp(tetrahedralValue(t, low + j), tetrahedralValue(t, high + j), int(slice.fraction));
    }
}

template <int FixedOutputs>
void trilinearRun(const cIpol3D& ipol, const uint16_t* in, int inStride, uint16_t* out, int outStride, int count,
                  const uint16_t* grid)
{
    const int outputs = FixedOutputs ? FixedOutputs : ipol.Outputs();
    const uint64_t domain = uint64_t(ipol.Domain());
    const uint32_t strideX = uint32_t(ipol.Stride(2)), strideY = uint32_t(ipol.Stride(1)),
                   strideZ = uint32_t(ipol.Stride(0));
    for (int k = 0; k < count; ++k, in += inStride, out += outStride) {
        const AxisCell x = locateAxis(in[0], domain, strideX);
        const AxisCell y = locateAxis(in[1], domain, strideY);
        const AxisCell z = locateAxis(in[2], domain, strideZ);
        const uint16_t* c000 = grid + (x.offset + y.offset + z.offset);
        const uint32_t dx = x.step, dy = y.step, dz = z.step;
        const int rx = int(x.fraction), ry = int(y.fraction), rz = int(z.fraction);
        for (int j = 0; j < outputs; ++j) {
            const uint16_t* g = c000 + j;
            const uint16_t d00 = lerp(g[0], g[dx], rx);
            const uint16_t d10 = lerp(g[dy], g[dx + dy], rx);
            const uint16_t d01 = lerp(g[dz], g[dx + dz], rx);
            const uint16_t d11 = lerp(g[dy + dz], g[dx + dy + dz], rx);
            const uint16_t e0 = lerp(d00, d10, ry);
            const uint16_t e1 = lerp(d01, d11, ry);
            out[j] = lerp(e0, e1, rz);
        }
    }
}

} // namespace

void cIpol3D::Eval3InputsRun(const uint16_t* in, int inStride, uint16_t* out, int outStride, int count,
                             const uint16_t* grid) const
{
    switch (m_outputs) {
    case 3: trilinearRun<3>(*this, in, inStride, out, outStride, count, grid); break;
    case 4: trilinearRun<4>(*this, in, inStride, out, outStride, count, grid); break;
    default: trilinearRun<0>(*this, in, inStride, out, outStride, count, grid); break;
    }
}

void cIpol3D::Eval4InputsRun(const uint16_t* in, int inStride, uint16_t* out, int outStride, int count,
                             const uint16_t* grid) const
{
    switch (m_outputs) {
    case 3: fourInputRun<3>(*this, in, inStride, out, outStride, count, grid); break;
    case 4: fourInputRun<4>(*this, in, inStride, out, outStride, count, grid); break;
    default: fourInputRun<0>(*this, in, inStride, out, outStride, count, grid); break;
    }
}

void cIpol3D::EvalTetrahedral16Run(const uint16_t* in, int inStride, uint16_t* out, int outStride, int count,
                                   const uint16_t* grid) const
{
    switch (m_outputs) {
    case 3: tetrahedralRun<3>(*this, in, inStride, out, outStride, count, grid); break;
    case 4: tetrahedralRun<4>(*this, in, inStride, out, outStride, count, grid); break;
    default: tetrahedralRun<0>(*this, in, inStride, out, outStride, count, grid); break;
    }
}

} // namespace Tavil::CMM

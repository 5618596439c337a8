/*
 * Evaluates one pixel at a time against a caller-supplied grid of 16-bit words. Set fixes the
 * grid's shape and strides, CalcEvaluator maps that shape to a member routine, and the routine
 * turns each input into a node and fraction with locate before blending grid words. Inputs beyond
 * the last three are handled by recursion over slices that share one tetrahedron. Set has to run
 * before any evaluation, because every offset comes from the strides it stores.
 */
#include "cmm/Ipol3D.h"

#include <QtGlobal>

#include <cmath>
#include <utility>

namespace Tavil::CMM {

namespace {

/// l + ((h - l) * r + 0x8000) >> 16, the product in 64 bits.
inline uint16_t lerp(int low, int high, int fraction)
{
    // The product needs 64 bits: a difference of 65535 times a fraction of 65535 is about 4.29e9.
    // Adding 0x8000 before the shift rounds to nearest, so low 100, high 50, fraction 0x8000 gives
    // 100 - 25 = 75. With fractions below 0x10000 the result stays between the two ends.
    return uint16_t(low + int((int64_t(high - low) * fraction + 0x8000) >> 16));
}

} // namespace

void cIpol3D::Set(int gridPoints, int inputs, int outputs, bool tetrahedral)
{
    m_gridPoints = gridPoints;
    m_inputs = inputs;
    m_outputs = outputs;
    m_domain = gridPoints > 0 ? gridPoints - 1 : 0;
    m_tetrahedral = tetrahedral;
    m_stride.fill(0);
    // The last input varies fastest. With 17 points, 3 inputs and 3 outputs the strides are 3, 51
    // and 867. The running product is 64-bit because it is multiplied once more after the last
    // stride is stored.
    int64_t stride = outputs;
    for (int k = 0; k < inputs && k < int(m_stride.size()); ++k) {
        m_stride[k] = int(stride);
        stride *= gridPoints;
    }
}

void cIpol3D::swap(cIpol3D& other) noexcept
{
    std::swap(*this, other);
}

int64_t cIpol3D::GridEntries(int gridPoints, int inputs, int outputs, int64_t limit)
{
    if (gridPoints < 0 || inputs < 0 || outputs < 0)
        return -1;
    int64_t entries = outputs;
    for (int i = 0; i < inputs; ++i) {
        // Dividing the limit instead of multiplying first keeps the product from overflowing. A
        // grid of 0 points skips the division and makes the count 0.
        if (gridPoints != 0 && entries > limit / gridPoints)
            return -1;
        entries *= gridPoints;
    }
    // Covers zero inputs, where the loop never compares the output count with the limit.
    return entries > limit ? -1 : entries;
}

// The tetrahedral flag matters for 3 inputs only; 4 to 8 inputs end in a tetrahedron either way.
// The pointer reflects the state at the call, so choose again after changing the input count or
// the flag.
cIpol3D::Routine cIpol3D::CalcEvaluator() const
{
    switch (m_inputs) {
    case 1:
        return &cIpol3D::Eval1Input;
    case 3:
        return m_tetrahedral ? &cIpol3D::EvalTetrahedral16 : &cIpol3D::Eval3Inputs;
    case 4:
        return &cIpol3D::Eval4Inputs;
    case 5:
        return &cIpol3D::Eval5Inputs;
    case 6:
        return &cIpol3D::Eval6Inputs;
    case 7:
        return &cIpol3D::Eval7Inputs;
    case 8:
        return &cIpol3D::Eval8Inputs;
    default:
        qCritical("Unsupported restoration (%d channels)\n", m_inputs);
        return nullptr;
    }
}

// p = v * (n - 1), stretched so that 0xFFFF lands exactly on the last node.
// Where the fraction is 0 the upper node is never needed; taking the lower
// one there gives the same value and never reads past the grid's end (at
// 0xFFFF, or on a grid of a single point).
inline cIpol3D::Cell cIpol3D::locate(uint16_t v) const
{
    // With 17 points, 0xFFFF gives 1048560, the correction adds 16, and 1048576 splits into node
    // 16, fraction 0. A single-point grid has domain 0, so every value lands on node 0.
    int64_t p = int64_t(v) * m_domain;
    p += (p + 0x7FFF) / 0xFFFF;
    return {int(p >> 16), int(p & 0xFFFF)};
}

void cIpol3D::Eval1Input(const uint16_t* in, uint16_t* out, const uint16_t* grid) const
{
    const Cell c = locate(in[0]);
    const uint16_t* low = grid + c.node * m_stride[0];
    const uint16_t* high = c.fraction ? low + m_stride[0] : low;
    for (int j = 0; j < m_outputs; ++j)
        out[j] = lerp(low[j], high[j], c.fraction);
}

void cIpol3D::Eval3Inputs(const uint16_t* in, uint16_t* out, const uint16_t* grid) const
{
    // The first input pairs with the largest stride, matching the grid order set up in Set.
    const Cell x = locate(in[0]), y = locate(in[1]), z = locate(in[2]);
    const int x0 = x.node * m_stride[2], x1 = x.fraction ? x0 + m_stride[2] : x0;
    const int y0 = y.node * m_stride[1], y1 = y.fraction ? y0 + m_stride[1] : y0;
    const int z0 = z.node * m_stride[0], z1 = z.fraction ? z0 + m_stride[0] : z0;
    for (int j = 0; j < m_outputs; ++j) {
        const uint16_t* g = grid + j;
        // Four blends along x, two along y, one along z. Each rounds to 16 bits, so another axis
        // order could change the low bits, and the run form promises identical words.
        const uint16_t d00 = lerp(g[x0 + y0 + z0], g[x1 + y0 + z0], x.fraction);
        const uint16_t d10 = lerp(g[x0 + y1 + z0], g[x1 + y1 + z0], x.fraction);
        const uint16_t d01 = lerp(g[x0 + y0 + z1], g[x1 + y0 + z1], x.fraction);
        const uint16_t d11 = lerp(g[x0 + y1 + z1], g[x1 + y1 + z1], x.fraction);
        const uint16_t e0 = lerp(d00, d10, y.fraction);
        const uint16_t e1 = lerp(d01, d11, y.fraction);
        out[j] = lerp(e0, e1, z.fraction);
    }
}

void cIpol3D::EvalTetrahedral16(const uint16_t* in, uint16_t* out, const uint16_t* grid) const
{
    tetrahedral(in, out, grid);
}

// The cube is cut into six tetrahedra along its main diagonal; the order of
// the three fractions picks the one holding the point. The choice is made
// once per pixel (once for all slices of a 4- to 8-input grid): each case is
// three differences of corner values, c1, c2 and c3, weighted by rx, ry and
// rz.
cIpol3D::Tetrahedron cIpol3D::pickTetrahedron(const uint16_t* in) const
{
    const Cell x = locate(in[0]), y = locate(in[1]), z = locate(in[2]);
    Tetrahedron t;
    t.rx = x.fraction, t.ry = y.fraction, t.rz = z.fraction;
    const int rx = t.rx, ry = t.ry, rz = t.rz;
    // As in the trilinear form, a zero fraction folds the upper corner onto the lower one, so all
    // eight corner offsets stay inside the grid.
    const int x0 = x.node * m_stride[2], x1 = rx ? x0 + m_stride[2] : x0;
    const int y0 = y.node * m_stride[1], y1 = ry ? y0 + m_stride[1] : y0;
    const int z0 = z.node * m_stride[0], z1 = rz ? z0 + m_stride[0] : z0;
    const int c000 = x0 + y0 + z0;
    t.c000 = c000;
    // Each c_k = grid[plus_k] - grid[minus_k].
    if (rx >= ry && ry >= rz) {
        // Each case walks from c000 to the opposite corner, stepping first along the axis with the
        // largest fraction. Fractions 0xC000, 0x4000, 0x8000 for x, y, z take the second case: x,
        // then z, then y. On a tie either matching case gives the same sum, since equal weights
        // make the shared corner cancel.
        t.plus1 = x1 + y0 + z0, t.minus1 = c000;
        t.plus2 = x1 + y1 + z0, t.minus2 = x1 + y0 + z0;
        t.plus3 = x1 + y1 + z1, t.minus3 = x1 + y1 + z0;
    } else if (rx >= rz && rz >= ry) {
        t.plus1 = x1 + y0 + z0, t.minus1 = c000;
        t.plus2 = x1 + y1 + z1, t.minus2 = x1 + y0 + z1;
        t.plus3 = x1 + y0 + z1, t.minus3 = x1 + y0 + z0;
    } else if (rz >= rx && rx >= ry) {
        t.plus1 = x1 + y0 + z1, t.minus1 = x0 + y0 + z1;
        t.plus2 = x1 + y1 + z1, t.minus2 = x1 + y0 + z1;
        t.plus3 = x0 + y0 + z1, t.minus3 = c000;
    } else if (ry >= rx && rx >= rz) {
        t.plus1 = x1 + y1 + z0, t.minus1 = x0 + y1 + z0;
        t.plus2 = x0 + y1 + z0, t.minus2 = c000;
        t.plus3 = x1 + y1 + z1, t.minus3 = x1 + y1 + z0;
    } else if (ry >= rz && rz >= rx) {
        t.plus1 = x1 + y1 + z1, t.minus1 = x0 + y1 + z1;
        t.plus2 = x0 + y1 + z0, t.minus2 = c000;
        t.plus3 = x0 + y1 + z1, t.minus3 = x0 + y1 + z0;
    } else {
        t.plus1 = x1 + y1 + z1, t.minus1 = x0 + y1 + z1;
        t.plus2 = x0 + y1 + z1, t.minus2 = x0 + y0 + z1;
        t.plus3 = x0 + y0 + z1, t.minus3 = c000;
    }
    return t;
}

void cIpol3D::evalTetrahedron(const Tetrahedron& t, uint16_t* out, const uint16_t* grid) const
{
    for (int j = 0; j < m_outputs; ++j) {
        const uint16_t* g = grid + j;
        // Differences are signed and each weighted term can pass 32 bits, hence 64-bit arithmetic.
        // A shift or floored division would change negative sums: -163838 / 65535 gives -2 here,
        // not -3.
        const int64_t c1 = int(g[t.plus1]) - int(g[t.minus1]);
        const int64_t c2 = int(g[t.plus2]) - int(g[t.minus2]);
        const int64_t c3 = int(g[t.plus3]) - int(g[t.minus3]);
        // Signed division truncating toward zero.
        const int64_t value = g[t.c000] + (c1 * t.rx + c2 * t.ry + c3 * t.rz + 0x7FFF) / 0xFFFF;
        out[j] = uint16_t(value < 0 ? 0 : value > 0xFFFF ? 0xFFFF : value);
    }
}

void cIpol3D::tetrahedral(const uint16_t* in, uint16_t* out, const uint16_t* grid) const
{
    evalTetrahedron(pickTetrahedron(in), out, grid);
}

// Every slice shares the cell of the last three inputs, so the tetrahedron
// is picked once by the caller and only the slice's grid changes.
void cIpol3D::evalSlices(int inputs, const uint16_t* in, uint16_t* out, const uint16_t* grid,
                         const Tetrahedron& cell) const
{
    if (inputs == 3) {
        evalTetrahedron(cell, out, grid);
        return;
    }
    // The first remaining input owns the largest remaining stride. The recursion drops that input
    // and its stride together, so the strides of the last three inputs, on which the cell's
    // offsets rest, hold at every level.
    const int stride = m_stride[inputs - 1];
    const Cell c = locate(in[0]);
    const uint16_t* lowSlice = grid + c.node * stride;
    // Sized for MaxChannels words, so the output count must not exceed 16.
    uint16_t low[MaxChannels];
    evalSlices(inputs - 1, in + 1, low, lowSlice, cell);
    // On an exact node the upper slice is not evaluated; at the last node it would lie past the
    // grid.
    if (c.fraction == 0) {
        for (int j = 0; j < m_outputs; ++j)
            out[j] = low[j];
        return;
    }
    uint16_t high[MaxChannels];
    evalSlices(inputs - 1, in + 1, high, lowSlice + stride, cell);
    for (int j = 0; j < m_outputs; ++j)
        out[j] = lerp(low[j], high[j], c.fraction);
}

// The pointer passed to pickTetrahedron skips all but the last three inputs, here one; the wider
// forms below skip two to five.
void cIpol3D::Eval4Inputs(const uint16_t* in, uint16_t* out, const uint16_t* grid) const
{
    evalSlices(4, in, out, grid, pickTetrahedron(in + 1));
}

void cIpol3D::Eval5Inputs(const uint16_t* in, uint16_t* out, const uint16_t* grid) const
{
    evalSlices(5, in, out, grid, pickTetrahedron(in + 2));
}

void cIpol3D::Eval6Inputs(const uint16_t* in, uint16_t* out, const uint16_t* grid) const
{
    evalSlices(6, in, out, grid, pickTetrahedron(in + 3));
}

void cIpol3D::Eval7Inputs(const uint16_t* in, uint16_t* out, const uint16_t* grid) const
{
    evalSlices(7, in, out, grid, pickTetrahedron(in + 4));
}

// Five sliced inputs lead to at most 2^5 = 32 tetrahedron evaluations per pixel, fewer when some
// fractions are 0.
void cIpol3D::Eval8Inputs(const uint16_t* in, uint16_t* out, const uint16_t* grid) const
{
    evalSlices(8, in, out, grid, pickTetrahedron(in + 5));
}

// The result addresses output 0 of the node. The count passed in must match the one given to Set,
// since it selects the strides.
int cIpol3D::PatchLUTIndex(const uint16_t* in, int inputs) const
{
    int node[4] = {0, 0, 0, 0};
    if (inputs != 1 && inputs != 3 && inputs != 4) {
        qCritical("(internal) %d Channels are not supported on PatchLUT\n", inputs);
        return -1;
    }
    for (int i = 0; i < inputs; ++i) {
        const float position = float(in[i]) * float(m_domain) / 65535.0f;
        // Only exact hits count. With 16 points, 4369 * 15 / 65535 is node 1; with 17 points,
        // 0x8000 gives about 8.0001 and is rejected, without a diagnostic.
        if (position != std::floor(position))
            return -1;
        node[i] = int(position);
    }
    int offset = 0;
    for (int i = 0; i < inputs; ++i)
        offset += node[i] * m_stride[inputs - 1 - i];
    return offset;
}

} // namespace Tavil::CMM

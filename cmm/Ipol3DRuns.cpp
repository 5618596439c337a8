// Runs of 3- and 4-input pixels through the CLUT: the per-pixel routines of
// Ipol3D.cpp with the cell search, the tetrahedron choice and the output
// loop written for a whole run, so that converters pay no call per pixel
// and no unpredictable branch. Every value equals the per-pixel routine's.
// On x86-64, runs of 3 and 4 outputs go eight pixels at a time through
// AVX2 where the processor has it (Ipol3DAvx2.cpp), then four at a time
// through SSE2 (Ipol3DSse2.h); the scalar loops here stay the reference,
// and take the tails, the other output counts and other processors.

#include "cmm/Ipol3D.h"
#include "cmm/Ipol3DAvx2.h"
#include "cmm/Ipol3DSse2.h"

#include <algorithm>
#include <atomic>

namespace Tavil::CMM {

namespace {

/// The widest vectors the runs use (cIpol3D::SetRunLanes).
std::atomic<int> runLanes{8};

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

#if defined(__SSE2__)

/// What the four-pixel blocks need of the table, in lanes.
struct VectorTable {
    __m128i domain;
    __m128i stride[4]{}; ///< of the inputs, first (slowest) first; 0 beyond
    /// Strides of inputs 0 and 1, and of 2 and 3, as word pairs.
    __m128i stridePairs[2];
    /// Nodes and strides below 2^15: offsets by multiply-add.
    bool packed;
    /// The last grid offset from which four words may be read.
    int32_t lastFourWords;

    explicit VectorTable(const cIpol3D& ipol)
        : domain(Sse2::splat(uint32_t(ipol.Domain()))),
          lastFourWords(int32_t(int64_t(ipol.Stride(ipol.Inputs() - 1)) * ipol.GridPoints() - 4))
    {
        uint32_t strides[4] = {};
        for (int k = 0; k < ipol.Inputs() && k < 4; ++k) {
            strides[k] = uint32_t(ipol.Stride(ipol.Inputs() - 1 - k));
            stride[k] = Sse2::splat(strides[k]);
        }
        packed = ipol.Domain() < 0x8000 && *std::max_element(strides, strides + 4) < 0x8000;
        stridePairs[0] = Sse2::splat(strides[0] | strides[1] << 16);
        stridePairs[1] = Sse2::splat(strides[2] | strides[3] << 16);
    }
    /// The blocks hold positions in 32 bits and read four words per corner.
    static bool Serves(const cIpol3D& ipol, int outputs)
    {
        return (outputs == 3 || outputs == 4) && ipol.Domain() < 0x10000;
    }

    /// The offset of the lowest corner of each pixel's cell, from the nodes
    /// of up to four inputs (0 for inputs the table lacks).
    __m128i Base(__m128i node0, __m128i node1, __m128i node2, __m128i node3) const
    {
        using Sse2::nodeOffsets;
        return _mm_add_epi32(nodeOffsets(node0, node1, packed, stridePairs[0], stride[0], stride[1]),
                             nodeOffsets(node2, node3, packed, stridePairs[1], stride[2], stride[3]));
    }
};

/// Any lane above the last offset from which four words may be read: only
/// a corner on the grid's last node, with fewer than four outputs.
inline bool pastLastFourWords(const VectorTable& table, __m128i highest)
{
    return _mm_movemask_epi8(_mm_cmpgt_epi32(highest, _mm_set1_epi32(table.lastFourWords))) != 0;
}

template <int Outputs>
inline void storeBlock(__m128i pixels02, __m128i pixels13, uint16_t* out, int outStride)
{
    Sse2::storeWords<Outputs, false>(pixels02, out);
    Sse2::storeWords<Outputs, false>(pixels13, out + outStride);
    Sse2::storeWords<Outputs, true>(pixels02, out + 2 * outStride);
    Sse2::storeWords<Outputs, true>(pixels13, out + 3 * outStride);
}

/// Blocks of four pixels staged between the cell search and the corner
/// loads: the search of the next blocks is plain arithmetic that overlaps
/// with the loads of the previous ones.
constexpr int kStagedBlocks = 16;

/// The three kinds of run in four-pixel blocks.
enum class Cells { Tetrahedral, FourInputs, Trilinear };

/// One block's cells: corner offsets (4 corners of a tetrahedron, or the 8
/// of a cube for trilinear runs, the lowest first and bit 0, 1, 2 of a
/// cube's corner index stepping along the first, second, third input),
/// weights in 32-bit lanes (trilinear: the three fractions), whether a
/// corner's fourth word would lie past the grid, and for four inputs the
/// step to the upper slice and the first input's fraction.
struct BlockCells {
    alignas(16) uint32_t corner[8][4];
    alignas(16) uint32_t sliceStep[4];
    __m128i weight[4];
    __m128i sliceFraction;
    bool pastEnd;
};

/// The cells of the four pixels at `in`.
template <Cells Kind, int Outputs>
inline void findCells(const VectorTable& table, const uint16_t* in, int inStride, BlockCells& cells)
{
    using namespace Sse2;
    const auto store = [&](int c, __m128i offset) {
        _mm_store_si128(reinterpret_cast<__m128i*>(cells.corner[c]), offset);
    };
    __m128i highest;
    if constexpr (Kind == Cells::Tetrahedral) {
        const AxisCells x = locate(gatherInput(in, inStride, 0), table.domain, table.stride[0]);
        const AxisCells y = locate(gatherInput(in, inStride, 1), table.domain, table.stride[1]);
        const AxisCells z = locate(gatherInput(in, inStride, 2), table.domain, table.stride[2]);
        const Tetrahedra t = tetrahedra(x, y, z, table.Base(x.node, y.node, z.node, _mm_setzero_si128()));
        highest = t.corner[3];
        for (int c = 0; c < 4; ++c) {
            store(c, t.corner[c]);
            cells.weight[c] = t.weight[c];
        }
    } else if constexpr (Kind == Cells::FourInputs) {
        const AxisCells slice = locate(gatherInput(in, inStride, 0), table.domain, table.stride[0]);
        const AxisCells x = locate(gatherInput(in, inStride, 1), table.domain, table.stride[1]);
        const AxisCells y = locate(gatherInput(in, inStride, 2), table.domain, table.stride[2]);
        const AxisCells z = locate(gatherInput(in, inStride, 3), table.domain, table.stride[3]);
        const Tetrahedra t = tetrahedra(x, y, z, table.Base(slice.node, x.node, y.node, z.node));
        highest = _mm_add_epi32(t.corner[3], slice.step);
        for (int c = 0; c < 4; ++c) {
            store(c, t.corner[c]);
            cells.weight[c] = t.weight[c];
        }
        _mm_store_si128(reinterpret_cast<__m128i*>(cells.sliceStep), slice.step);
        cells.sliceFraction = _mm_add_epi32(slice.fraction, splat(0x8000));
    } else {
        const AxisCells x = locate(gatherInput(in, inStride, 0), table.domain, table.stride[0]);
        const AxisCells y = locate(gatherInput(in, inStride, 1), table.domain, table.stride[1]);
        const AxisCells z = locate(gatherInput(in, inStride, 2), table.domain, table.stride[2]);
        const __m128i base = table.Base(x.node, y.node, z.node, _mm_setzero_si128());
        const __m128i steps[3] = {x.step, y.step, z.step};
        highest = base;
        for (int c = 0; c < 8; ++c) {
            __m128i offset = base;
            for (int axis = 0; axis < 3; ++axis)
                if (c >> axis & 1)
                    offset = _mm_add_epi32(offset, steps[axis]);
            store(c, offset);
            highest = offset;
        }
        cells.weight[0] = _mm_add_epi32(x.fraction, splat(0x8000));
        cells.weight[1] = _mm_add_epi32(y.fraction, splat(0x8000));
        cells.weight[2] = _mm_add_epi32(z.fraction, splat(0x8000));
    }
    cells.pastEnd = Outputs < 4 && pastLastFourWords(table, highest);
}

/// The values of pixels Lane (low half) and Lane + 2 (high half) of a
/// block, four words each.
template <Cells Kind, int Lane>
inline __m128i blockValues(const uint16_t* grid, const BlockCells& cells)
{
    using namespace Sse2;
    constexpr int a = Lane, b = Lane + 2;
    if constexpr (Kind == Cells::Trilinear) {
        __m128i g[8];
        for (int c = 0; c < 8; ++c)
            g[c] = loadPair(grid + cells.corner[c][a], grid + cells.corner[c][b]);
        const __m128i rx = pairWeight<Lane>(cells.weight[0]);
        const __m128i ry = pairWeight<Lane>(cells.weight[1]);
        const __m128i rz = pairWeight<Lane>(cells.weight[2]);
        // The order of Eval3Inputs: along x, then y, then z.
        const __m128i d00 = lerpWords(g[0], g[1], rx), d10 = lerpWords(g[2], g[3], rx);
        const __m128i d01 = lerpWords(g[4], g[5], rx), d11 = lerpWords(g[6], g[7], rx);
        return lerpWords(lerpWords(d00, d10, ry), lerpWords(d01, d11, ry), rz);
    } else {
        const Corners& corner = *reinterpret_cast<const Corners*>(cells.corner);
        __m128i weight[4];
        for (int c = 0; c < 4; ++c)
            weight[c] = pairWeight<Lane>(cells.weight[c]);
        const __m128i low = pairValues(grid, corner, a, b, 0, 0, weight);
        if constexpr (Kind == Cells::Tetrahedral)
            return low;
        const __m128i high = pairValues(grid, corner, a, b, cells.sliceStep[a], cells.sliceStep[b], weight);
        return lerpWords(low, high, pairWeight<Lane>(cells.sliceFraction));
    }
}

/// `blocks` blocks of four pixels. A block whose corners reach past the
/// grid goes to `scalar(first pixel)`.
template <Cells Kind, int Outputs, class Scalar>
void vectorBlocks(const VectorTable& table, const uint16_t* in, int inStride, uint16_t* out, int outStride,
                  int blocks, const uint16_t* grid, Scalar scalar)
{
    BlockCells cells[kStagedBlocks];
    for (int b = 0; b < blocks; ++b)
        findCells<Kind, Outputs>(table, in + 4 * b * inStride, inStride, cells[b]);
    for (int b = 0; b < blocks; ++b) {
        if (cells[b].pastEnd)
            scalar(4 * b);
        else
            storeBlock<Outputs>(blockValues<Kind, 0>(grid, cells[b]), blockValues<Kind, 1>(grid, cells[b]),
                                out + 4 * b * outStride, outStride);
    }
}

/// Whether a run of `outputs` (0: not fixed when compiling) takes the
/// vector blocks.
inline bool vectorServes(const cIpol3D& ipol, int outputs)
{
    return outputs && VectorTable::Serves(ipol, outputs) && runLanes.load(std::memory_order_relaxed) >= 4;
}

/// Runs `count` pixels in blocks: of eight through AVX2 where the processor
/// has it and the lanes allow, then of four through SSE2; returns the
/// pixels left over (fewer than four).
template <Cells Kind, int Outputs, class Scalar>
int vectorRun(const cIpol3D& ipol, const uint16_t* in, int inStride, uint16_t* out, int outStride, int count,
              const uint16_t* grid, Scalar scalar)
{
    const VectorTable table(ipol);
    int done = 0;
    if (runLanes.load(std::memory_order_relaxed) >= 8 && Avx2::Available()) {
        Avx2::Table wide{uint32_t(ipol.Domain()), {}, table.lastFourWords};
        for (int k = 0; k < ipol.Inputs() && k < 4; ++k)
            wide.stride[k] = uint32_t(ipol.Stride(ipol.Inputs() - 1 - k));
        constexpr Avx2::Kind kind = Kind == Cells::Tetrahedral ? Avx2::Kind::Tetrahedral
                                    : Kind == Cells::FourInputs ? Avx2::Kind::FourInputs
                                                                : Avx2::Kind::Trilinear;
        constexpr int GroupBlocks = 64;
        bool skipped[GroupBlocks];
        while (count - done >= 8) {
            const int blocks = std::min((count - done) / 8, GroupBlocks);
            Avx2::Blocks(kind, Outputs, wide, in + done * inStride, inStride, out + done * outStride, outStride,
                         blocks, grid, skipped);
            for (int b = 0; b < blocks; ++b)
                if (skipped[b])
                    scalar(done + 8 * b, 8);
            done += 8 * blocks;
        }
    }
    while (count - done >= 4) {
        const int blocks = std::min((count - done) / 4, kStagedBlocks);
        vectorBlocks<Kind, Outputs>(table, in + done * inStride, inStride, out + done * outStride, outStride,
                                      blocks, grid, [&](int first) { scalar(done + first, 4); });
        done += 4 * blocks;
    }
    return count - done;
}

#endif

/// Outputs fixed when compiling (3, 4), or 0 for the run-time count.
template <int FixedOutputs>
void tetrahedralRun(const cIpol3D& ipol, const uint16_t* in, int inStride, uint16_t* out, int outStride, int count,
                    const uint16_t* grid)
{
    const int outputs = FixedOutputs ? FixedOutputs : ipol.Outputs();
    const uint64_t domain = uint64_t(ipol.Domain());
    const uint32_t strideX = uint32_t(ipol.Stride(2)), strideY = uint32_t(ipol.Stride(1)),
                   strideZ = uint32_t(ipol.Stride(0));
    // Pixels first .. first + n - 1, one by one.
    const auto pixels = [&](int first, int n) {
        const uint16_t* from = in + first * inStride;
        uint16_t* to = out + first * outStride;
        for (int k = 0; k < n; ++k, from += inStride, to += outStride) {
            const Tetrahedron t = tetrahedronOf(locateAxis(from[0], domain, strideX),
                                                locateAxis(from[1], domain, strideY),
                                                locateAxis(from[2], domain, strideZ));
            const uint16_t* g = grid + t.base;
            for (int j = 0; j < outputs; ++j)
                to[j] = tetrahedralValue(t, g + j);
        }
    };
    int done = 0;
#if defined(__SSE2__)
    if (vectorServes(ipol, FixedOutputs))
        done = count - vectorRun<Cells::Tetrahedral, FixedOutputs>(ipol, in, inStride, out, outStride, count, grid,
                                                                   pixels);
#endif
    pixels(done, count - done);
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
    const auto pixels = [&](int first, int n) {
        const uint16_t* from = in + first * inStride;
        uint16_t* to = out + first * outStride;
        for (int k = 0; k < n; ++k, from += inStride, to += outStride) {
            const AxisCell slice = locateAxis(from[0], domain, strideK);
            const Tetrahedron t = tetrahedronOf(locateAxis(from[1], domain, strideX),
                                                locateAxis(from[2], domain, strideY),
                                                locateAxis(from[3], domain, strideZ));
            const uint16_t* low = grid + slice.offset + t.base;
            const uint16_t* high = low + slice.step;
            for (int j = 0; j < outputs; ++j)
                to[j] = lerp(tetrahedralValue(t, low + j), tetrahedralValue(t, high + j), int(slice.fraction));
        }
    };
    int done = 0;
#if defined(__SSE2__)
    if (vectorServes(ipol, FixedOutputs))
        done = count - vectorRun<Cells::FourInputs, FixedOutputs>(ipol, in, inStride, out, outStride, count, grid,
                                                                  pixels);
#endif
    pixels(done, count - done);
}

template <int FixedOutputs>
void trilinearRun(const cIpol3D& ipol, const uint16_t* in, int inStride, uint16_t* out, int outStride, int count,
                  const uint16_t* grid)
{
    const int outputs = FixedOutputs ? FixedOutputs : ipol.Outputs();
    const uint64_t domain = uint64_t(ipol.Domain());
    const uint32_t strideX = uint32_t(ipol.Stride(2)), strideY = uint32_t(ipol.Stride(1)),
                   strideZ = uint32_t(ipol.Stride(0));
    const auto pixels = [&](int first, int n) {
        const uint16_t* from = in + first * inStride;
        uint16_t* to = out + first * outStride;
        for (int k = 0; k < n; ++k, from += inStride, to += outStride) {
            const AxisCell x = locateAxis(from[0], domain, strideX);
            const AxisCell y = locateAxis(from[1], domain, strideY);
            const AxisCell z = locateAxis(from[2], domain, strideZ);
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
                to[j] = lerp(e0, e1, rz);
            }
        }
    };
    int done = 0;
#if defined(__SSE2__)
    if (vectorServes(ipol, FixedOutputs))
        done = count - vectorRun<Cells::Trilinear, FixedOutputs>(ipol, in, inStride, out, outStride, count, grid,
                                                                 pixels);
#endif
    pixels(done, count - done);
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

int cIpol3D::SetRunLanes(int lanes)
{
    return runLanes.exchange(lanes);
}

} // namespace Tavil::CMM

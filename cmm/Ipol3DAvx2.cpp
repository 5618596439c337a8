// The AVX2 form of the four-pixel blocks of Ipol3DRuns.cpp, eight pixels a
// block (see Ipol3DAvx2.h). Only the functions between the target pragmas
// are compiled for AVX2, and they are called only where the processor has
// it; the baseline helpers of Ipol3DSse2.h are inlined into them.

#include "cmm/Ipol3DAvx2.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)

#include "cmm/Ipol3DSse2.h"

#include <immintrin.h>

#include <algorithm>

namespace Tavil::CMM::Avx2 {

// Interpolates blocks of eight pixels through a 16-bit colour grid in 256-bit integer lanes.
// Blocks picks a template instance by kind and output count. blocksOf then works in two passes
// over small groups: findCells turns inputs into corner offsets and weights, and blockValues loads
// the corners and blends them, once for the even pixels and once for the odd, before storeBlock
// puts them back in pixel order. The passes share only the BlockCells array on the stack.
// Available must have returned true before Blocks is called, and the caller must compute the
// blocks flagged in skipped itself.
bool Available()
{
    // The function-local static queries the processor on the first call only; vectorRun asks again
    // for each run, so later calls just read the stored answer.
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

#pragma GCC push_options
#pragma GCC target("avx2")

namespace {

using v8 = __m256i;

inline v8 splat(uint32_t v) { return _mm256_set1_epi32(int(v)); }

/// floor(x / 0xFFFF) for x < 2^32 - 1, as Sse2::divide65535.
inline v8 divide65535(v8 x)
{
    // With x = 65536a + b, the quotient is a plus the carry of a + b + 1 out of 16 bits. For x =
    // 0xFFFF, a = 0 and b = 0xFFFF, so the sum is 0x10000 and the result 1; for 0xFFFE the sum
    // stays at 0xFFFF and the result is 0.
    const v8 a = _mm256_srli_epi32(x, 16);
    const v8 b = _mm256_and_si256(x, splat(0xFFFF));
    return _mm256_add_epi32(a, _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(a, b), splat(1)), 16));
}

/// Word k of eight pixels' inputs, one per 32-bit lane.
inline v8 gatherInput(const uint16_t* in, int inStride, int k)
{
    // Pixels 0 to 3 fill the low 128-bit lane and 4 to 7 the high one. pairWeight and the corner
    // indices in tetrahedralValues rely on this order.
    return _mm256_set_m128i(Sse2::gatherInput(in + 4 * inStride, inStride, k), Sse2::gatherInput(in, inStride, k));
}

/// Lower node, fraction and step to the upper node (0 with no fraction).
struct AxisCells {
    v8 node, fraction, step;
};

// Scales v to a 16.16 position, node above and fraction below. With domain 32, v = 0xFFFF gives p
// = 2097120; the rounded quotient adds 32, making exactly 32 << 16: node 32, fraction 0. The step
// is then masked to 0, so no corner is taken beyond the last node.
inline AxisCells locate(v8 v, v8 domain, v8 stride)
{
    // v and domain below 2^16: the product fits 32 bits.
    v8 p = _mm256_mullo_epi32(v, domain);
    p = _mm256_add_epi32(p, divide65535(_mm256_add_epi32(p, splat(0x7FFF))));
    const v8 fraction = _mm256_and_si256(p, splat(0xFFFF));
    const v8 none = _mm256_cmpeq_epi32(fraction, _mm256_setzero_si256());
    return {_mm256_srli_epi32(p, 16), fraction, _mm256_andnot_si256(none, stride)};
}

/// The larger fraction first; tied axes in either order (Sse2::orderPair).
inline void orderPair(AxisCells& first, AxisCells& second)
{
    // The signed compare is valid because fractions stay below 2^16.
    const v8 swap = _mm256_cmpgt_epi32(second.fraction, first.fraction);
    const v8 larger = _mm256_max_epi32(first.fraction, second.fraction);
    second.fraction = _mm256_min_epi32(first.fraction, second.fraction);
    first.fraction = larger;
    // A masked XOR exchanges the steps only in lanes where the fractions changed places. The node
    // is not exchanged, so afterwards a cell's node and its step may belong to different axes.
    const v8 s = _mm256_and_si256(_mm256_xor_si256(first.step, second.step), swap);
    first.step = _mm256_xor_si256(first.step, s);
    second.step = _mm256_xor_si256(second.step, s);
}

/// One block's cells, as Ipol3DRuns.cpp's BlockCells for eight pixels.
struct BlockCells {
    // Indexed by corner, then pixel. Tetrahedral kinds fill the first four rows only. The aligned
    // stores in findCells need the 32-byte alignment.
    alignas(32) uint32_t corner[8][8];
    alignas(32) uint32_t sliceStep[8];
    // Corner weights for the tetrahedral kinds; for trilinear the first three hold the axis
    // fractions and the fourth stays unset.
    v8 weight[4];
    v8 sliceFraction;
    bool pastEnd;
};

struct Lanes {
    v8 domain;
    v8 stride[4];
    v8 lastFourWords;
};

// Computes positions without touching the grid, so a block that would read too far is known before
// any load. K fixes which inputs form the cell; Outputs matters only to the end check.
template <Kind K, int Outputs>
inline void findCells(const Lanes& table, const uint16_t* in, int inStride, BlockCells& cells)
{
    const auto store = [&](int c, v8 offset) {
        _mm256_store_si256(reinterpret_cast<v8*>(cells.corner[c]), offset);
    };
    const auto axis = [&](int k) { return locate(gatherInput(in, inStride, k), table.domain, table.stride[k]); };
    const auto offset = [&](const AxisCells& cell, int k) { return _mm256_mullo_epi32(cell.node, table.stride[k]); };
    v8 highest;
    if constexpr (K == Kind::FourInputs) {
        const AxisCells slice = axis(0);
        AxisCells x = axis(1), y = axis(2), z = axis(3);
        const v8 base = _mm256_add_epi32(_mm256_add_epi32(offset(slice, 0), offset(x, 1)),
                                         _mm256_add_epi32(offset(y, 2), offset(z, 3)));
        // Three exchanges sort the axes by falling fraction: the first two bring the largest into
        // x, the third orders y and z.
        orderPair(x, y);
        orderPair(x, z);
        orderPair(y, z);
        const v8 corner1 = _mm256_add_epi32(base, x.step);
        const v8 corner2 = _mm256_add_epi32(corner1, y.step);
        const v8 corner3 = _mm256_add_epi32(corner2, z.step);
        store(0, base), store(1, corner1), store(2, corner2), store(3, corner3);
        // The weights add up to 0xFFFF. Sorted fractions 0xC000, 0x4000 and 0x1000 give 0x3FFF,
        // 0x8000, 0x3000 and 0x1000. Unsorted fractions would make a difference negative and break
        // the unsigned products later.
        cells.weight[0] = _mm256_sub_epi32(splat(0xFFFF), x.fraction);
        cells.weight[1] = _mm256_sub_epi32(x.fraction, y.fraction);
        cells.weight[2] = _mm256_sub_epi32(y.fraction, z.fraction);
        cells.weight[3] = z.fraction;
        _mm256_store_si256(reinterpret_cast<v8*>(cells.sliceStep), slice.step);
        cells.sliceFraction = slice.fraction;
        // The upper slice repeats the four corners one slice step further on, so its last corner
        // is the furthest offset the block loads from.
        highest = _mm256_add_epi32(corner3, slice.step);
    } else {
        AxisCells x = axis(0), y = axis(1), z = axis(2);
        const v8 base = _mm256_add_epi32(_mm256_add_epi32(offset(x, 0), offset(y, 1)), offset(z, 2));
        if constexpr (K == Kind::Tetrahedral) {
            orderPair(x, y);
            orderPair(x, z);
            orderPair(y, z);
            const v8 corner1 = _mm256_add_epi32(base, x.step);
            const v8 corner2 = _mm256_add_epi32(corner1, y.step);
            highest = _mm256_add_epi32(corner2, z.step);
            store(0, base), store(1, corner1), store(2, corner2), store(3, highest);
            cells.weight[0] = _mm256_sub_epi32(splat(0xFFFF), x.fraction);
            cells.weight[1] = _mm256_sub_epi32(x.fraction, y.fraction);
            cells.weight[2] = _mm256_sub_epi32(y.fraction, z.fraction);
            cells.weight[3] = z.fraction;
        } else {
            // Corner c steps along the first, second, third input for bits
            // 0, 1, 2 of c.
            const v8 steps[3] = {x.step, y.step, z.step};
            highest = base;
            for (int c = 0; c < 8; ++c) {
                v8 corner = base;
                for (int k = 0; k < 3; ++k)
                    if (c >> k & 1)
                        corner = _mm256_add_epi32(corner, steps[k]);
                store(c, corner);
                // Steps are never negative, so corner 7, the last one stored, has the highest
                // offset.
                highest = corner;
            }
            // The plain fractions are kept, without the 0x8000 that the four-pixel findCells adds,
            // because lerpWords here multiplies by f as an unsigned word.
            cells.weight[0] = x.fraction;
            cells.weight[1] = y.fraction;
            cells.weight[2] = z.fraction;
        }
    }
    // Each load takes four words, one more than a three-output node holds. In a grid of N words a
    // last node at N - 3 exceeds the limit N - 4, and one such pixel flags the whole block. With
    // four outputs the load matches the node and the test drops out.
    cells.pastEnd =
        Outputs < 4 && _mm256_movemask_epi8(_mm256_cmpgt_epi32(highest, table.lastFourWords)) != 0;
}

/// A weight of pixels Lane and Lane + 2 in the low 128-bit lane and of
/// Lane + 4 and Lane + 6 in the high one, each spread over four words.
template <int Lane>
inline v8 pairWeight(v8 weight)
{
    // A weight fits the low word of its 32-bit lane, so word 0 or 2 of each half holds it: Lane 0
    // selects the even pixels, Lane 1 the odd ones.
    constexpr int word = Lane * 2;
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(weight, _MM_SHUFFLE(word, word, word, word)),
                                  _MM_SHUFFLE(word, word, word, word));
}

/// Four words at each of four addresses: a, b in the low 128-bit lane, c, d
/// in the high one.
inline v8 loadQuad(const uint16_t* a, const uint16_t* b, const uint16_t* c, const uint16_t* d)
{
    return _mm256_inserti128_si256(_mm256_castsi128_si256(Sse2::loadPair(a, b)), Sse2::loadPair(c, d), 1);
}

/// As Sse2::normalise.
inline v8 normalise(v8 n, v8 g0)
{
    // n carries the 0x7FFF bias, so n below 0xFFFF * g0 means the correction to g0 is negative and
    // must truncate toward zero. For g0 = 2 and a neighbour of 1, weighted 0x7FFF and 0x8000, n is
    // 131069 against a limit of 131070; adding 0xFFFE yields 2, where plain division would yield
    // 1.
    const v8 limit = _mm256_sub_epi32(_mm256_slli_epi32(g0, 16), g0);
    // AVX2 compares 32-bit lanes as signed only; flipping the top bit of both sides gives the
    // unsigned order.
    const v8 bias = splat(0x80000000u);
    const v8 negative = _mm256_cmpgt_epi32(_mm256_xor_si256(limit, bias), _mm256_xor_si256(n, bias));
    return divide65535(_mm256_add_epi32(n, _mm256_and_si256(negative, splat(0xFFFE))));
}

/// As Sse2::packWords, within each 128-bit lane.
inline v8 packWords(v8 a, v8 b)
{
    // The pack saturates as signed, so values are moved down by 0x8000 to fit and moved back
    // afterwards; without this, anything above 0x7FFF would clamp.
    const v8 half = splat(0x8000);
    return _mm256_add_epi16(_mm256_packs_epi32(_mm256_sub_epi32(a, half), _mm256_sub_epi32(b, half)),
                            _mm256_set1_epi16(-0x8000));
}

/// As Sse2::lerpWords.
inline v8 lerpWords(v8 l, v8 h, v8 f)
{
    // One of the two saturating differences is zero, so their OR is |h - l|, a full 16-bit
    // magnitude that a signed word could not hold.
    const v8 below = _mm256_subs_epu16(l, h);
    const v8 magnitude = _mm256_or_si256(_mm256_subs_epu16(h, l), below);
    const v8 rising = _mm256_cmpeq_epi16(below, _mm256_setzero_si256());
    const v8 low = _mm256_mullo_epi16(magnitude, f);
    const v8 high = _mm256_mulhi_epu16(magnitude, f);
    // Rounding adds 0x8000 to a rising product and 0x7FFF to a falling one, which matches the
    // scalar lerp's arithmetic shift after negation. With a difference of 1 and f = 0x8000, rising
    // gives l + 1 while falling stays at l.
    const v8 roundingLess1 = _mm256_sub_epi16(_mm256_set1_epi16(0x7FFE), rising);
    // The sum saturates or lands on 0xFFFF exactly when the low half plus the rounding term would
    // carry into the high half.
    const v8 carry = _mm256_cmpeq_epi16(_mm256_adds_epu16(low, roundingLess1), _mm256_set1_epi16(-1));
    const v8 shifted = _mm256_sub_epi16(high, carry);
    const v8 negate = _mm256_xor_si256(rising, _mm256_set1_epi16(-1));
    return _mm256_add_epi16(l, _mm256_sub_epi16(_mm256_xor_si256(shifted, negate), negate));
}

/// Tetrahedral values of pixels Lane, Lane + 2 | Lane + 4, Lane + 6, their
/// corners `shift` words past cells.corner.
template <int Lane>
inline v8 tetrahedralValues(const uint16_t* grid, const BlockCells& cells, const uint32_t* shift)
{
    constexpr int a = Lane, b = Lane + 2, c = Lane + 4, d = Lane + 6;
    // Both sums start at the rounding bias that normalise expects. sumLow collects the first pixel
    // of each 128-bit lane, sumHigh the second.
    v8 sumLow = splat(0x7FFF), sumHigh = splat(0x7FFF), g0 = _mm256_setzero_si256();
    for (int k = 0; k < 4; ++k) {
        const uint32_t* corner = cells.corner[k];
        const v8 g = loadQuad(grid + corner[a] + shift[a], grid + corner[b] + shift[b], grid + corner[c] + shift[c],
                              grid + corner[d] + shift[d]);
        if (k == 0)
            g0 = g;
        const v8 weight = pairWeight<Lane>(cells.weight[k]);
        const v8 low = _mm256_mullo_epi16(g, weight);
        const v8 high = _mm256_mulhi_epu16(g, weight);
        // Interleaving the low and high product words rebuilds full 32-bit products, four outputs
        // of one pixel per 128-bit lane.
        sumLow = _mm256_add_epi32(sumLow, _mm256_unpacklo_epi16(low, high));
        sumHigh = _mm256_add_epi32(sumHigh, _mm256_unpackhi_epi16(low, high));
    }
    const v8 zero = _mm256_setzero_si256();
    return packWords(normalise(sumLow, _mm256_unpacklo_epi16(g0, zero)),
                     normalise(sumHigh, _mm256_unpackhi_epi16(g0, zero)));
}

template <Kind K, int Lane>
inline v8 blockValues(const uint16_t* grid, const BlockCells& cells)
{
    static constexpr uint32_t none[8] = {};
    if constexpr (K == Kind::Trilinear) {
        constexpr int a = Lane, b = Lane + 2, c = Lane + 4, d = Lane + 6;
        v8 g[8];
        for (int k = 0; k < 8; ++k) {
            const uint32_t* corner = cells.corner[k];
            g[k] = loadQuad(grid + corner[a], grid + corner[b], grid + corner[c], grid + corner[d]);
        }
        const v8 rx = pairWeight<Lane>(cells.weight[0]);
        const v8 ry = pairWeight<Lane>(cells.weight[1]);
        const v8 rz = pairWeight<Lane>(cells.weight[2]);
        // Bit 0 of the corner index is the first input, so neighbouring corners blend along x
        // first, then y, then z. Each lerp rounds, so another order could change the result.
        const v8 d00 = lerpWords(g[0], g[1], rx), d10 = lerpWords(g[2], g[3], rx);
        const v8 d01 = lerpWords(g[4], g[5], rx), d11 = lerpWords(g[6], g[7], rx);
        return lerpWords(lerpWords(d00, d10, ry), lerpWords(d01, d11, ry), rz);
    } else if constexpr (K == Kind::Tetrahedral) {
        return tetrahedralValues<Lane>(grid, cells, none);
    } else {
        // Both slices use the same weights, and only the addresses differ. Where the slice
        // fraction is 0 its step is 0 too, so both values agree and the lerp returns the lower
        // one.
        return lerpWords(tetrahedralValues<Lane>(grid, cells, none),
                         tetrahedralValues<Lane>(grid, cells, cells.sliceStep),
                         pairWeight<Lane>(cells.sliceFraction));
    }
}

template <int Outputs>
inline void storeBlock(v8 even, v8 odd, uint16_t* out, int outStride)
{
    // Each vector holds pixels two apart, so the stores alternate between even and odd to restore
    // run order.
    const __m128i pixels02 = _mm256_castsi256_si128(even), pixels46 = _mm256_extracti128_si256(even, 1);
    const __m128i pixels13 = _mm256_castsi256_si128(odd), pixels57 = _mm256_extracti128_si256(odd, 1);
    Sse2::storeWords<Outputs, false>(pixels02, out);
    Sse2::storeWords<Outputs, false>(pixels13, out + outStride);
    Sse2::storeWords<Outputs, true>(pixels02, out + 2 * outStride);
    Sse2::storeWords<Outputs, true>(pixels13, out + 3 * outStride);
    Sse2::storeWords<Outputs, false>(pixels46, out + 4 * outStride);
    Sse2::storeWords<Outputs, false>(pixels57, out + 5 * outStride);
    Sse2::storeWords<Outputs, true>(pixels46, out + 6 * outStride);
    Sse2::storeWords<Outputs, true>(pixels57, out + 7 * outStride);
}

/// Blocks staged between the cell search and the loads, as in
/// Ipol3DRuns.cpp.
constexpr int StagedBlocks = 8;

template <Kind K, int Outputs>
void blocksOf(const Table& table, const uint16_t* in, int inStride, uint16_t* out, int outStride, int blocks,
              const uint16_t* grid, bool* skipped)
{
    Lanes lanes;
    lanes.domain = splat(table.domain);
    for (int k = 0; k < 4; ++k)
        lanes.stride[k] = splat(table.stride[k]);
    // A negative limit survives the casts and the signed compare: a grid of three words gives -1,
    // so every three-output block is flagged.
    lanes.lastFourWords = splat(uint32_t(table.lastFourWords));
    BlockCells cells[StagedBlocks];
    // Twenty blocks go as groups of 8, 8 and 4, reusing the same cells.
    for (int done = 0; done < blocks; done += StagedBlocks) {
        const int n = std::min(StagedBlocks, blocks - done);
        for (int b = 0; b < n; ++b)
            findCells<K, Outputs>(lanes, in + 8 * (done + b) * inStride, inStride, cells[b]);
        for (int b = 0; b < n; ++b) {
            // Written for every block, flagged or not, so the caller need not clear the array.
            skipped[done + b] = cells[b].pastEnd;
            if (!cells[b].pastEnd)
                storeBlock<Outputs>(blockValues<K, 0>(grid, cells[b]), blockValues<K, 1>(grid, cells[b]),
                                    out + 8 * (done + b) * outStride, outStride);
        }
    }
}

} // namespace

void Blocks(Kind kind, int outputs, const Table& table, const uint16_t* in, int inStride, uint16_t* out,
            int outStride, int blocks, const uint16_t* grid, bool* skipped)
{
    // Any count other than 4 takes the three-output form, hence the requirement of 3 or 4.
    const bool four = outputs == 4;
    switch (kind) {
    case Kind::Tetrahedral:
        four ? blocksOf<Kind::Tetrahedral, 4>(table, in, inStride, out, outStride, blocks, grid, skipped)
             : blocksOf<Kind::Tetrahedral, 3>(table, in, inStride, out, outStride, blocks, grid, skipped);
        break;
    case Kind::FourInputs:
        four ? blocksOf<Kind::FourInputs, 4>(table, in, inStride, out, outStride, blocks, grid, skipped)
             : blocksOf<Kind::FourInputs, 3>(table, in, inStride, out, outStride, blocks, grid, skipped);
        break;
    case Kind::Trilinear:
        four ? blocksOf<Kind::Trilinear, 4>(table, in, inStride, out, outStride, blocks, grid, skipped)
             : blocksOf<Kind::Trilinear, 3>(table, in, inStride, out, outStride, blocks, grid, skipped);
        break;
    }
}

#pragma GCC pop_options

} // namespace Tavil::CMM::Avx2

#else

namespace Tavil::CMM::Avx2 {

// Clang builds on x86-64 land here too and stay with the four-pixel blocks.
bool Available() { return false; }

// Writes neither out nor skipped; vectorRun does not reach it because Available returns false.
void Blocks(Kind, int, const Table&, const uint16_t*, int, uint16_t*, int, int, const uint16_t*, bool*) {}

} // namespace Tavil::CMM::Avx2

#endif

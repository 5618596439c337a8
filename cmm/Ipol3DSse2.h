#pragma once
// Four pixels at a time through the tetrahedral cells of Ipol3DRuns.cpp, in
// SSE2 (the x86-64 baseline): the cell search, the ordering of the three
// fractions and the weights in 32-bit lanes, one pixel per lane; then the
// corners of two pixels side by side (4 words each), weighed in 16-bit
// products and summed in 32 bits. Every step is the scalar run form's
// integer arithmetic, rearranged only where the result is provably the
// same, so the words are those of the per-pixel routines. Used only by
// Ipol3DRuns.cpp, which keeps the scalar form for tails and other builds.

#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstdint>

namespace Tavil::CMM::Sse2 {

inline __m128i splat(uint32_t v) { return _mm_set1_epi32(int(v)); }

/// floor(x / 0xFFFF) for x < 2^32 - 1: with x = 0x10000 a + b, that is
/// a + floor((a + b) / 0xFFFF), and a + b <= 0x1FFFE.
inline __m128i divide65535(__m128i x)
{
    const __m128i a = _mm_srli_epi32(x, 16);
    const __m128i b = _mm_and_si128(x, splat(0xFFFF));
    return _mm_add_epi32(a, _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(a, b), splat(1)), 16));
}

/// The low 32 bits of a * b in each lane.
inline __m128i multiply32(__m128i a, __m128i b)
{
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

/// Word k of four pixels' inputs, in[p * inStride + k], one per 32-bit lane.
inline __m128i gatherInput(const uint16_t* in, int inStride, int k)
{
    __m128i v = _mm_setzero_si128();
    v = _mm_insert_epi16(v, in[k], 0);
    v = _mm_insert_epi16(v, in[inStride + k], 2);
    v = _mm_insert_epi16(v, in[2 * inStride + k], 4);
    return _mm_insert_epi16(v, in[3 * inStride + k], 6);
}

/// The cells of four inputs along one axis (cIpol3D::locate): the lower
/// node, the fraction less 0x8000 (so that 16-bit signed minima and maxima
/// order fractions), and the step to the upper node (0 with no fraction).
struct AxisCells {
    __m128i node, fraction, step;
};

/// Precondition: domain < 0x10000, so that v * domain and the position fit
/// 32 bits.
inline AxisCells locate(__m128i v, __m128i domain, __m128i stride)
{
    // v * domain: both below 2^16, the high words of each lane are 0.
    const __m128i low = _mm_mullo_epi16(v, domain);
    const __m128i high = _mm_mulhi_epu16(v, domain);
    __m128i p = _mm_or_si128(low, _mm_slli_epi32(high, 16));
    p = _mm_add_epi32(p, divide65535(_mm_add_epi32(p, splat(0x7FFF))));
    const __m128i fraction = _mm_and_si128(p, splat(0xFFFF));
    const __m128i none = _mm_cmpeq_epi32(fraction, _mm_setzero_si128());
    return {_mm_srli_epi32(p, 16), _mm_sub_epi32(fraction, splat(0x8000)), _mm_andnot_si128(none, stride)};
}

/// a * strideA + b * strideB per lane. With `packed` (nodes and strides
/// below 2^15) one signed multiply-add, `strides` holding strideA in the
/// low and strideB in the high word of each lane.
inline __m128i nodeOffsets(__m128i a, __m128i b, bool packed, __m128i strides, __m128i strideA, __m128i strideB)
{
    if (packed)
        return _mm_madd_epi16(_mm_or_si128(a, _mm_slli_epi32(b, 16)), strides);
    return _mm_add_epi32(multiply32(a, strideA), multiply32(b, strideB));
}

/// Puts the axis with the larger fraction first. Which of two tied axes
/// comes first does not change the value: the corner between them gets a
/// weight of 0 (see tetrahedronOf). The fractions, sign-extended 16-bit
/// values, stay sign-extended under 16-bit minima and maxima.
inline void orderPair(AxisCells& first, AxisCells& second)
{
    const __m128i swap = _mm_cmpgt_epi32(second.fraction, first.fraction);
    const __m128i larger = _mm_max_epi16(first.fraction, second.fraction);
    second.fraction = _mm_min_epi16(first.fraction, second.fraction);
    first.fraction = larger;
    const __m128i s = _mm_and_si128(_mm_xor_si128(first.step, second.step), swap);
    first.step = _mm_xor_si128(first.step, s);
    second.step = _mm_xor_si128(second.step, s);
}

/// Four pixels' tetrahedra (tetrahedronOf): the offsets of the path's four
/// corners and their weights k0..k3, each in 32-bit lanes.
struct Tetrahedra {
    __m128i corner[4];
    __m128i weight[4];
};

/// `base` is the offset of each cell's lowest corner.
inline Tetrahedra tetrahedra(AxisCells x, AxisCells y, AxisCells z, __m128i base)
{
    orderPair(x, y);
    orderPair(x, z);
    orderPair(y, z);
    Tetrahedra t;
    t.corner[0] = base;
    t.corner[1] = _mm_add_epi32(t.corner[0], x.step);
    t.corner[2] = _mm_add_epi32(t.corner[1], y.step);
    t.corner[3] = _mm_add_epi32(t.corner[2], z.step);
    // The fractions are 0x8000 less than the weights w1 >= w2 >= w3.
    t.weight[0] = _mm_sub_epi32(splat(0x7FFF), x.fraction);
    t.weight[1] = _mm_sub_epi32(x.fraction, y.fraction);
    t.weight[2] = _mm_sub_epi32(y.fraction, z.fraction);
    t.weight[3] = _mm_add_epi32(z.fraction, splat(0x8000));
    return t;
}

/// Four words at each of two addresses: pixel a's in the low half, pixel
/// b's in the high half.
inline __m128i loadPair(const uint16_t* a, const uint16_t* b)
{
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a));
    return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double*>(b)));
}

/// A weight of pixels 0 and 2 (Lane 0) or 1 and 3 (Lane 1), from 32-bit
/// lanes, each spread over its half's four words.
template <int Lane>
inline __m128i pairWeight(__m128i weight)
{
    constexpr int word = Lane * 2;
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(weight, _MM_SHUFFLE(word, word, word, word)),
                               _MM_SHUFFLE(word, word, word, word));
}

/// tetrahedralValue of four outputs, from n (the 32-bit sum of the corners'
/// products plus 0x7FFF) and corner 0's words: n + 0xFFFE where the signed
/// sum is negative (n < 0xFFFF g0), then n / 0xFFFF; the clamp to 0xFFFF is
/// left to packWords.
inline __m128i normalise(__m128i n, __m128i g0)
{
    const __m128i limit = _mm_sub_epi32(_mm_slli_epi32(g0, 16), g0);
    const __m128i bias = splat(0x80000000u);
    const __m128i negative = _mm_cmpgt_epi32(_mm_xor_si128(limit, bias), _mm_xor_si128(n, bias));
    return divide65535(_mm_add_epi32(n, _mm_and_si128(negative, splat(0xFFFE))));
}

/// Two pixels' 32-bit values (at most 0x10001) as eight words, values above
/// 0xFFFF saturated to 0xFFFF.
inline __m128i packWords(__m128i a, __m128i b)
{
    const __m128i half = splat(0x8000);
    return _mm_add_epi16(_mm_packs_epi32(_mm_sub_epi32(a, half), _mm_sub_epi32(b, half)), _mm_set1_epi16(-0x8000));
}

/// Corner offsets of four pixels, corner[c][pixel].
using Corners = uint32_t[4][4];

/// The tetrahedral values of pixels a (low half) and b (high half), four
/// outputs each, as eight words; their corners lie shiftA and shiftB past
/// `corner`, and `weight` is as pairWeight.
inline __m128i pairValues(const uint16_t* grid, const Corners& corner, int a, int b, uint32_t shiftA, uint32_t shiftB,
                          const __m128i* weight)
{
    // The sums start at normalise's rounding term.
    __m128i sumA = splat(0x7FFF), sumB = splat(0x7FFF), g0 = _mm_setzero_si128();
    for (int c = 0; c < 4; ++c) {
        const __m128i g = loadPair(grid + corner[c][a] + shiftA, grid + corner[c][b] + shiftB);
        if (c == 0)
            g0 = g;
        // Products of two words below 2^16, split into their low and high
        // words and joined into 32 bits; four of them sum below 2^32.
        const __m128i low = _mm_mullo_epi16(g, weight[c]);
        const __m128i high = _mm_mulhi_epu16(g, weight[c]);
        sumA = _mm_add_epi32(sumA, _mm_unpacklo_epi16(low, high));
        sumB = _mm_add_epi32(sumB, _mm_unpackhi_epi16(low, high));
    }
    const __m128i zero = _mm_setzero_si128();
    return packWords(normalise(sumA, _mm_unpacklo_epi16(g0, zero)), normalise(sumB, _mm_unpackhi_epi16(g0, zero)));
}

/// l + ((h - l) f + 0x8000) >> 16 (arithmetic), word by word, for words l,
/// h and fractions f below 2^16: with m = |h - l| f, the shifted value is
/// (m + 0x8000) >> 16 where h >= l and -((m + 0x7FFF) >> 16) where h < l.
inline __m128i lerpWords(__m128i l, __m128i h, __m128i f)
{
    const __m128i below = _mm_subs_epu16(l, h); // l - h where h < l, else 0
    const __m128i magnitude = _mm_or_si128(_mm_subs_epu16(h, l), below);
    const __m128i rising = _mm_cmpeq_epi16(below, _mm_setzero_si128());
    const __m128i low = _mm_mullo_epi16(magnitude, f);
    const __m128i high = _mm_mulhi_epu16(magnitude, f);
    // The low word carries into the high one when low + 0x8000 (0x7FFF)
    // reaches 2^16, that is when low + 0x7FFF (0x7FFE) saturates.
    const __m128i roundingLess1 = _mm_sub_epi16(_mm_set1_epi16(0x7FFE), rising);
    const __m128i carry = _mm_cmpeq_epi16(_mm_adds_epu16(low, roundingLess1), _mm_set1_epi16(-1));
    const __m128i shifted = _mm_sub_epi16(high, carry);
    const __m128i negate = _mm_xor_si128(rising, _mm_set1_epi16(-1));
    return _mm_add_epi16(l, _mm_sub_epi16(_mm_xor_si128(shifted, negate), negate));
}

/// Writes the first `outputs` (3 or 4) words of the low (High = false) or
/// high half to out.
template <int Outputs, bool High>
inline void storeWords(__m128i v, uint16_t* out)
{
    if constexpr (High)
        v = _mm_srli_si128(v, 8);
    if constexpr (Outputs == 4) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), v);
    } else {
        const int first = _mm_cvtsi128_si32(v);
        __builtin_memcpy(out, &first, 4);
        out[2] = uint16_t(_mm_extract_epi16(v, 2));
    }
}

} // namespace Tavil::CMM::Sse2

#endif

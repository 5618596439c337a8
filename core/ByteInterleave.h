#pragma once
// Interleaving four planes of bytes into 4-byte pixels and back: the inner
// loops of RGBA8 reads and writes. SSE2 (part of every x86-64) handles 16
// pixels per step; the scalar loop does the rest and other machines.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tavil::DataStorage::Interleaved {

/// out[4i + k] = plane k [i] for i < count, k < 4. The planes and `out`
/// must not overlap.
inline void interleave4(unsigned char* __restrict out, const unsigned char* __restrict a,
                        const unsigned char* __restrict b, const unsigned char* __restrict c,
                        const unsigned char* __restrict d, int count)
{
    int i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= count; i += 16) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i vc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
        const __m128i vd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i abLow = _mm_unpacklo_epi8(va, vb);
        const __m128i abHigh = _mm_unpackhi_epi8(va, vb);
        const __m128i cdLow = _mm_unpacklo_epi8(vc, vd);
        const __m128i cdHigh = _mm_unpackhi_epi8(vc, vd);
        auto* o = reinterpret_cast<__m128i*>(out + 4 * i);
        _mm_storeu_si128(o, _mm_unpacklo_epi16(abLow, cdLow));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(abLow, cdLow));
        _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(abHigh, cdHigh));
        _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(abHigh, cdHigh));
    }
#endif
    for (; i < count; ++i) {
        out[4 * i] = a[i];
        out[4 * i + 1] = b[i];
        out[4 * i + 2] = c[i];
        out[4 * i + 3] = d[i];
    }
}

/// plane k [i] = in[4i + k] for i < count, k < 4. The planes and `in` must
/// not overlap.
inline void deinterleave4(unsigned char* __restrict a, unsigned char* __restrict b, unsigned char* __restrict c,
                          unsigned char* __restrict d, const unsigned char* __restrict in, int count)
{
    int i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= count; i += 16) {
        const auto* p = reinterpret_cast<const __m128i*>(in + 4 * i);
        const __m128i v0 = _mm_loadu_si128(p);
        const __m128i v1 = _mm_loadu_si128(p + 1);
        const __m128i v2 = _mm_loadu_si128(p + 2);
        const __m128i v3 = _mm_loadu_si128(p + 3);
        // Three rounds of byte unpacking sort the 16 pixels into planes of
        // 8 (pixels 0-7 in two registers, 8-15 in two more) ...
        const __m128i a0 = _mm_unpacklo_epi8(v0, v1);
        const __m128i a1 = _mm_unpackhi_epi8(v0, v1);
        const __m128i a2 = _mm_unpacklo_epi8(v2, v3);
        const __m128i a3 = _mm_unpackhi_epi8(v2, v3);
        const __m128i b0 = _mm_unpacklo_epi8(a0, a1);
        const __m128i b1 = _mm_unpackhi_epi8(a0, a1);
        const __m128i b2 = _mm_unpacklo_epi8(a2, a3);
        const __m128i b3 = _mm_unpackhi_epi8(a2, a3);
        const __m128i c0 = _mm_unpacklo_epi8(b0, b1); // plane 0 then 1, pixels 0-7
        const __m128i c1 = _mm_unpackhi_epi8(b0, b1); // plane 2 then 3, pixels 0-7
        const __m128i c2 = _mm_unpacklo_epi8(b2, b3); // plane 0 then 1, pixels 8-15
        const __m128i c3 = _mm_unpackhi_epi8(b2, b3); // plane 2 then 3, pixels 8-15
        // ... and the halves join into whole planes.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(a + i), _mm_unpacklo_epi64(c0, c2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b + i), _mm_unpackhi_epi64(c0, c2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c + i), _mm_unpacklo_epi64(c1, c3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_unpackhi_epi64(c1, c3));
    }
#endif
    for (; i < count; ++i) {
        a[i] = in[4 * i];
        b[i] = in[4 * i + 1];
        c[i] = in[4 * i + 2];
        d[i] = in[4 * i + 3];
    }
}

} // namespace Tavil::DataStorage::Interleaved

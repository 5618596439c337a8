#pragma once
// Storing a row of filtered values as samples: the vector form of
// roundToSample for the plane resamplers' output rows.

#include "resample/SampleTypeSupport.h"

#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tavil::DataStorage {

/// out[i] = roundToSample<T>(in[i]) for i < count. SSE2 (part of x86-64)
/// converts eight values at a time with the same results; other targets and
/// the tail take the scalar rule.
template <class T>
void storeSamples(T* out, const float* in, int count)
{
    int i = 0;
#if defined(__SSE2__)
    if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::uint16_t>) {
        const __m128 zero = _mm_setzero_ps();
        const __m128 half = _mm_set1_ps(0.5f);
        const __m128 top = _mm_set1_ps(static_cast<float>(T(~T(0))));
        // v >= 0 ? min(v + 0.5, top) : 0, truncated; NaN compares false.
        const auto convert = [&](const float* p) {
            const __m128 v = _mm_loadu_ps(p);
            const __m128 up = _mm_and_ps(_mm_cmpge_ps(v, zero), _mm_add_ps(v, half));
            return _mm_cvttps_epi32(_mm_min_ps(up, top));
        };
        for (; i + 8 <= count; i += 8) {
            const __m128i lo = convert(in + i);
            const __m128i hi = convert(in + i + 4);
            if constexpr (std::is_same_v<T, std::uint8_t>) {
                const __m128i words = _mm_packs_epi32(lo, hi);  // 0 ... 255 fit signed words
                _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(words, words));
            } else {
                // Signed packing saturates at 32767: pack around the midpoint.
                const __m128i bias = _mm_set1_epi32(32768);
                const __m128i words = _mm_packs_epi32(_mm_sub_epi32(lo, bias), _mm_sub_epi32(hi, bias));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_xor_si128(words, _mm_set1_epi16(-32768)));
            }
        }
    }
#endif
    for (; i < count; ++i)
        out[i] = roundToSample<T>(in[i]);
}

} // namespace Tavil::DataStorage

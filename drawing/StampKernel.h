#pragma once
// The innermost loop of stroke placement: one 5 x 5 stamp adds the stroke's
// profile to the drawn tone. A scalar version and an SSE2 version with the
// same arithmetic, lane by lane, so both give the same bytes.

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace stamp {

constexpr int reach = 2;              // a (2 * reach + 1)^2 stamp
constexpr int profileEntries = 1024;  // profile[k] is for distance k / 256

/// The two terms of a pixel's distance from a stroke's axis, the line
/// through (fx, fy) with direction (dx, dy): the distance of (qx, qy) is
/// |across[qx] - along[qy]| with across[qx] = (fx - qx) * dy and
/// along[qy] = dx * (fy - qy). Both point at the entry of pixel 0, so that
/// they can be indexed by picture coordinates over the stroke's extent.
struct Terms {
    const float* across;
    const float* along;
};

/// Profile index of a pixel at distance d from the axis: trunc(d * 256 + 0.5),
/// at most the last entry (NaN gives the last entry too).
inline int profileIndex(float d)
{
    const float scaled = d * 256.0f + 0.5f;
    return scaled < float(profileEntries - 1) ? static_cast<int>(scaled) : profileEntries - 1;
}

inline int profileIndex(const Terms& terms, int qx, int qy)
{
    return profileIndex(__builtin_fabsf(terms.across[qx] - terms.along[qy]));
}

/// Stamp centred at (cx, cy) whose pixels all lie inside; rows of `drawn`
/// are `stride` floats apart.
inline void interiorScalar(float* drawn, std::ptrdiff_t stride, int cx, int cy, const Terms& terms,
                           const float* profile)
{
    for (int qy = cy - reach; qy <= cy + reach; ++qy) {
        float* row = drawn + qy * stride;
        for (int qx = cx - reach; qx <= cx + reach; ++qx)
            row[qx] = row[qx] + profile[profileIndex(terms, qx, qy)];
    }
}

#if defined(__SSE2__)
/// The same stamp, four pixels of a row at a time and the fifth alone.
inline void interiorSse2(float* drawn, std::ptrdiff_t stride, int cx, int cy, const Terms& terms,
                         const float* profile)
{
    const __m128 across = _mm_loadu_ps(terms.across + (cx - reach));
    const float acrossLast = terms.across[cx + reach];
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 scale = _mm_set1_ps(256.0f), half = _mm_set1_ps(0.5f);
    const __m128 last = _mm_set1_ps(float(profileEntries - 1));
    alignas(16) int index[4];
    for (int qy = cy - reach; qy <= cy + reach; ++qy) {
        const float along = terms.along[qy];
        const __m128 d = _mm_and_ps(_mm_sub_ps(across, _mm_set1_ps(along)), absMask);
        // min(NaN, last) is last, as in profileIndex.
        const __m128 scaled = _mm_min_ps(_mm_add_ps(_mm_mul_ps(d, scale), half), last);
        _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_cvttps_epi32(scaled));
        float* row = drawn + qy * stride + (cx - reach);
        const __m128 change = _mm_setr_ps(profile[index[0]], profile[index[1]], profile[index[2]], profile[index[3]]);
        _mm_storeu_ps(row, _mm_add_ps(_mm_loadu_ps(row), change));
        row[4] = row[4] + profile[profileIndex(__builtin_fabsf(acrossLast - along))];
    }
}
#endif

inline void interior(float* drawn, std::ptrdiff_t stride, int cx, int cy, const Terms& terms, const float* profile)
{
#if defined(__SSE2__)
    interiorSse2(drawn, stride, cx, cy, terms, profile);
#else
    interiorScalar(drawn, stride, cx, cy, terms, profile);
#endif
}

} // namespace stamp

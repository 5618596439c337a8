#pragma once
// Per-channel float sums of weighted 8-bit samples for the cubic stage of
// rescaleBytes2. Each tap adds sample x column weight x row weight to every
// channel; both forms give the same bits, lane by lane.

#include "resample/InterleavedRescale.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tavil {

/// Any channel count up to rescaleMaxBytesPerPixel, one channel at a time.
class ScalarTapSum {
public:
    explicit ScalarTapSum(int channels) noexcept : m_channels(channels) {}

    void add(const unsigned char* p, float columnWeight, float rowWeight) noexcept
    {
        for (int c = 0; c < m_channels; ++c)
            m_sum[std::size_t(c)] += static_cast<float>(p[c]) * columnWeight * rowWeight;
    }

    std::array<float, rescaleMaxBytesPerPixel> sums() const noexcept { return m_sum; }

private:
    std::array<float, rescaleMaxBytesPerPixel> m_sum{};
    int m_channels;
};

/// Three or four channels in the four lanes of one vector (SSE2 is part of
/// x86-64; other targets take the scalar loop). Reads exactly Channels bytes.
template <int Channels>
class VectorTapSum {
    static_assert(Channels == 3 || Channels == 4);

public:
    explicit VectorTapSum(int) noexcept {}

#if defined(__SSE2__)
    void add(const unsigned char* p, float columnWeight, float rowWeight) noexcept
    {
        std::uint32_t bytes = 0;
        std::memcpy(&bytes, p, Channels);
        const __m128i zero = _mm_setzero_si128();
        const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(bytes)), zero);
        const __m128 samples = _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, zero));
        const __m128 term = _mm_mul_ps(_mm_mul_ps(samples, _mm_set1_ps(columnWeight)),
                                       _mm_set1_ps(rowWeight));
        m_sum = _mm_add_ps(m_sum, term);
    }

    std::array<float, 4> sums() const noexcept
    {
        std::array<float, 4> out;
        _mm_storeu_ps(out.data(), m_sum);
        return out;
    }

private:
    __m128 m_sum = _mm_setzero_ps();
#else
    void add(const unsigned char* p, float columnWeight, float rowWeight) noexcept
    {
        for (int c = 0; c < Channels; ++c)
            m_sum[std::size_t(c)] += static_cast<float>(p[c]) * columnWeight * rowWeight;
    }

    std::array<float, 4> sums() const noexcept { return m_sum; }

private:
    std::array<float, 4> m_sum{};
#endif
};

}   // namespace Tavil

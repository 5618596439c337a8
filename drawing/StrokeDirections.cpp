/*
 * Finds the direction in which a square window of tone, moved by the probe distance, differs least
 * from the window around a pixel. The constructor tabulates the offsets, and probe compares
 * windows by their sum of absolute differences, on a direct path inside the picture and a clamped
 * one near its edges. Tone is read through the caller's pointer, so it must outlive the object.
 */
#include "drawing/StrokeDirections.h"

#include "drawing/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr float noSum = 2147483648.0f;
// Offsets beyond this reach no pixel of any picture the filter handles.
constexpr float offsetCap = 1 << 24;

float capped(float v)
{
    // NaN fails both comparisons and passes through unchanged.
    return v > offsetCap ? offsetCap : (v < -offsetCap ? -offsetCap : v);
}

} // namespace

// Clamping the count to at least 1 keeps the division for the step valid.
StrokeDirections::StrokeDirections(const FilterOption& o, const float* tone, int width, int height)
    : m_tone(tone), m_width(width), m_height(height), m_count(std::clamp(o.directionCount, 1, maxCount)),
      m_radius(o.probeRadius), m_usable(std::isfinite(o.probeDistance))
{
    const float a0 = static_cast<float>(o.angle * std::numbers::pi / 180.0);
    const float step = static_cast<float>(2.0 * std::numbers::pi / m_count);
    int largestOffset = 0;
    for (int k = 0; k < m_count; ++k) {
        const float theta = a0 + static_cast<float>(k) * step;
        m_cos[k] = std::cos(theta);
        m_sin[k] = std::sin(theta);
        m_offsetX[k] = capped(m_cos[k] * o.probeDistance);
        m_offsetY[k] = capped(m_sin[k] * o.probeDistance);
        if (m_usable) {
            m_roundedX[k] = Int(m_offsetX[k]);
            m_roundedY[k] = Int(m_offsetY[k]);
            largestOffset = std::max({largestOffset, std::abs(m_roundedX[k]), std::abs(m_roundedY[k])});
        }
    }
    // With radius 2 and largest offset 5 the margin is 7, so in a width of 100 the direct path
    // takes sx from 7 to 92.
    m_margin = static_cast<long long>(std::max(m_radius, 0)) + std::max(3, largestOffset);
    // Directions with equal rounded offsets give equal sums and the first wins ties, so later ones
    // can go: at distance 0.4 only direction 0 stays.
    for (int k = 0; k < m_count; ++k) {
        bool seen = false;
        for (int i = 0; i < m_distinctCount && !seen; ++i)
            seen = m_roundedX[m_distinct[i]] == m_roundedX[k] && m_roundedY[m_distinct[i]] == m_roundedY[k];
        if (!seen)
            m_distinct[m_distinctCount++] = k;
    }
}

int StrokeDirections::probe(int sx, int sy) const
{
    if (!m_usable)
        return -1;
    const bool interior = m_margin <= sx && sx < m_width - m_margin && m_margin <= sy && sy < m_height - m_margin;
    return interior ? probeInterior(sx, sy) : probeClamped(sx, sy);
}

// Sums only grow (every term is >= 0), so a direction is abandoned as soon as
// its partial sum reaches the best so far: it could not replace it.
int StrokeDirections::probeInterior(int sx, int sy) const
{
    const int r = m_radius;
    const std::ptrdiff_t w = m_width;
    float best = noSum;
    int chosen = -1;
    for (int i = 0; i < m_distinctCount; ++i) {
        const int k = m_distinct[i];
        // One linear step to the shifted pixel: offset (3, -2) at width 100 gives -197.
        const std::ptrdiff_t shift = m_roundedY[k] * w + m_roundedX[k];
        float sum = 0.0f;
        for (int y = sy - r; y <= sy + r && !(sum >= best); ++y) {
            const float* row = m_tone + y * w;
            for (int x = sx - r; x <= sx + r; ++x)
                sum += std::fabs(row[x] - row[x + shift]);
        }
        // A NaN sum fails this test, so -1 is returned if no direction has a usable sum.
        if (sum < best) {
            best = sum;
            chosen = k;
        }
    }
    return chosen;
}

int StrokeDirections::probeClamped(int sx, int sy) const
{
    const long long r = m_radius;
    auto at = [this](long long x, long long y) {
        x = std::clamp<long long>(x, 0, m_width - 1);
        y = std::clamp<long long>(y, 0, m_height - 1);
        return m_tone[y * m_width + x];
    };
    float best = noSum;
    int chosen = -1;
    // All directions are walked, since the distinct list rests on Int's rounding, not the one
    // below.
    for (int k = 0; k < m_count; ++k) {
        // Truncation after adding 0.49: sx 10 with offset 2.6 gives 13, with 2.5 it gives 12.
        const long long cx = static_cast<long long>(static_cast<float>(sx) + m_offsetX[k] + 0.49f);
        const long long cy = static_cast<long long>(static_cast<float>(sy) + m_offsetY[k] + 0.49f);
        float sum = 0.0f;
        for (long long dy = -r; dy <= r && !(sum >= best); ++dy)
            for (long long dx = -r; dx <= r; ++dx)
                sum += std::fabs(at(sx + dx, sy + dy) - at(cx + dx, cy + dy));
        if (sum < best) {
            best = sum;
            chosen = k;
        }
    }
    return chosen;
}

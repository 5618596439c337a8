#pragma once
// The candidate stroke directions and the structure test that picks, at an
// origin, the direction along which the smoothed photo changes least.

#include "drawing/FilterOptions.h"

#include <array>

/// Direction k is the hatching angle plus k turns of 2 pi / n, with
/// n = directionCount limited to 1..99; direction 0 is the hatching angle.
class StrokeDirections {
public:
    static constexpr int maxCount = 99;

    StrokeDirections(const FilterOption& options, const float* tone, int width, int height);

    int count() const { return m_count; }
    float cosine(int k) const { return m_cos[k]; }
    float sine(int k) const { return m_sin[k]; }

    /// Index of the direction whose offset changes tone least over a
    /// (2 * probeRadius + 1)^2 window at (sx, sy): the smallest sum of
    /// absolute differences, the lowest index on ties, -1 when no sum lies
    /// below 2^31 (or the probe distance is not finite).
    int probe(int sx, int sy) const;

private:
    int probeInterior(int sx, int sy) const;
    int probeClamped(int sx, int sy) const;

    const float* m_tone;
    int m_width, m_height;
    int m_count;
    int m_radius;
    bool m_usable;
    // Origins at least this far from every border take the unclamped test;
    // it covers the window plus the largest rounded offset.
    long long m_margin;
    std::array<float, maxCount> m_cos{}, m_sin{}, m_offsetX{}, m_offsetY{};
    std::array<int, maxCount> m_roundedX{}, m_roundedY{};
    // Directions whose rounded offset no lower direction has: the others
    // give the same sum as that lower one and can never win a strict race.
    std::array<int, maxCount> m_distinct{};
    int m_distinctCount = 0;
};

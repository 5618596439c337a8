#pragma once
// Source positions of destination indexes for the channel-rectangle
// rescalers (Scaling_Nearest, Scaling_Bicubic).

#include <cmath>
#include <cstdint>
#include <limits>

namespace Tavil::DataStorage::RescalePositions {

/// (i + 0.5) × scale - 0.5 in single precision, i the destination index
/// counted from the destination rectangle's origin. The index is taken in 64
/// bits: rectangles far apart must not overflow the subtraction.
inline float centred(std::int64_t i, float scale)
{
    return (static_cast<float>(i) + 0.5f) * scale - 0.5f;
}

/// v rounded half away from zero, as a 64-bit position. NaN and magnitudes
/// beyond 2^62 give positions outside every channel.
inline std::int64_t roundedHalfAway(float v)
{
    constexpr float limit = 4.611686e18f;  // below 2^62
    if (!(v > -limit && v < limit))
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v >= 0.0f ? v + 0.5f : v - 0.5f);
}

/// v truncated toward zero into an int, limited to the int range (NaN gives 0).
inline int truncatedToInt(float v)
{
    if (!(v > -2147483648.0f))
        return v < 0.0f ? std::numeric_limits<int>::min() : 0;
    if (v >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

} // namespace Tavil::DataStorage::RescalePositions

#pragma once
// Float-to-integer steps of the engine. Every one of them maps a value that
// is not a number to the low end instead of letting it reach a conversion
// whose result would be undefined.

#include <cmath>
#include <cstdint>

namespace Tavil::CMM {

/// Encoding rule of the PCS forms: add 0.5 and truncate, for a value already
/// clamped to 0..65535.
inline uint16_t encodeU16(float scaled) noexcept
{
    if (!(scaled > 0.0f))
        return 0;
    const float r = scaled + 0.5f;
    return r >= 65535.0f ? 0xFFFF : uint16_t(r);
}

/// Round half away from zero, clamped to 0..0xFFFF.
inline uint16_t roundClampU16(double v) noexcept
{
    if (!(v > 0.0))
        return 0;
    if (v >= 65535.0)
        return 0xFFFF;
    return uint16_t(std::floor(v + 0.5));
}

/// Round half away from zero, saturated to the int range.
inline int roundHalfAway(double v) noexcept
{
    if (!(v == v))
        return 0;
    const double r = v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5);
    if (r >= 2147483647.0)
        return 2147483647;
    if (r <= -2147483648.0)
        return int(-2147483647 - 1);
    return int(r);
}

} // namespace Tavil::CMM

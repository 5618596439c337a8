#pragma once
// The two roundings of the drawing filter: every value that becomes an integer
// goes to the nearest one with halves away from zero.

#include "core/RoundCast.h"

/// Nearest int of v, halves away from zero (2.5 -> 3, -2.5 -> -3, -0.4 -> 0).
/// The half is added in double, where the sum is exact for every float: a
/// float sum would round 0.49999997f + 0.5f up to 1. v must fit an int.
inline int Int(float v)
{
    return Tavil::round_cast(static_cast<double>(v));
}

/// v rounded half away from zero and clamped to 0..255; NaN gives 0.
inline unsigned char toByte(float v)
{
    if (!(v >= 0.5f))
        return 0;
    if (v >= 254.5f)
        return 255;
    return static_cast<unsigned char>(static_cast<int>(static_cast<double>(v) + 0.5));
}

#pragma once
// Conversion of one sample between the four sample types.
//
// Header-only: storage (core) converts samples without linking this library.
// Include only core headers, the standard library and Qt Core here.

#include "core/Channel.h"

#include <cstdint>
#include <limits>
#include <type_traits>

namespace Tavil::DataStorage {

/// True for the four convertible sample types (Type_8bit ... Type_double).
/// The conversion functions take type codes as int: a positive code n stands
/// for opaque elements of n bytes.
constexpr bool isSampleTypeCode(int type) noexcept
{
    return type >= Type_double && type <= Type_8bit;
}

/// Truncates toward zero into a 32-bit integer with the results of x86's
/// cvttss2si/cvttsd2si, but without undefined behaviour: a value whose
/// truncation fits in 32 bits is truncated; NaN, the infinities and every
/// other value give INT32_MIN (x86's "integer indefinite", 0x80000000), whose
/// low 8 and 16 bits are 0.
inline std::int32_t truncateToInt32(float v) noexcept
{
    // Both bounds are exact floats; NaN fails the test. Clamping the operand
    // rather than branching on the result keeps the loops vectorisable.
    const bool fits = v >= -2147483648.0f && v < 2147483648.0f;
    return static_cast<std::int32_t>(fits ? v : -2147483648.0f);
}

inline std::int32_t truncateToInt32(double v) noexcept
{
    const bool fits = v > -2147483649.0 && v < 2147483648.0;
    return static_cast<std::int32_t>(fits ? v : -2147483648.0);
}

/// Converts one sample, mapping the ends of the source range onto the ends of
/// the destination range. Integer destinations take the truncated product
/// unclamped and keep its low 8 or 16 bits, so 1.01 wraps and -0.5 gives
/// 129 in 8 bits (see truncateToInt32 for values beyond 32 bits). Narrowing
/// double to float rounds to nearest and overflows to infinity (IEEE 754).
template <class Dst, class Src>
inline Dst convertSample(Src v) noexcept
{
    static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559);
    using std::uint16_t;
    using std::uint8_t;
    if constexpr (std::is_same_v<Dst, Src>) {
        return v;
    } else if constexpr (std::is_same_v<Src, uint8_t>) {
        if constexpr (std::is_same_v<Dst, uint16_t>)
            return static_cast<uint16_t>(v * 257u);
        else if constexpr (std::is_same_v<Dst, float>)
            return static_cast<float>(v) * 0.003921569f;   // nearest float to 1/255
        else
            return v / 255.0;
    } else if constexpr (std::is_same_v<Src, uint16_t>) {
        if constexpr (std::is_same_v<Dst, uint8_t>)
            return static_cast<uint8_t>(v / 257u);
        else if constexpr (std::is_same_v<Dst, float>)
            return static_cast<float>(v) * 0.000015259022f;   // nearest float to 1/65535
        else
            return v / 65535.0;
    } else if constexpr (std::is_same_v<Src, float>) {
        if constexpr (std::is_same_v<Dst, uint8_t>)
            return static_cast<uint8_t>(truncateToInt32(v * 255.0f));
        else if constexpr (std::is_same_v<Dst, uint16_t>)
            return static_cast<uint16_t>(truncateToInt32(v * 65535.0f));
        else
            return static_cast<double>(v);
    } else {
        static_assert(std::is_same_v<Src, double>);
        if constexpr (std::is_same_v<Dst, uint8_t>)
            return static_cast<uint8_t>(truncateToInt32(v * 255.0));
        else if constexpr (std::is_same_v<Dst, uint16_t>)
            return static_cast<uint16_t>(truncateToInt32(v * 65535.0));
        else
            return static_cast<float>(v);
    }
}

}   // namespace Tavil::DataStorage

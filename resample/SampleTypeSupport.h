#pragma once
// Small helpers of the typed resampling kernels: the type code of a sample
// type, dispatch from a code to a type, and storing a filtered value.

#include <cstdint>
#include <type_traits>

namespace Tavil::DataStorage {

/// The channel type code of a sample type: -1 8-bit, -2 16-bit, -3 float,
/// -4 double.
template <class T>
constexpr int sampleTypeCode()
{
    static_assert(std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::uint16_t> || std::is_same_v<T, float> ||
                  std::is_same_v<T, double>);
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return -1;
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return -2;
    else if constexpr (std::is_same_v<T, float>)
        return -3;
    else
        return -4;
}

/// Storing a filtered value as a sample. 8- and 16-bit samples: v + 0.5 (v >= 0) or v - 0.5 (v < 0) truncated,
/// then limited to 0 ... 255 or 0 ... 65535. Negative values and NaN give 0.
/// float and double samples take v unchanged.
template <class T, class V>
inline T roundToSample(V v) noexcept
{
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(v);
    } else {
        static_assert(std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::uint16_t>);
        constexpr V top = static_cast<V>(T(~T(0)));
        // A negative value rounds to 0 or below, which saturates to 0; testing
        // before the cast keeps it defined for any v. The half is added in V's
        // precision, as written: 0.49999997f + 0.5f rounds to 1.
        if (!(v >= V(0)))
            return 0;
        const V r = v + V(0.5);
        return r >= top ? T(~T(0)) : static_cast<T>(r);
    }
}

/// The sample type of a channel type code, for dispatch:
///   dispatchSampleType(type, [&]<class T>() { ... });
/// calls the lambda with T = uint8_t, uint16_t, float or double for the
/// codes -1 ... -4 and returns false for any other code.
template <class F>
inline bool dispatchSampleType(int type, F&& body)
{
    switch (type) {
    case -1: body.template operator()<std::uint8_t>(); return true;
    case -2: body.template operator()<std::uint16_t>(); return true;
    case -3: body.template operator()<float>(); return true;
    case -4: body.template operator()<double>(); return true;
    default: return false;
    }
}

} // namespace Tavil::DataStorage

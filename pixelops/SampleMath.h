#pragma once
// Sample types, computation types and the shared sample conversions of the
// operation kernels. Included by the kernel sources only.

#include "resample/SampleValue.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Tavil::DataStorage::SampleMath {

template <int Code>
struct SampleTypeOf;
template <>
struct SampleTypeOf<-1> {
    using type = std::uint8_t;
};
template <>
struct SampleTypeOf<-2> {
    using type = std::uint16_t;
};
template <>
struct SampleTypeOf<-3> {
    using type = float;
};

/// The sample type of a ChannelType code -1, -2 or -3.
template <int Code>
using Sample = typename SampleTypeOf<Code>::type;

/// The wider of two codes in the order 8-bit < 16-bit < float: the more
/// negative one.
template <int A, int B>
inline constexpr int widerCode = A < B ? A : B;

template <class T>
inline constexpr bool isFloat = std::is_same_v<T, float>;

/// 255, 65535 or 1.0.
template <class T>
inline constexpr T fullValue = T(1);
template <>
inline constexpr std::uint8_t fullValue<std::uint8_t> = 255;
template <>
inline constexpr std::uint16_t fullValue<std::uint16_t> = 65535;

/// The conversion of one sample between the three types (× 257, ÷ 257,
/// × c8, × c16, float × 255 or × 65535 truncated with the low bits kept and
/// 0 for NaN, ±∞ and values beyond int32): storage's own, shared with the
/// drivers' convertMemory.
template <class Dst, class Src>
inline Dst convert(Src v) noexcept
{
    return convertSample<Dst>(v);
}

/// Unsigned products of integer samples: 65535 × 65535 needs 32 bits
/// (uint16_t × uint16_t would promote to int and overflow).
using UnsignedProduct = std::uint32_t;

/// Signed products (differences times a coefficient): 16-bit ones need 33 bits.
template <class C>
using SignedProduct = std::conditional_t<std::is_same_v<C, std::uint16_t>, std::int64_t, std::int32_t>;

template <class T>
inline T load(const void* p) noexcept
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

/// Zero in its own type: -0.0 counts, NaN does not.
template <class T>
inline bool isZero(const void* p) noexcept
{
    return load<T>(p) == T(0);
}

template <class T>
inline bool isFull(const void* p) noexcept
{
    return load<T>(p) == fullValue<T>;
}

/// A master coefficient in a computation type: limited to [0, 1] by two
/// comparisons (NaN passes both), then kept as is for float (-0.0 as +0.0)
/// or scaled by 255 or 65535 in single precision and rounded half away from
/// zero, NaN giving 0.
template <class C>
inline C coefficientFor(float m) noexcept
{
    float c = m;
    if (m < 0.0f)
        c = 0.0f;
    if (m > 1.0f)
        c = 1.0f;
    if constexpr (isFloat<C>) {
        return c + 0.0f; // -0.0 + 0.0 is +0.0; NaN stays NaN
    } else {
        const float x = c * float(fullValue<C>);
        if (!(x >= 0.0f))
            return C(0);
        return C(static_cast<std::uint32_t>(x + 0.5f));
    }
}

/// a·b / full, truncated, in the computation type; float: one rounded product.
template <class C>
inline C scaleBy(C a, C b) noexcept
{
    if constexpr (isFloat<C>)
        return a * b;
    else
        return C(UnsignedProduct(a) * UnsignedProduct(b) / UnsignedProduct(fullValue<C>));
}

} // namespace Tavil::DataStorage::SampleMath

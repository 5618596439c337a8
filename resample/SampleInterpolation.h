#pragma once
// Blending one run of samples towards another of the same type.
//
// Header-only like the sample conversion beside it; nothing in the program
// calls these today.

#include "resample/SampleValue.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Tavil::DataStorage {

namespace SampleInterpolationDetail {

template <class T>
inline T load(const unsigned char* p) noexcept
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
inline void store(unsigned char* p, T v) noexcept
{
    std::memcpy(p, &v, sizeof v);
}

/// The integer forms scale t to the sample range and keep the low bits of
/// the truncated product, as the conversion to that type does.
template <class T>
inline std::int64_t integerFactor(float t) noexcept
{
    if constexpr (sizeof(T) == 1)
        return static_cast<std::uint8_t>(truncateToInt32(t * 255.0f));
    else
        return static_cast<std::uint16_t>(truncateToInt32(t * 65535.0f));
}

// 8-bit products fit in 32 bits, 16-bit ones need 64; the divisions truncate
// towards zero, so every result lies between d and s.
template <class T>
using IntegerProduct = std::conditional_t<sizeof(T) == 1, std::int32_t, std::int64_t>;

template <class T>
void blendByFactor(unsigned char* dst, const unsigned char* src, float t, int count)
{
    for (int i = 0; i < count; ++i, dst += sizeof(T), src += sizeof(T)) {
        const T d = load<T>(dst);
        const T s = load<T>(src);
        if constexpr (std::is_floating_point_v<T>) {
            store<T>(dst, d + (s - d) * static_cast<T>(t));
        } else {
            using P = IntegerProduct<T>;
            constexpr P range = std::numeric_limits<T>::max();
            const P a = static_cast<P>(integerFactor<T>(t));
            store<T>(dst, static_cast<T>(P(d) + (P(s) - P(d)) * a / range));
        }
    }
}

template <class T>
void blendByWeight(unsigned char* dst, const unsigned char* src, const unsigned char* weight,
                   float t, int count)
{
    for (int i = 0; i < count; ++i, dst += sizeof(T), src += sizeof(T), weight += sizeof(T)) {
        const T d = load<T>(dst);
        const T s = load<T>(src);
        const T w = load<T>(weight);
        if constexpr (std::is_floating_point_v<T>) {
            store<T>(dst, d + (static_cast<T>(t) * w) * (s - d));
        } else {
            using P = IntegerProduct<T>;
            constexpr P range = std::numeric_limits<T>::max();
            const P k = P(w) * static_cast<P>(integerFactor<T>(t)) / range;
            store<T>(dst, static_cast<T>(P(d) + (P(s) - P(d)) * k / range));
        }
    }
}

}   // namespace SampleInterpolationDetail

/// Moves count samples at dst towards the samples at src by the factor t:
/// d + (s - d) * t. For 8- and 16-bit samples t is first scaled to 0 ... 255
/// (0 ... 65535) and truncated, keeping only the low 8 (16) bits, so t above
/// 1 wraps; a NaN t leaves integer samples unchanged and makes float ones NaN.
/// t <= 0 changes nothing. Returns false, silently and without writing, when
/// the two type codes differ or are not one of -1 ... -4.
/// Thread safety: stateless; calls on disjoint memory may run concurrently.
inline bool interpolateMemory(void* dst, const void* src, int dstType, int srcType, float t,
                              int count)
{
    using namespace SampleInterpolationDetail;
    if (dstType != srcType || !isSampleTypeCode(dstType))
        return false;
    if (t <= 0.0f)
        return true;
    auto* d = static_cast<unsigned char*>(dst);
    auto* s = static_cast<const unsigned char*>(src);
    switch (dstType) {
    case Type_8bit: blendByFactor<std::uint8_t>(d, s, t, count); break;
    case Type_16bit: blendByFactor<std::uint16_t>(d, s, t, count); break;
    case Type_float: blendByFactor<float>(d, s, t, count); break;
    default: blendByFactor<double>(d, s, t, count); break;
    }
    return true;
}

/// As above with a per-sample weight w of the same type: d + (t * w) * (s - d);
/// for 8- and 16-bit samples the scaled t is first multiplied by w and
/// divided by the range (truncating).
inline bool interpolateMemory(void* dst, const void* src, const void* weight, int dstType,
                              int srcType, float t, int count)
{
    using namespace SampleInterpolationDetail;
    if (dstType != srcType || !isSampleTypeCode(dstType))
        return false;
    if (t <= 0.0f)
        return true;
    auto* d = static_cast<unsigned char*>(dst);
    auto* s = static_cast<const unsigned char*>(src);
    auto* w = static_cast<const unsigned char*>(weight);
    switch (dstType) {
    case Type_8bit: blendByWeight<std::uint8_t>(d, s, w, t, count); break;
    case Type_16bit: blendByWeight<std::uint16_t>(d, s, w, t, count); break;
    case Type_float: blendByWeight<float>(d, s, w, t, count); break;
    default: blendByWeight<double>(d, s, w, t, count); break;
    }
    return true;
}

}   // namespace Tavil::DataStorage

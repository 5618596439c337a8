#pragma once
// Signed 15.16 fixed point for every per-pixel matrix stage, and the rules by
// which 16-bit channel values enter and leave it. Header-only so that the
// per-pixel loops inline it. Plain values; every operation is reentrant.

#include "cmm/Matrix3.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

namespace Tavil::CMM {

/// Round half away from zero of value * 65536, saturated to the 32-bit range
/// (a value that is not a number gives 0).
inline int32_t toFixed1516(double value) noexcept
{
    const double scaled = value * 65536.0;
    if (!(scaled == scaled))
        return 0;
    const double rounded = scaled < 0 ? std::ceil(scaled - 0.5) : std::floor(scaled + 0.5);
    if (rounded >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (rounded <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return int32_t(rounded);
}

/// a + b held to the 32-bit range: a matrix product and an offset read
/// from a damaged profile may each lie near its ends.
constexpr int32_t saturatedSum(int32_t a, int32_t b) noexcept
{
    const int64_t sum = int64_t(a) + b;
    return sum > std::numeric_limits<int32_t>::max()   ? std::numeric_limits<int32_t>::max()
           : sum < std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::min()
                                                        : int32_t(sum);
}

/// 16 fraction bits: 1.0 is 0x10000.
struct fixed15_16_t {
    int32_t value = 0;

    constexpr fixed15_16_t() = default;
    constexpr explicit fixed15_16_t(int32_t raw) : value(raw) {}

    /// (a * b + 0x8000) >> 16 in 64 bits.
    fixed15_16_t& operator*=(fixed15_16_t b)
    {
        value = int32_t((int64_t(value) * b.value + 0x8000) >> 16);
        return *this;
    }
    fixed15_16_t operator-(fixed15_16_t b) const { return fixed15_16_t(value - b.value); }
    bool operator==(const fixed15_16_t&) const = default;
};

/// A 16-bit value read as a fraction of 1.0: 0xFFFF becomes 0x10000.
constexpr int32_t u16ToFixed(uint16_t v) noexcept
{
    return int32_t(v) + (int32_t(v) + 0x7FFF) / 0xFFFF;
}

/// Back from 15.16 to 16 bits after a matrix stage that yields device values.
constexpr uint16_t fixedToU16(int32_t x) noexcept
{
    const int64_t r = int64_t(x) - ((int64_t(x) + 0x7FFF) >> 16);
    return r < 0 ? 0 : r > 0xFFFF ? 0xFFFF : uint16_t(r);
}

/// 15.16 to XYZ 1.15 (PCS side): halves, saturating outside 0..0x1FFFF.
constexpr uint16_t fixedToXYZ115(int32_t x) noexcept
{
    return x < 0 ? 0 : x < 0x20000 ? uint16_t(x >> 1) : 0xFFFF;
}

/// XYZ 1.15 to 15.16.
constexpr int32_t xyz115ToFixed(uint16_t v) noexcept { return int32_t(v) * 2; }

struct vec3fixed_t {
    std::array<int32_t, 3> v{0, 0, 0};

    constexpr vec3fixed_t() = default;
    constexpr vec3fixed_t(int32_t a, int32_t b, int32_t c) : v{a, b, c} {}
    /// Three 16-bit channel values read as fractions of 1.0.
    static constexpr vec3fixed_t fromU16(uint16_t a, uint16_t b, uint16_t c)
    {
        return {u16ToFixed(a), u16ToFixed(b), u16ToFixed(c)};
    }

    vec3fixed_t& operator=(const vec3real_t& r)
    {
        v = {toFixed1516(r[0]), toFixed1516(r[1]), toFixed1516(r[2])};
        return *this;
    }

    int32_t& operator[](int i) { return v[i]; }
    int32_t operator[](int i) const { return v[i]; }

    /// Sums saturate (saturatedSum).
    vec3fixed_t operator+(const vec3fixed_t& o) const
    {
        return {saturatedSum(v[0], o[0]), saturatedSum(v[1], o[1]), saturatedSum(v[2], o[2])};
    }
    vec3fixed_t& operator+=(const vec3fixed_t& o)
    {
        for (int i = 0; i < 3; ++i)
            v[i] = saturatedSum(v[i], o[i]);
        return *this;
    }
    void swap(vec3fixed_t& o) noexcept { std::swap(v, o.v); }

    /// Every |difference| / 65536 <= tolerance.
    bool IsEqual(const vec3fixed_t& o, float tolerance) const
    {
        for (int i = 0; i < 3; ++i)
            if (std::fabs(float(int64_t(v[i]) - o[i]) / 65536.0f) > tolerance)
                return false;
        return true;
    }
    bool operator==(const vec3fixed_t&) const = default;
};

struct mat33fixed_t {
    std::array<vec3fixed_t, 3> m{};

    constexpr mat33fixed_t() = default;

    static constexpr mat33fixed_t identity()
    {
        mat33fixed_t r;
        r.m[0] = vec3fixed_t(0x10000, 0, 0);
        r.m[1] = vec3fixed_t(0, 0x10000, 0);
        r.m[2] = vec3fixed_t(0, 0, 0x10000);
        return r;
    }

    mat33fixed_t& SetIdentity()
    {
        *this = identity();
        return *this;
    }
    mat33fixed_t& operator=(const mat33real_t& r)
    {
        for (int i = 0; i < 3; ++i)
            m[i] = r[i];
        return *this;
    }

    vec3fixed_t& operator[](int row) { return m[row]; }
    const vec3fixed_t& operator[](int row) const { return m[row]; }

    /// (sum_j m_ij v_j + 0x8000) >> 16, the sum in 64 bits, arithmetic shift.
    vec3fixed_t operator*(const vec3fixed_t& x) const
    {
        vec3fixed_t r;
        for (int i = 0; i < 3; ++i) {
            const int64_t sum = int64_t(m[i][0]) * x[0] + int64_t(m[i][1]) * x[1] + int64_t(m[i][2]) * x[2];
            r[i] = int32_t((sum + 0x8000) >> 16);
        }
        return r;
    }

    void swap(mat33fixed_t& o) noexcept { std::swap(m, o.m); }
    bool IsEqual(const mat33fixed_t& o, float tolerance) const
    {
        return m[0].IsEqual(o[0], tolerance) && m[1].IsEqual(o[1], tolerance) && m[2].IsEqual(o[2], tolerance);
    }
    bool IsIdentity(float tolerance) const { return IsEqual(identity(), tolerance); }
    bool operator==(const mat33fixed_t&) const = default;
};

} // namespace Tavil::CMM

#pragma once
// A scalar model of the operation families, written from the conversion
// table and the element formulas with run-time type codes and 64-bit
// integers, to hold the typed kernels against.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Reference {

/// One sample of type -1, -2 or -3: integers in `i`, floats in `f`.
struct Sample {
    int type = -1;
    std::int64_t i = 0;
    float f = 0.0f;

    static Sample integer(int type, std::int64_t v) { return Sample{type, v, 0.0f}; }
    static Sample real(float v) { return Sample{-3, 0, v}; }
    bool isFloat() const { return type == -3; }
    std::int64_t full() const { return type == -1 ? 255 : 65535; }
    /// Bit pattern of the stored sample, for exact comparison. NaNs differ
    /// only in payload and sign, which the language leaves open: one pattern.
    std::uint32_t bits() const
    {
        if (!isFloat())
            return std::uint32_t(i);
        return std::isnan(f) ? 0x7FC00000u : std::bit_cast<std::uint32_t>(f);
    }
};

inline const float c8 = std::bit_cast<float>(0x3B808081u);
inline const float c16 = std::bit_cast<float>(0x37800080u);

inline int wider(int a, int b)
{
    return a < b ? a : b;
}

/// Float to an integer sample: × 255 or × 65535 in single precision,
/// truncated to int32, low bits kept; NaN, ±∞ and values beyond int32 give 0.
inline std::int64_t fromFloat(float v, std::int64_t full)
{
    const float x = v * float(full);
    if (std::isnan(x) || x < -2147483648.0f || x >= 2147483648.0f)
        return 0;
    const auto t = std::int64_t(std::trunc(double(x)));
    return (t % (full + 1) + (full + 1)) % (full + 1);
}

inline Sample to(const Sample& v, int type)
{
    if (v.type == type)
        return v;
    if (type == -3)
        return Sample::real(float(v.i) * (v.type == -1 ? c8 : c16));
    if (v.isFloat())
        return Sample::integer(type, fromFloat(v.f, type == -1 ? 255 : 65535));
    return Sample::integer(type, type == -2 ? v.i * 257 : v.i / 257);
}

inline std::int64_t full(int type)
{
    return type == -1 ? 255 : 65535;
}

inline Sample invert(int r, const Sample& a)
{
    const Sample c = a.isFloat() ? Sample::real(1.0f - a.f) : Sample::integer(a.type, a.full() - a.i);
    return to(c, r);
}

enum class Arith { Mul, Add, AddSat, Sub, SubSat };

inline Sample arithmetic(Arith op, int r, const Sample& a0, const Sample& b0)
{
    const int c = wider(a0.type, b0.type);
    const Sample a = to(a0, c), b = to(b0, c);
    if (c == -3) {
        float v = 0;
        switch (op) {
        case Arith::Mul: v = a.f * b.f; break;
        case Arith::Add:
        case Arith::AddSat: v = a.f + b.f; break;
        case Arith::Sub:
        case Arith::SubSat: v = a.f - b.f; break;
        }
        if (op == Arith::AddSat || op == Arith::SubSat) {
            // Values in [0, 1], -0.0 included, and NaN stay as they are.
            if (v < 0.0f)
                v = 0.0f;
            if (v > 1.0f)
                v = 1.0f;
        }
        return to(Sample::real(v), r);
    }
    const std::int64_t f = full(c), m = f + 1;
    std::int64_t v = 0;
    switch (op) {
    case Arith::Mul: v = a.i * b.i / f; break;
    case Arith::Add: v = (a.i + b.i) % m; break;
    case Arith::AddSat: v = std::min(a.i + b.i, f); break;
    case Arith::Sub: v = ((a.i - b.i) % m + m) % m; break;
    case Arith::SubSat: v = std::max<std::int64_t>(a.i - b.i, 0); break;
    }
    return to(Sample::integer(c, v), r);
}

/// A master coefficient in computation type c.
inline Sample coefficient(float m, int c)
{
    float v = m;
    if (m < 0.0f)
        v = 0.0f;
    if (m > 1.0f)
        v = 1.0f;
    if (c == -3)
        return Sample::real(v == 0.0f ? 0.0f : v);
    const float x = v * float(full(c));
    return Sample::integer(c, std::isnan(x) ? 0 : std::int64_t(std::floor(double(x + 0.5f))));
}

inline Sample interpolate(int r, const Sample& a0, const Sample& b0, const Sample& k)
{
    const int c = k.type;
    const Sample a = to(a0, c), b = to(b0, c);
    if (c == -3) {
        float d = b.f - a.f;
        d = d * k.f;
        return to(Sample::real(a.f + d), r);
    }
    const std::int64_t q = k.i * (b.i - a.i) / full(c); // C++ division truncates toward zero
    return to(Sample::integer(c, a.i + q), r);
}

inline Sample scaleAlpha(const Sample& k, const Sample& x)
{
    if (k.isFloat())
        return Sample::real(k.f * x.f);
    return Sample::integer(k.type, k.i * x.i / full(k.type));
}

inline Sample unite(const Sample& a, const Sample& t)
{
    if (a.isFloat()) {
        const float s = a.f + t.f;
        const float p = a.f * t.f;
        return Sample::real((s - p) + 0.0f);
    }
    return Sample::integer(a.type, a.i + t.i - a.i * t.i / full(a.type));
}

/// The alpha union on loop `loop` (see AlphaUnion.h); xFirst is x[0] for the
/// loops that read it once.
inline Sample alphaUnion(int r, int loop, const Sample& a0, const Sample& x0, const Sample& k)
{
    const int c = k.type;
    const Sample a = to(a0, c), x = to(x0, c);
    Sample v;
    switch (loop) {
    case 2: v = unite(a, x); break;
    case 3:
    case 4: v = scaleAlpha(k, x); break;
    default: v = unite(a, scaleAlpha(k, x)); break;
    }
    return to(v, r);
}

/// The blend on `path` (see Blend.h), computation type from x1 and x2.
inline Sample blend(int r, int path, const Sample& x1o, const Sample& a1o, const Sample& x2o, const Sample& a2o,
                    const Sample& m)
{
    const int c = m.type;
    const Sample x1 = to(x1o, c), a1 = to(a1o, c), x2 = to(x2o, c), a2 = to(a2o, c);
    const bool mixes = path >= 3;
    Sample alpha = path == 2 || path == 3 ? a2 : scaleAlpha(m, a2);
    if (c == -3) {
        if (mixes) {
            const float d = x2.f - x1.f;
            const float p = d * alpha.f;
            return to(Sample::real(x1.f + p), r);
        }
        const float u = (a1.f + alpha.f) - a1.f * alpha.f;
        if (u == 0.0f)
            return to(x1o, r);
        const float w = a1.f * x1.f;
        const float through = 1.0f - alpha.f;
        const float shown = w * through;
        const float upper = x2.f * alpha.f;
        return to(Sample::real((upper + shown) / u), r);
    }
    const std::int64_t f = full(c);
    if (mixes)
        return to(Sample::integer(c, x1.i + (x2.i - x1.i) * alpha.i / f), r);
    const std::int64_t u = a1.i + alpha.i - a1.i * alpha.i / f;
    if (u == 0)
        return to(x1o, r);
    const std::int64_t p = x1.i * a1.i / f;
    const std::int64_t q = (f - alpha.i) * p / f;
    const std::int64_t s = x2.i * alpha.i / f;
    return to(Sample::integer(c, (q + s) * f / u), r);
}

/// The edge values of each type.
inline std::vector<Sample> edgeValues(int type)
{
    std::vector<Sample> values;
    if (type == -3) {
        for (float v : {0.0f, -0.0f, 0.5f, 1.0f, 1.5f, -0.5f, 1e10f, NAN, INFINITY, -INFINITY})
            values.push_back(Sample::real(v));
        return values;
    }
    for (int v : {0, 1, 127, 128, 254, 255})
        values.push_back(Sample::integer(type, v));
    if (type == -2)
        for (int v : {256, 257, 32768, 65535})
            values.push_back(Sample::integer(type, v));
    return values;
}

/// Writes the sample into a buffer of its type at element i.
inline void store(std::vector<unsigned char>& buffer, int i, const Sample& s)
{
    const int size = s.type == -1 ? 1 : s.type == -2 ? 2 : 4;
    if (buffer.size() < std::size_t((i + 1) * size))
        buffer.resize(std::size_t((i + 1) * size));
    if (s.isFloat())
        std::memcpy(&buffer[std::size_t(i) * 4], &s.f, 4);
    else if (s.type == -2) {
        const auto v = std::uint16_t(s.i);
        std::memcpy(&buffer[std::size_t(i) * 2], &v, 2);
    } else
        buffer[std::size_t(i)] = std::uint8_t(s.i);
}

inline std::uint32_t loadBits(const std::vector<unsigned char>& buffer, int type, int i)
{
    if (type == -3) {
        float v;
        std::memcpy(&v, &buffer[std::size_t(i) * 4], 4);
        return Sample::real(v).bits();
    }
    if (type == -2) {
        std::uint16_t v;
        std::memcpy(&v, &buffer[std::size_t(i) * 2], 2);
        return v;
    }
    return buffer[std::size_t(i)];
}

inline int sampleBytes(int type)
{
    return type == -1 ? 1 : type == -2 ? 2 : 4;
}

} // namespace Reference

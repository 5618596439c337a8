#pragma once
// Tone curves: a table of 16-bit samples that remembers the ICC parametric
// function it was built from (so that its inverse can be computed
// analytically), the float working curve, and the 16-bit linear interpolator
// through which every table is evaluated.
// Plain values; evaluation is const and reentrant.

#include <array>
#include <cstdint>
#include <vector>

namespace Tavil::CMM {

/// The ICC parametric record a table was built from.
struct cGammaParams {
    /// CalcCrc32 of the table right after it was built from these
    /// parameters; 0 when it never was.
    uint32_t checksum = 0;
    /// 0 none; 1..5 the ICC function types 0..4; -1..-5 their inverses.
    int32_t type = 0;
    /// g, a, b, c, d, e, f in ICC order; unused ones 0.
    std::array<float, 10> params{};

    /// Parameters taken by |type| 1..5: 1, 3, 4, 5, 7; 0 for other types.
    static int ParamCount(int type);

    bool operator==(const cGammaParams&) const = default;
};

/// Linear interpolation over a table of n 16-bit samples, sample i standing
/// for the input i * 0xFFFF / (n - 1). Holds only the table size; the table
/// is passed to every call. The vector forms use the vector's own size, so
/// they never read past its end; an empty table evaluates as the identity and
/// a one-sample table as that constant.
class cLinearIpol1D {
public:
    cLinearIpol1D() = default;
    explicit cLinearIpol1D(int n) : m_n(n < 0 ? 0 : n), m_domain(n > 0 ? n - 1 : 0) {}

    int Entries() const { return m_n; }
    int Domain() const { return m_domain; }

    uint16_t Eval016(uint16_t v, const uint16_t* table) const { return eval(v, table, uint32_t(m_n)); }
    uint16_t Eval016(uint16_t v, const std::vector<uint16_t>& table) const
    {
        return eval(v, table.data(), uint32_t(table.size()));
    }
    /// The same value as a 15.16 number in which a sample value s stands for
    /// s / 65536.
    int32_t Eval016To1516(uint16_t v, const uint16_t* table) const { return eval(v, table, uint32_t(m_n)); }
    int32_t Eval016To1516(uint16_t v, const std::vector<uint16_t>& table) const
    {
        return eval(v, table.data(), uint32_t(table.size()));
    }
    /// The input whose output is y (binary search, then the segment's line).
    uint16_t EvalReverse016(uint16_t y, const uint16_t* table) const { return evalReverse(y, table, uint32_t(m_n)); }
    uint16_t EvalReverse016(uint16_t y, const std::vector<uint16_t>& table) const
    {
        return evalReverse(y, table.data(), uint32_t(table.size()));
    }

    void swap(cLinearIpol1D& other) noexcept;
    bool operator==(const cLinearIpol1D&) const = default;

    /// The interpolation itself, for a table of n samples.
    static uint16_t eval(uint16_t v, const uint16_t* y, uint32_t n)
    {
        if (n < 2)
            return n == 0 ? v : y[0];
        if (v == 0xFFFF)
            return y[n - 1];
        uint64_t p = uint64_t(v) * (n - 1);
        p += (p + 0x7FFF) / 0xFFFF;
        const uint32_t k = uint32_t(p >> 16);
        const int64_t f = int64_t(p & 0xFFFF);
        const int64_t low = y[k];
        return uint16_t(low + (((int64_t(y[k + 1]) - low) * f + 0x8000) >> 16));
    }
    static uint16_t evalReverse(uint16_t y, const uint16_t* table, uint32_t n);

private:
    int32_t m_n = 0;
    int32_t m_domain = 0;
};

class cSampledCurve;

class cGammaTable {
public:
    cGammaTable() = default;
    /// Build(n, 1, {gamma}).
    cGammaTable(unsigned long n, float gamma);
    cGammaTable(unsigned long n, int type, const float* params);
    /// Samples <= 0 become 0, >= max 0xFFFF, others round(s * 65535 / max).
    cGammaTable(const cSampledCurve& curve, float max);

    /// Fills n samples (at most 65530) from a parametric function; an
    /// unknown type gives a critical diagnostic and samples of 0.
    cGammaTable& Build(unsigned long n, int type, const float* params);

    /// Forgets the parametric record; new samples are 0.
    void Resize(unsigned long n);
    void swap(cGammaTable& other) noexcept;

    const std::vector<uint16_t>& Table() const { return m_table; }
    /// Write access; a changed table no longer matches its checksum, so it
    /// stops counting as parametric.
    std::vector<uint16_t>& Table() { return m_table; }
    int Size() const { return int(m_table.size()); }
    const cGammaParams& Params() const { return m_params; }
    int Type() const { return m_params.type; }

    uint32_t CalcCrc32() const;
    /// Records the checksum of the samples as they are now (after filling
    /// them directly); the type stays as it is.
    void UpdateChecksum() { m_params.checksum = CalcCrc32(); }
    /// Still the parametric curve it was built from (type 1..5, checksum holds).
    bool IsParametric() const;

    bool IsMonotonic() const;
    bool HasProperEndpoints() const;
    bool IsLinear() const;

    /// Whittaker smoothing; false (table unchanged) when the table is linear
    /// or the result would not be a usable tone curve.
    bool Smooth(float lambda);
    /// Makes the first n / 50 samples a straight line from 0.
    void SlopeLimiting();
    /// Mean gamma of the curve, or -1 when the deviation exceeds threshold.
    float Estimate(float threshold) const;

    /// The inverse curve with n samples (0: this table's size): analytic for
    /// an unchanged parametric curve, numeric otherwise.
    cGammaTable& Reverse(cGammaTable& out, int n) const;
    cGammaTable Reverse(int n) const;

    /// 256 samples of the inverse of b applied after a.
    cGammaTable& Join(const cGammaTable& a, const cGammaTable& b);
    /// n samples of a applied after the inverse of b, smoothed.
    cGammaTable& Join(const cGammaTable& a, const cGammaTable& b, int n);

    /// From an L* curve: three 4096-sample tables of X / 0.9642, Y, Z / 0.8249.
    void FromLstarToXYZ(cGammaTable* three) const;
    /// Input curves that spread version 2 Lab over the full 16-bit range.
    static void CreateLabPrelinearization(cGammaTable* three);

    uint16_t Eval016(uint16_t v) const { return cLinearIpol1D::eval(v, m_table.data(), uint32_t(m_table.size())); }

    bool operator==(const cGammaTable&) const = default;

private:
    cGammaParams m_params;
    std::vector<uint16_t> m_table;
};

/// Every sample i within 3 of round(i * 65535 / (n - 1)).
bool IsLinear(const std::vector<uint16_t>& table);

/// Float curve on the 0..65535 scale, not clamped while being worked on.
class cSampledCurve {
public:
    cSampledCurve() = default;
    /// n samples of t, each t evaluated at round(i * 65535 / (n - 1)).
    cSampledCurve(const cGammaTable& t, int n);

    std::vector<float>& Samples() { return m_samples; }
    const std::vector<float>& Samples() const { return m_samples; }

    void Clamp(float min, float max);
    void Rescale(float min, float max, int n);
    bool Smooth(float lambda);
    /// Extremes of the samples, limited to 0..65535.
    void Endpoints(float& min, float& max) const;
    /// x as abscissae, y as ordinates: y resampled at n equidistant x.
    void Join(const cSampledCurve& x, const cSampledCurve& y, int n);

private:
    std::vector<float> m_samples;
};

/// Whittaker smoother with second-order differences over at most 4096
/// samples, in place; false (with a critical diagnostic above 4096) when it
/// cannot run.
bool WhittakerSmooth(std::vector<float>& y, const std::vector<float>& weights, float lambda);

} // namespace Tavil::CMM

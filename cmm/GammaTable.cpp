/*
 * Builds, inverts, joins and tests tone curves held as 16-bit samples over equidistant inputs.
 * Build samples a parametric formula and stores its type and parameters with a checksum that also
 * covers the samples. As long as that checksum matches, Reverse can sample the exact inverse
 * formula; otherwise it searches the samples by interpolation. Resize, Join and the sampled branch
 * of Reverse discard the stored formula, because it no longer describes the table.
 */
#include "cmm/ToneCurve.h"

#include "cmm/ColorTypes.h"
#include "cmm/Rounding.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Tavil::CMM {

namespace {

constexpr unsigned long MaxBuiltSamples = 65530;

/// One ICC parametric function (or its inverse) at X, in float.
float parametricValue(int type, const std::array<float, 10>& p, float X)
{
    const float g = p[0], a = p[1], b = p[2], c = p[3], d = p[4], e = p[5], f = p[6];
    // Types are the ICC function numbers plus one, and a negative type selects the inverse: 4 is
    // ICC function 3, a linear toe followed by a power segment, and -4 undoes it.
    switch (type) {
    case 1:
        return std::pow(X, g);
    case 2: {
        const float base = a * X + b;
        // Near the breakpoint rounding may leave base slightly negative, and pow of a negative
        // base with a fractional exponent is NaN, so the sign is tested as well.
        return (X >= -b / a && base > 0.0f) ? std::pow(base, g) : 0.0f;
    }
    case 3:
        return X >= -b / a ? std::pow(a * X + b, g) + c : c;
    case 4: {
        if (X < d)
            return c * X;
        const float base = a * X + b;
        return base > 0.0f ? std::pow(base, g) : 0.0f;
    }
    case 5:
        return X >= d ? std::pow(a * X + b, g) + e : c * X + f;
    case -1:
        return std::pow(X, 1.0f / g);
    case -2: {
        const float v = (std::pow(X, 1.0f / g) - b) / a;
        return v < 0.0f ? 0.0f : v;
    }
    case -3: {
        // The forward curve is flat at c up to -b / a, so outputs below c have no true inverse;
        // they map to the end of the flat part.
        if (X < c)
            return -b / a;
        const float v = (std::pow(X - c, 1.0f / g) - b) / a;
        return v < 0.0f ? 0.0f : v;
    }
    case -4:
        // The inverse has to choose its segment by output, so d is first sent through the power
        // segment. With the sRGB parameters the switch lies near 0.0031, and X = 0.002 takes the
        // linear branch: 0.002 * 12.92 = 0.02584.
        return X < std::pow(a * d + b, g) ? X / c : (std::pow(X, 1.0f / g) - b) / a;
    case -5:
        return X < std::pow(a * d + b, g) + e ? (X - f) / c : (std::pow(X - e, 1.0f / g) - b) / a;
    default:
        return 0.0f;
    }
}

/// Input of sample i of n equidistant samples over 0..0xFFFF.
uint16_t sampleInput(int i, int n)
{
    // A single sample sits at input 0, which also avoids dividing by zero. With n = 256 the inputs
    // are 257 apart.
    return n > 1 ? roundClampU16(double(i) * 65535.0 / double(n - 1)) : 0;
}

// The checksum's CRC shifts each message bit into the low end of the
// register and reduces by 0x04C11DB7 when a one leaves the top. The bits of
// one byte never reach the top within its own eight steps, so the reduction
// depends on the register's top byte alone and can be tabled.
struct CrcTable {
    uint32_t reduction[256];
    constexpr CrcTable() : reduction{}
    {
        for (uint32_t top = 0; top < 256; ++top) {
            uint32_t r = top << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            reduction[top] = r;
        }
    }
};
constexpr CrcTable crcTable;

void crcAdd(uint32_t& r, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The new byte enters at the low end, while the byte leaving the top picks the reduction.
    // Common CRC-32 routines mix the byte into the table index instead and give other values, so
    // they can't replace this loop.
    for (size_t i = 0; i < size; ++i)
        r = (r << 8) ^ bytes[i] ^ crcTable.reduction[r >> 24];
}

template <class T>
void crcAddLittleEndian(uint32_t& r, T value)
{
    uint32_t bits = 0;
    static_assert(sizeof(T) == 4);
    std::memcpy(&bits, &value, 4);
    // Splitting by shifts fixes the byte order, so the checksum doesn't depend on the byte order
    // of the machine.
    const uint8_t bytes[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
    crcAdd(r, bytes, 4);
}

} // namespace

int cGammaParams::ParamCount(int type)
{
    static constexpr int counts[] = {0, 1, 3, 4, 5, 7};
    // An inverse takes the same parameters as its forward type. Unknown types give 0, so Build
    // copies nothing for them.
    const int t = std::abs(type);
    return t <= 5 ? counts[t] : 0;
}

cGammaTable::cGammaTable(unsigned long n, float gamma)
{
    Build(n, 1, &gamma);
}

cGammaTable::cGammaTable(unsigned long n, int type, const float* params)
{
    Build(n, type, params);
}

cGammaTable::cGammaTable(const cSampledCurve& curve, float max)
{
    const std::vector<float>& s = curve.Samples();
    m_table.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Both ends are settled before the division, so a numeric sample reaches it only when it
        // lies between 0 and max, and max is then positive.
        if (s[i] <= 0.0f)
            m_table[i] = 0;
        else if (s[i] >= max)
            m_table[i] = 0xFFFF;
        else
            m_table[i] = roundClampU16(s[i] * 65535.0f / max);
    }
}

cGammaTable& cGammaTable::Build(unsigned long n, int type, const float* params)
{
    // A larger request is cut without notice, so the table can come out shorter than asked.
    n = std::min(n, MaxBuiltSamples);
    // The old parameters are cleared before the new ones are copied, so params must point outside
    // this object's own parameter array.
    m_params = cGammaParams();
    m_params.type = type;
    const int count = cGammaParams::ParamCount(type);
    for (int i = 0; i < count; ++i)
        m_params.params[i] = params[i];
    // Filling with zeros first means that an unsupported type leaves a table of the requested
    // length with all samples 0.
    m_table.assign(n, 0);

    if (type == 0 || std::abs(type) > 5) {
        qCritical("Unsupported parametric curve type=%d\n", std::abs(type) - 1);
    } else {
        for (unsigned long i = 0; i < n; ++i) {
            // Samples span 0..1 with both ends included. For gamma 2 and n = 3 the middle sample
            // has X = 0.5 and gives 0.25 * 65535 = 16383.75 before rounding.
            const float X = n > 1 ? float(i) / float(n - 1) : 0.0f;
            m_table[i] = roundClampU16(double(parametricValue(type, m_params.params, X) * 65535.0f));
        }
    }
    // Must come last, since the checksum covers the type, the parameters and the finished samples.
    m_params.checksum = CalcCrc32();
    return *this;
}

void cGammaTable::Resize(unsigned long n)
{
    // Existing samples survive up to the new length and added ones are 0, but the table counts as
    // sampled from here on.
    m_params = cGammaParams();
    m_table.resize(n, 0);
}

void cGammaTable::swap(cGammaTable& other) noexcept
{
    std::swap(m_params, other.m_params);
    m_table.swap(other.m_table);
}

uint32_t cGammaTable::CalcCrc32() const
{
    uint32_t r = 0xFFFFFFFFu;
    crcAddLittleEndian(r, m_params.type);
    for (float p : m_params.params)
        crcAddLittleEndian(r, p);
    crcAddLittleEndian(r, uint32_t(m_table.size()));
    for (uint16_t s : m_table) {
        const uint8_t bytes[2] = {uint8_t(s), uint8_t(s >> 8)};
        crcAdd(r, bytes, 2);
    }
    return ~r;
}

bool cGammaTable::IsParametric() const
{
    // Any change to a sample after Build breaks the match. Inverse curves have negative types and
    // so count as sampled too. The check runs over the whole table, so it is not free.
    return m_params.type >= 1 && m_params.type <= 5 && m_params.checksum == CalcCrc32();
}

bool cGammaTable::IsMonotonic() const
{
    // Equal neighbours are allowed, so flat stretches pass, and so does an empty table.
    return std::is_sorted(m_table.begin(), m_table.end());
}

bool cGammaTable::HasProperEndpoints() const
{
    return !m_table.empty() && m_table.front() == 0 && m_table.back() == 0xFFFF;
}

bool cGammaTable::IsLinear() const
{
    return CMM::IsLinear(m_table);
}

bool IsLinear(const std::vector<uint16_t>& table)
{
    // Compares with the identity at the same length and tolerates a deviation of 3 in 65535. An
    // empty table counts as linear.
    const int n = int(table.size());
    for (int i = 0; i < n; ++i)
        if (std::abs(int(table[i]) - int(sampleInput(i, n))) > 3)
            return false;
    return true;
}

cGammaTable& cGammaTable::Reverse(cGammaTable& out, int n) const
{
    if (n <= 0)
        n = Size();
    if (IsParametric())
        return out.Build(static_cast<unsigned long>(n), -m_params.type, m_params.params.data());
    // Samples are collected separately and swapped in at the end, so in this branch out may be the
    // table being reversed.
    std::vector<uint16_t> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        samples[i] = cLinearIpol1D::evalReverse(sampleInput(i, n), m_table.data(), uint32_t(m_table.size()));
    out.m_params = cGammaParams();
    out.m_table.swap(samples);
    return out;
}

cGammaTable cGammaTable::Reverse(int n) const
{
    cGammaTable out;
    Reverse(out, n);
    return out;
}

cGammaTable& cGammaTable::Join(const cGammaTable& a, const cGammaTable& b)
{
    // The result sends x through a and then backwards through b, giving the input at which b
    // yields the same output as a. The inputs i * 257 spread 256 points over the full range,
    // ending at 65535.
    std::vector<uint16_t> samples(256);
    for (int i = 0; i < 256; ++i)
        samples[i] = cLinearIpol1D::evalReverse(a.Eval016(uint16_t(i * 257)), b.m_table.data(),
                                                uint32_t(b.m_table.size()));
    m_params = cGammaParams();
    m_table.swap(samples);
    return *this;
}

cGammaTable& cGammaTable::Join(const cGammaTable& a, const cGammaTable& b, int n)
{
    const cSampledCurve sampledA(a, n);
    const cSampledCurve sampledB(b, n);
    cSampledCurve joined;
    joined.Join(sampledB, sampledA, n);
    // Smoothing comes before clamping, so whatever it pushes out of range is still cut to 0..65535
    // before the conversion to 16 bits.
    joined.Smooth(0.001f);
    joined.Clamp(0.0f, 65535.0f);
    cGammaTable result(joined, 65535.0f);
    swap(result);
    return *this;
}

void cGammaTable::FromLstarToXYZ(cGammaTable* three) const
{
    constexpr int n = 4096;
    // The three tables are resized before this curve is read, so it must not be one of them.
    for (int t = 0; t < 3; ++t)
        three[t].Resize(n);
    for (int i = 0; i < n; ++i) {
        const float L = float(Eval016(sampleInput(i, n))) * 100.0f / 65535.0f;
        sCIEXYZ xyz;
        xyz.Set(sCIELab{L, 0.0f, 0.0f});
        // X and Z are divided by their white values so that neutral L = 100 reaches full scale in
        // all three tables. At L = 50, Y is (66 / 116) cubed, about 0.184, and the sample is about
        // 12071.
        three[0].m_table[i] = roundClampU16(xyz.X * 65535.0f / D50X);
        three[1].m_table[i] = roundClampU16(xyz.Y * 65535.0f);
        three[2].m_table[i] = roundClampU16(xyz.Z * 65535.0f / D50Z);
    }
}

void cGammaTable::CreateLabPrelinearization(cGammaTable* three)
{
    // The lightness table reaches 0xFFFF at index 255 and repeats it at 256. With 256 intervals,
    // index 255 corresponds to an input of about 0xFF00, the ICC version 2 code for L = 100. The a
    // and b tables are plain identities.
    three[0].Resize(257);
    for (int i = 0; i < 256; ++i)
        three[0].m_table[i] = uint16_t(i * 257);
    three[0].m_table[256] = 0xFFFF;
    const float one = 1.0f;
    three[1].Build(257, 1, &one);
    three[2].Build(257, 1, &one);
}

} // namespace Tavil::CMM

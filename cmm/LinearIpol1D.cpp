#include "cmm/ToneCurve.h"

#include "cmm/Rounding.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tavil::CMM {

void cLinearIpol1D::swap(cLinearIpol1D& other) noexcept
{
    std::swap(m_n, other.m_n);
    std::swap(m_domain, other.m_domain);
}

uint16_t cLinearIpol1D::evalReverse(uint16_t y, const uint16_t* table, uint32_t n)
{
    // Too few samples to invert: the identity for none, the only input for one.
    if (n < 2)
        return n == 0 ? y : 0;
    const int64_t domain = int64_t(n) - 1;

    // Flat runs at either end (zeros first, full scale last) would trap the
    // search; they narrow the search interval instead.
    int64_t leadingZeros = 0;
    while (leadingZeros < domain && table[leadingZeros] == 0)
        ++leadingZeros;
    if (y == 0 && leadingZeros == 0)
        return 0;
    int64_t trailingFull = 0;
    while (trailingFull < domain && table[domain - trailingFull] == 0xFFFF)
        ++trailingFull;

    int64_t lo = 1;
    int64_t hi = 0x10000;
    if (leadingZeros >= 2 || trailingFull >= 2) {
        if (y == 0)
            return 0;
        if (leadingZeros >= 2)
            lo = ((leadingZeros - 1) * 65535) / domain - 1;
        if (trailingFull >= 2)
            hi = ((domain - trailingFull) * 65535) / domain + 1;
    }

    int64_t mid = (lo + hi) / 2;
    while (lo < hi) {
        mid = (lo + hi) / 2;
        const uint16_t x = uint16_t(mid - 1);
        const uint16_t d = eval(x, table, n);
        if (d == y)
            return x;
        if (y < d)
            hi = mid - 1;
        else
            lo = mid + 1;
    }

    // No exact hit: invert the straight segment the search ended in.
    const float e = float(std::max<int64_t>(mid - 1, 0)) * float(domain) / 65535.0f;
    const float f0 = std::floor(e);
    const float f1 = std::ceil(e);
    if (f0 != f1) {
        const int i0 = int(f0);
        const int i1 = int(f1);
        const float x0 = f0 * 65535.0f / float(domain);
        const float x1 = f1 * 65535.0f / float(domain);
        const float slope = (float(table[i1]) - float(table[i0])) / (x1 - x0);
        const float intercept = float(table[i0]) - x0 * slope;
        if (std::fabs(slope) >= 0.01f)
            return roundClampU16((float(y) - intercept) / slope);
    }
    return mid <= 0 ? 1 : uint16_t(std::min<int64_t>(mid, 0xFFFF));
}

} // namespace Tavil::CMM

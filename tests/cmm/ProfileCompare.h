#pragma once
// Tag-by-tag comparison of two profiles, for round-trip tests.

#include "cmm/Lut.h"
#include "cmm/Matrix3.h"
#include "cmm/Profile.h"
#include "cmm/TagIO.h"
#include "cmm/ToneCurve.h"

#include <QDateTime>
#include <QString>

#include <cmath>
#include <string>

namespace ProfileCompare {

using namespace Tavil::CMM;

template <class T>
bool sameAs(const cProfile& a, const cProfile& b, icTagSignature sig, bool& handled)
{
    const T* x = nullptr;
    const T* y = nullptr;
    if (!a.GetTag(sig, x))
        return false;
    handled = true;
    return b.GetTag(sig, y) && *x == *y;
}

/// Curves compare exactly, except that a plain gamma (written as a u8Fixed8
/// 'curv') may come back rounded to the nearest 1/256.
inline bool sameCurve(const cProfile& a, const cProfile& b, icTagSignature sig, bool& handled)
{
    const cGammaTable* x = nullptr;
    const cGammaTable* y = nullptr;
    if (!a.GetTag(sig, x))
        return false;
    handled = true;
    if (!b.GetTag(sig, y))
        return false;
    if (x->IsParametric() && y->IsParametric() && x->Type() == 1 && y->Type() == 1)
        return std::abs(x->Params().params[0] - y->Params().params[0]) <= 1.0f / 512.0f;
    return *x == *y;
}

inline std::string sigText(uint32_t sig)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8)
        s += char((sig >> shift) & 0xFF);
    return s;
}

/// Empty when both hold equal tags under equal signatures (curves as
/// sameCurve); otherwise the first difference.
inline std::string differences(const cProfile& a, const cProfile& b)
{
    if (a.TagSignatures() != b.TagSignatures())
        return "different tag sets";
    for (icTagSignature sig : a.TagSignatures()) {
        bool handled = false;
        const bool same = sameAs<QString>(a, b, sig, handled) || sameAs<sCIEXYZ>(a, b, sig, handled)
            || sameAs<mat33real_t>(a, b, sig, handled) || sameCurve(a, b, sig, handled)
            || sameAs<cLUT>(a, b, sig, handled) || sameAs<sCIExyYTriple>(a, b, sig, handled)
            || sameAs<QDateTime>(a, b, sig, handled) || sameAs<sUnknownTag>(a, b, sig, handled);
        if (!same)
            return "tag '" + sigText(sig) + (handled ? "' differs" : "' has an unknown type");
    }
    return {};
}

} // namespace ProfileCompare

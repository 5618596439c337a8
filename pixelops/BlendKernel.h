#pragma once
// Kernel of the two-layer blend. Included by the sources that instantiate
// its members, split by result type to keep each compile short.

#include "pixelops/Blend.h"
#include "pixelops/ElementLoops.h"
#include "pixelops/OperationSlots.h"

namespace Tavil::DataStorage {

namespace BlendDetail {

using namespace SampleMath;

/// The upper layer over the lower one with straight alphas: the weighted
/// values are added and divided by the union alpha u; where u is 0 the
/// lower value passes straight from its own type into the result.
template <class TR, class TX1, class C>
inline TR over(TX1 lower, C a1, C x2, C alpha)
{
    if constexpr (isFloat<C>) {
        const float u = (a1 + alpha) - a1 * alpha;
        if (u == 0.0f)
            return convert<TR>(lower);
        const float weighted = a1 * convert<C>(lower);
        const float through = 1.0f - alpha;
        const float shown = weighted * through;
        const float upper = x2 * alpha;
        return convert<TR>((upper + shown) / u);
    } else {
        using P = UnsignedProduct;
        constexpr P F = fullValue<C>;
        const P u = P(a1) + alpha - P(a1) * alpha / F;
        if (u == 0)
            return convert<TR>(lower);
        const P p = P(convert<C>(lower)) * a1 / F;
        const P q = (F - alpha) * p / F;
        const P s = P(x2) * alpha / F;
        // q + s never exceeds u (≤ F), so the product fits 32 bits.
        return convert<TR>(C((q + s) * F / u));
    }
}

/// x1 + (x2 − x1)·α over an opaque lower layer; integer quotients are
/// truncated toward zero.
template <class C>
inline C mix(C x1, C x2, C alpha)
{
    if constexpr (isFloat<C>) {
        const float d = x2 - x1;
        const float p = d * alpha;
        return x1 + p;
    } else {
        using P = SignedProduct<C>;
        return C(P(x1) + (P(x2) - P(x1)) * P(alpha) / P(fullValue<C>));
    }
}

} // namespace BlendDetail

template <int R, int X1, int A1, int X2, int A2>
DataProcessing_blend<R, X1, A1, X2, A2>::DataProcessing_blend()
{
    DataProcessing_blend::SetMasterCoeff(1.0f);
}

template <int R, int X1, int A1, int X2, int A2>
DataProcessing_blend<R, X1, A1, X2, A2>::~DataProcessing_blend() = default;

template <int R, int X1, int A1, int X2, int A2>
void DataProcessing_blend<R, X1, A1, X2, A2>::SetMasterCoeff(float coeff)
{
    masterCoeff = coeff;
    // Unlike interpolation and the alpha union, a float m keeps a negative zero.
    if constexpr (SampleMath::isFloat<Computation>)
        sampleCoeff = coeff < 0.0f ? 0.0f : coeff > 1.0f ? 1.0f : coeff;
    else
        sampleCoeff = SampleMath::coefficientFor<Computation>(coeff);
}

template <int R, int X1, int A1, int X2, int A2>
int DataProcessing_blend<R, X1, A1, X2, A2>::ArgumentType(int slot) const
{
    return codeOfSlot<R, X1, A1, X2, A2>(slot);
}

template <int R, int X1, int A1, int X2, int A2>
bool DataProcessing_blend<R, X1, A1, X2, A2>::ForceMonotoneHint() const
{
    return sampleCoeff == Computation(0) || sampleCoeff == SampleMath::fullValue<Computation>;
}

template <int R, int X1, int A1, int X2, int A2>
int DataProcessing_blend<R, X1, A1, X2, A2>::MonotoneHint(const void* x1, const void* a1, const void* x2,
                                                          const void* a2) const
{
    using namespace SampleMath;
    using TA1 = Sample<A1>;
    using TA2 = Sample<A2>;
    const bool mFull = sampleCoeff == fullValue<Computation>;
    if (sampleCoeff == Computation(0))
        return 1;
    if (a1) {
        if (isZero<TA1>(a1))
            return 3;
        if (isFull<TA1>(a1)) {
            if (!a2) {
                uniformCase = mFull ? 3 : 5;
                return 0;
            }
            if (isZero<TA2>(a2))
                return 1;
            if (isFull<TA2>(a2) && mFull)
                return 3;
            uniformCase = 4;
            return x1 && x2 ? -1 : 0;
        }
    }
    if (!a2) {
        uniformCase = mFull ? 2 : 0;
        return 0;
    }
    if (isZero<TA2>(a2))
        return 1;
    if (isFull<TA2>(a2) && mFull)
        return 3;
    uniformCase = 1;
    return a1 && x1 && x2 ? -1 : 0;
}

template <int R, int X1, int A1, int X2, int A2>
void DataProcessing_blend<R, X1, A1, X2, A2>::Do(void* dst, const void* x1, const void* a1, const void* x2,
                                                 const void* a2, const Detail::SizeT<int>& size) const
{
    using namespace SampleMath;
    using BlendDetail::mix;
    using BlendDetail::over;
    using C = Computation;
    using TR = Sample<R>;
    using T1 = Sample<X1>;
    using TA1 = Sample<A1>;
    using T2 = Sample<X2>;
    using TA2 = Sample<A2>;
    const C m = sampleCoeff;
    const int path = uniformCase;
    uniformCase = 0;
    // Paths 1 and 4 read a2 once; paths 3 to 5 never read a1 (it is full).
    const C alphaOnce = path == 1 || path == 4 ? scaleBy(m, convert<C>(*static_cast<const TA2*>(a2))) : C(0);
    switch (path) {
    case 1:
        ElementLoops::forEach<TR, T1, TA1, T2, TA2>(dst, x1, a1, x2, a2, size, [alphaOnce](T1 v1, TA1 w1, T2 v2, TA2) {
            return over<TR>(v1, convert<C>(w1), convert<C>(v2), alphaOnce);
        });
        break;
    case 2:
        ElementLoops::forEach<TR, T1, TA1, T2, TA2>(dst, x1, a1, x2, a2, size, [](T1 v1, TA1 w1, T2 v2, TA2 w2) {
            return over<TR>(v1, convert<C>(w1), convert<C>(v2), convert<C>(w2));
        });
        break;
    case 3:
        ElementLoops::forEach<TR, T1, TA1, T2, TA2>(dst, x1, a1, x2, a2, size, [](T1 v1, TA1, T2 v2, TA2 w2) {
            return convert<TR>(mix(convert<C>(v1), convert<C>(v2), convert<C>(w2)));
        });
        break;
    case 4:
        ElementLoops::forEach<TR, T1, TA1, T2, TA2>(dst, x1, a1, x2, a2, size, [alphaOnce](T1 v1, TA1, T2 v2, TA2) {
            return convert<TR>(mix(convert<C>(v1), convert<C>(v2), alphaOnce));
        });
        break;
    case 5:
        ElementLoops::forEach<TR, T1, TA1, T2, TA2>(dst, x1, a1, x2, a2, size, [m](T1 v1, TA1, T2 v2, TA2 w2) {
            return convert<TR>(mix(convert<C>(v1), convert<C>(v2), scaleBy(m, convert<C>(w2))));
        });
        break;
    default:
        ElementLoops::forEach<TR, T1, TA1, T2, TA2>(dst, x1, a1, x2, a2, size, [m](T1 v1, TA1 w1, T2 v2, TA2 w2) {
            return over<TR>(v1, convert<C>(w1), convert<C>(v2), scaleBy(m, convert<C>(w2)));
        });
        break;
    }
}

} // namespace Tavil::DataStorage

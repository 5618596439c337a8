/*
 * Computes the combined opacity of two layers, with the second one weighted by a coefficient.
 * SetMasterCoeff prepares that weight in the computation type; MonotoneHint then inspects the
 * weight and any single-valued arguments, and either names an argument to copy or leaves a loop
 * choice in uniformCase. The next Do takes that choice, clears it and runs the matching loop. Hint
 * and Do therefore have to be paired on one object without another run in between.
 */
#include "pixelops/AlphaUnion.h"

#include "pixelops/DataProcessingSelectors.h"
#include "pixelops/ElementLoops.h"
#include "pixelops/GenericSelectors.h"
#include "pixelops/OperationSlots.h"

namespace Tavil::DataStorage {

using namespace SampleMath;

namespace {

/// 1 − (1 − a)(1 − t) on the unit range. Integer types never exceed full:
/// a·t / full truncated is never below a + t − full.
template <class C>
inline C unite(C a, C t)
{
    if constexpr (isFloat<C>) {
        const float sum = a + t;
        const float product = a * t;
        return (sum - product) + 0.0f; // a negative zero becomes +0
    } else {
        // Widening a first keeps the sum and the product from wrapping in C. For 8-bit a = t =
        // 128: 256 − 16384 / 255 = 256 − 64 = 192. A full a gives 255 + t − t = 255.
        return C(UnsignedProduct(a) + t - UnsignedProduct(a) * t / UnsignedProduct(fullValue<C>));
    }
}

} // namespace

template <int R, int A, int X>
DataProcessing_alpha_blend<R, A, X>::DataProcessing_alpha_blend()
{
    // sampleCoeff has no initializer of its own, so this call must come before any hint or run. It
    // also replaces the base's default weight of 0.
    DataProcessing_alpha_blend::SetMasterCoeff(1.0f);
}

template <int R, int A, int X>
DataProcessing_alpha_blend<R, A, X>::~DataProcessing_alpha_blend() = default;

template <int R, int A, int X>
void DataProcessing_alpha_blend<R, A, X>::SetMasterCoeff(float coeff)
{
    masterCoeff = coeff;
    sampleCoeff = coefficientFor<Computation>(coeff);
}

template <int R, int A, int X>
int DataProcessing_alpha_blend<R, A, X>::ArgumentType(int slot) const
{
    return codeOfSlot<R, A, X>(slot);
}

template <int R, int A, int X>
bool DataProcessing_alpha_blend<R, A, X>::ForceMonotoneHint() const
{
    // At these two weights a shortcut exists even when neither argument is single-valued: 0 makes
    // the result a copy of a, and full lets Do skip the scaling.
    return sampleCoeff == Computation(0) || sampleCoeff == fullValue<Computation>;
}

template <int R, int A, int X>
int DataProcessing_alpha_blend<R, A, X>::MonotoneHint(const void* a0, const void* x0) const
{
    using C = Computation;
    using TA = Sample<A>;
    using TX = Sample<X>;
    const bool kFull = sampleCoeff == fullValue<C>;
    // With weight 0, t is 0 everywhere, so a passes through whatever x holds. This comes first
    // because it needs neither pointer.
    if (sampleCoeff == C(0))
        return 1;
    // A full a stays full for every t, so x need not be known.
    if (a0 && isFull<TA>(a0))
        return 1;
    if (a0 && isZero<TA>(a0)) {
        if (!x0) {
            uniformCase = 4;
            return 0;
        }
        // The result is scale(x): a copy of x when scaling leaves it as it is.
        const TX x = load<TX>(x0);
        // The comparison is made in x's own type after the round trip through C. With 8-bit k =
        // 128, x = 255 scales to 128 and is no copy, while x = 0 stays 0 and is.
        const TX t = convert<TX>(scaleBy(sampleCoeff, convert<C>(x)));
        if (t == x)
            return 2;
        uniformCase = 3;
        return -1;
    }
    if (!x0) {
        // Here x varies and a is not known to be zero or full, so a full weight is the one
        // remaining saving.
        uniformCase = kFull ? 2 : 0;
        return 0;
    }
    if (isZero<TX>(x0))
        return 1;
    if (isFull<TX>(x0) && kFull)
        return 2;
    // Even when the answer is -1 the choice matters, because the driver's 1 × 1 Do consumes it.
    uniformCase = 1;
    return a0 ? -1 : 0;
}

template <int R, int A, int X>
void DataProcessing_alpha_blend<R, A, X>::Do(void* dst, const void* a, const void* x,
                                              const Detail::SizeT<int>& size) const
{
    using C = Computation;
    using TR = Sample<R>;
    using TA = Sample<A>;
    using TX = Sample<X>;
    const C k = sampleCoeff;
    const int loop = uniformCase;
    // Cleared before the loop so that a later Do without a fresh hint falls back to the general
    // formula, which holds for any input.
    uniformCase = 0;
    auto scale = [k](TX v) { return scaleBy(k, convert<C>(v)); };
    switch (loop) {
    case 1: {
        // x[0] is read once before anything is written, since the result may share its buffer with
        // x.
        const C t = scale(*static_cast<const TX*>(x));
        ElementLoops::forEach<TR, TA>(dst, a, size, [t](TA v) { return convert<TR>(unite(convert<C>(v), t)); });
        break;
    }
    case 2:
        ElementLoops::forEach<TR, TA, TX>(dst, a, x, size, [](TA v, TX w) {
            return convert<TR>(unite(convert<C>(v), convert<C>(w)));
        });
        break;
    case 3: {
        const TR r = convert<TR>(scale(*static_cast<const TX*>(x)));
        // x only supplies the positions to visit here; its samples are ignored and a is not read
        // at all.
        ElementLoops::forEach<TR, TX>(dst, x, size, [r](TX) { return r; });
        break;
    }
    case 4:
        ElementLoops::forEach<TR, TX>(dst, x, size, [scale](TX w) { return convert<TR>(scale(w)); });
        break;
    default:
        ElementLoops::forEach<TR, TA, TX>(dst, a, x, size, [scale](TA v, TX w) {
            return convert<TR>(unite(convert<C>(v), scale(w)));
        });
        break;
    }
}

// Codes run result, a, x, in the same order as the selector's arguments.
template class DataProcessing_alpha_blend<-1, -1, -1>;
template class DataProcessing_alpha_blend<-1, -1, -2>;
template class DataProcessing_alpha_blend<-1, -1, -3>;
template class DataProcessing_alpha_blend<-1, -2, -1>;
template class DataProcessing_alpha_blend<-1, -2, -2>;
template class DataProcessing_alpha_blend<-1, -2, -3>;
template class DataProcessing_alpha_blend<-1, -3, -1>;
template class DataProcessing_alpha_blend<-1, -3, -2>;
template class DataProcessing_alpha_blend<-1, -3, -3>;
template class DataProcessing_alpha_blend<-2, -1, -1>;
template class DataProcessing_alpha_blend<-2, -1, -2>;
template class DataProcessing_alpha_blend<-2, -1, -3>;
template class DataProcessing_alpha_blend<-2, -2, -1>;
template class DataProcessing_alpha_blend<-2, -2, -2>;
template class DataProcessing_alpha_blend<-2, -2, -3>;
template class DataProcessing_alpha_blend<-2, -3, -1>;
template class DataProcessing_alpha_blend<-2, -3, -2>;
template class DataProcessing_alpha_blend<-2, -3, -3>;
template class DataProcessing_alpha_blend<-3, -1, -1>;
template class DataProcessing_alpha_blend<-3, -1, -2>;
template class DataProcessing_alpha_blend<-3, -1, -3>;
template class DataProcessing_alpha_blend<-3, -2, -1>;
template class DataProcessing_alpha_blend<-3, -2, -2>;
template class DataProcessing_alpha_blend<-3, -2, -3>;
template class DataProcessing_alpha_blend<-3, -3, -1>;
template class DataProcessing_alpha_blend<-3, -3, -2>;
template class DataProcessing_alpha_blend<-3, -3, -3>;

SmartPtr<BaseDataProcessing> GetDataProcessing_alpha_blend(int r, int a, int x)
{
    return tGetDataProcessing<DataProcessing_alpha_blend>(r, a, x);
}

} // namespace Tavil::DataStorage

/*
 * Blends two channels by one coefficient, working in the wider argument type and converting to the
 * result type last. SetMasterCoeff converts the float coefficient once into sampleCoeff; the hints
 * and Do read only that value, so they agree on when the blend is a plain copy. The selector turns
 * run-time codes into one of the 27 members.
 */
#include "pixelops/Interpolation.h"

#include "pixelops/DataProcessingSelectors.h"
#include "pixelops/ElementLoops.h"
#include "pixelops/GenericSelectors.h"
#include "pixelops/OperationSlots.h"

namespace Tavil::DataStorage {

using namespace SampleMath;

namespace {

/// a + (b − a)·k: integer types add k·(b − a) / full truncated toward zero,
/// which keeps the result between a and b; float rounds each step.
template <class C>
inline C interpolate(C a, C b, C k)
{
    if constexpr (isFloat<C>) {
        float d = b - a;
        d = d * k;
        return a + d;
    } else {
        using P = SignedProduct<C>;
        // The signed type allows b below a: in 8-bit, a = 200, b = 100, k = 128 gives 128 · (-100)
        // / 255 = -50, so 150. Dividing last matters, as k / full alone would be 0 for each k
        // below full.
        const P q = P(k) * (P(b) - P(a)) / P(fullValue<C>);
        return C(P(a) + q);
    }
}

} // namespace

template <int R, int A, int B>
DataProcessing_ipol<R, A, B>::DataProcessing_ipol()
{
    // sampleCoeff has no initialiser, so it must be set here before a hint or Do reads it. The
    // qualified name calls this class's version directly.
    DataProcessing_ipol::SetMasterCoeff(0.5f);
}

template <int R, int A, int B>
DataProcessing_ipol<R, A, B>::~DataProcessing_ipol() = default;

template <int R, int A, int B>
void DataProcessing_ipol<R, A, B>::SetMasterCoeff(float coeff)
{
    masterCoeff = coeff;
    // masterCoeff keeps the value as passed, while this one is limited: 2.0 stays 2.0 above but
    // becomes 255 here in 8-bit.
    sampleCoeff = coefficientFor<Computation>(coeff);
}

template <int R, int A, int B>
int DataProcessing_ipol<R, A, B>::ArgumentType(int slot) const
{
    return codeOfSlot<R, A, B>(slot);
}

template <int R, int A, int B>
bool DataProcessing_ipol<R, A, B>::ForceMonotoneHint() const
{
    // Tests the converted value, so a tiny coefficient counts as well: 0.001 in 8-bit is 0.255,
    // which rounds to 0 and makes the run a copy of the first argument.
    return sampleCoeff == Computation(0) || sampleCoeff == fullValue<Computation>;
}

template <int R, int A, int B>
int DataProcessing_ipol<R, A, B>::MonotoneHint(const void* a0, const void* b0) const
{
    // The copy cases come before the pointers are looked at, because they hold whatever the
    // samples are, even with null pointers.
    if (sampleCoeff == Computation(0))
        return 1;
    if (sampleCoeff == fullValue<Computation>)
        return 2;
    return a0 && b0 ? -1 : 0;
}

template <int R, int A, int B>
void DataProcessing_ipol<R, A, B>::Do(void* dst, const void* a, const void* b, const Detail::SizeT<int>& size) const
{
    using C = Computation;
    using TR = Sample<R>;
    using TA = Sample<A>;
    using TB = Sample<B>;
    // Captured by value, so that stores to dst cannot force the field to be reloaded inside the
    // loop.
    const C k = sampleCoeff;
    ElementLoops::forEach<TR, TA, TB>(dst, a, b, size, [k](TA x, TB y) {
        return convert<TR>(interpolate<C>(convert<C>(x), convert<C>(y), k));
    });
}

template class DataProcessing_ipol<-1, -1, -1>;
template class DataProcessing_ipol<-1, -1, -2>;
template class DataProcessing_ipol<-1, -1, -3>;
template class DataProcessing_ipol<-1, -2, -1>;
template class DataProcessing_ipol<-1, -2, -2>;
template class DataProcessing_ipol<-1, -2, -3>;
template class DataProcessing_ipol<-1, -3, -1>;
template class DataProcessing_ipol<-1, -3, -2>;
template class DataProcessing_ipol<-1, -3, -3>;
template class DataProcessing_ipol<-2, -1, -1>;
template class DataProcessing_ipol<-2, -1, -2>;
template class DataProcessing_ipol<-2, -1, -3>;
template class DataProcessing_ipol<-2, -2, -1>;
template class DataProcessing_ipol<-2, -2, -2>;
template class DataProcessing_ipol<-2, -2, -3>;
template class DataProcessing_ipol<-2, -3, -1>;
template class DataProcessing_ipol<-2, -3, -2>;
template class DataProcessing_ipol<-2, -3, -3>;
template class DataProcessing_ipol<-3, -1, -1>;
template class DataProcessing_ipol<-3, -1, -2>;
template class DataProcessing_ipol<-3, -1, -3>;
template class DataProcessing_ipol<-3, -2, -1>;
template class DataProcessing_ipol<-3, -2, -2>;
template class DataProcessing_ipol<-3, -2, -3>;
template class DataProcessing_ipol<-3, -3, -1>;
template class DataProcessing_ipol<-3, -3, -2>;
template class DataProcessing_ipol<-3, -3, -3>;

SmartPtr<BaseDataProcessing> GetDataProcessing_ipol(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_ipol>(r, a, b);
}

} // namespace Tavil::DataStorage

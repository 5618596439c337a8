#pragma once
// Kernels of the two-argument arithmetic families. Included by the source
// of each family, which defines its formula and instantiates its members.

#include "pixelops/ArithmeticOperations.h"
#include "pixelops/DataProcessingSelectors.h"
#include "pixelops/ElementLoops.h"
#include "pixelops/GenericSelectors.h"
#include "pixelops/OperationSlots.h"
#include "pixelops/SampleMath.h"

namespace Tavil::DataStorage {

namespace ArithmeticDetail {

/// Whether copying argument TArg into an R result gives exactly what the
/// formula gives when the other argument is zero: only in integer
/// computation (no limit to [0, 1] to skip), and only where the argument's
/// direct conversion equals its way through the computation type (8-bit to
/// float directly rounds differently from 8-bit to 16-bit to float).
template <class TR, class TArg, class C>
inline constexpr bool copyIsExact =
    !SampleMath::isFloat<C> && (std::is_same_v<TArg, C> || !SampleMath::isFloat<TR>);

} // namespace ArithmeticDetail

template <class Formula, int R, int A, int B>
BinaryArithmetic<Formula, R, A, B>::BinaryArithmetic() = default;

template <class Formula, int R, int A, int B>
BinaryArithmetic<Formula, R, A, B>::~BinaryArithmetic() = default;

template <class Formula, int R, int A, int B>
int BinaryArithmetic<Formula, R, A, B>::ArgumentType(int slot) const
{
    return codeOfSlot<R, A, B>(slot);
}

template <class Formula, int R, int A, int B>
int BinaryArithmetic<Formula, R, A, B>::MonotoneHint(const void* a0, const void* b0) const
{
    using namespace SampleMath;
    return Formula::template hint<Sample<R>, Sample<A>, Sample<B>, Sample<widerCode<A, B>>>(a0, b0);
}

template <class Formula, int R, int A, int B>
void BinaryArithmetic<Formula, R, A, B>::Do(void* dst, const void* a, const void* b,
                                            const Detail::SizeT<int>& size) const
{
    using namespace SampleMath;
    using TR = Sample<R>;
    using TA = Sample<A>;
    using TB = Sample<B>;
    using C = Sample<widerCode<A, B>>;
    ElementLoops::forEach<TR, TA, TB>(dst, a, b, size, [](TA x, TB y) {
        return convert<TR>(Formula::template apply<C>(convert<C>(x), convert<C>(y)));
    });
}

} // namespace Tavil::DataStorage

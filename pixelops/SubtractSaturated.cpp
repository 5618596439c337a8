#include "pixelops/ArithmeticKernel.h"

namespace Tavil::DataStorage {

struct SubtractSaturatedFormula {
    template <class C>
    static C apply(C a, C b)
    {
        if constexpr (SampleMath::isFloat<C>) {
            const float d = a - b;
            return d < 0.0f ? 0.0f : d > 1.0f ? 1.0f : d; // NaN stays NaN
        } else {
            const std::int32_t d = std::int32_t(a) - std::int32_t(b);
            return d < 0 ? C(0) : C(d);
        }
    }

    /// As sub, but a copy only where it equals the limited formula.
    template <class TR, class TA, class TB, class C>
    static int hint(const void* a0, const void* b0)
    {
        if (ArithmeticDetail::copyIsExact<TR, TA, C> && b0 && SampleMath::isZero<TB>(b0))
            return 1;
        return a0 && b0 ? -1 : 0;
    }
};

template class BinaryArithmetic<SubtractSaturatedFormula, -1, -1, -1>;
template class BinaryArithmetic<SubtractSaturatedFormula, -1, -1, -2>;
template class BinaryArithmetic<SubtractSaturatedFormula, -1, -1, -3>;
template class BinaryArithmetic<SubtractSaturatedFormula, -1, -2, -1>;
template class BinaryArithmetic<SubtractSaturatedFormula, -1, -2, -2>;
template class BinaryArithmetic<SubtractSaturatedFormula, -1, -2, -3>;
template class BinaryArithmetic<SubtractSaturatedFormula, -1, -3, -1>;
template class BinaryArithmetic<SubtractSaturatedFormula, -1, -3, -2>;
template class BinaryArithmetic<SubtractSaturatedFormula, -1, -3, -3>;
template class BinaryArithmetic<SubtractSaturatedFormula, -2, -1, -1>;
template class BinaryArithmetic<SubtractSaturatedFormula, -2, -1, -2>;
template class BinaryArithmetic<SubtractSaturatedFormula, -2, -1, -3>;
template class BinaryArithmetic<SubtractSaturatedFormula, -2, -2, -1>;
template class BinaryArithmetic<SubtractSaturatedFormula, -2, -2, -2>;
template class BinaryArithmetic<SubtractSaturatedFormula, -2, -2, -3>;
template class BinaryArithmetic<SubtractSaturatedFormula, -2, -3, -1>;
template class BinaryArithmetic<SubtractSaturatedFormula, -2, -3, -2>;
template class BinaryArithmetic<SubtractSaturatedFormula, -2, -3, -3>;
template class BinaryArithmetic<SubtractSaturatedFormula, -3, -1, -1>;
template class BinaryArithmetic<SubtractSaturatedFormula, -3, -1, -2>;
template class BinaryArithmetic<SubtractSaturatedFormula, -3, -1, -3>;
template class BinaryArithmetic<SubtractSaturatedFormula, -3, -2, -1>;
template class BinaryArithmetic<SubtractSaturatedFormula, -3, -2, -2>;
template class BinaryArithmetic<SubtractSaturatedFormula, -3, -2, -3>;
template class BinaryArithmetic<SubtractSaturatedFormula, -3, -3, -1>;
template class BinaryArithmetic<SubtractSaturatedFormula, -3, -3, -2>;
template class BinaryArithmetic<SubtractSaturatedFormula, -3, -3, -3>;

SmartPtr<BaseDataProcessing> GetDataProcessing_sub_sat(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_sub_sat>(r, a, b);
}

} // namespace Tavil::DataStorage

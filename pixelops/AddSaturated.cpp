/*
 * Adds two sample runs like the wrapping add, but holds each sum within the range of the
 * computation type. AddSaturatedFormula plugs into the shared kernel, which asks hint for a
 * shortcut and otherwise applies the formula per element. The shortcut is narrower here because a
 * plain copy would bypass the limit.
 */
#include "pixelops/ArithmeticKernel.h"

namespace Tavil::DataStorage {

struct AddSaturatedFormula {
    template <class C>
    static C apply(C a, C b)
    {
        if constexpr (SampleMath::isFloat<C>) {
            const float s = a + b;
            // Both comparisons are false for NaN, so it falls through to s; a min/max rewrite may
            // not keep that.
            return s < 0.0f ? 0.0f : s > 1.0f ? 1.0f : s; // NaN stays NaN
        } else {
            // The sum must be compared before it is narrowed: 8-bit 200 + 100 = 300 exceeds 255
            // and gives 255, whereas a sum already cut to C would be 44 and pass the test.
            const std::int32_t s = std::int32_t(a) + std::int32_t(b);
            return s > std::int32_t(SampleMath::fullValue<C>) ? SampleMath::fullValue<C> : C(s);
        }
    }

    /// As add, but a copy only where it equals the limited formula.
    template <class TR, class TA, class TB, class C>
    static int hint(const void* a0, const void* b0)
    {
        using ArithmeticDetail::copyIsExact;
        using SampleMath::isZero;
        // The type tested is that of the argument to be copied, here the second. In float
        // computation 0 + 1.5 must give 1.0, but a copy would give 1.5, so no copy is offered.
        if (copyIsExact<TR, TB, C> && a0 && isZero<TA>(a0))
            return 2;
        if (copyIsExact<TR, TA, C> && b0 && isZero<TB>(b0))
            return 1;
        // A refused copy lands here too: two single values still cost just one computed sum, which
        // goes through apply and so is limited.
        return a0 && b0 ? -1 : 0;
    }
};

// All 27 code triples are instantiated, result code first, since the selector chooses among them
// only at run time.
template class BinaryArithmetic<AddSaturatedFormula, -1, -1, -1>;
template class BinaryArithmetic<AddSaturatedFormula, -1, -1, -2>;
template class BinaryArithmetic<AddSaturatedFormula, -1, -1, -3>;
template class BinaryArithmetic<AddSaturatedFormula, -1, -2, -1>;
template class BinaryArithmetic<AddSaturatedFormula, -1, -2, -2>;
template class BinaryArithmetic<AddSaturatedFormula, -1, -2, -3>;
template class BinaryArithmetic<AddSaturatedFormula, -1, -3, -1>;
template class BinaryArithmetic<AddSaturatedFormula, -1, -3, -2>;
template class BinaryArithmetic<AddSaturatedFormula, -1, -3, -3>;
template class BinaryArithmetic<AddSaturatedFormula, -2, -1, -1>;
template class BinaryArithmetic<AddSaturatedFormula, -2, -1, -2>;
template class BinaryArithmetic<AddSaturatedFormula, -2, -1, -3>;
template class BinaryArithmetic<AddSaturatedFormula, -2, -2, -1>;
template class BinaryArithmetic<AddSaturatedFormula, -2, -2, -2>;
template class BinaryArithmetic<AddSaturatedFormula, -2, -2, -3>;
template class BinaryArithmetic<AddSaturatedFormula, -2, -3, -1>;
template class BinaryArithmetic<AddSaturatedFormula, -2, -3, -2>;
template class BinaryArithmetic<AddSaturatedFormula, -2, -3, -3>;
template class BinaryArithmetic<AddSaturatedFormula, -3, -1, -1>;
template class BinaryArithmetic<AddSaturatedFormula, -3, -1, -2>;
template class BinaryArithmetic<AddSaturatedFormula, -3, -1, -3>;
template class BinaryArithmetic<AddSaturatedFormula, -3, -2, -1>;
template class BinaryArithmetic<AddSaturatedFormula, -3, -2, -2>;
template class BinaryArithmetic<AddSaturatedFormula, -3, -2, -3>;
template class BinaryArithmetic<AddSaturatedFormula, -3, -3, -1>;
template class BinaryArithmetic<AddSaturatedFormula, -3, -3, -2>;
template class BinaryArithmetic<AddSaturatedFormula, -3, -3, -3>;

SmartPtr<BaseDataProcessing> GetDataProcessing_add_sat(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_add_sat>(r, a, b);
}

} // namespace Tavil::DataStorage

/*
 * Supplies the multiplication rule for the two-argument kernel and instantiates it for the 27
 * combinations of result and argument codes. apply computes one pair of samples, while hint looks
 * for a result that can be settled from single argument values. Neither keeps any state.
 */
#include "pixelops/ArithmeticKernel.h"

namespace Tavil::DataStorage {

struct MultiplyFormula {
    template <class C>
    static C apply(C a, C b)
    {
        // In 8-bit, 200 · 100 / 255 = 78 after truncation; a full argument leaves the other
        // unchanged, as a · 255 / 255 = a.
        return SampleMath::scaleBy(a, b);
    }

    /// A zero argument makes the product zero: copy it (1 before 2).
    template <class TR, class TA, class TB, class C>
    static int hint(const void* a0, const void* b0)
    {
        using SampleMath::isZero;
        // One known zero is enough, so the other pointer may be null. Each value is read in its
        // argument's own type, not in C, and the null test must come before the load.
        if (a0 && isZero<TA>(a0))
            return 1;
        if (b0 && isZero<TB>(b0))
            return 2;
        // Two known nonzero values still give a single product; with either one unknown, the
        // product has to be computed sample by sample.
        return a0 && b0 ? -1 : 0;
    }
};

template class BinaryArithmetic<MultiplyFormula, -1, -1, -1>;
template class BinaryArithmetic<MultiplyFormula, -1, -1, -2>;
template class BinaryArithmetic<MultiplyFormula, -1, -1, -3>;
template class BinaryArithmetic<MultiplyFormula, -1, -2, -1>;
template class BinaryArithmetic<MultiplyFormula, -1, -2, -2>;
template class BinaryArithmetic<MultiplyFormula, -1, -2, -3>;
template class BinaryArithmetic<MultiplyFormula, -1, -3, -1>;
template class BinaryArithmetic<MultiplyFormula, -1, -3, -2>;
template class BinaryArithmetic<MultiplyFormula, -1, -3, -3>;
template class BinaryArithmetic<MultiplyFormula, -2, -1, -1>;
template class BinaryArithmetic<MultiplyFormula, -2, -1, -2>;
template class BinaryArithmetic<MultiplyFormula, -2, -1, -3>;
template class BinaryArithmetic<MultiplyFormula, -2, -2, -1>;
template class BinaryArithmetic<MultiplyFormula, -2, -2, -2>;
template class BinaryArithmetic<MultiplyFormula, -2, -2, -3>;
template class BinaryArithmetic<MultiplyFormula, -2, -3, -1>;
template class BinaryArithmetic<MultiplyFormula, -2, -3, -2>;
template class BinaryArithmetic<MultiplyFormula, -2, -3, -3>;
template class BinaryArithmetic<MultiplyFormula, -3, -1, -1>;
template class BinaryArithmetic<MultiplyFormula, -3, -1, -2>;
template class BinaryArithmetic<MultiplyFormula, -3, -1, -3>;
template class BinaryArithmetic<MultiplyFormula, -3, -2, -1>;
template class BinaryArithmetic<MultiplyFormula, -3, -2, -2>;
template class BinaryArithmetic<MultiplyFormula, -3, -2, -3>;
template class BinaryArithmetic<MultiplyFormula, -3, -3, -1>;
template class BinaryArithmetic<MultiplyFormula, -3, -3, -2>;
template class BinaryArithmetic<MultiplyFormula, -3, -3, -3>;

SmartPtr<BaseDataProcessing> GetDataProcessing_mul(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_mul>(r, a, b);
}

} // namespace Tavil::DataStorage

/*
 * Adds two sample runs element by element, working in the wider of the two argument types and
 * converting each sum to the result type. AddFormula holds only the arithmetic and the shortcut
 * rule: the kernel's MonotoneHint forwards to hint, and its Do calls apply for each pair.
 * GetDataProcessing_add turns run-time channel codes into one of the instantiated classes.
 */
#include "pixelops/ArithmeticKernel.h"

namespace Tavil::DataStorage {

struct AddFormula {
    template <class C>
    static C apply(C a, C b)
    {
        // Integers are added in 32 bits and cut back to C by the cast: 8-bit 200 + 100 = 300
        // becomes 44.
        if constexpr (SampleMath::isFloat<C>)
            return a + b;
        else
            return C(std::int32_t(a) + std::int32_t(b)); // modulo 2^8 or 2^16
    }

    /// A zero argument leaves the other: the first zero copies the second.
    template <class TR, class TA, class TB, class C>
    static int hint(const void* a0, const void* b0)
    {
        using SampleMath::isZero;
        // Null means the argument varies over the piece, so it must be tested before the value is
        // read. Two zeros answer 2.
        if (a0 && isZero<TA>(a0))
            return 2;
        if (b0 && isZero<TB>(b0))
            return 1;
        // One computed sum can fill the piece only when both arguments are single-valued;
        // otherwise the driver runs the loop.
        return a0 && b0 ? -1 : 0;
    }
};

// Codes run result, first argument, second argument. The member bodies sit in the kernel header,
// so code that sees only the class declaration links against these instantiations.
template class BinaryArithmetic<AddFormula, -1, -1, -1>;
template class BinaryArithmetic<AddFormula, -1, -1, -2>;
template class BinaryArithmetic<AddFormula, -1, -1, -3>;
template class BinaryArithmetic<AddFormula, -1, -2, -1>;
template class BinaryArithmetic<AddFormula, -1, -2, -2>;
template class BinaryArithmetic<AddFormula, -1, -2, -3>;
template class BinaryArithmetic<AddFormula, -1, -3, -1>;
template class BinaryArithmetic<AddFormula, -1, -3, -2>;
template class BinaryArithmetic<AddFormula, -1, -3, -3>;
template class BinaryArithmetic<AddFormula, -2, -1, -1>;
template class BinaryArithmetic<AddFormula, -2, -1, -2>;
template class BinaryArithmetic<AddFormula, -2, -1, -3>;
template class BinaryArithmetic<AddFormula, -2, -2, -1>;
template class BinaryArithmetic<AddFormula, -2, -2, -2>;
template class BinaryArithmetic<AddFormula, -2, -2, -3>;
template class BinaryArithmetic<AddFormula, -2, -3, -1>;
template class BinaryArithmetic<AddFormula, -2, -3, -2>;
template class BinaryArithmetic<AddFormula, -2, -3, -3>;
template class BinaryArithmetic<AddFormula, -3, -1, -1>;
template class BinaryArithmetic<AddFormula, -3, -1, -2>;
template class BinaryArithmetic<AddFormula, -3, -1, -3>;
template class BinaryArithmetic<AddFormula, -3, -2, -1>;
template class BinaryArithmetic<AddFormula, -3, -2, -2>;
template class BinaryArithmetic<AddFormula, -3, -2, -3>;
template class BinaryArithmetic<AddFormula, -3, -3, -1>;
template class BinaryArithmetic<AddFormula, -3, -3, -2>;
template class BinaryArithmetic<AddFormula, -3, -3, -3>;

SmartPtr<BaseDataProcessing> GetDataProcessing_add(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_add>(r, a, b);
}

} // namespace Tavil::DataStorage

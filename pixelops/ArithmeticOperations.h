#pragma once
// Multiply, add and subtract: two arguments, no coefficient.

#include "pixelops/BaseDataProcessing.h"

namespace Tavil::DataStorage {

/// Element formulas and hints of the families below; defined with their
/// kernels.
struct MultiplyFormula;
struct AddFormula;
struct AddSaturatedFormula;
struct SubtractFormula;
struct SubtractSaturatedFormula;

/// result = convert<R>(f(convert<C>(a), convert<C>(b))), C the wider of A
/// and B (8-bit < 16-bit < float). One class per formula and code triple;
/// all 27 triples of every formula exist (explicitly instantiated with each
/// family's selector). Stateless; may serve several runs at once.
template <class Formula, int R, int A, int B>
class BinaryArithmetic final : public BaseDataProcessing {
public:
    BinaryArithmetic();
    ~BinaryArithmetic() override;

    int ArgumentType(int slot) const override;
    using BaseDataProcessing::MonotoneHint;
    int MonotoneHint(const void* a0, const void* b0) const override;
    using BaseDataProcessing::Do;
    void Do(void* dst, const void* a, const void* b, const Detail::SizeT<int>& size) const override;
};

/// a·b / full (truncated; float: one product). Hint: a zero argument is
/// copied (1 before 2), two single values give one computed value.
template <int R, int A, int B>
using DataProcessing_mul = BinaryArithmetic<MultiplyFormula, R, A, B>;

/// a + b, wrapping in 8 and 16 bits, unlimited in float. Hint: a zero
/// first argument copies the second (2), a zero second the first (1).
template <int R, int A, int B>
using DataProcessing_add = BinaryArithmetic<AddFormula, R, A, B>;

/// a + b limited to the full value (float: to [0, 1], NaN kept). The copy
/// hint of add is given only where the copy equals the formula exactly:
/// never in float computation, where the limit would change values outside
/// [0, 1], nor where the copied argument's way into a float result differs
/// from its way through the computation type.
template <int R, int A, int B>
using DataProcessing_add_sat = BinaryArithmetic<AddSaturatedFormula, R, A, B>;

/// a − b, wrapping in 8 and 16 bits, unlimited in float. Hint: a zero
/// second argument copies the first (1); a zero first gives no copy.
template <int R, int A, int B>
using DataProcessing_sub = BinaryArithmetic<SubtractFormula, R, A, B>;

/// a − b limited at 0 (float: to [0, 1], NaN kept); copy hint as add_sat.
template <int R, int A, int B>
using DataProcessing_sub_sat = BinaryArithmetic<SubtractSaturatedFormula, R, A, B>;

} // namespace Tavil::DataStorage

#pragma once
// Two-layer blend: an upper layer (x2, alpha a2) over a lower one (x1, a1),
// straight alphas, the upper alpha weighted by the master coefficient.

#include "pixelops/BaseDataProcessing.h"
#include "pixelops/SampleMath.h"

namespace Tavil::DataStorage {

/// Codes in driver order: result R, then x1, a1 (a1 has x1's type), x2, a2
/// (a2 has x2's type or is 8-bit): 45 members. C is the wider of X1 and X2;
/// m = sampleCoeff (default 1.0: full). Writes the composite value only;
/// the composite alpha is the alpha union's job.
///
/// uniformCase, chosen by MonotoneHint for the Do that follows it (α is the
/// upper alpha after m):
///   0 general, α = m·a2 per element; 1 a2 single-valued, α once;
///   2 m full, α = a2; 3 a1 single-valued full and m full: mix with α = a2;
///   4 a1 full, a2 single-valued: mix, α once; 5 a1 full: mix, α per element.
/// "Over" divides by the union alpha (x1 unchanged where it is 0); "mix" is
/// x1 + (x2 − x1)·α. Do runs that path and resets it to 0.
///
/// One run at a time: the choice lives in the object.
template <int R, int X1, int A1, int X2, int A2>
class DataProcessing_blend final : public BaseDataProcessing {
public:
    using Computation = SampleMath::Sample<SampleMath::widerCode<X1, X2>>;

    DataProcessing_blend();
    ~DataProcessing_blend() override;

    void SetMasterCoeff(float coeff) override;
    int ArgumentType(int slot) const override;
    bool ForceMonotoneHint() const override;
    using BaseDataProcessing::MonotoneHint;
    int MonotoneHint(const void* x1, const void* a1, const void* x2, const void* a2) const override;
    using BaseDataProcessing::Do;
    void Do(void* dst, const void* x1, const void* a1, const void* x2, const void* a2,
            const Detail::SizeT<int>& size) const override;

    Computation sampleCoeff;
    mutable int uniformCase = 0;
};

} // namespace Tavil::DataStorage

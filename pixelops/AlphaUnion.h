#pragma once
// Alpha union: the opacity that results when opacity x, weighted by the
// master coefficient, is laid over opacity a.

#include "pixelops/BaseDataProcessing.h"
#include "pixelops/SampleMath.h"

namespace Tavil::DataStorage {

/// With t = scale(x) = k·x / full (float: k·x), r = a + t − a·t / full
/// (float: (a + t) − a·t, then + 0.0), in C, the wider of A and X; k =
/// sampleCoeff (default 1.0: 255, 65535, 1.0).
///
/// uniformCase, chosen by MonotoneHint for the Do that follows it:
///   0 general; 1 x single-valued (t once from x[0]); 2 k full (t = x);
///   3 a single-valued 0 and x single-valued (r = t once); 4 a single-valued
///   0 (r = scale(x[i])). Do runs that loop and resets it to 0.
///
/// One run at a time: the choice lives in the object.
template <int R, int A, int X>
class DataProcessing_alpha_blend final : public BaseDataProcessing {
public:
    using Computation = SampleMath::Sample<SampleMath::widerCode<A, X>>;

    DataProcessing_alpha_blend();
    ~DataProcessing_alpha_blend() override;

    void SetMasterCoeff(float coeff) override;
    int ArgumentType(int slot) const override;
    bool ForceMonotoneHint() const override;
    using BaseDataProcessing::MonotoneHint;
    int MonotoneHint(const void* a0, const void* x0) const override;
    using BaseDataProcessing::Do;
    void Do(void* dst, const void* a, const void* x, const Detail::SizeT<int>& size) const override;

    Computation sampleCoeff;
    mutable int uniformCase = 0;
};

} // namespace Tavil::DataStorage

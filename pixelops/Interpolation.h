#pragma once
// Interpolation: the first argument moved towards the second by the master
// coefficient.

#include "pixelops/BaseDataProcessing.h"
#include "pixelops/SampleMath.h"

namespace Tavil::DataStorage {

/// r = a + (b − a)·k in C, the wider of A and B: integer types a + k·(b − a)
/// / full truncated toward zero (signed, 64-bit for 16-bit), float
/// d = b − a, d·k, a + d. k = sampleCoeff, the master coefficient limited
/// to [0, 1] in C (default 0.5: 128, 32768, 0.5). At k = 0 or full the hint
/// names argument 1 or 2 for a copy, and ForceMonotoneHint asks for it on
/// every piece. Reads only its fields in a run; SetMasterCoeff must not
/// overlap a run.
template <int R, int A, int B>
class DataProcessing_ipol final : public BaseDataProcessing {
public:
    using Computation = SampleMath::Sample<SampleMath::widerCode<A, B>>;

    DataProcessing_ipol();
    ~DataProcessing_ipol() override;

    void SetMasterCoeff(float coeff) override;
    int ArgumentType(int slot) const override;
    bool ForceMonotoneHint() const override;
    using BaseDataProcessing::MonotoneHint;
    int MonotoneHint(const void* a0, const void* b0) const override;
    using BaseDataProcessing::Do;
    void Do(void* dst, const void* a, const void* b, const Detail::SizeT<int>& size) const override;

    Computation sampleCoeff;
};

} // namespace Tavil::DataStorage

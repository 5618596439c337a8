#pragma once
// One level of the anisotropic multigrid pyramid, and the arithmetic of the
// pyramid's sizes and work.

#include "core/DataChannel.h"
#include "core/Point.h"

namespace Tavil::DataStorage {

/// Gauss–Seidel passes each level receives, coarsest first. The work is
/// fixed in advance: there is no convergence test.
inline constexpr int kAnisotropicSmoothingPasses = 13;

/// The smoothing weights of one element, in the order north-west, north,
/// north-east, west, east, south-west, south, south-east; they sum to 1 over
/// the neighbours that exist. The element of a weights channel.
struct AnisotropicWeights {
    float w[8];
};
static_assert(sizeof(AnisotropicWeights) == 32);

/// One level: which elements are known, their values, and the weights of
/// the free ones. The three channels have the level's size; copies share
/// tiles (copied on write).
class AnisotropicEquation {
public:
    /// Element type of the weights channel: 32 raw bytes.
    static constexpr int kWeightsType = static_cast<int>(sizeof(AnisotropicWeights));

    /// Zero channels of `size`: 8-bit mask, values of `valueType`, weights.
    AnisotropicEquation(const Detail::SizeT<int>& size, int valueType);

    /// Levels of a pyramid for a size: one, plus one per halving of the
    /// larger side while it exceeds 4.
    static int levelCount(const Detail::SizeT<int>& size);

    /// 8-bit: 1 = known (the value is fixed), 0 = free (the value is solved).
    DataChannel mask;
    DataChannel values;
    DataChannel weights;
};

/// The number of tile steps a whole solve of a channel of `size` reports.
/// It may exceed the steps actually taken: the estimate halves by the larger
/// side, the pyramid stops by the smaller one.
int anisotropicEstimateTiles(const Detail::SizeT<int>& size);

} // namespace Tavil::DataStorage

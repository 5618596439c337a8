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

/// The weights of one element from the squared luminance differences `d`
/// to the neighbours set in `present` (their sum and count given): each
/// falls off as exp(-t²), t the difference over 0.6 of the mean one, then
/// all are normalised. No neighbour at all gives zeros. `exp` is std::exp
/// or anything returning its exact values.
template <class Exp>
inline void anisotropicWeightsOf(const float (&d)[8], unsigned int present, int sum, int count, Exp&& exp,
                                 AnisotropicWeights& out)
{
    if (count == 0) {
        for (float& w : out.w)
            w = 0.0f;
        return;
    }
    const float m = static_cast<float>(sum) / static_cast<float>(count) * 0.6f;
    const float s = m > 0.0f ? 1.0f / m : 1.0f;
    float w[8];
    float total = 0.0f;
    for (int k = 0; k < 8; ++k) {
        // exp(-0) is exactly 1: flat neighbourhoods skip the call.
        const float t = s * d[k];
        w[k] = !(present & (1u << k)) ? 0.0f : (d[k] == 0.0f ? 1.0f : exp(-(t * t)));
        total += w[k];
    }
    for (int k = 0; k < 8; ++k)
        out.w[k] = w[k] / total;
}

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

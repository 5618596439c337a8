#pragma once
// Where each destination column (or row) of the interleaved resamplers reads
// the source, and the cubic weights of its four taps.

#include <vector>

namespace Tavil {

/// Source position of one destination index: integer part and fraction.
struct RescalePosition {
    int index;
    float t;   ///< 0 <= t < 1
};

/// Maps destination index i to the source coordinate
/// (i + 0.5) * sourceSize / destinationSize - 0.5, evaluated in single
/// precision in that order, so that pixel centres line up. A negative
/// coordinate becomes 0; there is no clamp at the far end.
/// Requires sourceSize >= 1 and destinationSize >= 1.
inline RescalePosition mapRescalePosition(int i, int sourceSize, int destinationSize) noexcept
{
    float f = (static_cast<float>(i) + 0.5f) * static_cast<float>(sourceSize) /
                  static_cast<float>(destinationSize) -
              0.5f;
    if (f < 0.0f)
        f = 0.0f;
    const int index = static_cast<int>(f);
    return {index, f - static_cast<float>(index)};
}

/// The cubic filter of one destination column or row.
struct RescaleWeights {
    float weights[4] = {};   ///< for source positions index - 1, index, index + 1, index + 2
    int index = 0;           ///< integer part of the mapped source coordinate
    bool edge = false;       ///< a tap may fall outside the source: clamp coordinates
};

namespace NS_rescaleProgress {
using RescaleWeights = Tavil::RescaleWeights;
}

/// Keys cubic convolution kernel with a = -0.75, on [0, 1]: 1.25x^3 - 2.25x^2 + 1.
float keysCubicNear(float x) noexcept;
/// The same kernel on [1, 2]: -0.75x^3 + 3.75x^2 - 6x + 3.
float keysCubicFar(float x) noexcept;

/// One record per destination index: the mapped index, the weights
/// K(t + 1), K(t), K(1 - t), K(2 - t) (summing to 1), and edge set unless
/// index > 1 and index + 2 < sourceSize.
/// Requires sourceSize >= 1 and destinationSize >= 0.
std::vector<RescaleWeights> rescaleWeightTable(int sourceSize, int destinationSize);

}   // namespace Tavil

#include "resample/InterleavedRescaleWeights.h"

namespace Tavil {

// Both kernel pieces are evaluated in the order written; the results of the
// resampler are exact to the bit, so the arithmetic must not be rearranged.
float keysCubicNear(float x) noexcept
{
    return ((1.25f * x + 0.75f - 3.0f) * x) * x + 1.0f;
}

float keysCubicFar(float x) noexcept
{
    return ((((x - 5.0f) * -0.75f) * x - 6.0f) * x) + 3.0f;
}

std::vector<RescaleWeights> rescaleWeightTable(int sourceSize, int destinationSize)
{
    std::vector<RescaleWeights> table(destinationSize > 0 ? std::size_t(destinationSize) : 0);
    for (int i = 0; i < destinationSize; ++i) {
        const RescalePosition p = mapRescalePosition(i, sourceSize, destinationSize);
        RescaleWeights& w = table[std::size_t(i)];
        w.index = p.index;
        w.weights[0] = keysCubicFar(p.t + 1.0f);
        w.weights[1] = keysCubicNear(p.t);
        w.weights[2] = keysCubicNear(1.0f - p.t);
        w.weights[3] = keysCubicFar(2.0f - p.t);
        w.edge = !(p.index > 1 && p.index + 2 < sourceSize);
    }
    return table;
}

}   // namespace Tavil

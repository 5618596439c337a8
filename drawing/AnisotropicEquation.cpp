#include "drawing/AnisotropicEquation.h"

#include "core/Channel.h"
#include "core/Grid.h"

#include <algorithm>

namespace Tavil::DataStorage {

namespace {

// Tile walks a level receives in a whole solve: weights, mask restriction,
// luminance restriction, value restriction, the smoothing passes, clearing
// and interpolation; the coarsest level only weights and smoothing.
constexpr int kWalksPerLevel = 6 + kAnisotropicSmoothingPasses;
constexpr int kWalksOfCoarsest = 1 + kAnisotropicSmoothingPasses;

} // namespace

AnisotropicEquation::AnisotropicEquation(const Detail::SizeT<int>& size, int valueType)
    : mask(size, Type_8bit), values(size, valueType), weights(size, kWeightsType)
{
}

int AnisotropicEquation::levelCount(const Detail::SizeT<int>& size)
{
    int n = 1;
    for (int a = std::max(size.width, size.height); a > 4; a /= 2)
        ++n;
    return n;
}

int anisotropicEstimateTiles(const Detail::SizeT<int>& size)
{
    const int n = AnisotropicEquation::levelCount(size);
    Detail::SizeT<int> levelSize = size;
    long long sum = 0;
    for (int i = 0; i < n; ++i) {
        const Detail::SizeT<int> grid = tGrid<64u, 64u>::CalcGridSize(levelSize);
        const long long tiles = static_cast<long long>(grid.width) * grid.height;
        sum += (i < n - 1 ? kWalksPerLevel : kWalksOfCoarsest) * tiles;
        levelSize = Detail::SizeT<int>(levelSize.width / 2, levelSize.height / 2);
    }
    // The progress counters are int; a channel that large cannot be stored.
    return static_cast<int>(std::min<long long>(sum, 0x7fffffff));
}

} // namespace Tavil::DataStorage

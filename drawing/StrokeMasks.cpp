// DataUtils::calcStrokes: the blur/mix mask from the pencil marks.

#include "core/Channel.h"
#include "core/Grid.h"
#include "core/ParallelBlocks.h"
#include "core/ProgressData.h"
#include "drawing/AnisotropicSolver.h"
#include "drawing/DataUtils.h"
#include "drawing/FillEncircled.h"
#include "drawing/ParallelTiles.h"
#include "drawing/StrokeMaskKernels.h"
#include "drawing/StrokeMaskMap.h"

#include <vector>

using namespace Tavil::DataStorage;
using Tavil::Detail::SizeT;

namespace {

/// Level 0's channel `id`, or null when the pyramid lacks it. Read without
/// touching the pyramid's bookkeeping: level 0 is always valid.
const DataChannel* levelZeroChannel(const DataPyramid& pyramid, Channel id)
{
    if (pyramid.levelCount() == 0 || !pyramid.Level(0).hasChannel(id))
        return nullptr;
    return pyramid.Level(0).channelObject(id).get();
}

/// An 8-bit copy of a photo channel: shared tiles when it is 8-bit already,
/// converted samples otherwise.
DataChannel eightBit(const DataChannel& channel)
{
    return channel.type() == Type_8bit ? DataChannel(channel) : DataChannel(channel, Type_8bit);
}

bool canceled(const BaseProgressData* progress)
{
    return progress && progress->isCanceled();
}

} // namespace

bool DataUtils::calcStrokes(ProgressDataExt* progress)
{
    if (!undoRedo || undoRedo->current() <= 0)
        return false;

    const DataChannel* red = levelZeroChannel(source, Channel_Red);
    const DataChannel* green = levelZeroChannel(source, Channel_Green);
    const DataChannel* blue = levelZeroChannel(source, Channel_Blue);
    const DataChannel* indexed = levelZeroChannel(strokes, Channel_Indexed);
    const SizeT<int> size = source.size();
    // Marks and photo come from one load; anything else has no mask.
    if (!red || !green || !blue || !indexed || indexed->type() != Type_8bit || indexed->size() != size
        || size.isEmpty())
        return false;

    // Empty until first computed for this photo (a cache of another size
    // cannot belong to it either).
    const bool needLuminance = luminance.size() != size;
    const SizeT<int> grid = tGrid<64u, 64u>::CalcGridSize(size);
    const int tiles = grid.width * grid.height;
    const float keptTo = progress ? progress->to : 0.0f;
    float mid = keptTo;
    if (progress) {
        // Luminance, stroke map and fill report into [from, mid], the solver
        // into [mid, to], in proportion to their tile steps.
        const int steps = needLuminance ? 2 * tiles : tiles;
        const int estimate = anisotropicEstimateTiles(size);
        progress->total = steps;
        progress->current = 0;
        mid = progress->from
            + (keptTo - progress->from) * static_cast<float>(steps) / static_cast<float>(steps + estimate);
        progress->to = mid;
    }

    // The fill reads only the marks and the luminance only the photo: the
    // fill, which runs on one core, goes alongside the luminance walk.
    DataChannel marks(*indexed);
    bool empty = false;
    DataChannel computed;
    Tavil::parallelBlocks(0, 2, 1, [&](int first, int last) {
        for (int part = first; part < last; ++part) {
            if (part == 0) {
                FillEncircled<unsigned char>(&marks).Do(empty);
            } else if (needLuminance) {
                // Built aside and kept only when complete, so that neither a
                // cancel nor a storage failure leaves a partial cache behind.
                // The walk reads its own copies: the photo's channel objects
                // stay the pyramid's.
                const DataChannel r = eightBit(*red);
                const DataChannel g = eightBit(*green);
                const DataChannel b = eightBit(*blue);
                DataChannel lum(size, Type_8bit);
                const std::vector<const DataChannel*> rgb{&r, &g, &b};
                parallelTileWalk<CalcLuminanceArray<unsigned char>>(TileOrder::Independent, lum.rect(), progress,
                                                                    rgb, &lum);
                computed = lum;
            }
        }
    });
    if (needLuminance) {
        if (canceled(progress))
            return false;
        luminance = computed;
    }

    if (empty) {
        const unsigned char all = 255;
        mask.fillRect(mask.rect(), &all);
        return false;
    }

    DataChannel values(marks.size(), Type_float);
    // Uniform tiles come out as single-value tiles, which the solver's tile
    // checks skip or compute without per-element tests.
    strokeAndMixmap(&marks, &values, progress);
    if (progress) {
        if (progress->isCanceled())
            return false;
        progress->from = mid;
        progress->to = keptTo;
    }

    anisotropicBuildPyramidAndSolve<float, unsigned char>(&values, &luminance, &marks, progress);
    if (canceled(progress))
        return false;
    mask = DataChannel(values, Type_8bit);
    return true;
}

/*
 * Runs the solve on a pyramid of halved levels in three stages that must follow in this order. The
 * build derives each level's mask and weights from the next finer one, the fill carries the values
 * down, and the solve climbs from the coarsest level back to level 0. All of it works on the
 * pyramid's own channels, and the caller's values are replaced only at the very end. The stages do
 * not report a cancel themselves, so the progress record is asked after each.
 */
#include "drawing/AnisotropicSolver.h"

#include "drawing/AnisotropicKernels.h"
#include "drawing/AnisotropicRestriction.h"
#include "drawing/AnisotropicRestrictionTiles.h"
#include "drawing/AnisotropicSmoothing.h"
#include "drawing/AnisotropicWeightTiles.h"
#include "drawing/ParallelTiles.h"


namespace Tavil::DataStorage {

namespace {

bool canceled(const BaseProgressData* progress)
{
    return progress && progress->isCanceled();
}

/// Runs the kernel built on `args` once over `rect`, on all cores in the
/// order that keeps its sequential result; true when the walk was cancelled.
template <class Kernel, class... Args>
bool run(TileOrder order, const Detail::RectT<int>& rect, BaseProgressData* progress, Args... args)
{
    return !parallelTileWalk<Kernel>(order, rect, progress, args...) || canceled(progress);
}

constexpr TileOrder independent = TileOrder::Independent;
constexpr TileOrder coarsening = TileOrder::Coarsening;

// Enough for a shorter side of up to 5 * 2^15 - 1 = 163839, which is down to 4 after 15 halvings.
// A deeper pyramid would still work, only with a reallocation.
constexpr int kPyramidCapacity = 16;

} // namespace

template <class L>
AnisotropicPyramid buildAnisotropicPyramidMarksAndWeights(const DataChannel* luminance, const DataChannel* marks,
                                                          int valueType, BaseProgressData* progress)
{
    Detail::SizeT<int> size = luminance->size();
    DataChannel lum(*luminance);
    AnisotropicPyramid pyramid;
    pyramid.reserve(kPyramidCapacity);
    pyramid.emplace_back(size, valueType);
    pyramid[0].mask = *marks;
    // A cancel here or below returns a pyramid whose last level may lack its mask or weights, so
    // the caller has to check the progress record before using it.
    if (!computeAnisotropicWeights<L>(&pyramid[0].weights, &lum, &pyramid[0].mask, progress) || canceled(progress))
        return pyramid;

    // A 20 × 9 level gives 10 × 4, as halves round down, and the pyramid ends there because the
    // height no longer exceeds 4.
    while (size.width > 4 && size.height > 4) {
        size = Detail::SizeT<int>(size.width / 2, size.height / 2);
        pyramid.emplace_back(size, valueType);
        // Taken after emplace_back, which may move the levels and would leave earlier references
        // dangling.
        AnisotropicEquation& fine = pyramid[pyramid.size() - 2];
        AnisotropicEquation& coarse = pyramid.back();
        if (run<MaskRestriction>(coarsening, fine.mask.rect(), progress, &coarse.mask, &fine.mask))
            break;
        // Uniform mask tiles become single-value tiles, which the kernels
        // skip or compute without per-element tests.
        coarse.mask.markMonotones(coarse.mask.rect());

        // The restriction still reads the finer luminance, so the coarse one gets a channel of its
        // own before it takes over as `lum` for the weights and the next round.
        DataChannel coarseLum(size, lum.type());
        if (!restrictAnisotropicValues<L>(&coarseLum, &lum, &fine.mask, progress) || canceled(progress))
            break;
        lum = coarseLum;
        if (!computeAnisotropicWeights<L>(&coarse.weights, &lum, &coarse.mask, progress) || canceled(progress))
            break;
    }
    return pyramid;
}

template <class T>
void fillAnisotropicPyramidValues(AnisotropicPyramid& pyramid, BaseProgressData* progress)
{
    // Level 2 reads what level 1 has just received, so the levels must be filled in rising order.
    for (std::size_t level = 1; level < pyramid.size(); ++level) {
        AnisotropicEquation& fine = pyramid[level - 1];
        AnisotropicEquation& coarse = pyramid[level];
        if (!restrictAnisotropicValues<T>(&coarse.values, &fine.values, &fine.mask, progress) || canceled(progress))
            return;
    }
}

template <class T>
void anisotropicSolvePyramid(AnisotropicPyramid& pyramid, BaseProgressData* progress)
{
    // The test comes before the decrement: three levels give 2, 1, 0, and an empty pyramid never
    // enters the loop, although the index is unsigned.
    for (std::size_t level = pyramid.size(); level-- > 0;) {
        AnisotropicEquation& eq = pyramid[level];
        if (!smoothAnisotropicLevel<T>(eq, progress) || canceled(progress))
            return;
        if (level == 0)
            break;
        AnisotropicEquation& finer = pyramid[level - 1];
        if (run<ClearUnmasked<T>>(independent, finer.values.rect(), progress, &finer.values, &finer.mask))
            return;
        if (run<PoissonExpandError<T>>(independent, finer.values.rect(), progress, &finer.values, &eq.values, &finer.mask))
            return;
    }
}

template <class T, class L>
void anisotropicBuildPyramidAndSolve(DataChannel* values, const DataChannel* luminance, const DataChannel* marks,
                                     BaseProgressData* progress)
{
    if (!(luminance->size() == values->size() && marks->size() == values->size()))
        return;
    if (progress) {
        progress->total = anisotropicEstimateTiles(values->size());
        progress->current = 0;
    }
    AnisotropicPyramid pyramid =
        buildAnisotropicPyramidMarksAndWeights<L>(luminance, marks, values->type(), progress);
    if (canceled(progress))
        return;
    // Set before the fill, which reads level 0; being the pyramid's channel, it takes all later
    // changes in place of the caller's.
    pyramid[0].values = *values;
    fillAnisotropicPyramidValues<T>(pyramid, progress);
    if (canceled(progress))
        return;
    anisotropicSolvePyramid<T>(pyramid, progress);
    if (canceled(progress))
        return;
    *values = pyramid[0].values;
}

template AnisotropicPyramid buildAnisotropicPyramidMarksAndWeights<unsigned char>(const DataChannel*,
                                                                                  const DataChannel*, int,
                                                                                  BaseProgressData*);
template void fillAnisotropicPyramidValues<float>(AnisotropicPyramid&, BaseProgressData*);
template void anisotropicSolvePyramid<float>(AnisotropicPyramid&, BaseProgressData*);
template void anisotropicBuildPyramidAndSolve<float, unsigned char>(DataChannel*, const DataChannel*,
                                                                    const DataChannel*, BaseProgressData*);

} // namespace Tavil::DataStorage

#pragma once
// All smoothing passes of one level of the anisotropic multigrid solver at
// once, on all cores, with the result of the passes run one after another
// as tile walks of AnisotropicInterpolationSmoother.
//
// A pass of tile (x, y) needs the same pass finished on its west and
// north-east tiles (which cover the north-west and north ones) and the
// previous pass finished on its south-east tile (which covers east, south
// and south-west): then every element sees exactly the neighbour values
// the sequential walk shows it. Tile (x, y) of pass p therefore runs in
// step x + 2y + 4p; tiles of one step are never neighbours, so each step
// runs in parallel, and the passes overlap instead of waiting for each
// other.
//
// Inside a tile the free elements are computed in rows of four, each row
// two elements behind the one above: the elements computed together do
// not depend on each other, which keeps the processor's adders busy,
// while every element still reads its updated west, north-west, north and
// north-east neighbours and the old others, with the same arithmetic in
// the same order.

#include "core/ProgressData.h"
#include "drawing/AnisotropicEquation.h"

namespace Tavil::DataStorage {

/// Runs the kAnisotropicSmoothingPasses passes over `eq`'s values; one
/// progress step per tile and pass. False when cancelled (the values are
/// then partly smoothed). Storage errors pass through once no task runs.
/// T: the value type, float.
template <class T>
bool smoothAnisotropicLevel(AnisotropicEquation& eq, BaseProgressData* progress);

} // namespace Tavil::DataStorage

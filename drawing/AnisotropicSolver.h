#pragma once
// Spreading known values over free elements along the structure of an
// image: the anisotropic multigrid solver.
//
// Every free element becomes a weighted average of its eight neighbours,
// where a neighbour whose luminance differs much more than usual around the
// element weighs almost nothing; values thus spread freely inside regions
// of similar brightness and hardly across edges. The equations are solved
// coarse to fine on a pyramid of halved levels with a fixed number of
// smoothing passes per level.
//
// Every step is a tile walk with one progress step per tile; `progress` may
// be null (nothing counted, nothing cancels). A cancelled call leaves the
// caller's channels as they were. Runs on all cores (ParallelTiles.h) with
// the result of the sequential walks; the channels
// are not used by anyone else meanwhile.

#include "core/DataChannel.h"
#include "core/ProgressData.h"
#include "drawing/AnisotropicEquation.h"

#include <vector>

namespace Tavil::DataStorage {

using AnisotropicPyramid = std::vector<AnisotropicEquation>;

/// Level 0 from `marks` (8-bit, 1 = known) and weights from `luminance` (of
/// type L, the size of marks), then coarser levels while both sides exceed
/// 4: restricted masks, luminance and weights. Values stay 0. A cancel ends
/// the build early and returns what was built.
template <class L>
AnisotropicPyramid buildAnisotropicPyramidMarksAndWeights(const DataChannel* luminance, const DataChannel* marks,
                                                          int valueType, BaseProgressData* progress);

/// Carries level 0's values down to every coarser level.
template <class T>
void fillAnisotropicPyramidValues(AnisotropicPyramid& pyramid, BaseProgressData* progress);

/// Smooths the coarsest level, then each finer level starting from the
/// interpolation of the level below it.
template <class T>
void anisotropicSolvePyramid(AnisotropicPyramid& pyramid, BaseProgressData* progress);

/// The whole solve. On entry `values` (of type T) holds the known values
/// (free elements 0), `marks` the known mask (0 or 1, 8-bit) and
/// `luminance` the image; all three of one size. On a complete return
/// `values` holds the solution; a cancel leaves it unchanged. With a
/// progress record its `total` becomes anisotropicEstimateTiles and its
/// `current` 0 first. Channels of different sizes are refused (nothing
/// changes).
template <class T, class L>
void anisotropicBuildPyramidAndSolve(DataChannel* values, const DataChannel* luminance, const DataChannel* marks,
                                     BaseProgressData* progress);

} // namespace Tavil::DataStorage

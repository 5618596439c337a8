#pragma once
// The smoothing weights of a solver level on all cores, with the result of
// the tile walk of AnisotropicCalcWeights.
//
// Each tile reads its luminance with a one-element frame of its
// neighbours' from a copy, so that every element takes the same plain
// offsets; and the exponentials, the costly part, are remembered per tile
// by their argument: neighbourhoods of equal differences repeat across
// smooth areas, and a remembered value is the very one the call returns.

#include "core/DataChannel.h"
#include "core/ProgressData.h"

namespace Tavil::DataStorage {

/// Writes the weights of every free element (mask 0) of the level into
/// `weights` from `luminance` (of type L, unsigned char); tiles whose mask
/// is uniformly known are left as they are. One progress step per tile.
/// False when cancelled (the weights are then partly written). Storage
/// errors pass through once no task runs. All three channels have one size.
template <class L>
bool computeAnisotropicWeights(DataChannel* weights, const DataChannel* luminance, const DataChannel* mask,
                               BaseProgressData* progress);

} // namespace Tavil::DataStorage

#pragma once
// The 2:1 value restriction of the anisotropic multigrid solver on all
// cores, with the result of the coarsening walk of PoissonValuesRestriction:
// each coarse tile reads the fine block it covers (and one more fine row and
// column) from a copy, and takes every element's 3 × 3 mean at plain
// offsets in the walk's order.

#include "core/DataChannel.h"
#include "core/ProgressData.h"

namespace Tavil::DataStorage {

/// Writes every element of `coarse` (⌊w / 2⌋ × ⌊h / 2⌋ of the fine size,
/// values of type T: unsigned char or float) from `fine` and `fineMask`.
/// One progress step per fine tile the walk visits; false when cancelled.
/// Storage errors pass through once no task runs.
template <class T>
bool restrictAnisotropicValues(DataChannel* coarse, const DataChannel* fine, const DataChannel* fineMask,
                               BaseProgressData* progress);

} // namespace Tavil::DataStorage

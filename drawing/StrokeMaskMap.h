#pragma once
// The solver's input from the filled pencil marks, on all cores.

#include "core/DataChannel.h"
#include "core/ProgressData.h"

namespace Tavil::DataStorage {

/// What CalcStrokeAndMixmap<float> walked over every tile of `marks` (into
/// `values`, float, of the same size) gives, followed by markMonotones of
/// both channels: a uniform marks tile makes both tiles uniform at once
/// (no tile memory, no element visited); only mixed tiles are walked. One
/// progress step per tile; false when cancelled.
bool strokeAndMixmap(DataChannel* marks, DataChannel* values, BaseProgressData* progress);

} // namespace Tavil::DataStorage

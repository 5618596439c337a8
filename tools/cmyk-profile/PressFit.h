#pragma once
// Fits the press table to measured patches. The ink curves come from the
// single-ink ramps: between two grid levels the grid coordinate follows the
// colour distance travelled along the ramp, so each cell is as even as the
// ink's own tone scale. The grid is the regularised least-squares fit of
// the patches' relative Lab (CIE76) with a penalty on its second
// differences, solved by preconditioned conjugate gradients.
// Deterministic: the same patches give the same table to the bit.
// Reentrant.

#include "PressMeasurements.h"
#include "PressTable.h"

#include <vector>

namespace PressProfile {

struct FitOptions {
    /// Weight of the squared second differences along each ink.
    double smoothness = 0.02;
    /// Weight of the squared mixed differences of two inks.
    double twist = 0.02;
    /// Patches left out of the fit (empty: none), by index.
    std::vector<bool> leftOut;
};

/// False (table untouched) when there is no patch of some ink alone.
bool FitPressTable(const std::vector<Patch>& patches, const FitOptions& options, PressTable& table);

/// Tone values of the grid nodes along each ink: where the characterization
/// chart prints most of its patches.
const std::array<std::array<double, PressTable::GridPoints>, 4>& GridLevels();

} // namespace PressProfile

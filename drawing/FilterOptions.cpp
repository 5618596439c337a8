/*
 * Tells whether two option records call for different results: filter options compare exactly,
 * surface options by their lighting alone and with a tolerance for the light point.
 */
#include "drawing/FilterOptions.h"

#include <algorithm>
#include <cmath>

bool FilterOption::operator==(const FilterOption& o) const
{
    return midtonesFactor == o.midtonesFactor && midtonesOffset == o.midtonesOffset
        && maxLength == o.maxLength && minLength == o.minLength && traceStep == o.traceStep
        && stampStep == o.stampStep && directionCount == o.directionCount
        && probeDistance == o.probeDistance && probeRadius == o.probeRadius
        && strokeFalloff == o.strokeFalloff && strokeIntensity == o.strokeIntensity
        && spare1 == o.spare1 && spare2 == o.spare2 && sharpenThreshold == o.sharpenThreshold
        && angle == o.angle && colorStrokes == o.colorStrokes;
}

namespace {

// Relative comparison within 1e-12 of the smaller magnitude. Spelled out
// because the toolkit's own point comparison treats values near zero
// differently.
bool fuzzyEqual(double a, double b)
{
    // Nothing is divided, so zero needs no special case: 0 and 0 give 0 <= 0, equal, while 0 and
    // 1e-20 give 1e-8 <= 0, different.
    return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}

} // namespace

bool SurfaceOption::operator!=(const SurfaceOption& o) const
{
    const bool sameLight = fuzzyEqual(light.x(), o.light.x()) && fuzzyEqual(light.y(), o.light.y());
    // Negating the whole conjunction makes a NaN in any lighting field count as a difference.
    return !(sameLight && brightness == o.brightness && contrast == o.contrast
             && contrastDegree == o.contrastDegree && distortion == o.distortion);
}

#pragma once
// Float-to-int conversions for widget geometry and slider positions: a double
// outside int's range (or NaN) must never reach a plain cast, which is
// undefined behaviour.

#include <climits>
#include <cmath>

namespace Tavil::GUI {

/// `x` truncated toward zero and saturated into int; NaN gives `ifNaN`.
inline int truncatedToInt(double x, int ifNaN = 0)
{
    if (std::isnan(x))
        return ifNaN;
    if (x >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (x <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(x);
}

/// `value` snapped to the nearest multiple of `steps` (> 0) counted from 0,
/// halves up (also below 0); the quotient in single precision. Saturates.
inline int snappedToSteps(int value, int steps)
{
    const float q = static_cast<float>(value) / static_cast<float>(steps);
    const double k = std::floor(static_cast<double>(q) + 0.5);
    return truncatedToInt(k * steps);
}

} // namespace Tavil::GUI

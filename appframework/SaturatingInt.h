#pragma once
// Double to int for pixel and table arithmetic fed by user input: truncates
// toward zero like a cast, but NaN gives 0 and values beyond int's range stop
// at its ends instead of being undefined.

#include <cmath>
#include <limits>

namespace Tavil::GUI {

inline int saturatingInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

} // namespace Tavil::GUI

#pragma once
// Small helpers of the colour-value functions: float pixel formats of the
// standard channel sets, and toolkit colours from float samples.

#include "core/ChannelSet.h"
#include "core/PixelFormat.h"

#include <QColor>

namespace Tavil::DataStorage {

/// The float format of a colour space's standard channels, with Alpha last
/// when asked (never for Indexed).
inline PixelFormat floatFormat(ColorSpace space, bool alpha)
{
    return PixelFormat(ChannelSet::standardChannels(space, alpha), Type_float);
}

/// A float sample limited to 0..1 (NaN gives 0): QColor::setRgbF turns other
/// values into an extended-range colour instead of a plain one.
inline float unitInterval(float v)
{
    if (!(v > 0.0f))
        return 0.0f;
    return v < 1.0f ? v : 1.0f;
}

/// The colour of red, green, blue and alpha samples.
inline QColor rgbaColor(const float* rgb, float alpha)
{
    QColor color;
    color.setRgbF(unitInterval(rgb[0]), unitInterval(rgb[1]), unitInterval(rgb[2]), unitInterval(alpha));
    return color;
}
inline QColor opaqueColor(const float* rgb)
{
    return rgbaColor(rgb, 1.0f);
}

} // namespace Tavil::DataStorage

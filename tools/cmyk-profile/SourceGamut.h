#pragma once
// The gamut of sRGB, the colours perceptual renderings are usually asked to
// fit onto the press: the most saturated sRGB colour of a lightness and hue,
// from the colourants of the engine's built-in sRGB profile.
// Plain values; BoundaryChroma is const and reentrant.

#include "Colour.h"

namespace PressProfile {

class SourceGamut {
public:
    SourceGamut();
    /// Chroma of the sRGB boundary at this lightness and hue angle (radians).
    double BoundaryChroma(double lightness, double hue) const;

    /// Whether a colour (D50 Lab) is an sRGB colour.
    bool Inside(const Lab& lab) const;

private:
    /// XYZ (D50) to linear sRGB.
    double m_toRgb[3][3] = {};
};

} // namespace PressProfile

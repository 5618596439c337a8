#pragma once
// Perceptual gamut mapping onto the press. A colour of the perceptual PCS
// first has its black point scaled to the press black (per XYZ component,
// as the perceptual A2B table undoes); then, at its hue, it moves along the
// line toward a gray: the gray of the press's cusp lightness (that of its
// most saturated colour of the hue) for colours lighter than the cusp, the
// gray of its own lightness for darker ones. Up to a knee inside the gamut
// nothing changes, beyond it the way out to the sRGB boundary is compressed
// onto the way left to the press boundary, smoothly and without clipping.
// Light saturated colours (sRGB yellow, green, cyan) so become the press's
// saturated ones instead of pale tints, lightness order is kept, and
// distinct colours stay distinct.
// Plain values; the const members are reentrant.

#include "PressSeparation.h"
#include "SourceGamut.h"

#include <vector>

namespace PressProfile {

class PerceptualMapping {
public:
    explicit PerceptualMapping(const PressSeparation& separation);

    /// The media-relative colour the press is asked to print for a colour
    /// of the perceptual PCS.
    Lab Map(const Lab& perceptual) const;
    /// Map, then separate.
    Cmyk Separate(const Lab& perceptual) const;

    /// Chroma of the press boundary at this lightness and hue (radians), from
    /// the table the mapping samples.
    double BoundaryChroma(double lightness, double hue) const;
    /// Lightness of the most saturated press colour of a hue.
    double CuspLightness(double hue) const;

private:
    /// Distance from the anchor along the direction (dL, dC) to where the
    /// boundary of `inside` is crossed, by bisection up to `far`.
    template <class Inside> double crossing(double anchor, double dL, double dC, double far, Inside&& inside) const;

    const PressSeparation& m_separation;
    SourceGamut m_source;
    /// Boundary chroma by hue (rows) and lightness (columns).
    std::vector<double> m_boundary;
    std::vector<double> m_cusp;
};

} // namespace PressProfile

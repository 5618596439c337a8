#pragma once
// Separation for the press table: the CMYK tone values that print a
// media-relative Lab colour, with gray component replacement (black takes
// over the gray part of colours darker than the start lightness, smoothly
// in lightness), a total ink limit, and gamut mapping: colorimetric colours
// the press cannot print keep their lightness and hue and lose chroma up to
// the gamut boundary (lightness below the press black becomes the black);
// perceptual colours first have their black point scaled to the press
// black, then their chroma compressed toward the boundary with a smooth
// knee, so that neither lightness order nor distinctness is lost.
// Plain values; the const members are reentrant.

#include "PressTable.h"
#include "SourceGamut.h"

namespace PressProfile {

struct SeparationRules {
    /// Largest C + M + Y + K (3.3 is 330 %, the print condition's limit).
    double totalInk = 3.3;
    /// Lightness below which black replaces gray.
    double blackStart = 77.0;
    /// Shape of the black curve from blackStart to the press black: above
    /// 1 it leaves the start with zero slope.
    double blackShape = 1.4;
    /// Perceptual chroma below this share of the boundary's is kept.
    double knee = 0.7;
};

class PressSeparation {
public:
    explicit PressSeparation(const PressTable& table, SeparationRules rules = {});

    /// Relative colorimetric separation of a media-relative colour.
    Cmyk Separate(const Lab& relative) const;
    /// Perceptual separation of a colour of the perceptual PCS, whose black
    /// is the press black.
    Cmyk SeparatePerceptual(const Lab& perceptual) const;

    /// Chroma of the most saturated printable colour of this lightness and
    /// hue angle (radians).
    double BoundaryChroma(double lightness, double hue) const;
    /// Black of a gray of this lightness.
    double BlackAim(double lightness) const;

    /// The darkest neutral the press prints within the ink limit.
    const Cmyk& Black() const { return m_black; }
    const Lab& BlackLab() const { return m_blackLab; }
    /// Perceptual to media-relative: the PCS black becomes the press black
    /// (per XYZ component), the white stays; and back.
    Lab RelativeFromPerceptual(const Lab& perceptual) const;
    Lab PerceptualFromRelative(const Lab& relative) const;

    const PressTable& Table() const { return m_table; }
    const SeparationRules& Rules() const { return m_rules; }

private:
    /// What a solve aims at: the colour, how much chroma may be given up
    /// against lightness and hue, and the black wanted.
    struct Aim {
        Lab colour;
        double hueWeight = 1.0;
        double radialWeight = 1.0; ///< times hueWeight
        double black = 0.0;
        double blackWeight = 0.01;
    };
    Cmyk solve(const Aim& aim, Cmyk start) const;
    Cmyk startFor(const Lab& colour, double black) const;

    const PressTable& m_table;
    SeparationRules m_rules;
    SourceGamut m_source;
    Cmyk m_black {};
    Lab m_blackLab;
};

} // namespace PressProfile

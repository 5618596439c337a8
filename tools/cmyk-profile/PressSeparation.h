#pragma once
// Separation for the press table: the CMYK tone values that print a
// media-relative Lab colour, with gray component replacement (black takes
// over the gray part of colours darker than the start lightness, smoothly
// in lightness), a total ink limit, and colorimetric clipping: colours the
// press cannot print keep their lightness and hue and lose chroma up to the
// gamut boundary, and lightness below the press black becomes the black, so
// that clipping keeps lightness order. Perceptual mapping comes before it
// (PerceptualMapping).
// Plain values; the const members are reentrant.

#include "PressTable.h"

namespace PressProfile {

struct SeparationRules {
    /// Largest C + M + Y + K (3.3 is 330 %, the print condition's limit).
    double totalInk = 3.3;
    /// Lightness below which black replaces gray.
    double blackStart = 77.0;
    /// Shape of the black curve from blackStart to the press black: above
    /// 1 it leaves the start with zero slope.
    double blackShape = 1.4;
};

class PressSeparation {
public:
    explicit PressSeparation(const PressTable& table, SeparationRules rules = {});

    /// Relative colorimetric separation of a media-relative colour.
    Cmyk Separate(const Lab& relative) const;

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
    Cmyk m_black{};
    Lab m_blackLab;
};

} // namespace PressProfile

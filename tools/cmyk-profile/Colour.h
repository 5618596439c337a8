#pragma once
// Colour values of the profile builder in double precision: CIE XYZ under
// D50 (Y of a perfect white is 1), CIELAB, and tone values of the four inks.
// "Relative" colours are media-relative in the ICC version 2 sense: each XYZ
// component is scaled so that the paper becomes the PCS white.
// Plain values; every function is reentrant.

#include <array>

namespace PressProfile {

struct Xyz {
    double X = 0.0, Y = 0.0, Z = 0.0;
};

struct Lab {
    double L = 0.0, a = 0.0, b = 0.0;
};

/// C, M, Y, K tone values, 0..1 each.
using Cmyk = std::array<double, 4>;

inline constexpr Xyz D50{0.9642, 1.0, 0.8249};

Xyz XyzFromLab(const Lab& lab, const Xyz& white = D50);
Lab LabFromXyz(const Xyz& xyz, const Xyz& white = D50);
/// A measured (absolute) colour as seen relative to the paper.
Lab RelativeFromAbsolute(const Lab& absolute, const Xyz& paper);
/// CIE76 difference.
double DeltaE(const Lab& a, const Lab& b);
double Chroma(const Lab& lab);

} // namespace PressProfile

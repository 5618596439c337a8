#pragma once
// A printing model of a coated sheet-fed offset press: the colour a CMYK
// tone value prints as. Mechanical dot gain turns nominal tone values into
// effective ink areas; the Demichel weights of the sixteen ink overprints
// mix their colours with the Yule-Nielsen correction for light scattered
// in the paper. Colours are absolute CIE XYZ under D50 (Y of a perfect
// white is 1), or media-relative in the ICC version 2 sense, where the
// paper is the PCS white.
// Plain values; every member is const and reentrant.

#include <array>

namespace PressProfile {

struct Xyz {
    double X = 0.0, Y = 0.0, Z = 0.0;
};

struct Lab {
    double L = 0.0, a = 0.0, b = 0.0;
};

using Cmyk = std::array<double, 4>;

inline constexpr Xyz D50{0.9642, 1.0, 0.8249};

Xyz XyzFromLab(const Lab& lab, const Xyz& white = D50);
Lab LabFromXyz(const Xyz& xyz, const Xyz& white = D50);
double DeltaE(const Lab& a, const Lab& b);

class PressModel {
public:
    PressModel();

    /// Effective area of a nominal tone value (0..1) of one ink (0 C, 1 M,
    /// 2 Y, 3 K): the mechanical dot gain, largest in the midtones.
    double EffectiveArea(int ink, double tone) const;
    /// Absolute XYZ of effective ink areas (0..1 each).
    Xyz AbsoluteFromAreas(const Cmyk& areas) const;
    /// Media-relative XYZ of effective ink areas: the paper maps to D50.
    Xyz RelativeFromAreas(const Cmyk& areas) const;
    /// Media-relative Lab of nominal tone values.
    Lab RelativeLab(const Cmyk& tones) const;
    /// The unprinted sheet, absolute.
    const Xyz& Paper() const { return m_paper; }

private:
    Xyz m_paper;
    /// The sixteen overprints (bit 0 C, 1 M, 2 Y, 3 K), each component
    /// raised to 1 / n.
    std::array<Xyz, 16> m_scattered{};
};

} // namespace PressProfile

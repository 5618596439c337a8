#include "PressModel.h"

#include <cmath>

namespace PressProfile {

namespace {

/// Yule-Nielsen n: how much light the paper scatters under the dots.
constexpr double ScatterN = 1.8;
/// Tone value increase at 50 % for C, M, Y and K.
constexpr std::array<double, 4> MidtoneGain{0.12, 0.12, 0.12, 0.15};
/// Light reflected by the ink surface before it enters the ink layers;
/// keeps black on top of other inks from becoming darker than ink can be.
constexpr double SurfaceReflection = 0.010;

// Solid inks and overprints without black, measured-like values of a
// coated sheet (CIELAB, D50, absolute).
constexpr Lab PaperLab{95.0, 0.0, -2.0};
constexpr Lab SolidLab[8] = {
    PaperLab,           // paper
    {55.0, -37.0, -50.0}, // C
    {48.0, 74.0, -3.0},   // M
    {24.0, 22.0, -46.0},  // C+M (blue)
    {89.0, -5.0, 93.0},   // Y
    {50.0, -65.0, 27.0},  // C+Y (green)
    {47.0, 68.0, 48.0},   // M+Y (red)
    {23.0, 0.0, 0.0},     // C+M+Y
};
constexpr Lab BlackLab{16.0, 0.0, 0.0};

double labF(double t)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

double labFInverse(double f)
{
    constexpr double e = 6.0 / 29.0;
    return f > e ? f * f * f : (116.0 * f - 16.0) * 27.0 / 24389.0;
}

/// Black printed over another overprint: the two ink layers filter the
/// light one after the other; the surface reflection is added once.
double overprintBlack(double under, double black, double paper, double surface)
{
    return surface + (under - surface) * (black - surface) / (paper - surface);
}

double scatter(double v)
{
    return std::pow(v, 1.0 / ScatterN);
}

} // namespace

Xyz XyzFromLab(const Lab& lab, const Xyz& white)
{
    const double fy = (lab.L + 16.0) / 116.0;
    return {white.X * labFInverse(fy + lab.a / 500.0), white.Y * labFInverse(fy),
            white.Z * labFInverse(fy - lab.b / 200.0)};
}

Lab LabFromXyz(const Xyz& xyz, const Xyz& white)
{
    const double fx = labF(xyz.X / white.X);
    const double fy = labF(xyz.Y / white.Y);
    const double fz = labF(xyz.Z / white.Z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double DeltaE(const Lab& a, const Lab& b)
{
    const double dL = a.L - b.L, da = a.a - b.a, db = a.b - b.b;
    return std::sqrt(dL * dL + da * da + db * db);
}

PressModel::PressModel() : m_paper(XyzFromLab(PaperLab))
{
    const Xyz black = XyzFromLab(BlackLab);
    const Xyz surface{SurfaceReflection * m_paper.X / m_paper.Y, SurfaceReflection,
                      SurfaceReflection * m_paper.Z / m_paper.Y};
    for (int combination = 0; combination < 16; ++combination) {
        Xyz colour = XyzFromLab(SolidLab[combination & 7]);
        if (combination & 8) {
            colour = (combination & 7) == 0
                ? black
                : Xyz{overprintBlack(colour.X, black.X, m_paper.X, surface.X),
                      overprintBlack(colour.Y, black.Y, m_paper.Y, surface.Y),
                      overprintBlack(colour.Z, black.Z, m_paper.Z, surface.Z)};
        }
        m_scattered[size_t(combination)] = {scatter(colour.X), scatter(colour.Y), scatter(colour.Z)};
    }
}

double PressModel::EffectiveArea(int ink, double tone) const
{
    const double t = tone < 0.0 ? 0.0 : tone > 1.0 ? 1.0 : tone;
    return t + 4.0 * MidtoneGain[size_t(ink)] * t * (1.0 - t);
}

Xyz PressModel::AbsoluteFromAreas(const Cmyk& areas) const
{
    Xyz sum;
    for (int combination = 0; combination < 16; ++combination) {
        double weight = 1.0;
        for (int ink = 0; ink < 4; ++ink)
            weight *= (combination >> ink & 1) ? areas[size_t(ink)] : 1.0 - areas[size_t(ink)];
        const Xyz& c = m_scattered[size_t(combination)];
        sum.X += weight * c.X;
        sum.Y += weight * c.Y;
        sum.Z += weight * c.Z;
    }
    return {std::pow(sum.X, ScatterN), std::pow(sum.Y, ScatterN), std::pow(sum.Z, ScatterN)};
}

Xyz PressModel::RelativeFromAreas(const Cmyk& areas) const
{
    const Xyz absolute = AbsoluteFromAreas(areas);
    return {absolute.X * D50.X / m_paper.X, absolute.Y * D50.Y / m_paper.Y, absolute.Z * D50.Z / m_paper.Z};
}

Lab PressModel::RelativeLab(const Cmyk& tones) const
{
    Cmyk areas;
    for (int ink = 0; ink < 4; ++ink)
        areas[size_t(ink)] = EffectiveArea(ink, tones[size_t(ink)]);
    return LabFromXyz(RelativeFromAreas(areas));
}

} // namespace PressProfile

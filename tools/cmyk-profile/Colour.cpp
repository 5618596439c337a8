/*
 * Converts between XYZ and Lab, scales measured colours to the paper white and measures colour
 * differences. RelativeFromAbsolute goes from Lab to XYZ, scales there and comes back, so each
 * paper component must be non-zero.
 */
#include "Colour.h"

#include <cmath>

namespace PressProfile {

namespace {

// CIE 15: the cube root with its linear toe below (6/29)^3.
double labF(double t)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

double labFInverse(double f)
{
    // The limit is the cube root of labF's limit, so both directions switch at the same colour: L
    // = 8 gives f = 24/116 = 6/29, and either branch yields 216/24389.
    constexpr double e = 6.0 / 29.0;
    return f > e ? f * f * f : (116.0 * f - 16.0) * 27.0 / 24389.0;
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

Lab RelativeFromAbsolute(const Lab& absolute, const Xyz& paper)
{
    const Xyz xyz = XyzFromLab(absolute);
    return LabFromXyz({xyz.X * D50.X / paper.X, xyz.Y * D50.Y / paper.Y, xyz.Z * D50.Z / paper.Z});
}

double DeltaE(const Lab& a, const Lab& b)
{
    const double dL = a.L - b.L, da = a.a - b.a, db = a.b - b.b;
    return std::sqrt(dL * dL + da * da + db * db);
}

double Chroma(const Lab& lab)
{
    return std::hypot(lab.a, lab.b);
}

} // namespace PressProfile

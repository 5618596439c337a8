/*
 * Builds the matrix from XYZ to linear sRGB once, in the constructor, by inverting the profile's
 * three colourants. Inside applies it and checks the three channels, and BoundaryChroma searches
 * for the edge by asking Inside repeatedly.
 */
#include "SourceGamut.h"

#include "cmm/ColorTypes.h"
#include "cmm/Profile.h"

#include <cmath>

namespace PressProfile {

namespace {

// Keeps colours on the boundary, such as white, inside when rounding pushes a channel slightly
// past 0 or 1.
constexpr double Tolerance = 1e-9;

} // namespace

SourceGamut::SourceGamut()
{
    using namespace Tavil::CMM;
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const icTagSignature tags[3] = {icSigRedColorantTag, icSigGreenColorantTag, icSigBlueColorantTag};
    double m[3][3] = {};
    for (int c = 0; c < 3; ++c) {
        const sCIEXYZ* colorant = nullptr;
        if (srgb && srgb->GetTag(tags[c], colorant)) {
            m[0][c] = colorant->X;
            m[1][c] = colorant->Y;
            m[2][c] = colorant->Z;
        }
    }
    // Inverse by cofactors.
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
        - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // A colourant that was not found leaves a zero column and so a zero determinant; m_toRgb then
    // keeps its zeros.
    if (det == 0.0)
        return;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Taking the indices cyclically gives each cofactor its sign, and deriving the rows
            // from c and the columns from r transposes them.
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            m_toRgb[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
        }
}

bool SourceGamut::Inside(const Lab& lab) const
{
    const Xyz xyz = XyzFromLab(lab);
    const double v[3] = {xyz.X, xyz.Y, xyz.Z};
    for (int r = 0; r < 3; ++r) {
        const double channel = m_toRgb[r][0] * v[0] + m_toRgb[r][1] * v[1] + m_toRgb[r][2] * v[2];
        if (channel < -Tolerance || channel > 1.0 + Tolerance)
            return false;
    }
    return true;
}

double SourceGamut::BoundaryChroma(double lightness, double hue) const
{
    const double ca = std::cos(hue), sb = std::sin(hue);
    double low = 0.0, high = 200.0;
    // Halving 200 forty times leaves an interval of about 2e-10. The search relies on a single
    // crossing from inside to outside along the hue ray.
    for (int i = 0; i < 40; ++i) {
        const double mid = (low + high) / 2.0;
        (Inside({lightness, mid * ca, mid * sb}) ? low : high) = mid;
    }
    return low;
}

} // namespace PressProfile

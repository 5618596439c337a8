// The PCS conversion stage: XYZ <-> Lab with the colorimetric mapping and
// black point compensation between the two sides.

#include "cmm/Conversion.h"

#include "cmm/Adaptation.h"

#include <QtGlobal>

#include <cmath>
#include <utility>

namespace Tavil::CMM {

namespace {

// About a third of one XYZ 1.15 step, which is 1 / 32768 or 3.05e-5.
constexpr float IdentityTolerance = 1e-5f;

void decodeLabToXYZ115(const uint16_t* lab, uint16_t* xyz)
{
    sCIELab l;
    l.SetFromFixed(lab);
    sCIEXYZ x;
    x.Set(l);
    x.ToFixed115(xyz);
}

void encodeXYZ115AsLab(const uint16_t* xyz, uint16_t* lab)
{
    // Black is written directly as L = 0 with neutral a and b (0x8000 is zero), skipping the float
    // conversion.
    if (xyz[0] == 0 && xyz[1] == 0 && xyz[2] == 0) {
        lab[0] = 0;
        lab[1] = lab[2] = 0x8000;
        return;
    }
    sCIEXYZ x;
    x.SetFromFixed115(xyz);
    sCIELab l;
    l.Set(x);
    l.ToFixed(lab);
}

} // namespace

// Computes the mapping in floating point; the caller's matrix and offset are reset first, so an
// early return leaves a valid mapping. The absolute branch returns before compensation is
// considered and therefore ignores both black points.
void cConversion::FromXYZRelLUT(bool absolute, const sCIEXYZ& blackPointIn, const sCIEXYZ& whitePointIn,
                                const sCIEXYZ& illuminantIn, const mat33real_t& adaptationIn,
                                const sCIEXYZ& blackPointOut, const sCIEXYZ& whitePointOut,
                                const sCIEXYZ& illuminantOut, const mat33real_t& adaptationOut,
                                bool blackPointCompensation, float adaptationState, mat33real_t& matrix,
                                vec3real_t& offset)
{
    matrix.SetIdentity();
    offset = vec3real_t();
    if (absolute) {
        // Media-relative whites of both sides, scaled onto each other.
        const vec3real_t u = adaptationIn * toVec(whitePointIn);
        const vec3real_t w = adaptationOut * toVec(whitePointOut);
        // The output white components divide, so none may be zero. An input white of 0.9 against
        // an output white of 0.8 scales that channel by 1.125.
        matrix = mat33real_t::diagonal(u[0] / w[0], u[1] / w[1], u[2] / w[2]);
        // With an adaptation state of 1, or when adaptationIn has no inverse, the plain diagonal
        // scaling stays in force.
        mat33real_t inverseIn;
        if (adaptationState != 1.0f && adaptationIn.InverseTo(inverseIn))
            matrix = inverseIn * matrix * adaptationOut;
        return;
    }
    if (!blackPointCompensation)
        return;
    // Maps the input black onto the output black and keeps the illuminant.
    sCIEXYZ blackIn, blackOut;
    AdaptToIlluminant(blackIn, whitePointIn, illuminantIn, blackPointIn);
    AdaptToIlluminant(blackOut, whitePointOut, illuminantOut, blackPointOut);
    const vec3real_t bIn = toVec(blackIn), bOut = toVec(blackOut);
    const vec3real_t iIn = toVec(illuminantIn), iOut = toVec(illuminantOut);
    vec3real_t scale;
    for (int i = 0; i < 3; ++i) {
        // Solves a line per channel through two points. With both illuminants at 1, input black
        // 0.01 and output black 0.03, scale is 0.9798 and offset 0.0202: 0.01 maps to 0.03 and 1
        // stays 1. The input black must differ from the input illuminant in each channel, or the
        // divisor is zero.
        scale[i] = (bOut[i] - iOut[i]) / (bIn[i] - iIn[i]);
        offset[i] = -iOut[i] * (bOut[i] - bIn[i]) / (bIn[i] - iIn[i]);
    }
    matrix = mat33real_t::diagonal(scale[0], scale[1], scale[2]);
}

void cConversion::CalcEvaluator(bool absolute, eMode inMode, const sCIEXYZ& blackPointIn,
                                const sCIEXYZ& whitePointIn, const sCIEXYZ& illuminantIn,
                                const mat33real_t& adaptationIn, eMode outMode, const sCIEXYZ& blackPointOut,
                                const sCIEXYZ& whitePointOut, const sCIEXYZ& illuminantOut,
                                const mat33real_t& adaptationOut, bool blackPointCompensation, float adaptationState)
{
    // Starts from no routine, so an outMode other than XYZ or Lab leaves the stage unset and Eval
    // copies its triple.
    m_evaluator = nullptr;
    mat33real_t matrix = mat33real_t::identity();
    vec3real_t offset;

    // Both input modes lead to the same function, because Lab input is decoded to XYZ before the
    // matrix applies.
    const auto relLUT = inMode == XYZ   ? &cConversion::FromXYZRelLUT
                        : inMode == Lab ? cConversion::FromLabRelLUT
                                        : nullptr;
    if (!relLUT)
        qFatal("(internal) phase error\n");
    if (outMode == XYZ)
        m_evaluator = inMode == XYZ ? &cConversion::XYZ2XYZ : &cConversion::Lab2XYZ;
    else if (outMode == Lab)
        m_evaluator = inMode == XYZ ? &cConversion::XYZ2Lab : &cConversion::Lab2XYZ2Lab;

    relLUT(absolute, blackPointIn, whitePointIn, illuminantIn, adaptationIn, blackPointOut, whitePointOut,
           illuminantOut, adaptationOut, blackPointCompensation, adaptationState, matrix, offset);

    // Same PCS on both sides and nothing to map: no stage at all.
    if ((m_evaluator == &cConversion::XYZ2XYZ || m_evaluator == &cConversion::Lab2XYZ2Lab)
        && matrix.IsIdentity(IdentityTolerance) && std::fabs(offset[0]) <= IdentityTolerance
        && std::fabs(offset[1]) <= IdentityTolerance && std::fabs(offset[2]) <= IdentityTolerance) {
        // Dropping the routine spares Lab data a lossy trip through 16-bit XYZ. Mixed modes keep
        // theirs even with an identity matrix, since the encoding still has to change.
        m_evaluator = nullptr;
    }
    // Stored even when no routine is set; the assignment converts the real values to the
    // fixed-point types the routines work with.
    m_matrix = matrix;
    m_offset = offset;
}

void cConversion::XYZ2XYZ(const uint16_t* in, uint16_t* out) const
{
    // The input is read completely before the output is written, so in and out may be the same
    // triple.
    const vec3fixed_t v(xyz115ToFixed(in[0]), xyz115ToFixed(in[1]), xyz115ToFixed(in[2]));
    const vec3fixed_t r = m_matrix * v + m_offset;
    for (int i = 0; i < 3; ++i)
        out[i] = fixedToXYZ115(r[i]);
}

// The mapping is applied in XYZ first and the mapped result is then encoded as Lab; the local
// buffer keeps in and out free to overlap.
void cConversion::XYZ2Lab(const uint16_t* in, uint16_t* out) const
{
    uint16_t xyz[3];
    XYZ2XYZ(in, xyz);
    encodeXYZ115AsLab(xyz, out);
}

void cConversion::Lab2XYZ(const uint16_t* in, uint16_t* out) const
{
    uint16_t xyz[3];
    decodeLabToXYZ115(in, xyz);
    XYZ2XYZ(xyz, out);
}

void cConversion::Lab2XYZ2Lab(const uint16_t* in, uint16_t* out) const
{
    // Lab2XYZ already applies matrix and offset, so only the encoding remains; mapping again here
    // would apply it twice.
    uint16_t xyz[3];
    Lab2XYZ(in, xyz);
    encodeXYZ115AsLab(xyz, out);
}

void cConversion::swap(cConversion& other) noexcept
{
    // The routine, matrix and offset belong together and must be exchanged as a set.
    std::swap(m_evaluator, other.m_evaluator);
    m_matrix.swap(other.m_matrix);
    m_offset.swap(other.m_offset);
}

} // namespace Tavil::CMM

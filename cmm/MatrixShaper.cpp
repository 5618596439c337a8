// Building and evaluating matrix-shapers.

#include "cmm/MatrixShaper.h"

#include "cmm/Profile.h"

#include <QtGlobal>

#include <utility>

namespace Tavil::CMM {

namespace {

// Turns one matrix/TRC profile, or a pair of them, into a fixed-point pipeline and runs 16-bit
// pixels through it. The Build functions fetch curves and colorants from the profile, work out a
// float matrix and pass both to a constructor. The constructor keeps only the stages that change
// something and records them in m_flags, from which CalcEvaluator picks one template instance.
// Evaluation goes through that stored pointer, so m_flags must be final before it is chosen. When
// a build lacks data it assigns an empty shaper, so nothing from an earlier build survives in the
// result.
constexpr float IdentityTolerance = 1e-5f;

/// The three TRCs of an RGB profile, copied; false when one is missing.
bool takeRGBCurves(const cProfile& profile, cGammaTable* curves)
{
    const icTagSignature tags[3] = {icSigRedTRCTag, icSigGreenTRCTag, icSigBlueTRCTag};
    for (int i = 0; i < 3; ++i) {
        const cGammaTable* curve = nullptr;
        // A missing tag stops the loop after earlier curves were already copied, so on false the
        // array may be partly filled and must not be used.
        if (!profile.GetTag(tags[i], curve))
            return false;
        curves[i] = *curve;
    }
    return true;
}

} // namespace

// The mask keeps only the two direction bits of the argument. Stage bits are then set solely by
// what setMatrix and takeCurves really stored, so a caller cannot announce a stage that has no
// data.
cMatrixShaper::cMatrixShaper(const mat33real_t& m, const cGammaTable* curves, eMtxShaper_Flags direction)
    : m_flags(direction & MtxShaper_NonePCS)
{
    setMatrix(m);
    if (takeCurves(curves, m_curves1))
        m_flags |= MtxShaper_HasCurves1;
    CalcEvaluator();
}

// The sets are numbered from the output side: the output curves go to m_curves1 and the input
// curves to m_curves2, although the input curves run first.
cMatrixShaper::cMatrixShaper(const mat33real_t& m, const cGammaTable* inputCurves, const cGammaTable* outputCurves,
                             eMtxShaper_Flags direction)
    : m_flags(direction & MtxShaper_NonePCS)
{
    setMatrix(m);
    if (takeCurves(outputCurves, m_curves1))
        m_flags |= MtxShaper_HasCurves1;
    if (takeCurves(inputCurves, m_curves2))
        m_flags |= MtxShaper_HasCurves2;
    CalcEvaluator();
}

void cMatrixShaper::setMatrix(const mat33real_t& m)
{
    // The tolerance is below one 15.16 step (1/65536, about 1.53e-5), so dropping such a matrix
    // loses less than the fixed-point form can resolve. The member is still reset, so that
    // Matrix() returns an exact identity.
    if (m.IsIdentity(IdentityTolerance)) {
        m_matrix.SetIdentity();
    } else {
        m_matrix = m;
        m_flags |= MtxShaper_HasMatrix;
    }
}

bool cMatrixShaper::takeCurves(const cGammaTable* curves, std::array<std::vector<uint16_t>, 3>& set)
{
    // Three linear curves are no stage at all.
    if (!curves || (curves[0].IsLinear() && curves[1].IsLinear() && curves[2].IsLinear()))
        return false;
    // One curved channel is enough to store all three tables, linear ones included, because the
    // evaluators switch curves on or off for the whole set.
    for (int i = 0; i < 3; ++i)
        set[size_t(i)] = curves[i].Table();
    return true;
}

void cMatrixShaper::swap(cMatrixShaper& other) noexcept
{
    std::swap(m_flags, other.m_flags);
    m_matrix.swap(other.m_matrix);
    std::swap(m_curves1, other.m_curves1);
    std::swap(m_curves2, other.m_curves2);
    // A pointer to member is not bound to an object, so it stays valid after the swap as long as
    // flags, matrix and curves move along with it.
    std::swap(m_evaluator, other.m_evaluator);
}

void cMatrixShaper::CalcEvaluator()
{
    using S = cMatrixShaper;
    // The table position is the stage bits themselves: bit 0 is the matrix, bit 1 the first curve
    // set, bit 2 the second. Flags 0x0B (to PCS, matrix, curves) leave 3 and select <true, true>;
    // reordering the entries or the enum values breaks this.
    static constexpr Evaluator toPCS[4] = {&S::Eval_ToPCS<false, false>, &S::Eval_ToPCS<true, false>,
                                           &S::Eval_ToPCS<false, true>, &S::Eval_ToPCS<true, true>};
    static constexpr Evaluator fromPCS[4] = {&S::Eval_FromPCS<false, false>, &S::Eval_FromPCS<true, false>,
                                             &S::Eval_FromPCS<false, true>, &S::Eval_FromPCS<true, true>};
    static constexpr Evaluator nonePCS[8] = {
        &S::Eval_NonePCS<false, false, false>, &S::Eval_NonePCS<true, false, false>,
        &S::Eval_NonePCS<false, true, false>,  &S::Eval_NonePCS<true, true, false>,
        &S::Eval_NonePCS<false, false, true>,  &S::Eval_NonePCS<true, false, true>,
        &S::Eval_NonePCS<false, true, true>,   &S::Eval_NonePCS<true, true, true>};

    const uint32_t flags = m_flags.toInt();
    uint32_t k;
    // NonePCS is both direction bits together, so it must be compared in full and before the ToPCS
    // test, which it would also pass. Flags 0x1D give index 5: matrix and second curves, no first
    // curves.
    if ((flags & MtxShaper_NonePCS) == MtxShaper_NonePCS) {
        m_evaluator = nonePCS[flags & 0x7];
        return;
    }
    if (flags & MtxShaper_ToPCS) {
        k = flags & ~uint32_t(MtxShaper_ToPCS);
        // Only bits 0 and 1 may remain. A second curve set leaves k at 4 or more, for which these
        // directions have no routine, and control falls through to qFatal, which ends the program.
        if (k <= 3) {
            m_evaluator = toPCS[k];
            return;
        }
    } else {
        k = flags & ~uint32_t(MtxShaper_FromPCS);
        if (k <= 3) {
            m_evaluator = fromPCS[k];
            return;
        }
    }
    qFatal("Unexpected flag combination: %x\n", flags);
}

template <bool Matrix, bool Curves>
void cMatrixShaper::Eval_ToPCS(const uint16_t* in, uint16_t* out) const
{
    // All three inputs are read into v before the first output is written, so in and out may be
    // the same buffer.
    vec3fixed_t v;
    for (int i = 0; i < 3; ++i)
        v[i] = Curves ? cLinearIpol1D::eval(in[i], m_curves1[size_t(i)].data(), uint32_t(m_curves1[size_t(i)].size()))
                      : u16ToFixed(in[i]);
    if (Matrix)
        v = m_matrix * v;
    for (int i = 0; i < 3; ++i)
        out[i] = fixedToXYZ115(v[i]);
}

template <bool Matrix, bool Curves>
void cMatrixShaper::Eval_FromPCS(const uint16_t* in, uint16_t* out) const
{
    vec3fixed_t v(xyz115ToFixed(in[0]), xyz115ToFixed(in[1]), xyz115ToFixed(in[2]));
    if (Matrix)
        v = m_matrix * v;
    for (int i = 0; i < 3; ++i) {
        // The curves are tables addressed by a 16-bit value, so the matrix result leaves fixed
        // point before the lookup, not after it.
        const uint16_t device = fixedToU16(v[i]);
        out[i] = Curves ? cLinearIpol1D::eval(device, m_curves1[size_t(i)].data(), uint32_t(m_curves1[size_t(i)].size()))
                        : device;
    }
}

// The template arguments follow the flag bits, not the running order: Curves2 is applied first,
// then the matrix, then Curves1.
template <bool Matrix, bool Curves1, bool Curves2>
void cMatrixShaper::Eval_NonePCS(const uint16_t* in, uint16_t* out) const
{
    vec3fixed_t v;
    for (int i = 0; i < 3; ++i)
        v[i] = Curves2 ? cLinearIpol1D::eval(in[i], m_curves2[size_t(i)].data(), uint32_t(m_curves2[size_t(i)].size()))
                       : u16ToFixed(in[i]);
    if (Matrix)
        v = m_matrix * v;
    for (int i = 0; i < 3; ++i) {
        const uint16_t device = fixedToU16(v[i]);
        out[i] = Curves1 ? cLinearIpol1D::eval(device, m_curves1[size_t(i)].data(), uint32_t(m_curves1[size_t(i)].size()))
                         : device;
    }
}

cMatrixShaper& cMatrixShaper::BuildToPCS(const cProfile& profile, cMatrixShaper& out)
{
    if (profile.GetColorSpace() == icSigGrayData)
        return BuildGrayToPCS(profile, out);
    cGammaTable curves[3];
    mat33real_t m;
    if (!takeRGBCurves(profile, curves) || !profile.MatrixRGB2XYZ(m)) {
        out = cMatrixShaper();
        return out;
    }
    // The constructor converts the matrix to fixed point and may drop stages, so the result's
    // flags can show fewer stages than were passed in.
    out = cMatrixShaper(m, curves, MtxShaper_ToPCS);
    return out;
}

cMatrixShaper& cMatrixShaper::BuildFromPCS(const cProfile& profile, cMatrixShaper& out)
{
    if (profile.GetColorSpace() == icSigGrayData)
        return BuildGrayFromPCS(profile, out);
    cGammaTable curves[3];
    mat33real_t m, inverse;
    // The inversion stands last because it needs the m that MatrixRGB2XYZ fills, and a singular
    // matrix leaves the inverse unusable.
    if (!takeRGBCurves(profile, curves) || !profile.MatrixRGB2XYZ(m) || !m.InverseTo(inverse)) {
        out = cMatrixShaper();
        return out;
    }
    cGammaTable inverted[3];
    // Each inverse is requested with as many samples as its forward curve has, so the three tables
    // may differ in length.
    for (int i = 0; i < 3; ++i)
        curves[i].Reverse(inverted[i], curves[i].Size());
    out = cMatrixShaper(inverse, inverted, MtxShaper_FromPCS);
    return out;
}

cMatrixShaper& cMatrixShaper::BuildGrayToPCS(const cProfile& profile, cMatrixShaper& out)
{
    const cGammaTable* gray = nullptr;
    if (!profile.GetTag(icSigGrayTRCTag, gray)) {
        out = cMatrixShaper();
        return out;
    }
    cGammaTable curves[3];
    // With a Lab PCS the gray curve yields L*, while the shaper's PCS side is XYZ, so the curves
    // are converted first. Otherwise one curve serves all three channels.
    if (profile.GetPCS() == icSigLabData)
        gray->FromLstarToXYZ(curves);
    else
        curves[0] = curves[1] = curves[2] = *gray;

    // XYZ = illuminant x the mean of the three curve outputs.
    const sCIEXYZ& illuminant = profile.GetIlluminant();
    // Dividing by 3 makes equal channels add up to the full illuminant: X = 0.9642 gives three
    // entries of 0.3214, and three curve outputs of 1 sum to 0.9642 again.
    const float rows[3] = {illuminant.X / 3.0f, illuminant.Y / 3.0f, illuminant.Z / 3.0f};
    mat33real_t m;
    for (int i = 0; i < 3; ++i)
        m[i] = vec3real_t(rows[i], rows[i], rows[i]);
    out = cMatrixShaper(m, curves, MtxShaper_ToPCS);
    return out;
}

cMatrixShaper& cMatrixShaper::BuildGrayFromPCS(const cProfile& profile, cMatrixShaper& out)
{
    const cGammaTable* gray = nullptr;
    if (!profile.GetTag(icSigGrayTRCTag, gray)) {
        out = cMatrixShaper();
        return out;
    }
    cGammaTable inverted[3];
    // The L* conversion has to precede the reversal, since it is the curve to XYZ that must be
    // undone.
    if (profile.GetPCS() == icSigLabData) {
        cGammaTable forward[3];
        gray->FromLstarToXYZ(forward);
        for (int i = 0; i < 3; ++i)
            forward[i].Reverse(inverted[i], forward[i].Size());
    } else {
        gray->Reverse(inverted[0], gray->Size());
        inverted[1] = inverted[2] = inverted[0];
    }

    // Every channel reads the PCS Y relative to the illuminant's Y: the
    // gray value. (Dividing by the illuminant's X or Z instead would lighten
    // channel 0, the one a gray pixel is packed from, by 1 / 0.9642.)
    const float perY = 1.0f / profile.GetIlluminant().Y;
    // The matrix starts as all zeros, so only the Y column counts and the PCS X and Z have no
    // influence on the gray value.
    mat33real_t m;
    m[0][1] = perY;
    m[1][1] = perY;
    m[2][1] = perY;
    out = cMatrixShaper(m, inverted, MtxShaper_FromPCS);
    return out;
}

cMatrixShaper& cMatrixShaper::BuildNonePCS(const cProfile& in, const cProfile& out, cMatrixShaper& result)
{
    mat33real_t inMatrix, outMatrix, outInverse;
    cGammaTable inCurves[3], outCurves[3];
    // There is no gray branch here: a profile without the three colorants and three TRCs ends in
    // the empty result.
    if (!in.MatrixRGB2XYZ(inMatrix) || !out.MatrixRGB2XYZ(outMatrix) || !outMatrix.InverseTo(outInverse)
        || !takeRGBCurves(in, inCurves) || !takeRGBCurves(out, outCurves)) {
        result = cMatrixShaper();
        return result;
    }
    cGammaTable outInverted[3];
    for (int i = 0; i < 3; ++i)
        outCurves[i].Reverse(outInverted[i], outCurves[i].Size());
    // Vectors are columns, so the right-hand factor acts first: input RGB to XYZ, then XYZ to
    // output RGB. Merging both into one matrix saves the intermediate PCS encoding, and for
    // matching colorants the product can fall within the identity tolerance and vanish.
    result = cMatrixShaper(outInverse * inMatrix, inCurves, outInverted, MtxShaper_NonePCS);
    return result;
}

} // namespace Tavil::CMM

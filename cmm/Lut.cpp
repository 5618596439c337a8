// Building and setting a cLUT, and the choice of its evaluation routine.

#include "cmm/Lut.h"

#include <utility>

namespace Tavil::CMM {

namespace {
constexpr float IdentityTolerance = 0.0001f;
}

cLUT::cLUT()
{
    CalcEvaluators();
}

cLUT::cLUT(int gridPoints, int inputs, int outputs, bool tetrahedral)
{
    Set3DGrid(gridPoints, inputs, outputs, tetrahedral);
    // Needed when Set3DGrid refuses the size: it then returns before choosing a routine, and the
    // members keep their defaults.
    CalcEvaluators();
}

// Works on a fresh LUT and swaps it in only on success, so a refused size leaves this one
// untouched. Success also resets curves, matrices, tag type and precision to their defaults, which
// Set3DGrid would keep.
bool cLUT::Construct3DGrid(int gridPoints, int inputs, int outputs, bool tetrahedral)
{
    cLUT fresh;
    if (!fresh.Set3DGrid(gridPoints, inputs, outputs, tetrahedral))
        return false;
    swap(fresh);
    return true;
}

bool cLUT::Set3DGrid(int gridPoints, int inputs, int outputs, bool tetrahedral)
{
    if (inputs < 0 || inputs > MaxChannels || outputs < 0 || outputs > MaxChannels || gridPoints < 0)
        return false;
    // A negative count means a refused size. 33 points with 3 inputs and 3 outputs give 33^3 * 3 =
    // 107811 entries. No member is written before this check has passed.
    const int64_t entries = gridPoints > 0 ? cIpol3D::GridEntries(gridPoints, inputs, outputs, MaxGridEntries) : 0;
    if (entries < 0)
        return false;
    m_inputs = inputs;
    m_outputs = outputs;
    if (gridPoints > 0) {
        m_flags |= LUT_HasCLUT;
        m_clut.Set(gridPoints, inputs, outputs, tetrahedral);
        m_grid.assign(size_t(entries), 0);
    } else {
        m_flags &= ~eLUT_Flags(LUT_HasCLUT);
        m_clut = cIpol3D();
        // The default interpolator assigned above has lost the requested cell choice, so it is
        // stored again.
        m_clut.SetTetrahedral(tetrahedral);
        m_grid.clear();
    }
    CalcEvaluators();
    return true;
}

// An unknown number selects the input curves, so a caller that writes must check `which` first, as
// SetLinearTable does.
cLUT::CurveSet& cLUT::curves(int which)
{
    switch (which) {
    case CurveSet_Output:
        return m_outputCurves;
    case CurveSet_Input2:
        return m_inputCurves2;
    case CurveSet_Output2:
        return m_outputCurves2;
    default:
        return m_inputCurves;
    }
}

const cLUT::CurveSet& cLUT::Curves(int which) const
{
    return const_cast<cLUT*>(this)->curves(which);
}

// The count comes from the current channel numbers, so set those first; `source` must hold at
// least that many curves. Curves beyond the count keep their earlier content.
void cLUT::SetLinearTable(int which, const cGammaTable* source)
{
    eLUT_Flag flag;
    int count;
    switch (which) {
    case CurveSet_Input:
        flag = LUT_HasInputCurves;
        count = m_inputs;
        break;
    case CurveSet_Output:
        flag = LUT_HasOutputCurves;
        count = m_outputs;
        break;
    case CurveSet_Input2:
        flag = LUT_HasInputCurves2;
        count = m_inputs;
        break;
    case CurveSet_Output2:
        flag = LUT_HasOutputCurves2;
        count = m_outputs;
        break;
    default:
        return;
    }
    CurveSet& target = curves(which);
    for (int i = 0; i < count; ++i)
        target[i] = source[i];
    m_flags |= flag;
    CalcEvaluators();
}

void cLUT::SetMatrix(const mat33fixed_t& m)
{
    // A near-identity is stored as the exact identity, so LUTs that dropped slightly different
    // matrices still compare equal.
    if (m.IsIdentity(IdentityTolerance)) {
        m_flags &= ~eLUT_Flags(LUT_HasMatrix);
        m_matrix.SetIdentity();
    } else {
        m_flags |= LUT_HasMatrix;
        m_matrix = m;
    }
    CalcEvaluators();
}

void cLUT::SetMatrix(const mat33real_t& m)
{
    mat33fixed_t fixed;
    fixed = m;
    SetMatrix(fixed);
}

void cLUT::SetMatrix(eLUT_Flag which, const mat33fixed_t& m, const vec3fixed_t& offset)
{
    // The 0x1 stage has no offset member, so `offset` is ignored here.
    if (which == LUT_HasMatrix) {
        SetMatrix(m);
        return;
    }
    mat33fixed_t* matrix;
    vec3fixed_t* stageOffset;
    if (which == LUT_HasInputMatrix) {
        matrix = &m_inputMatrix;
        stageOffset = &m_inputOffset;
    } else if (which == LUT_HasOutputMatrix) {
        matrix = &m_outputMatrix;
        stageOffset = &m_outputOffset;
    } else {
        return;
    }
    // The tolerance covers the matrix alone. The offset must be exactly zero, since even a tiny
    // one keeps the stage.
    if (m.IsIdentity(IdentityTolerance) && offset == vec3fixed_t()) {
        m_flags &= ~eLUT_Flags(which);
        matrix->SetIdentity();
        *stageOffset = vec3fixed_t();
    } else {
        m_flags |= which;
        *matrix = m;
        *stageOffset = offset;
    }
    CalcEvaluators();
}

void cLUT::SetMatrix(eLUT_Flag which, const mat33real_t& m, const vec3real_t& offset)
{
    mat33fixed_t fixedMatrix;
    fixedMatrix = m;
    vec3fixed_t fixedOffset;
    fixedOffset = offset;
    SetMatrix(which, fixedMatrix, fixedOffset);
}

// Can only add bits; the flags of matrices and the grid are cleared again by SetMatrix and
// Set3DGrid.
void cLUT::SetFlags(eLUT_Flags flags)
{
    m_flags |= flags;
    CalcEvaluators();
}

void cLUT::SetTetrahedralCLUT(bool tetrahedral)
{
    if (m_clut.Tetrahedral() == tetrahedral)
        return;
    m_clut.SetTetrahedral(tetrahedral);
    CalcEvaluators();
}

void cLUT::SetMatrixSubtracts128(bool subtract)
{
    m_matrixSubtracts128 = subtract;
    CalcEvaluators();
}

void cLUT::SetLut8LabEncoding(bool matrixScaled, bool gridHighBytes)
{
    m_lut8MatrixScaled = matrixScaled;
    m_lut8GridHighBytes = gridHighBytes;
}

// The sampler flags use the same bit values as the two curve stages, so masking is the whole
// conversion: stages 0x2, 0x4 and 0x8 together (0xE) give 0xA.
eSampler_Flags cLUT::SamplerFlags() const
{
    return eSampler_Flags::fromInt(int(m_flags.toInt() & (LUT_HasInputCurves | LUT_HasOutputCurves)));
}

void cLUT::CalcEvaluators()
{
    // Without a grid a null routine is normal and the other stages still get an evaluator. With a
    // grid it leaves m_evaluator null, so Eval writes nothing and IsPresent is false.
    m_clutRoutine = m_flags.testFlag(LUT_HasCLUT) ? m_clut.CalcEvaluator() : nullptr;
    // A table that cannot be interpolated makes the whole LUT invalid.
    if (m_flags.testFlag(LUT_HasCLUT) && !m_clutRoutine) {
        m_evaluator = nullptr;
        return;
    }
    m_evaluator = chooseEvaluator();
}

void cLUT::swap(cLUT& other) noexcept
{
    // The qualified call picks the generic swap, which moves through a temporary and does not come
    // back to this member. m_evaluator is a pointer to member, bound to no object, so it stays
    // valid in its new owner.
    std::swap(*this, other);
}

// Equal means the same stored content, not just the same results: tag type, precision and the lut8
// marks count too, and curve sets are compared over all 16 slots, even those above the channel
// count.
bool cLUT::operator==(const cLUT& o) const
{
    return m_flags == o.m_flags && m_matrixSubtracts128 == o.m_matrixSubtracts128 && m_matrix == o.m_matrix
        && m_inputs == o.m_inputs && m_inputCurves == o.m_inputCurves && m_clut == o.m_clut && m_grid == o.m_grid
        && m_outputs == o.m_outputs && m_outputCurves == o.m_outputCurves && m_inputMatrix == o.m_inputMatrix
        && m_inputOffset == o.m_inputOffset && m_inputCurves2 == o.m_inputCurves2
        && m_outputMatrix == o.m_outputMatrix && m_outputOffset == o.m_outputOffset
        && m_outputCurves2 == o.m_outputCurves2 && m_tagType == o.m_tagType && m_precision == o.m_precision
        && m_lut8MatrixScaled == o.m_lut8MatrixScaled && m_lut8GridHighBytes == o.m_lut8GridHighBytes;
}

// The leading character of nCLR and the last of MCHn are read as a hexadecimal digit, so ACLR
// gives 10 and FCLR 15. Unknown signatures also give 3, so the result does not show that a space
// is supported.
int ChannelsOf(icColorSpaceSignature space)
{
    switch (uint32_t(space)) {
    case icSig("GRAY"):
        return 1;
    case icSig("2CLR"):
        return 2;
    case icSig("CMYK"):
    case icSig("LuvK"):
    case icSig("4CLR"):
        return 4;
    case icSig("5CLR"):
    case icSig("MCH5"):
        return 5;
    case icSig("6CLR"):
    case icSig("MCH6"):
        return 6;
    case icSig("7CLR"):
    case icSig("MCH7"):
        return 7;
    case icSig("8CLR"):
    case icSig("MCH8"):
        return 8;
    case icSig("9CLR"):
    case icSig("MCH9"):
        return 9;
    case icSig("ACLR"):
    case icSig("MCHA"):
        return 10;
    case icSig("BCLR"):
    case icSig("MCHB"):
        return 11;
    case icSig("CCLR"):
    case icSig("MCHC"):
        return 12;
    case icSig("DCLR"):
    case icSig("MCHD"):
        return 13;
    case icSig("ECLR"):
    case icSig("MCHE"):
        return 14;
    case icSig("FCLR"):
    case icSig("MCHF"):
        return 15;
    default:
        return 3;
    }
}

int EndPointsBySpace(icColorSpaceSignature space, const uint16_t** white, const uint16_t** black)
{
    // Static, so the pointers handed out stay valid after the return. Callers may read only as
    // many words as the returned channel count: the Lab arrays hold just three.
    static const uint16_t full[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    static const uint16_t zero[4] = {0, 0, 0, 0};
    // In version 2 Lab encoding 0xFF00 is L* = 100 and 0x8000 is a* or b* = 0, so both end points
    // are neutral.
    static const uint16_t labWhite[3] = {0xFF00, 0x8000, 0x8000};
    static const uint16_t labBlack[3] = {0, 0x8000, 0x8000};
    const uint16_t* w;
    const uint16_t* b;
    int channels;
    switch (uint32_t(space)) {
    case icSig("GRAY"):
        w = full, b = zero, channels = 1;
        break;
    case icSig("RGB "):
        w = full, b = zero, channels = 3;
        break;
    case icSig("Lab "):
        w = labWhite, b = labBlack, channels = 3;
        break;
    case icSig("CMYK"):
        // Ink spaces run the other way from RGB: no ink is white and full ink is black.
        w = zero, b = full, channels = 4;
        break;
    case icSig("CMY "):
        w = zero, b = full, channels = 3;
        break;
    default:
        return 0;
    }
    if (white)
        *white = w;
    if (black)
        *black = b;
    return channels;
}

} // namespace Tavil::CMM

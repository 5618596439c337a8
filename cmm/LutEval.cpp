// The evaluation routines of cLUT. Each family is one template body; the
// members specialised by channel count are that body with the counts fixed at
// compile time (0 means "read the count from the LUT").

#include "cmm/Lut.h"

#include <algorithm>

namespace Tavil::CMM {

namespace {

// With N above 0 the count is a constant the compiler can unroll loops with; the runtime value is
// then ignored and must equal N.
template <int N>
inline int channels(int runtime)
{
    return N > 0 ? N : runtime;
}

/// Version 2 Lab to version 4: (min(v, 0xFF00) * 257 + 128) >> 8.
inline uint16_t labV2ToV4(uint16_t v)
{
    // The cap keeps the result within 16 bits: 0xFF00 gives 65535, whereas 0xFFFF uncapped would
    // give 65791 and wrap to 255.
    return uint16_t((uint32_t(std::min<uint16_t>(v, 0xFF00)) * 257 + 128) >> 8);
}

/// Version 4 Lab to version 2: v * 65280 / 65535, rounded.
inline uint16_t labV4ToV2(uint16_t v)
{
    // A multiplication with 40 fraction bits in place of a division; the added term is half the
    // multiplier. 65535 gives 0xFF00, which labV2ToV4 turns back into 65535. The product needs up
    // to 56 bits, hence the 64-bit operand.
    return uint16_t((uint64_t(v) * 0xFF00FF0100ull + 547616686208ull) >> 40);
}

// Works in place on the first three words. All three results are computed before the first is
// stored, so no row sees a changed input.
inline void applyMatrix(const mat33fixed_t& m, uint16_t* v)
{
    const vec3fixed_t r = m * vec3fixed_t::fromU16(v[0], v[1], v[2]);
    for (int i = 0; i < 3; ++i)
        v[i] = fixedToU16(r[i]);
}

inline void applyMatrix(const mat33fixed_t& m, const vec3fixed_t& offset, uint16_t* v)
{
    const vec3fixed_t r = m * vec3fixed_t::fromU16(v[0], v[1], v[2]) + offset;
    for (int i = 0; i < 3; ++i)
        v[i] = fixedToU16(r[i]);
}

inline void applyCurves(const cLUT::CurveSet& curves, int count, uint16_t* v)
{
    for (int i = 0; i < count; ++i)
        v[i] = curves[i].Eval016(v[i]);
}

} // namespace

template <int In, int Out>
void cLUT::emptyT(const uint16_t* in, uint16_t* out) const
{
    const int inputs = channels<In>(m_inputs);
    const int outputs = channels<Out>(m_outputs);
    const int copied = std::min(inputs, outputs);
    for (int i = 0; i < copied; ++i)
        out[i] = in[i];
    // Outputs without a matching input become 0: one input and three outputs give {in[0], 0, 0}.
    for (int i = inputs; i < outputs; ++i)
        out[i] = 0;
}

template <int In, int Out>
void cLUT::curvesClutT(const uint16_t* in, uint16_t* out) const
{
    const int inputs = channels<In>(m_inputs);
    // The curved values go into a local array, so the caller's input stays unchanged. The CLUT
    // routine must be set, as it is called without a test.
    uint16_t v[MaxChannels];
    for (int i = 0; i < inputs; ++i)
        v[i] = m_inputCurves[i].Eval016(in[i]);
    (m_clut.*m_clutRoutine)(v, out, m_grid.data());
}

// Lets fullT run its other stages on a LUT without a CLUT routine: channels are passed through by
// position and surplus outputs are 0.
void cLUT::evalClutOrCopy(const uint16_t* in, uint16_t* out) const
{
    if (m_clutRoutine) {
        (m_clut.*m_clutRoutine)(in, out, m_grid.data());
        return;
    }
    const int copied = std::min(m_inputs, m_outputs);
    for (int i = 0; i < copied; ++i)
        out[i] = in[i];
    for (int i = m_inputs; i < m_outputs; ++i)
        out[i] = 0;
}

// Runs each stage whose flag is set, in a fixed order around the CLUT: input stages on v, output
// stages on w. The version conversions sit at the two outer ends, so every stage between them sees
// version 4 Lab.
template <int In, int Out>
void cLUT::fullT(const uint16_t* in, uint16_t* out) const
{
    const int inputs = channels<In>(m_inputs);
    const int outputs = channels<Out>(m_outputs);
    // The matrix stages always work on three channels; zeros stand in for
    // channels a LUT with fewer does not have.
    uint16_t v[MaxChannels] = {};
    for (int i = 0; i < inputs; ++i)
        v[i] = in[i];

    if (m_flags & LUT_LabV2InputToV4)
        for (int i = 0; i < 3; ++i)
            v[i] = labV2ToV4(v[i]);
    if (m_flags & LUT_HasMatrix) {
        if (m_matrixSubtracts128) {
            // The subtraction is done in int and floored at 0; 100 would otherwise become 65508 in
            // 16 bits.
            v[1] = uint16_t(std::max(0, v[1] - 128));
            v[2] = uint16_t(std::max(0, v[2] - 128));
        }
        applyMatrix(m_matrix, v);
    }
    if (m_flags & LUT_HasInputCurves)
        applyCurves(m_inputCurves, inputs, v);
    if (m_flags & LUT_HasInputMatrix)
        applyMatrix(m_inputMatrix, m_inputOffset, v);
    if (m_flags & LUT_HasInputCurves2)
        applyCurves(m_inputCurves2, inputs, v);

    // Zeroed for the same reason as v: the output matrix reads and writes three words even if the
    // LUT has fewer outputs.
    uint16_t w[MaxChannels] = {};
    evalClutOrCopy(v, w);

    if (m_flags & LUT_HasOutputCurves2)
        applyCurves(m_outputCurves2, outputs, w);
    if (m_flags & LUT_HasOutputMatrix)
        applyMatrix(m_outputMatrix, m_outputOffset, w);
    if (m_flags & LUT_HasOutputCurves)
        applyCurves(m_outputCurves, outputs, w);
    if (m_flags & LUT_LabV4OutputToV2)
        for (int i = 0; i < 3; ++i)
            w[i] = labV4ToV2(w[i]);
    // Only the real outputs are copied, so what the matrix left in surplus words of w never
    // reaches the caller.
    for (int i = 0; i < outputs; ++i)
        out[i] = w[i];
}

void cLUT::EvalLUT_Empty(const uint16_t* in, uint16_t* out) const
{
    emptyT<0, 0>(in, out);
}

void cLUT::EvalLUT_CLUT(const uint16_t* in, uint16_t* out) const
{
    (m_clut.*m_clutRoutine)(in, out, m_grid.data());
}

void cLUT::EvalLUT_TL1_CLUT(const uint16_t* in, uint16_t* out) const
{
    curvesClutT<0, 0>(in, out);
}

void cLUT::EvalLUT_Full(const uint16_t* in, uint16_t* out) const
{
    fullT<0, 0>(in, out);
}

namespace {

/// Index of a common channel count (1, 3, 4) in the specialisation tables.
int commonIndex(int channels)
{
    // Other counts, such as 2, give -1, which chooseEvaluator must rule out before it indexes a
    // table.
    return channels == 1 ? 0 : channels == 3 ? 1 : channels == 4 ? 2 : -1;
}

} // namespace

// Picks the cheapest routine that still runs each stage needed. The choice rests on the flags and
// channel counts, so it is outdated once one of them changes.
cLUT::Evaluator cLUT::chooseEvaluator() const
{
    using E = Evaluator;
    // Rows are input counts and columns output counts, both in the order of commonIndex.
    static constexpr E empty[3][3] = {
        {&cLUT::emptyT<1, 1>, &cLUT::emptyT<1, 3>, &cLUT::emptyT<1, 4>},
        {&cLUT::emptyT<3, 1>, &cLUT::emptyT<3, 3>, &cLUT::emptyT<3, 4>},
        {&cLUT::emptyT<4, 1>, &cLUT::emptyT<4, 3>, &cLUT::emptyT<4, 4>},
    };
    static constexpr E curvesClut[3][3] = {
        {&cLUT::curvesClutT<1, 1>, &cLUT::curvesClutT<1, 3>, &cLUT::curvesClutT<1, 4>},
        {&cLUT::curvesClutT<3, 1>, &cLUT::curvesClutT<3, 3>, &cLUT::curvesClutT<3, 4>},
        {&cLUT::curvesClutT<4, 1>, &cLUT::curvesClutT<4, 3>, &cLUT::curvesClutT<4, 4>},
    };
    const int in = commonIndex(m_inputs);
    const int out = commonIndex(m_outputs);
    const bool common = in >= 0 && out >= 0;
    const uint32_t flags = m_flags.toInt();
    const uint32_t stages = flags & ~uint32_t(LUT_LabV4OutputToV2 | LUT_LabV2InputToV4);

    // Without any stage the Lab version conversions are not run either.
    if (stages == 0)
        return common ? empty[in][out] : &cLUT::EvalLUT_Empty;
    // Compares all flags, not just the stages: a CLUT that also needs a Lab conversion must fall
    // through to fullT.
    if (flags == LUT_HasCLUT)
        return &cLUT::EvalLUT_CLUT;
    if (flags == (LUT_HasInputCurves | LUT_HasCLUT))
        return common ? curvesClut[in][out] : &cLUT::EvalLUT_TL1_CLUT;
    if (m_inputs == 3 && m_outputs == 3)
        return &cLUT::fullT<3, 3>;
    if (m_inputs == 3 && m_outputs == 4)
        return &cLUT::fullT<3, 4>;
    if (m_inputs == 4 && m_outputs == 3)
        return &cLUT::fullT<4, 3>;
    if (m_inputs == 4 && m_outputs == 4)
        return &cLUT::fullT<4, 4>;
    // Takes the remaining counts, one-channel LUTs with further stages among them.
    return &cLUT::EvalLUT_Full;
}

} // namespace Tavil::CMM

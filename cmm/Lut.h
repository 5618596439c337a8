#pragma once
// The engine's general colour pipeline on 16-bit channels: the in-memory
// form of ICC lut8, lut16, lutAtoB and lutBtoA tags and of precalculated
// device links. Up to nine optional stages run in this order:
//
//   0x8000 Lab v2 -> v4 | 0x1 matrix | 0x2 input curves | 0x400 matrix+offset
//   | 0x800 curves | 0x4 CLUT | 0x2000 curves | 0x1000 matrix+offset
//   | 0x8 output curves | 0x4000 Lab v4 -> v2
//
// The evaluation routine for the stages present is chosen whenever the LUT
// changes (every setter), never per pixel.
// Thread safety: building and setting are single-threaded; evaluation is
// const, keeps its scratch values on the stack and may run on many threads.

#include "cmm/Fixed1516.h"
#include "cmm/IccSignatures.h"
#include "cmm/Ipol3D.h"
#include "cmm/ToneCurve.h"

#include <QFlags>

#include <array>
#include <cstdint>
#include <vector>

namespace Tavil::CMM {

class cProcessing;
class cProfile;

enum eLUT_Flag : uint32_t {
    LUT_HasMatrix = 0x1,
    LUT_HasInputCurves = 0x2,
    LUT_HasCLUT = 0x4,
    LUT_HasOutputCurves = 0x8,
    LUT_HasInputMatrix = 0x400,
    LUT_HasInputCurves2 = 0x800,
    LUT_HasOutputMatrix = 0x1000,
    LUT_HasOutputCurves2 = 0x2000,
    LUT_LabV4OutputToV2 = 0x4000,
    LUT_LabV2InputToV4 = 0x8000,
};
using eLUT_Flags = QFlags<eLUT_Flag>;

enum eSampler_Flag : uint32_t {
    /// Undo the input curves before calling the sampler.
    Sampler_InputCurves = 0x2,
    /// Run the output curves before and their inverse after the sampler.
    Sampler_OutputCurves = 0x8,
    /// Walk the grid without writing it.
    Sampler_InspectOnly = 0x40000000,
};
using eSampler_Flags = QFlags<eSampler_Flag>;

/// Which curve set SetLinearTable replaces.
enum eCurveSet : int {
    CurveSet_Input = 1,   ///< 0x2, one per input
    CurveSet_Output = 2,  ///< 0x8, one per output
    CurveSet_Input2 = 3,  ///< 0x800, one per input
    CurveSet_Output2 = 4, ///< 0x2000, one per output
};

class cLUT {
public:
    static constexpr int MaxChannels = 16;
    /// Largest grid (entries) a LUT accepts: a profile file cannot
    /// reasonably hold more.
    static constexpr int64_t MaxGridEntries = int64_t(1) << 28;

    /// One node of Sample3DGrid: inputs in, outputs in and out; 0 stops.
    using Sampler = int (*)(const uint16_t* in, uint16_t* out, void* cargo);
    using Evaluator = void (cLUT::*)(const uint16_t* in, uint16_t* out) const;
    using CurveSet = std::array<cGammaTable, MaxChannels>;

    cLUT();
    /// A grid of gridPoints^inputs x outputs zeros (flag 0x4 when
    /// gridPoints > 0). An impossible size gives an empty LUT.
    cLUT(int gridPoints, int inputs, int outputs, bool tetrahedral);

    /// Replaces the whole LUT by a new one with a zero grid.
    bool Construct3DGrid(int gridPoints, int inputs, int outputs, bool tetrahedral);
    /// Keeps curves and matrices; sets the channel counts and sizes the grid
    /// (zeros), or removes it for gridPoints 0. False, LUT unchanged, for
    /// channel counts outside 0..16 or a grid above MaxGridEntries.
    bool Set3DGrid(int gridPoints, int inputs, int outputs, bool tetrahedral);

    /// Copies one curve per input (sets 1, 3) or output (sets 2, 4) and sets
    /// the stage's flag.
    void SetLinearTable(int which, const cGammaTable* curves);
    /// The lut8/lut16 matrix (0x1); within 0.0001 of the identity it is
    /// dropped.
    void SetMatrix(const mat33fixed_t& m);
    void SetMatrix(const mat33real_t& m);
    /// which = 0x400 or 0x1000: a matrix with offset on that side, dropped
    /// when the matrix is within 0.0001 of the identity and the offset is 0;
    /// 0x1 as the one-argument form; other values change nothing.
    void SetMatrix(eLUT_Flag which, const mat33fixed_t& m, const vec3fixed_t& offset);
    void SetMatrix(eLUT_Flag which, const mat33real_t& m, const vec3real_t& offset);
    /// Adds stage flags (used for the Lab version conversions).
    void SetFlags(eLUT_Flags flags);
    void SetTetrahedralCLUT(bool tetrahedral);
    /// Makes the 0x1 matrix subtract 128 from inputs 1 and 2 first.
    void SetMatrixSubtracts128(bool subtract);

    /// Runs the chosen routine; a LUT that is not valid writes nothing.
    void Eval(const uint16_t* in, uint16_t* out) const
    {
        if (m_evaluator)
            (this->*m_evaluator)(in, out);
    }
    /// Words per pixel that EvalRun writes: the outputs of a bare CLUT, or of
    /// input curves before one, when its interpolation has a run form (3
    /// inputs, or 4 inputs with tetrahedral cells); else 0 (no run form).
    int RunOutputs() const;
    /// Eval over a run of pixels with the same values: pixel k reads its
    /// inputs at in + k * inStride and writes RunOutputs() words at out + k
    /// * outStride (LutRuns.cpp). Precondition: RunOutputs() > 0; the runs
    /// do not overlap.
    void EvalRun(const uint16_t* in, int inStride, uint16_t* out, int outStride, int count) const;
    /// Newton inversion of a 3- or 4-input LUT whose output is version 2
    /// Lab; returns the remaining CIE76 error (0 for an invalid LUT).
    float EvalReverse(const uint16_t* lab, uint16_t* out, const uint16_t* hint) const;

    /// Writes `count` values into the grid node `in` lies on exactly;
    /// nothing when input curves are present or `in` is between nodes.
    void PatchLUT(const uint16_t* in, const uint16_t* values, int count, int inputs);
    /// Calls the sampler once per grid node, first input slowest.
    bool Sample3DGrid(Sampler sampler, void* cargo, eSampler_Flags flags);
    template <class F>
    bool Sample3DGrid(F&& sampler, eSampler_Flags flags)
    {
        return Sample3DGrid(
            [](const uint16_t* in, uint16_t* out, void* cargo) { return (*static_cast<F*>(cargo))(in, out); },
            &sampler, flags);
    }
    eSampler_Flags SamplerFlags() const;

    void CalcEvaluators();
    /// The chosen routines, so that a caller can run a plain table's
    /// interpolation directly (precalculated transforms do).
    Evaluator GetEvaluator() const { return m_evaluator; }
    cIpol3D::Routine ClutRoutine() const { return m_clutRoutine; }

    // Builders that run transforms (see LutBuilders.cpp).
    /// Input curves that straighten the gray axis of a chain of converters
    /// run one after another (RGB or gray on both ends), or that spread
    /// Lab input over the grid; nothing for other colour spaces.
    void ComputePrelinearizationTables(const cProcessing* const* chain, int count);
    /// Lab -> proof device -> Lab on a 33-point grid; an empty LUT when the
    /// transforms cannot be built.
    void ComputeSoftProof(const cProfile* proof, icRenderingIntent intent, const cProfile* lab);
    /// One output: the out-of-gamut weight of each input (0 in gamut) for
    /// the gamut profile; input device values with an input profile, Lab
    /// without. An empty LUT when the transforms cannot be built.
    void ComputeGamutWithInput(const cProfile* input, const cProfile* gamut, icRenderingIntent intent,
                               const cProfile* lab);

    /// Holds an evaluation routine and channels on both sides.
    bool IsPresent() const { return m_evaluator != nullptr && m_inputs > 0 && m_outputs > 0; }
    eLUT_Flags Flags() const { return m_flags; }
    bool MatrixSubtracts128() const { return m_matrixSubtracts128; }
    int Inputs() const { return m_inputs; }
    int Outputs() const { return m_outputs; }
    int GridPoints() const { return m_clut.GridPoints(); }
    const cIpol3D& Interpolator() const { return m_clut; }
    const std::vector<uint16_t>& Grid() const { return m_grid; }
    std::vector<uint16_t>& Grid() { return m_grid; }
    const mat33fixed_t& Matrix() const { return m_matrix; }
    const mat33fixed_t& InputMatrix() const { return m_inputMatrix; }
    const vec3fixed_t& InputOffset() const { return m_inputOffset; }
    const mat33fixed_t& OutputMatrix() const { return m_outputMatrix; }
    const vec3fixed_t& OutputOffset() const { return m_outputOffset; }
    const CurveSet& Curves(int which) const;
    /// Samples of the first curve of a set (the lut16 entry count).
    int CurveEntries(int which) const { return Curves(which)[0].Size(); }

    icTagTypeSignature TagType() const { return m_tagType; }
    void SetTagType(icTagTypeSignature type) { m_tagType = type; }
    /// Bytes per grid entry when written as lutAtoB/lutBtoA (1 or 2).
    int Precision() const { return m_precision; }
    void SetPrecision(int bytes) { m_precision = bytes; }

    /// How a lut8 read for a Lab PCS was adapted to 16 bits, so that writing
    /// it back restores the file's bytes: the 0x1 matrix holds an extra
    /// 257/256 scale, and grid entries hold only their high byte.
    void SetLut8LabEncoding(bool matrixScaled, bool gridHighBytes);
    bool Lut8MatrixScaled() const { return m_lut8MatrixScaled; }
    bool Lut8GridHighBytes() const { return m_lut8GridHighBytes; }

    void swap(cLUT& other) noexcept;
    /// Content equality (the chosen routines follow from the content).
    bool operator==(const cLUT& other) const;

    // Evaluation routines, chosen by CalcEvaluators.
    void EvalLUT_Empty(const uint16_t* in, uint16_t* out) const;
    void EvalLUT_CLUT(const uint16_t* in, uint16_t* out) const;
    void EvalLUT_TL1_CLUT(const uint16_t* in, uint16_t* out) const;
    void EvalLUT_Full(const uint16_t* in, uint16_t* out) const;

private:
    template <int In, int Out>
    void emptyT(const uint16_t* in, uint16_t* out) const;
    template <int In, int Out>
    void curvesClutT(const uint16_t* in, uint16_t* out) const;
    template <int In, int Out>
    void fullT(const uint16_t* in, uint16_t* out) const;
    void evalClutOrCopy(const uint16_t* in, uint16_t* out) const;
    void clutRun(const uint16_t* in, int inStride, uint16_t* out, int outStride, int count) const;
    Evaluator chooseEvaluator() const;
    CurveSet& curves(int which);

    eLUT_Flags m_flags;
    bool m_matrixSubtracts128 = false;
    mat33fixed_t m_matrix = mat33fixed_t::identity();
    int m_inputs = 0;
    CurveSet m_inputCurves;
    cIpol3D m_clut;
    std::vector<uint16_t> m_grid;
    cIpol3D::Routine m_clutRoutine = nullptr;
    int m_outputs = 0;
    CurveSet m_outputCurves;
    mat33fixed_t m_inputMatrix = mat33fixed_t::identity();
    vec3fixed_t m_inputOffset;
    CurveSet m_inputCurves2;
    mat33fixed_t m_outputMatrix = mat33fixed_t::identity();
    vec3fixed_t m_outputOffset;
    CurveSet m_outputCurves2;
    icTagTypeSignature m_tagType = icSigLut16Type;
    int m_precision = 2;
    bool m_lut8MatrixScaled = false;
    bool m_lut8GridHighBytes = false;
    Evaluator m_evaluator = nullptr;
};

/// Channels of a colour space: GRAY 1, CMYK 4, nCLR/MCHn n, others 3.
int ChannelsOf(icColorSpaceSignature space);
/// White and black end points of a colour space in 16-bit encoding (Lab in
/// version 2); returns the channel count, 0 (pointers untouched) for spaces
/// without end points. Either pointer may be null.
int EndPointsBySpace(icColorSpaceSignature space, const uint16_t** white, const uint16_t** black);

} // namespace Tavil::CMM

Q_DECLARE_OPERATORS_FOR_FLAGS(Tavil::CMM::eLUT_Flags)
Q_DECLARE_OPERATORS_FOR_FLAGS(Tavil::CMM::eSampler_Flags)

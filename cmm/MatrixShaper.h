#pragma once
// Matrix/TRC evaluation: per-channel tone curves and one 3x3 matrix in 15.16
// fixed point, used instead of a LUT for RGB and gray profiles of the
// matrix/TRC kind. The PCS side is always XYZ in the 1.15 encoding.
//
//   device -> PCS     first curves, matrix
//   PCS -> device     matrix, first curves (inverted device curves)
//   device -> device  second curves (input TRCs), matrix, first curves
//                     (inverted output TRCs)
//
// A stage that does nothing (identity matrix, linear curves) is left out
// when the shaper is built, and the routine for the stages present is chosen
// once, so it costs nothing per pixel.
//
// Thread safety: a plain value; evaluation is const, keeps its scratch
// values on the stack and may run on many threads at once.

#include "cmm/Fixed1516.h"
#include "cmm/ToneCurve.h"

#include <QFlags>

#include <array>
#include <cstdint>
#include <vector>

namespace Tavil::CMM {

class cProfile;

enum eMtxShaper_Flag : uint32_t {
    MtxShaper_HasMatrix = 0x1,
    MtxShaper_HasCurves1 = 0x2,
    MtxShaper_HasCurves2 = 0x4,
    MtxShaper_ToPCS = 0x8,
    MtxShaper_FromPCS = 0x10,
    MtxShaper_NonePCS = 0x18,
};
using eMtxShaper_Flags = QFlags<eMtxShaper_Flag>;

class cMatrixShaper {
public:
    using Evaluator = void (cMatrixShaper::*)(const uint16_t* in, uint16_t* out) const;

    /// An empty shaper: no routine, IsValid() false.
    cMatrixShaper() = default;
    /// One curve set (three tables, or null). The matrix is dropped when it
    /// lies within 1e-5 of the identity, the curves when all three are linear.
    cMatrixShaper(const mat33real_t& m, const cGammaTable* curves, eMtxShaper_Flags direction);
    /// Device to device: `inputCurves` run first (second set), `outputCurves`
    /// last (first set).
    cMatrixShaper(const mat33real_t& m, const cGammaTable* inputCurves, const cGammaTable* outputCurves,
                  eMtxShaper_Flags direction);

    void swap(cMatrixShaper& other) noexcept;

    /// Device to PCS of an RGB or gray matrix/TRC profile; empty when a
    /// colorant or curve is missing.
    static cMatrixShaper& BuildToPCS(const cProfile& profile, cMatrixShaper& out);
    /// PCS to device; empty also when the matrix cannot be inverted.
    static cMatrixShaper& BuildFromPCS(const cProfile& profile, cMatrixShaper& out);
    static cMatrixShaper& BuildGrayToPCS(const cProfile& profile, cMatrixShaper& out);
    static cMatrixShaper& BuildGrayFromPCS(const cProfile& profile, cMatrixShaper& out);
    /// Device to device between two RGB matrix/TRC profiles.
    static cMatrixShaper& BuildNonePCS(const cProfile& in, const cProfile& out, cMatrixShaper& result);

    /// Chooses the routine for the flags (called by the constructors).
    void CalcEvaluator();

    bool IsValid() const { return m_evaluator != nullptr; }
    /// Three channels in, three out; an empty shaper writes nothing.
    void Eval(const uint16_t* in, uint16_t* out) const
    {
        if (m_evaluator)
            (this->*m_evaluator)(in, out);
    }

    eMtxShaper_Flags Flags() const { return m_flags; }
    const mat33fixed_t& Matrix() const { return m_matrix; }
    /// The curves of a set (1 or 2); empty vectors when the set is absent.
    const std::array<std::vector<uint16_t>, 3>& Curves(int set) const { return set == 2 ? m_curves2 : m_curves1; }

    // The routines, one per combination of stages (matrix, first set,
    // second set) and direction.
    template <bool Matrix, bool Curves>
    void Eval_ToPCS(const uint16_t* in, uint16_t* out) const;
    template <bool Matrix, bool Curves>
    void Eval_FromPCS(const uint16_t* in, uint16_t* out) const;
    template <bool Matrix, bool Curves1, bool Curves2>
    void Eval_NonePCS(const uint16_t* in, uint16_t* out) const;

private:
    void setMatrix(const mat33real_t& m);
    static bool takeCurves(const cGammaTable* curves, std::array<std::vector<uint16_t>, 3>& set);

    eMtxShaper_Flags m_flags;
    mat33fixed_t m_matrix = mat33fixed_t::identity();
    // Each curve is interpolated over its own sample count, so curves of
    // different lengths in one set are never read past their end.
    std::array<std::vector<uint16_t>, 3> m_curves1;
    std::array<std::vector<uint16_t>, 3> m_curves2;
    Evaluator m_evaluator = nullptr;
};

} // namespace Tavil::CMM

Q_DECLARE_OPERATORS_FOR_FLAGS(Tavil::CMM::eMtxShaper_Flags)

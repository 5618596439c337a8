#pragma once
// The PCS stage of a transform: connects the PCS of one profile to the PCS
// of the next (XYZ <-> Lab) and applies the relative or absolute colorimetric
// mapping and black point compensation between the two sides, on 16-bit PCS
// triples (XYZ 1.15, Lab version 2).
//
// Thread safety: a plain value; the routines are const and reentrant.

#include "cmm/ColorTypes.h"
#include "cmm/Fixed1516.h"

#include <cstdint>

namespace Tavil::CMM {

class cConversion {
public:
    /// The PCS of one side of the stage.
    enum eMode : int { XYZ = 0, Lab = 1 };

    using Evaluator = void (cConversion::*)(const uint16_t* in, uint16_t* out) const;

    /// No conversion: the stage passes its triple unchanged.
    cConversion() = default;

    /// Chooses the routine and computes matrix and offset. White points are
    /// the profiles' media white points, illuminants their header
    /// illuminants, black points those of black point detection; `absolute`
    /// selects the absolute colorimetric mapping (black points unused).
    void CalcEvaluator(bool absolute, eMode inMode, const sCIEXYZ& blackPointIn, const sCIEXYZ& whitePointIn,
                       const sCIEXYZ& illuminantIn, const mat33real_t& adaptationIn, eMode outMode,
                       const sCIEXYZ& blackPointOut, const sCIEXYZ& whitePointOut, const sCIEXYZ& illuminantOut,
                       const mat33real_t& adaptationOut, bool blackPointCompensation, float adaptationState);

    /// Matrix and offset of the relative or absolute mapping (identity and 0
    /// when neither mapping nor compensation applies).
    static void FromXYZRelLUT(bool absolute, const sCIEXYZ& blackPointIn, const sCIEXYZ& whitePointIn,
                              const sCIEXYZ& illuminantIn, const mat33real_t& adaptationIn,
                              const sCIEXYZ& blackPointOut, const sCIEXYZ& whitePointOut,
                              const sCIEXYZ& illuminantOut, const mat33real_t& adaptationOut,
                              bool blackPointCompensation, float adaptationState, mat33real_t& matrix,
                              vec3real_t& offset);
    /// Lab input is converted to XYZ before the mapping, so its mapping is
    /// the XYZ one.
    static constexpr auto FromLabRelLUT = &FromXYZRelLUT;

    /// True when the stage changes its triple.
    bool IsSet() const { return m_evaluator != nullptr; }
    Evaluator Routine() const { return m_evaluator; }
    const mat33fixed_t& Matrix() const { return m_matrix; }
    const vec3fixed_t& Offset() const { return m_offset; }

    /// Runs the stage on one PCS triple; an unset stage copies it.
    void Eval(const uint16_t* in, uint16_t* out) const
    {
        if (m_evaluator) {
            (this->*m_evaluator)(in, out);
        } else {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }

    void XYZ2XYZ(const uint16_t* in, uint16_t* out) const;
    void XYZ2Lab(const uint16_t* in, uint16_t* out) const;
    void Lab2XYZ(const uint16_t* in, uint16_t* out) const;
    void Lab2XYZ2Lab(const uint16_t* in, uint16_t* out) const;

    void swap(cConversion& other) noexcept;

private:
    Evaluator m_evaluator = nullptr;
    mat33fixed_t m_matrix = mat33fixed_t::identity();
    vec3fixed_t m_offset;
};

} // namespace Tavil::CMM

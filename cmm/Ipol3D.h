#pragma once
// Interpolation of a colour lookup table (CLUT) grid of n points per input
// in integer arithmetic: 1 input linear, 3 inputs trilinear or tetrahedral,
// 4 to 8 inputs by slicing along the first input down to a tetrahedral cell.
// The grid is passed to every call; evaluation is const and reentrant.

#include <array>
#include <cstdint>

namespace Tavil::CMM {

class cIpol3D {
public:
    /// One evaluation routine: `inputs` values in, `outputs` values out.
    using Routine = void (cIpol3D::*)(const uint16_t* in, uint16_t* out, const uint16_t* grid) const;

    static constexpr int MaxChannels = 16;

    cIpol3D() = default;
    cIpol3D(int gridPoints, int inputs, int outputs, bool tetrahedral) { Set(gridPoints, inputs, outputs, tetrahedral); }

    /// Strides are stride[k] = outputs * gridPoints^k for k < inputs (0
    /// beyond), so the grid entry of node (i0, i1, ..., output j) lies at
    /// i0 * stride[inputs-1] + i1 * stride[inputs-2] + ... + j.
    /// Precondition: the grid size fits (see GridEntries).
    void Set(int gridPoints, int inputs, int outputs, bool tetrahedral);
    void swap(cIpol3D& other) noexcept;

    int GridPoints() const { return m_gridPoints; }
    int Inputs() const { return m_inputs; }
    int Outputs() const { return m_outputs; }
    int Domain() const { return m_domain; }
    int Stride(int k) const { return m_stride[k]; }
    bool Tetrahedral() const { return m_tetrahedral; }
    void SetTetrahedral(bool tetrahedral) { m_tetrahedral = tetrahedral; }

    /// gridPoints^inputs * outputs, or -1 when that exceeds `limit` (or the
    /// arguments are negative). Computed without overflow.
    static int64_t GridEntries(int gridPoints, int inputs, int outputs, int64_t limit);

    /// The routine for the current input count; null, with a critical
    /// diagnostic, for 2 or more than 8 inputs.
    Routine CalcEvaluator() const;

    /// Grid offset of the node that `in` lies on exactly, or -1.
    int PatchLUTIndex(const uint16_t* in, int inputs) const;

    void Eval1Input(const uint16_t* in, uint16_t* out, const uint16_t* grid) const;
    void Eval3Inputs(const uint16_t* in, uint16_t* out, const uint16_t* grid) const;
    void EvalTetrahedral16(const uint16_t* in, uint16_t* out, const uint16_t* grid) const;
    void Eval4Inputs(const uint16_t* in, uint16_t* out, const uint16_t* grid) const;
    void Eval5Inputs(const uint16_t* in, uint16_t* out, const uint16_t* grid) const;
    void Eval6Inputs(const uint16_t* in, uint16_t* out, const uint16_t* grid) const;
    void Eval7Inputs(const uint16_t* in, uint16_t* out, const uint16_t* grid) const;
    void Eval8Inputs(const uint16_t* in, uint16_t* out, const uint16_t* grid) const;

    /// Runs of pixels: pixel k reads in[k * inStride ...] and writes the
    /// outputs to out[k * outStride ...], exactly the values of Eval3Inputs,
    /// EvalTetrahedral16 and Eval4Inputs (Ipol3DRuns.cpp). Precondition: 3
    /// inputs (4 for Eval4InputsRun); the runs of in and out do not overlap.
    void Eval3InputsRun(const uint16_t* in, int inStride, uint16_t* out, int outStride, int count,
                        const uint16_t* grid) const;
    void EvalTetrahedral16Run(const uint16_t* in, int inStride, uint16_t* out, int outStride, int count,
                              const uint16_t* grid) const;
    void Eval4InputsRun(const uint16_t* in, int inStride, uint16_t* out, int outStride, int count,
                        const uint16_t* grid) const;

    /// The widest vectors the run forms use, for every table of the
    /// process: 8 pixels at once (AVX2, where the processor has it), 4
    /// (SSE2) or 1 (the scalar form). All give the same words; tests and
    /// benchmarks compare them. Returns the previous setting.
    static int SetRunLanes(int lanes);

    bool operator==(const cIpol3D&) const = default;

private:
    /// Cell of one input: lower node offset (in nodes), fraction, and whether
    /// the upper node differs from the lower one.
    struct Cell {
        int node;
        int fraction;
    };
    Cell locate(uint16_t v) const;
    /// The tetrahedron of a 3-input cell: grid offsets of its corners (the
    /// differences c_k = grid[plus_k] - grid[minus_k]) and the fractions.
    struct Tetrahedron {
        int c000, plus1, minus1, plus2, minus2, plus3, minus3;
        int rx, ry, rz;
    };
    Tetrahedron pickTetrahedron(const uint16_t* in) const;
    void evalTetrahedron(const Tetrahedron& t, uint16_t* out, const uint16_t* grid) const;
    /// Evaluates the last `inputs` inputs (>= 3) of a slice starting at grid;
    /// `cell` is the tetrahedron of the last three.
    void evalSlices(int inputs, const uint16_t* in, uint16_t* out, const uint16_t* grid,
                    const Tetrahedron& cell) const;
    void tetrahedral(const uint16_t* in, uint16_t* out, const uint16_t* grid) const;

    int m_gridPoints = 0;
    int m_inputs = 0;
    int m_outputs = 0;
    int m_domain = 0;
    std::array<int, 8> m_stride{};
    bool m_tetrahedral = false;
};

} // namespace Tavil::CMM

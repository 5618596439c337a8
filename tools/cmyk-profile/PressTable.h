#pragma once
// The press as a table: per-ink curves from tone value to grid coordinate,
// then a grid of media-relative Lab values over the four grid coordinates,
// interpolated exactly as the colour engine interpolates a four-input LUT
// (linear along cyan between two slices, tetrahedral over magenta, yellow
// and black). Lab that is multilinear in the grid coordinates is the
// Yule-Nielsen mixing law with n = 3 in each cell, so the table is a
// cellular press model in the form the profile stores.
// Plain values; the const members are reentrant.

#include "Colour.h"

#include <cstdint>
#include <vector>

namespace PressProfile {

/// A tone curve sampled as the profile stores it: 16-bit samples at equal
/// tone steps, linear between them.
class InkCurve {
public:
    static constexpr int Samples = 1024;

    InkCurve() = default;
    explicit InkCurve(std::vector<uint16_t> table) : m_table(std::move(table)) { }

    /// Grid coordinate 0..1 of a tone value; the slope by tone in `slope`.
    double Eval(double tone, double* slope = nullptr) const;
    const std::vector<uint16_t>& Table() const { return m_table; }

private:
    std::vector<uint16_t> m_table;
};

/// One interpolation: eight grid nodes (two slices of a tetrahedron) and
/// their weights.
struct TableWeights {
    int node[8];
    double weight[8];
};

class PressTable {
public:
    static constexpr int GridPoints = 9;
    static constexpr int Nodes = GridPoints * GridPoints * GridPoints * GridPoints;

    PressTable() = default;
    PressTable(std::array<InkCurve, 4> curves, std::vector<Lab> grid);

    /// Relative Lab of tone values; with `jacobian`, its derivatives by
    /// each tone value (columns C, M, Y, K).
    Lab Eval(const Cmyk& tones, std::array<Lab, 4>* jacobian = nullptr) const;
    TableWeights Weights(const Cmyk& tones) const;

    const std::array<InkCurve, 4>& Curves() const { return m_curves; }
    /// Nodes with the first ink slowest, as the engine's grid.
    const std::vector<Lab>& Grid() const { return m_grid; }

    static int NodeIndex(int c, int m, int y, int k)
    {
        return ((c * GridPoints + m) * GridPoints + y) * GridPoints + k;
    }

    /// Where one ink's tone value lies on the grid.
    struct Cell {
        int node;
        double fraction;
        double slope; ///< of the grid position by tone
    };

private:
    static constexpr int Stride[4] = {GridPoints * GridPoints * GridPoints, GridPoints* GridPoints, GridPoints, 1};
    struct Location {
        Cell cell[4];
        int order[3]; ///< M, Y, K (1..3) by falling fraction
        int corner[4]; ///< the tetrahedron's corners in the cyan-low slice
    };
    Location locateAll(const Cmyk& tones) const;

    std::array<InkCurve, 4> m_curves;
    std::vector<Lab> m_grid;
};

} // namespace PressProfile

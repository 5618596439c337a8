/*
 * Turns four ink tones into a Lab colour, or into the grid nodes and weights that make it up. Both
 * ways begin in locateAll, which sends each tone through its ink curve, finds the cell it falls in
 * and picks the tetrahedron. Eval then adds up edge differences from corner to corner and can
 * return derivatives as well; Weights expresses the same interpolation as eight node weights, so
 * the two must change together.
 */
#include "PressTable.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace PressProfile {

namespace {

using Cell = PressTable::Cell;

// The node stops at GridPoints - 2 so that node + 1 still lies on the grid: a curve value of 1
// gives position 8, hence node 7 with fraction 1. The slope is scaled to grid steps, the unit of
// the fraction.
Cell locate(const InkCurve& curve, double tone)
{
    double slope = 0.0;
    const double position = curve.Eval(tone, &slope) * (PressTable::GridPoints - 1);
    const int node = std::clamp(int(std::floor(position)), 0, PressTable::GridPoints - 2);
    return {node, position - node, slope * (PressTable::GridPoints - 1)};
}

Lab add(const Lab& a, const Lab& b, double f)
{
    return {a.L + f * b.L, a.a + f * b.a, a.b + f * b.b};
}

Lab minus(const Lab& a, const Lab& b)
{
    return {a.L - b.L, a.a - b.a, a.b - b.b};
}

Lab scaled(const Lab& a, double f)
{
    return {a.L * f, a.a * f, a.b * f};
}

} // namespace

double InkCurve::Eval(double tone, double* slope) const
{
    const int last = int(m_table.size()) - 1;
    const double position = std::clamp(tone, 0.0, 1.0) * last;
    // The index stops one before the last sample, so tone 1 reads the last pair with a remainder
    // of 1. The table needs at least two samples.
    const int i = std::min(int(position), last - 1);
    const double low = m_table[size_t(i)] / 65535.0, high = m_table[size_t(i) + 1] / 65535.0;
    if (slope)
        *slope = (high - low) * last;
    return low + (high - low) * (position - i);
}

PressTable::PressTable(std::array<InkCurve, 4> curves, std::vector<Lab> grid)
    : m_curves(std::move(curves)), m_grid(std::move(grid))
{
}

// The engine's tetrahedral cell: the fractions of M, Y and K sorted from
// largest to smallest say along which edges the path from the low to the
// high corner runs; cyan mixes two such slices.
PressTable::Location PressTable::locateAll(const Cmyk& tones) const
{
    Location at;
    for (int ink = 0; ink < 4; ++ink)
        at.cell[ink] = locate(m_curves[size_t(ink)], tones[size_t(ink)]);
    at.order[0] = 1, at.order[1] = 2, at.order[2] = 3;
    // Ties keep the engine's order (M before Y before K); either gives the same value.
    std::stable_sort(at.order, at.order + 3, [&](int a, int b) { return at.cell[a].fraction > at.cell[b].fraction; });
    at.corner[0] = NodeIndex(at.cell[0].node, at.cell[1].node, at.cell[2].node, at.cell[3].node);
    // Each step moves one node along the ink with the next smaller fraction. With fractions M 0.2,
    // Y 0.7, K 0.5 the order is Y, K, M, and the corners are n, n + 9, n + 10, n + 91.
    for (int step = 0; step < 3; ++step)
        at.corner[step + 1] = at.corner[step] + Stride[at.order[step]];
    return at;
}

TableWeights PressTable::Weights(const Cmyk& tones) const
{
    const Location at = locateAll(tones);
    const double f[3] = {at.cell[at.order[0]].fraction, at.cell[at.order[1]].fraction, at.cell[at.order[2]].fraction};
    // The falling order keeps these weights from going negative, and they add up to 1: fractions
    // 0.7, 0.4, 0.1 give 0.3, 0.3, 0.3, 0.1.
    const double tetra[4] = {1.0 - f[0], f[0] - f[1], f[1] - f[2], f[2]};
    const double c = at.cell[0].fraction;
    TableWeights w;
    for (int v = 0; v < 4; ++v) {
        w.node[v] = at.corner[v];
        w.weight[v] = tetra[v] * (1.0 - c);
        w.node[v + 4] = at.corner[v] + Stride[0];
        w.weight[v + 4] = tetra[v] * c;
    }
    return w;
}

Lab PressTable::Eval(const Cmyk& tones, std::array<Lab, 4>* jacobian) const
{
    const Location at = locateAll(tones);
    // Each slice: v0 + f0 (v1 - v0) + f1 (v2 - v1) + f2 (v3 - v2).
    Lab value[2], edge[2][3];
    for (int s = 0; s < 2; ++s) {
        const int offset = s * Stride[0];
        value[s] = m_grid[size_t(at.corner[0] + offset)];
        for (int step = 0; step < 3; ++step) {
            edge[s][step]
                = minus(m_grid[size_t(at.corner[step + 1] + offset)], m_grid[size_t(at.corner[step] + offset)]);
            value[s] = add(value[s], edge[s][step], at.cell[at.order[step]].fraction);
        }
    }
    const double c = at.cell[0].fraction;
    const Lab alongCyan = minus(value[1], value[0]);
    if (jacobian) {
        (*jacobian)[0] = scaled(alongCyan, at.cell[0].slope);
        // Each edge changes a single ink, so its Lab difference, mixed between the slices by the
        // cyan fraction, is the derivative by grid position; the curve's slope turns it into one
        // by tone.
        for (int step = 0; step < 3; ++step) {
            const int ink = at.order[step];
            (*jacobian)[size_t(ink)]
                = scaled(add(edge[0][step], minus(edge[1][step], edge[0][step]), c), at.cell[ink].slope);
        }
    }
    return add(value[0], alongCyan, c);
}

} // namespace PressProfile

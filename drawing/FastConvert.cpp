/*
 * Replaces the exact colour conversion by a blend of eight stored results. The first use fills one
 * process-wide table with exact conversions at 11 x 25 x 25 nodes. After that a lookup limits its
 * input, splits each coordinate into a cell index and a fraction, and blends the three channel
 * tables with the same weights.
 */
#include "drawing/FastConvert.h"

#include "drawing/LabColor.h"
#include "drawing/Rounding.h"

#include <array>

namespace FastConvert {
namespace {

constexpr int stepsL = 11;
constexpr int stepsAB = 25;
constexpr float gridStep = 10.0f;
constexpr float abOrigin = 120.0f;

struct Grid {
    // channel value at [L index][a index][b index]
    std::array<int, stepsL * stepsAB * stepsAB> r{}, g{}, b{};

    static int index(int iL, int ia, int ib) { return (iL * stepsAB + ia) * stepsAB + ib; }
};

Grid buildGrid()
{
    Grid grid;
    for (int iL = 0; iL < stepsL; ++iL)
        for (int ia = 0; ia < stepsAB; ++ia)
            for (int ib = 0; ib < stepsAB; ++ib) {
                // The literals 10 and 120 must agree with gridStep and abOrigin. The leading ::
                // selects the exact conversion; the plain name would find FastConvert::LABtoRGB,
                // which needs this very grid.
                const int i = Grid::index(iL, ia, ib);
                ::LABtoRGB(static_cast<float>(iL * 10), static_cast<float>(ia * 10 - 120),
                           static_cast<float>(ib * 10 - 120), grid.r[i], grid.g[i], grid.b[i]);
            }
    return grid;
}

const Grid& grid()
{
    // A function-local static is initialised once even when several threads arrive together; the
    // others wait until the table is full.
    static const Grid instance = buildGrid();
    return instance;
}

// v limited to lo..hi; NaN gives lo.
float limit(float v, float lo, float hi)
{
    return v > lo ? (v < hi ? v : hi) : lo;
}

int interpolate(const std::array<int, stepsL * stepsAB * stepsAB>& t, int iL, int ia, int ib, int jL, int ja,
                int jb, float fL, float fa, float fb)
{
    auto at = [&t](int l, int a, int b) { return static_cast<float>(t[Grid::index(l, a, b)]); };
    const float lowL = (1.0f - fa) * ((1.0f - fb) * at(iL, ia, ib) + fb * at(iL, ia, jb))
        + fa * ((1.0f - fb) * at(iL, ja, ib) + fb * at(iL, ja, jb));
    const float highL = (1.0f - fa) * ((1.0f - fb) * at(jL, ia, ib) + fb * at(jL, ia, jb))
        + fa * ((1.0f - fb) * at(jL, ja, ib) + fb * at(jL, ja, jb));
    return Int((1.0f - fL) * lowL + fL * highL);
}

} // namespace

void initFastConvertTables()
{
    grid();
}

void LABtoRGB(float L, float a, float b, int& r, int& g, int& bOut)
{
    const Grid& table = grid();
    const float sL = limit(L, 0.0f, 100.0f) / gridStep;
    const float sa = (limit(a, -abOrigin, abOrigin) + abOrigin) / gridStep;
    const float sb = (limit(b, -abOrigin, abOrigin) + abOrigin) / gridStep;
    // The limited values are never negative, so the cast rounds down: a = -35 gives sa = 8.5, ia =
    // 8 and fa = 0.5, halfway between the nodes -40 and -30.
    const int iL = static_cast<int>(sL);
    const int ia = static_cast<int>(sa);
    const int ib = static_cast<int>(sb);
    const float fL = sL - static_cast<float>(iL);
    const float fa = sa - static_cast<float>(ia);
    const float fb = sb - static_cast<float>(ib);
    // At the top end the upper neighbour stays on the last node: L = 100 gives iL = 10 and fL = 0,
    // and jL = 11 would lie outside the table.
    const int jL = iL + 1 < stepsL ? iL + 1 : stepsL - 1;
    const int ja = ia + 1 < stepsAB ? ia + 1 : stepsAB - 1;
    const int jb = ib + 1 < stepsAB ? ib + 1 : stepsAB - 1;
    r = interpolate(table.r, iL, ia, ib, jL, ja, jb, fL, fa, fb);
    g = interpolate(table.g, iL, ia, ib, jL, ja, jb, fL, fa, fb);
    bOut = interpolate(table.b, iL, ia, ib, jL, ja, jb, fL, fa, fb);
}

} // namespace FastConvert

// The tone curve's 65536-entry table, which the development panel samples
// after every edit of the curve: a six-point natural spline through
// fillCurveTable, and the same table as floats the way GetCurve hands it out,
// against a memcpy of the float table, measured in the same run.

#include "BenchTiming.h"

#include "appframework/ToneCurveTable.h"

#include <cstring>
#include <vector>

int main()
{
    using Tavil::GUI::CurvePoint;
    const std::vector<CurvePoint> points = {{0, 0}, {0.1f, 0.05f}, {0.3f, 0.35f}, {0.6f, 0.7f}, {0.85f, 0.9f}, {1, 1}};
    constexpr int n = 65536;
    std::vector<unsigned short> table;
    std::vector<float> floats(n), copy(n);
    const int runs = 200;

    const double baseline = Bench::bestMilliseconds(runs, [&] {
        std::memcpy(copy.data(), floats.data(), n * sizeof(float));
        Bench::keep(copy.data());
    });
    const double words = Bench::bestMilliseconds(runs, [&] {
        Tavil::GUI::fillCurveTable(points, table, n, n);
        Bench::keep(table.data());
    });
    const double asFloats = Bench::bestMilliseconds(runs, [&] {
        Tavil::GUI::fillCurveTable(points, table, n, n);
        for (int i = 0; i < n; ++i)
            floats[i] = static_cast<float>(table[i]) / static_cast<float>(n);
        Bench::keep(floats.data());
    });
    Bench::report("16-bit table, 65536 entries", words, "memcpy", baseline);
    Bench::report("float table, 65536 entries", asFloats, "memcpy", baseline);
    return 0;
}

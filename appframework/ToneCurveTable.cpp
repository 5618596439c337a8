#include "ToneCurveTable.h"

#include <algorithm>
#include <cmath>

namespace Tavil::GUI {

namespace {

float finiteOrZero(float v)
{
    return std::isnan(v) ? 0.0f : v;
}

// Sorted by x with equal x merged: the spline divides by the distance between
// neighbours, so a dragged point lying on or beyond its neighbour must not
// reach it as a zero or negative step.
std::vector<CurvePoint> splinePoints(const std::vector<CurvePoint>& points)
{
    std::vector<CurvePoint> sorted;
    sorted.reserve(points.size());
    for (const CurvePoint& p : points)
        sorted.emplace_back(finiteOrZero(p.x), finiteOrZero(p.y));
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
    std::vector<CurvePoint> merged;
    merged.reserve(sorted.size());
    for (const CurvePoint& p : sorted) {
        if (!merged.empty() && merged.back().x == p.x)
            merged.back() = p;
        else
            merged.push_back(p);
    }
    return merged;
}

// Rounds half away from zero into [lo, hi]; infinities and huge values from
// a nearly vertical spline end at the bounds instead of an undefined int.
int roundClamped(float v, int lo, int hi)
{
    const float r = std::round(v);
    if (!(r >= static_cast<float>(lo)))
        return lo;
    if (r >= static_cast<float>(hi))
        return hi;
    return static_cast<int>(r);
}

// Natural spline: second derivatives 0 at both ends, the interior ones from the
// tridiagonal system, solved by forward elimination and back substitution.
std::vector<float> secondDerivatives(const std::vector<CurvePoint>& p)
{
    const std::size_t n = p.size();
    std::vector<float> s(n, 0.0f);
    if (n < 3)
        return s;
    std::vector<float> diag(n, 0.0f), rhs(n, 0.0f);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const float h0 = p[i].x - p[i - 1].x;
        const float h1 = p[i + 1].x - p[i].x;
        diag[i] = (p[i + 1].x - p[i - 1].x) / 3.0f;
        rhs[i] = (p[i + 1].y - p[i].y) / h1 - (p[i].y - p[i - 1].y) / h0;
    }
    for (std::size_t i = 2; i + 1 < n; ++i) {
        const float lower = (p[i].x - p[i - 1].x) / 6.0f; // also the upper of row i - 1
        const float m = lower / diag[i - 1];
        diag[i] -= m * lower;
        rhs[i] -= m * rhs[i - 1];
    }
    for (std::size_t i = n - 2; i >= 1; --i) {
        const float upper = (p[i + 1].x - p[i].x) / 6.0f;
        s[i] = (rhs[i] - upper * s[i + 1]) / diag[i];
    }
    return s;
}

} // namespace

void computeCurveTable(const std::vector<CurvePoint>& points, int size, int range,
                       void (*out)(void* context, int index, int value), void* context)
{
    if (size <= 0 || range <= 0)
        return;
    const std::vector<CurvePoint> p = splinePoints(points);
    if (p.empty())
        return;
    const int top = range - 1;
    const float last = static_cast<float>(size - 1);
    const float n = static_cast<float>(size);
    // Columns of points far outside [0, 1] are kept just outside the table so
    // that loops over them stay short.
    auto column = [&](float x) { return roundClamped(last * x, -1, size); };
    auto height = [&](float y) { return roundClamped(last * y, 0, top); };
    auto put = [&](int j, int v) {
        if (j >= 0 && j < size)
            out(context, j, std::clamp(v, 0, top));
    };

    const std::size_t count = p.size();
    const int firstColumn = column(p.front().x);
    const int lastColumn = column(p.back().x);
    for (int j = 0; j <= std::min(firstColumn, size - 1); ++j)
        put(j, height(p.front().y));
    for (int j = std::max(lastColumn, 0); j < size; ++j)
        put(j, height(p.back().y));
    if (count < 2)
        return;

    if (count == 2) {
        const int v0 = height(p[0].y), v1 = height(p[1].y);
        const int span = lastColumn - firstColumn;
        for (int j = std::max(firstColumn, 0); j < std::min(lastColumn, size); ++j)
            put(j, v0 + roundClamped(static_cast<float>(j - firstColumn) * static_cast<float>(v1 - v0) /
                                         static_cast<float>(span),
                                     -range, range));
        return;
    }

    const std::vector<float> s = secondDerivatives(p);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const float h = p[i + 1].x - p[i].x;
        const int from = std::max(column(p[i].x), 0);
        const int to = std::min(column(p[i + 1].x), size);
        for (int j = from; j < to; ++j) {
            const float t = static_cast<float>(j) / n;
            const float a = t - p[i].x;
            const float b = p[i + 1].x - t;
            const float value = (s[i + 1] * a * a * a + s[i] * b * b * b + (6.0f * p[i].y - h * h * s[i]) * b +
                                 (6.0f * p[i + 1].y - h * h * s[i + 1]) * a) /
                                (6.0f * h);
            put(j, roundClamped(value * n, 0, top));
        }
    }
}

void fillCurveTable(const std::vector<CurvePoint>& points, std::vector<unsigned short>& table, int size, int range)
{
    if (size <= 0)
        return;
    table.resize(static_cast<std::size_t>(size));
    computeCurveTable(
        points, size, range,
        [](void* context, int index, int value) {
            (*static_cast<std::vector<unsigned short>*>(context))[static_cast<std::size_t>(index)] =
                static_cast<unsigned short>(value);
        },
        &table);
}

} // namespace Tavil::GUI

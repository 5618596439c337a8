#pragma once
// The tone-curve table: a natural cubic spline through control points,
// sampled into N integer entries. Single precision throughout, as the
// editor's tables have always been computed.

#include "core/Point.h"

#include <vector>

namespace Tavil::GUI {

using CurvePoint = Tavil::Detail::PointT<float>;

/// Samples the curve through `points` into `size` entries, each clamped to
/// [0, range - 1], and hands entry j to `out(j, value)`. The points may come in
/// any order, with repeated x or NaN: the spline is built from them sorted by
/// x, points of equal x merged (the last one set wins) and NaN taken as 0.
/// Nothing is written when size <= 0 or range <= 0.
void computeCurveTable(const std::vector<CurvePoint>& points, int size, int range,
                       void (*out)(void* context, int index, int value), void* context);

/// computeCurveTable into a 16-bit table of `size` entries (resized to fit).
void fillCurveTable(const std::vector<CurvePoint>& points, std::vector<unsigned short>& table, int size,
                    int range);

} // namespace Tavil::GUI

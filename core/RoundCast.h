#pragma once
// Rounding of coordinates to int with halves away from zero.

#include "core/Point.h"
#include "core/Rect.h"

#include <concepts>

namespace Tavil {

/// trunc(v + 0.5) for v >= 0, trunc(v - 0.5) below: 2.5 -> 3, -2.5 -> -3,
/// -0.4 -> 0. The value must fit an int.
template <std::floating_point From>
constexpr int round_cast(From v)
{
    return v >= From(0) ? static_cast<int>(v + From(0.5)) : static_cast<int>(v - From(0.5));
}

template <std::floating_point From>
constexpr Detail::PointT<int> round_cast(const Detail::PointT<From>& p)
{
    return Detail::PointT<int>(round_cast(p.x), round_cast(p.y));
}

template <std::floating_point From>
constexpr Detail::SizeT<int> round_cast(const Detail::SizeT<From>& s)
{
    return Detail::SizeT<int>(round_cast(s.width), round_cast(s.height));
}

template <std::floating_point From>
constexpr Detail::RectT<int> round_cast(const Detail::RectT<From>& r)
{
    return Detail::RectT<int>(round_cast(r.x0), round_cast(r.y0), round_cast(r.x1), round_cast(r.y1));
}

} // namespace Tavil

#pragma once
// Plane geometry of the decorations: lengths, the foot of a point on a
// line, and axis-aligned boxes of transformed rectangles.

#include "core/AffineTransform.h"
#include "core/Point.h"
#include "core/Rect.h"

#include <algorithm>
#include <cmath>

namespace Tavil::GPU {

/// √(x² + y²), the root taken in single precision.
template <class T>
T Magnitude(const Detail::PointT<T>& p)
{
    return static_cast<T>(std::sqrt(static_cast<float>(p.x * p.x + p.y * p.y)));
}

template <class T>
Detail::PointT<T> Normalize(const Detail::PointT<T>& p)
{
    const T m = Magnitude(p);
    return m == 0 ? Detail::PointT<T>(0, 0) : Detail::PointT<T>(p.x / m, p.y / m);
}

template <class T>
T Distance(const Detail::PointT<T>& a, const Detail::PointT<T>& b)
{
    return Magnitude(Detail::PointT<T>(b.x - a.x, b.y - a.y));
}

/// The foot of p on the infinite line through a and b (a when a == b).
template <class T>
Detail::PointT<T> GetClosestPoint(const Detail::PointT<T>& a, const Detail::PointT<T>& b, const Detail::PointT<T>& p)
{
    const Detail::PointT<T> d = Normalize(Detail::PointT<T>(b.x - a.x, b.y - a.y));
    const T t = (p.x - a.x) * d.x + (p.y - a.y) * d.y;
    return Detail::PointT<T>(a.x + d.x * t, a.y + d.y * t);
}

template <class T>
T GetClosestPointDistance(const Detail::PointT<T>& a, const Detail::PointT<T>& b, const Detail::PointT<T>& p)
{
    return Distance(GetClosestPoint(a, b, p), p);
}

/// The axis-aligned box of four corners.
template <class T>
Detail::RectT<T> OBB2AABB(const Detail::PointT<T> corners[4])
{
    Detail::RectT<T> r(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
    for (int i = 1; i < 4; ++i) {
        r.x0 = std::min(r.x0, corners[i].x);
        r.y0 = std::min(r.y0, corners[i].y);
        r.x1 = std::max(r.x1, corners[i].x);
        r.y1 = std::max(r.y1, corners[i].y);
    }
    return r;
}

/// The box around a rectangle mapped by the transform.
inline Detail::RectT<double> TransformRect2AABB(const tAffineTransform<double>& t, const Detail::RectT<double>& r)
{
    const Detail::PointT<double> c[4] = {t.map(r.x0, r.y0), t.map(r.x1, r.y0), t.map(r.x1, r.y1), t.map(r.x0, r.y1)};
    return OBB2AABB(c);
}

/// As above, the corners truncated toward zero.
inline Detail::RectT<int> TransformRect2AABB(const tAffineTransform<double>& t, const Detail::RectT<int>& r)
{
    const Detail::RectT<double> d = TransformRect2AABB(t, Detail::RectT<double>(r.x0, r.y0, r.x1, r.y1));
    return Detail::RectT<int>(static_cast<int>(d.x0), static_cast<int>(d.y0), static_cast<int>(d.x1),
                              static_cast<int>(d.y1));
}

} // namespace Tavil::GPU

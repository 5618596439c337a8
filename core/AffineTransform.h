#pragma once
// 3 x 3 affine transform in the row-vector convention.

#include "core/Point.h"

#include <cmath>

namespace Tavil {

/// A point (x, y) maps to (x*m00 + y*m10 + m20, x*m01 + y*m11 + m21): the
/// translation sits in the third row. Starts as the identity; a plain value.
/// Composition puts the new step before the current mapping (multiply,
/// rotate, scale, translate all left-multiply).
template <typename T>
class tAffineTransform {
public:
    T m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    /// Rotation by `angle` degrees: [[c, s, 0], [-s, c, 0], [0, 0, 1]].
    void set_rotate(T angle)
    {
        // pi/180 as held in single precision; results are bit-exact with it.
        const T a = angle * T(0.01745329238474369);
        const T c = std::cos(a);
        const T s = std::sin(a);
        *this = tAffineTransform();
        m[0][0] = c;
        m[0][1] = s;
        m[1][0] = -s;
        m[1][1] = c;
    }

    /// m = t * m: with row vectors, t acts before the old mapping.
    tAffineTransform& multiply(const tAffineTransform& t)
    {
        T r[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r[i][j] = t.m[i][0] * m[0][j] + t.m[i][1] * m[1][j] + t.m[i][2] * m[2][j];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] = r[i][j];
        return *this;
    }

    tAffineTransform& rotate(T angle)
    {
        tAffineTransform r;
        r.set_rotate(angle);
        return multiply(r);
    }
    tAffineTransform& scale(T sx, T sy)
    {
        tAffineTransform s;
        s.m[0][0] = sx;
        s.m[1][1] = sy;
        return multiply(s);
    }
    tAffineTransform& translate(T dx, T dy)
    {
        tAffineTransform t;
        t.m[2][0] = dx;
        t.m[2][1] = dy;
        return multiply(t);
    }

    /// Replaces m by its inverse (adjugate over determinant). A singular
    /// matrix gives non-finite entries; callers check finiteness if needed.
    tAffineTransform& invert()
    {
        const T c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
        const T c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
        const T c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
        const T det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
        T adj[3][3];
        adj[0][0] = c00;
        adj[1][0] = c01;
        adj[2][0] = c02;
        adj[0][1] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
        adj[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
        adj[2][1] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
        adj[0][2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
        adj[1][2] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
        adj[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] = adj[i][j] / det;
        return *this;
    }

    /// Length of the image of the unit x vector.
    T getScale() const { return std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1]); }
    /// Lengths of the images of the unit x and unit y vectors.
    void getScaleXY(T& sx, T& sy) const
    {
        sx = getScale();
        sy = std::sqrt(m[1][0] * m[1][0] + m[1][1] * m[1][1]);
    }

    /// The image of the point (x, y).
    Detail::PointT<T> map(T x, T y) const
    {
        return Detail::PointT<T>(x * m[0][0] + y * m[1][0] + m[2][0], x * m[0][1] + y * m[1][1] + m[2][1]);
    }
    Detail::PointT<T> map(const Detail::PointT<T>& p) const { return map(p.x, p.y); }
};

} // namespace Tavil

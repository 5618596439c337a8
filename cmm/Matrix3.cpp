/*
 * Does the 3x3 float arithmetic behind colour matrices and small linear systems. Products build
 * their result in a fresh object, so an operand may also be the destination. Inversion reduces a
 * copy of the matrix and reports a singular one through its return value, and solving is built on
 * it. A caller must check that value before using the result.
 */
#include "cmm/Matrix3.h"

#include "cmm/Fixed1516.h"

#include <cmath>
#include <utility>

namespace Tavil::CMM {

mat33real_t::mat33real_t(const mat33fixed_t& fixed)
{
    // 16.16 fixed point to float: 98304 becomes 1.5.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = float(fixed[i][j]) / 65536.0f;
}

mat33real_t mat33real_t::identity()
{
    return diagonal(1.0f, 1.0f, 1.0f);
}

mat33real_t mat33real_t::diagonal(float a, float b, float c)
{
    return {{a, 0.0f, 0.0f}, {0.0f, b, 0.0f}, {0.0f, 0.0f, c}};
}

mat33real_t& mat33real_t::SetIdentity()
{
    *this = identity();
    return *this;
}

vec3real_t mat33real_t::operator*(const vec3real_t& x) const
{
    vec3real_t r;
    for (int i = 0; i < 3; ++i)
        r[i] = m[i][0] * x[0] + m[i][1] * x[1] + m[i][2] * x[2];
    return r;
}

// Applied to a column vector, the product has the effect of b first and then this matrix.
mat33real_t mat33real_t::operator*(const mat33real_t& b) const
{
    mat33real_t r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = m[i][0] * b[0][j] + m[i][1] * b[1][j] + m[i][2] * b[2][j];
    return r;
}

bool mat33real_t::IsEqual(const mat33real_t& other, float tolerance) const
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!(std::fabs(m[i][j] - other[i][j]) <= tolerance))
                return false;
    return true;
}

bool mat33real_t::IsIdentity(float tolerance) const
{
    return IsEqual(identity(), tolerance);
}

// Gauss-Jordan elimination: the row steps that turn a into the identity turn result into the
// inverse. On false, result holds a half-finished state.
bool mat33real_t::InverseTo(mat33real_t& result) const
{
    mat33real_t a = *this;
    result.SetIdentity();
    for (int c = 0; c < 3; ++c) {
        // Taking the largest remaining element of the column limits rounding errors and copes with
        // a zero on the diagonal, as in {0, 2, 0}, {4, 0, 0}, {0, 0, 1}.
        int pivotRow = c;
        for (int r = c + 1; r < 3; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivotRow][c]))
                pivotRow = r;
        std::swap(a[c], a[pivotRow]);
        // Each row step must be repeated on result, or it no longer matches a.
        std::swap(result[c], result[pivotRow]);
        const float pivot = a[c][c];
        if (pivot == 0.0f)
            return false;
        for (int j = 0; j < 3; ++j) {
            a[c][j] /= pivot;
            result[c][j] /= pivot;
        }
        for (int r = 0; r < 3; ++r) {
            if (r == c)
                continue;
            // Saved first, because the loop below changes a[r][c] itself.
            const float f = a[r][c];
            for (int j = 0; j < 3; ++j) {
                result[r][j] -= f * result[c][j];
                a[r][j] -= f * a[c][j];
            }
        }
    }
    return true;
}

// On false, x keeps its old value.
bool mat33real_t::solve(vec3real_t& x, const vec3real_t& b) const
{
    mat33real_t inverse;
    if (!InverseTo(inverse))
        return false;
    x = inverse * b;
    return true;
}

} // namespace Tavil::CMM

#pragma once
// Single-precision 3x3 matrices and 3-vectors of the colour engine: colorants,
// chromatic adaptation, PCS conversion matrices, Newton steps. Plain values;
// every operation is reentrant.

#include <array>

namespace Tavil::CMM {

struct mat33fixed_t;

struct vec3real_t {
    std::array<float, 3> v{0.0f, 0.0f, 0.0f};

    vec3real_t() = default;
    vec3real_t(float x, float y, float z) : v{x, y, z} {}

    float& operator[](int i) { return v[i]; }
    float operator[](int i) const { return v[i]; }

    vec3real_t operator-(const vec3real_t& o) const { return {v[0] - o[0], v[1] - o[1], v[2] - o[2]}; }
    vec3real_t operator*(float f) const { return {v[0] * f, v[1] * f, v[2] * f}; }
    bool operator==(const vec3real_t&) const = default;
};

/// Row-major: m[row][column].
struct mat33real_t {
    std::array<vec3real_t, 3> m{};

    mat33real_t() = default;
    mat33real_t(const vec3real_t& r0, const vec3real_t& r1, const vec3real_t& r2) : m{r0, r1, r2} {}
    /// Each element is the fixed-point word / 65536.
    explicit mat33real_t(const mat33fixed_t& fixed);

    static mat33real_t identity();
    static mat33real_t diagonal(float a, float b, float c);

    vec3real_t& operator[](int row) { return m[row]; }
    const vec3real_t& operator[](int row) const { return m[row]; }

    mat33real_t& SetIdentity();

    vec3real_t operator*(const vec3real_t& x) const;
    mat33real_t operator*(const mat33real_t& b) const;

    /// Every |a_ij - b_ij| <= tolerance.
    bool IsEqual(const mat33real_t& other, float tolerance) const;
    bool IsIdentity(float tolerance) const;

    /// Gauss-Jordan elimination with partial pivoting. False for a singular
    /// matrix; the result is then unusable.
    bool InverseTo(mat33real_t& result) const;
    /// x = inverse * b; false when the matrix is singular.
    bool solve(vec3real_t& x, const vec3real_t& b) const;

    bool operator==(const mat33real_t&) const = default;
};

} // namespace Tavil::CMM

#pragma once
// Points and sizes: plain coordinate pairs in element units (x right, y down).

#include <QPoint>
#include <QSize>

#include <concepts>
#include <utility>

namespace Tavil::Detail {

/// A point {x, y}. Used with int, float and double.
template <typename T>
struct PointT {
    T x{};
    T y{};

    constexpr PointT() = default;
    constexpr PointT(T px, T py) : x(px), y(py) {}
    /// From the toolkit's point, read through its accessors.
    PointT(const QPoint& p) requires(std::same_as<T, int> || std::same_as<T, double>)
        : x(p.x()), y(p.y())
    {
    }

    /// Both coordinates divided by a scalar, computed as T / U and stored as T:
    /// int by int truncates toward zero, float by int gives float quotients.
    template <typename U>
    constexpr PointT operator/(U divisor) const
    {
        return PointT(static_cast<T>(x / divisor), static_cast<T>(y / divisor));
    }
    /// Coordinate by coordinate division.
    constexpr PointT operator/(const PointT& divisor) const
    {
        return PointT(x / divisor.x, y / divisor.y);
    }
    constexpr PointT operator+(const PointT& o) const { return PointT(x + o.x, y + o.y); }
    constexpr PointT operator-(const PointT& o) const { return PointT(x - o.x, y - o.y); }
    constexpr PointT& operator+=(const PointT& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr PointT& operator-=(const PointT& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    /// Exact comparison, coordinate by coordinate (no fuzzy compare).
    constexpr bool operator==(const PointT&) const = default;

    constexpr void swap(PointT& o) noexcept
    {
        std::swap(x, o.x);
        std::swap(y, o.y);
    }
};

/// A size {width, height}. Used with int and double.
template <typename T>
struct SizeT {
    T width{};
    T height{};

    constexpr SizeT() = default;
    constexpr SizeT(T w, T h) : width(w), height(h) {}
    /// From the toolkit's size, read through its accessors.
    SizeT(const QSize& s) requires(std::same_as<T, int> || std::same_as<T, double>)
        : width(s.width()), height(s.height())
    {
    }

    /// True when either dimension is zero or negative.
    constexpr bool isEmpty() const { return !(width > 0 && height > 0); }

    template <typename U>
    constexpr SizeT operator/(U divisor) const
    {
        return SizeT(static_cast<T>(width / divisor), static_cast<T>(height / divisor));
    }
    constexpr bool operator==(const SizeT&) const = default;

    constexpr void swap(SizeT& o) noexcept
    {
        std::swap(width, o.width);
        std::swap(height, o.height);
    }
};

template <typename T>
constexpr void swap(PointT<T>& a, PointT<T>& b) noexcept
{
    a.swap(b);
}
template <typename T>
constexpr void swap(SizeT<T>& a, SizeT<T>& b) noexcept
{
    a.swap(b);
}

} // namespace Tavil::Detail

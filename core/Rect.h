#pragma once
// Half-open rectangles: a rect covers x0 <= x < x1, y0 <= y < y1.

#include "core/Point.h"

#include <QRect>

#include <algorithm>
#include <concepts>
#include <utility>

namespace Tavil::Detail {

/// A half-open rectangle given by two corners. Empty when x0 >= x1 or
/// y0 >= y1. Used with int, float and double. A plain value: no checks,
/// no normalisation unless asked for.
template <typename T>
struct RectT {
    T x0{};
    T y0{};
    T x1{};
    T y1{};

    constexpr RectT() = default;
    constexpr RectT(T ax0, T ay0, T ax1, T ay1) : x0(ax0), y0(ay0), x1(ax1), y1(ay1) {}
    constexpr RectT(const PointT<T>& topLeft, const SizeT<T>& size)
        : x0(topLeft.x), y0(topLeft.y), x1(topLeft.x + size.width), y1(topLeft.y + size.height)
    {
    }
    /// From the toolkit's inclusive rect: right and bottom are the last
    /// covered cells, so they move one past.
    RectT(const QRect& r) requires std::same_as<T, int>
        : x0(r.left()), y0(r.top()), x1(r.right() + 1), y1(r.bottom() + 1)
    {
    }
    operator QRect() const requires std::same_as<T, int>
    {
        return QRect(x0, y0, x1 - x0, y1 - y0);
    }

    constexpr T width() const { return x1 - x0; }
    constexpr T height() const { return y1 - y0; }
    constexpr SizeT<T> size() const { return SizeT<T>(width(), height()); }
    constexpr PointT<T> topLeft() const { return PointT<T>(x0, y0); }
    constexpr bool isEmpty() const { return !(x0 < x1 && y0 < y1); }

    /// True when the cell (x, y) lies inside.
    constexpr bool contains(T x, T y) const { return x0 <= x && x < x1 && y0 <= y && y < y1; }
    /// True when every cell of `inner` lies inside (corner test, both assumed non-empty).
    constexpr bool contains(const RectT& inner) const
    {
        return x0 <= inner.x0 && y0 <= inner.y0 && inner.x1 <= x1 && inner.y1 <= y1;
    }
    /// Strict overlap: the two rects share at least one cell.
    constexpr bool overlaps(const RectT& o) const
    {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }

    /// Swaps x0 with x1 when x1 < x0, and y0 with y1 when y1 < y0.
    constexpr void normalize()
    {
        if (x1 < x0)
            std::swap(x0, x1);
        if (y1 < y0)
            std::swap(y0, y1);
    }

    /// Midpoint; integer division for int.
    constexpr PointT<T> center() const { return PointT<T>((x0 + x1) / 2, (y0 + y1) / 2); }

    /// Bounding union. Empty operands get no special treatment: callers that
    /// may hold an empty rect skip it themselves.
    constexpr RectT& operator|=(const RectT& o)
    {
        x0 = std::min(x0, o.x0);
        y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1);
        y1 = std::max(y1, o.y1);
        return *this;
    }
    /// Intersection; the result may be empty (and then need not be normalised).
    constexpr RectT& operator&=(const RectT& o)
    {
        x0 = std::max(x0, o.x0);
        y0 = std::max(y0, o.y0);
        x1 = std::min(x1, o.x1);
        y1 = std::min(y1, o.y1);
        return *this;
    }
    /// Intersection with a double rect whose coordinates are first
    /// truncated toward zero.
    constexpr RectT& operator&=(const RectT<double>& o) requires std::same_as<T, int>
    {
        return *this &= RectT(static_cast<int>(o.x0), static_cast<int>(o.y0),
                              static_cast<int>(o.x1), static_cast<int>(o.y1));
    }
    friend constexpr RectT operator|(RectT a, const RectT& b) { return a |= b; }
    friend constexpr RectT operator&(RectT a, const RectT& b) { return a &= b; }

    constexpr bool operator==(const RectT&) const = default;

    /// Writes to out the pieces of this rect outside `other` (at most four:
    /// top band, left piece, right piece, bottom band) and returns their count.
    /// Gives 0 when this rect or `other` is empty, or when they are equal
    /// (an empty `other` yields nothing, not this rect: splitters rely on it
    /// to stop), and this rect alone when the two do not overlap.
    constexpr int subtract(const RectT& other, RectT out[4]) const
    {
        if (isEmpty() || other.isEmpty() || *this == other)
            return 0;
        if (!overlaps(other)) {
            out[0] = *this;
            return 1;
        }
        return piecesOutside(*this, *this & other, out);
    }

    /// The pieces of `outer` outside `inner`, which lies inside `outer`, in
    /// the order top band, left piece, right piece, bottom band; each piece
    /// is written only when not empty. Returns the count (0 to 4).
    static constexpr int piecesOutside(const RectT& outer, const RectT& inner, RectT out[4])
    {
        int n = 0;
        if (inner.y0 != outer.y0)
            out[n++] = RectT(outer.x0, outer.y0, outer.x1, inner.y0);
        if (inner.x0 != outer.x0)
            out[n++] = RectT(outer.x0, inner.y0, inner.x0, inner.y1);
        if (inner.x1 != outer.x1)
            out[n++] = RectT(inner.x1, inner.y0, outer.x1, inner.y1);
        if (inner.y1 != outer.y1)
            out[n++] = RectT(outer.x0, inner.y1, outer.x1, outer.y1);
        return n;
    }

    constexpr void swap(RectT& o) noexcept
    {
        std::swap(x0, o.x0);
        std::swap(y0, o.y0);
        std::swap(x1, o.x1);
        std::swap(y1, o.y1);
    }

    /// Walks the cells of a rect row by row, left to right:
    ///   for (RectT<int>::iterator it(r); it; ++it) use(it.x(), it.y());
    /// An empty rect yields no cells.
    class iterator {
    public:
        constexpr explicit iterator(const RectT& r)
            : m_x(r.x0), m_y(r.isEmpty() ? r.y1 : r.y0), m_x0(r.x0), m_y0(r.y0), m_x1(r.x1), m_y1(r.y1)
        {
        }
        constexpr explicit operator bool() const { return m_y < m_y1; }
        constexpr T x() const { return m_x; }
        constexpr T y() const { return m_y; }
        constexpr PointT<T> operator*() const { return PointT<T>(m_x, m_y); }
        constexpr iterator& operator++()
        {
            if (++m_x >= m_x1) {
                m_x = m_x0;
                ++m_y;
            }
            return *this;
        }

    private:
        T m_x;
        T m_y;
        T m_x0;
        T m_y0;
        T m_x1;
        T m_y1;
    };
};

template <typename T>
constexpr void swap(RectT<T>& a, RectT<T>& b) noexcept
{
    a.swap(b);
}

} // namespace Tavil::Detail

#pragma once
// Arithmetic of square grids of cells: storage tiles, texture nodes.

#include "core/Point.h"
#include "core/Rect.h"

namespace Tavil::DataStorage {

/// A grid of N x N-element cells (W = H = N, a power of two). Coordinates
/// are element or cell indices; the element side must not be negative
/// (divisions are unsigned).
template <unsigned W, unsigned H>
struct tGrid {
    static_assert(W == H, "only square cells are used");
    static_assert(W != 0 && (W & (W - 1)) == 0, "cell size must be a power of two");

    static constexpr int N = static_cast<int>(W);

    /// Cells needed to cover an image of `size` elements.
    static constexpr Detail::SizeT<int> CalcGridSize(const Detail::SizeT<int>& size)
    {
        return Detail::SizeT<int>((size.width + N - 1) / N, (size.height + N - 1) / N);
    }

    /// The cell holding element (x, y).
    static constexpr Detail::PointT<int> ElementCoord2Node(int x, int y)
    {
        return Detail::PointT<int>(static_cast<int>(static_cast<unsigned>(x) / W),
                                   static_cast<int>(static_cast<unsigned>(y) / H));
    }

    /// The cell rect covering an element rect.
    static constexpr Detail::RectT<int> ElementRect2Nodes(const Detail::RectT<int>& r)
    {
        const Detail::PointT<int> first = ElementCoord2Node(r.x0, r.y0);
        const Detail::PointT<int> last = ElementCoord2Node(r.x1 + N - 1, r.y1 + N - 1);
        return Detail::RectT<int>(first.x, first.y, last.x, last.y);
    }

    /// The element rect of cell (nx, ny).
    static constexpr Detail::RectT<int> Node2ElementRect(int nx, int ny)
    {
        return Detail::RectT<int>(nx * N, ny * N, nx * N + N, ny * N + N);
    }

    /// The rect widened outward to cell boundaries.
    static constexpr Detail::RectT<int> AlignedRect(const Detail::RectT<int>& r)
    {
        constexpr int mask = ~(N - 1);
        return Detail::RectT<int>(r.x0 & mask, r.y0 & mask, (r.x1 + N - 1) & mask, (r.y1 + N - 1) & mask);
    }

    /// (x0 / f, y0 / f, (x1 + 1) / f, (y1 + 1) / f): for f = 2, the rect of
    /// the next coarser pyramid level.
    static constexpr Detail::RectT<int> ShrinkRect(const Detail::RectT<int>& r, int f)
    {
        return Detail::RectT<int>(r.x0 / f, r.y0 / f, (r.x1 + 1) / f, (r.y1 + 1) / f);
    }

    /// All four coordinates divided by f.
    static constexpr Detail::RectT<double> ShrinkRect(const Detail::RectT<double>& r, double f)
    {
        return Detail::RectT<double>(r.x0 / f, r.y0 / f, r.x1 / f, r.y1 / f);
    }
};

} // namespace Tavil::DataStorage

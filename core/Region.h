#pragma once
// Regions: areas made of disjoint half-open rectangles.

#include "core/Rect.h"

#include <cstddef>
#include <vector>

namespace Tavil::Detail {

template <typename T>
class tRegion;

/// A set of disjoint rectangles with a cached bounding box.
///
/// The rects never overlap; their order is the order of insertion and
/// splitting described at each operation, and callers walk them in it.
/// The bounding box is a cache recomputed on demand, so even the const
/// BoundsBox and intersects write to the object: one region is used by one
/// thread at a time.
template <>
class tRegion<int> {
public:
    using Rect = RectT<int>;

    tRegion() = default;
    tRegion(const Rect& r) { Include(r); }
    tRegion(const tRegion&) = default;
    tRegion(tRegion&&) noexcept = default;
    tRegion& operator=(tRegion other) noexcept
    {
        swap(other);
        return *this;
    }
    tRegion& operator=(const Rect& r);

    void swap(tRegion& other) noexcept;

    /// No rects, bounds (0, 0, 0, 0).
    void SetEmpty();

    /// Adds the rect's area, keeping the rects disjoint: overlapped rects are
    /// cut or dropped, neighbours of the same height (or width) merge into
    /// it. Returns whether the region changed (false for an empty rect or a
    /// rect already covered by one member).
    bool Include(const Rect& r);
    /// Include of each rect of `other` in order; true when any changed it.
    bool Include(const tRegion& other);

    /// Removes the rect's area; true when anything changed.
    bool Exclude(const Rect& r);
    /// Exclude of each rect of `other`; false when either region is empty.
    bool Exclude(const tRegion& other);

    /// Intersects every rect with `clip`, dropping empty results. An empty
    /// `clip` leaves the region unchanged (it does not empty it).
    void ClipTo(const Rect& clip);

    /// Bounding box of all rects, (0, 0, 0, 0) for an empty region.
    Rect BoundsBox() const;

    /// True when some rect shares a cell with `r`.
    bool intersects(const Rect& r) const;

    /// Moves the region's edges: dx0, dy0, dx1, dy1 move x0, y0, x1, y1.
    /// Positive dx0/dy0 and negative dx1/dy1 shrink, the others grow.
    ///  - one rect: the offsets are added to it (no emptiness check);
    ///  - several rects: shrinking clips the rects to the moved bounding box
    ///    (an emptied box empties the region); growing moves every rect by
    ///    the growing offsets and merges the results.
    tRegion& adjust(int dx0, int dy0, int dx1, int dy1);

    /// The pieces of `outer` outside `inner` (which lies inside `outer`):
    /// top band, left piece, right piece, bottom band, the empty ones
    /// omitted. Returns the count (0 to 4). Note the argument order.
    int localSubstract(const Rect& inner, const Rect& outer, Rect out[4]) const;

    const std::vector<Rect>& rects() const { return m_rects; }
    bool isEmpty() const { return m_rects.empty(); }
    std::size_t size() const { return m_rects.size(); }
    const Rect& operator[](std::size_t i) const { return m_rects[i]; }
    std::vector<Rect>::const_iterator begin() const { return m_rects.begin(); }
    std::vector<Rect>::const_iterator end() const { return m_rects.end(); }

private:
    void eraseAt(std::size_t i) { m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(i)); }
    /// Replaces rects[i] by the pieces of it outside `cut`: the first piece
    /// in place, the others appended. Returns the number of pieces.
    std::size_t splitAround(std::size_t i, const Rect& cut);

    std::vector<Rect> m_rects;
    mutable Rect m_bounds;
    mutable bool m_boundsStale = false;
};

inline void swap(tRegion<int>& a, tRegion<int>& b) noexcept
{
    a.swap(b);
}

} // namespace Tavil::Detail

#pragma once
// The area of one copy between two images, cut into the rectangles that
// really move: each lies inside the source image, and moved by the copy's
// translation, inside the destination image.

#include "core/Point.h"
#include "core/Rect.h"
#include "core/Region.h"

#include <cstdint>
#include <vector>

namespace Tavil::DataStorage {

/// Built from one of the three ways a copy names its area:
///  - rect form: the pixels of `rect` move to `point` (translation
///    point - top-left of rect);
///  - source-region form: each rect of the region is in source coordinates
///    and moves by `offset`;
///  - destination-region form: each rect of the region is in destination
///    coordinates; its source is the rect moved by -offset.
/// Pixels outside either image are dropped here, so a rect with a negative
/// corner copies only its inside part, to where that part belongs.
/// Coordinates are moved in 64 bits: no offset overflows.
///
/// A plain value; used by one thread.
class CopyArea {
public:
    static CopyArea fromRect(const Detail::RectT<int>& rect, const Detail::PointT<int>& point,
                             const Detail::RectT<int>& sourceImage, const Detail::RectT<int>& destinationImage);
    static CopyArea fromSourceRegion(const Detail::tRegion<int>& region, const Detail::PointT<int>& offset,
                                     const Detail::RectT<int>& sourceImage,
                                     const Detail::RectT<int>& destinationImage);
    static CopyArea fromDestinationRegion(const Detail::tRegion<int>& region, const Detail::PointT<int>& offset,
                                          const Detail::RectT<int>& sourceImage,
                                          const Detail::RectT<int>& destinationImage);

    /// Nothing to copy.
    bool isEmpty() const { return m_sourceRects.empty(); }
    /// The rects to copy, in source coordinates, in the order of the area.
    const std::vector<Detail::RectT<int>>& sourceRects() const { return m_sourceRects; }
    /// Where a source rect of this area lands.
    Detail::RectT<int> destinationOf(const Detail::RectT<int>& sourceRect) const;
    /// Bounding box of the source rects: what a source level must build
    /// before it is read.
    Detail::RectT<int> sourceBounds() const;

private:
    CopyArea(std::int64_t dx, std::int64_t dy) : m_dx(dx), m_dy(dy) {}
    /// Adds the part of `sourceRect` (which may reach outside the source)
    /// that lies inside both images.
    void add(const Detail::RectT<std::int64_t>& sourceRect, const Detail::RectT<int>& sourceImage,
             const Detail::RectT<int>& destinationImage);

    std::int64_t m_dx;
    std::int64_t m_dy;
    std::vector<Detail::RectT<int>> m_sourceRects;
};

} // namespace Tavil::DataStorage

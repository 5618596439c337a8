/*
 * Turns each of the three ways of naming an area into a list of source rects that lie inside both
 * images once moved. A factory fixes the translation first and then feeds its rects through add,
 * which clips them and drops what is left empty. The survivors stay in source coordinates, so
 * destinationOf finds their target by applying the same translation again. Arithmetic runs in 64
 * bits and returns to int only after clipping.
 */
#include "core/CopyArea.h"

namespace Tavil::DataStorage {

using Detail::PointT;
using Detail::RectT;
using Detail::tRegion;
using Rect64 = RectT<std::int64_t>;

namespace {

Rect64 widen(const RectT<int>& r)
{
    return Rect64(r.x0, r.y0, r.x1, r.y1);
}

Rect64 moved(const Rect64& r, std::int64_t dx, std::int64_t dy)
{
    return Rect64(r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy);
}

/// A rect clipped to an int rect fits into int again.
RectT<int> narrow(const Rect64& r)
{
    return RectT<int>(static_cast<int>(r.x0), static_cast<int>(r.y0), static_cast<int>(r.x1),
                      static_cast<int>(r.y1));
}

} // namespace

CopyArea CopyArea::fromRect(const RectT<int>& rect, const PointT<int>& point, const RectT<int>& sourceImage,
                            const RectT<int>& destinationImage)
{
    // Widening before the subtraction matters: 2000000000 - (-2000000000) does not fit into int.
    CopyArea area(std::int64_t(point.x) - rect.x0, std::int64_t(point.y) - rect.y0);
    area.add(widen(rect), sourceImage, destinationImage);
    return area;
}

CopyArea CopyArea::fromSourceRegion(const tRegion<int>& region, const PointT<int>& offset,
                                    const RectT<int>& sourceImage, const RectT<int>& destinationImage)
{
    CopyArea area(offset.x, offset.y);
    for (const RectT<int>& r : region)
        area.add(widen(r), sourceImage, destinationImage);
    return area;
}

CopyArea CopyArea::fromDestinationRegion(const tRegion<int>& region, const PointT<int>& offset,
                                         const RectT<int>& sourceImage, const RectT<int>& destinationImage)
{
    CopyArea area(offset.x, offset.y);
    for (const RectT<int>& r : region)
        area.add(moved(widen(r), -area.m_dx, -area.m_dy), sourceImage, destinationImage);
    return area;
}

void CopyArea::add(const Rect64& sourceRect, const RectT<int>& sourceImage, const RectT<int>& destinationImage)
{
    const Rect64 inSource = sourceRect & widen(sourceImage);
    if (inSource.isEmpty())
        return;
    const Rect64 inDestination = moved(inSource, m_dx, m_dy) & widen(destinationImage);
    if (inDestination.isEmpty())
        return;
    // Moving the twice-clipped rect back leaves the source part that lands inside. With images
    // spanning x 0 to 100 and m_dx = 30, source x 50 to 90 moves to 80 to 120, is cut to 80 to 100
    // and is stored as 50 to 70.
    m_sourceRects.push_back(narrow(moved(inDestination, -m_dx, -m_dy)));
}

RectT<int> CopyArea::destinationOf(const RectT<int>& sourceRect) const
{
    return narrow(moved(widen(sourceRect), m_dx, m_dy));
}

RectT<int> CopyArea::sourceBounds() const
{
    // front() needs at least one rect, so an empty area answers with a default rect.
    if (m_sourceRects.empty())
        return RectT<int>();
    RectT<int> bounds = m_sourceRects.front();
    for (const RectT<int>& r : m_sourceRects)
        bounds |= r;
    return bounds;
}

} // namespace Tavil::DataStorage

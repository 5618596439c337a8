// Channel-set copies between planes, pyramid levels and pyramids, with the
// whole-image shortcuts that share channel objects instead of samples.

#include "core/Copy.h"

#include "core/CopyArea.h"
#include "core/CopyPieces.h"
#include "core/ImageAccess.h"
#include "core/WholeImageCopy.h"

namespace Tavil::DataStorage {

using Detail::PointT;
using Detail::RectT;
using Detail::tRegion;

namespace {

// Runs the sample copy for one prepared area. The caller works out the rects once and they are
// replayed here for each channel of the set. Control arrives after wholeImage has returned false,
// or straight from copyRect when the rect moves.
template <class D, class S>
void copyChannels(D& dst, const S& src, const ChannelSet& set, const CopyArea& area)
{
    // An empty area returns before the source is asked for a channel with empty bounds, and the
    // destination is not touched either.
    if (area.isEmpty())
        return;
    for (const Channel id : set) {
        // A channel that either side lacks is skipped without an error. With a set of three
        // channels and a source holding two of them, at most two are copied and the third keeps
        // its old samples in the destination.
        if (!dst.hasChannel(id) || !src.hasChannel(id))
            continue;
        // One read access for the bounds of the whole area serves every rect of this channel, so
        // `from` has to stay valid until copyPieces returns.
        const DataChannel* from = ImageAccess<S>::readChannel(src, id, area.sourceBounds());
        // The lambda runs once per rect and passes on just that target rect. Three small rects far
        // apart therefore lead to three small write accesses, not to one over their common bounds.
        copyPieces(*from, area, [&dst, id](const RectT<int>& target) -> DataChannel& {
            return *ImageAccess<D>::writeChannel(dst, id, target);
        });
    }
}

// Whole-image shortcuts by destination and source. A pyramid source hands
// its level 0 to a plane; a level destination has none.
bool wholeImage(PixelPlane& dst, const PixelPlane& src, const ChannelSet& set, const tRegion<int>& region,
                const PointT<int>& offset)
{
    // The wholeImage overloads share one contract: true means the request is finished and the
    // caller returns at once, false means the sample copy still has to run. A shortcut must
    // therefore return false for a request that it cannot complete.
    return copyPlaneToPlaneFast(dst, src, set, region, offset);
}
bool wholeImage(PixelPlane& dst, const PyramidLevel& src, const ChannelSet& set, const tRegion<int>& region,
                const PointT<int>& offset)
{
    return copyLevelToPlaneFast(dst, src, set, region, offset);
}
bool wholeImage(PixelPlane& dst, const DataPyramid& src, const ChannelSet& set, const tRegion<int>& region,
                const PointT<int>& offset)
{
    // The count is tested first so that Level(0) is evaluated only when a level exists. A pyramid
    // without levels yields false and the request goes on to the general path.
    return src.levelCount() > 0 && copyLevelToPlaneFast(dst, src.Level(0), set, region, offset);
}
bool wholeImage(DataPyramid& dst, const PixelPlane& src, const ChannelSet& set, const tRegion<int>& region,
                const PointT<int>& offset)
{
    return fastUpdateFromPlane(dst, src, set, region, offset);
}
bool wholeImage(DataPyramid& dst, const PyramidLevel& src, const ChannelSet& set, const tRegion<int>& region,
                const PointT<int>& offset)
{
    return fastUpdateFromLevel(dst, src, set, region, offset);
}
bool wholeImage(DataPyramid& dst, const DataPyramid& src, const ChannelSet& set, const tRegion<int>& region,
                const PointT<int>& offset)
{
    return fastUpdateFromPyramid(dst, src, set, region, offset);
}
// Accepts whatever source type comes, so that level destinations compile through the same
// templates as the others. A new source type for planes or pyramids needs its own overload above,
// while levels need none.
template <class S>
bool wholeImage(PyramidLevel&, const S&, const ChannelSet&, const tRegion<int>&, const PointT<int>&)
{
    return false;
}

// `point` is where the rect's top-left corner lands, not a distance. For the rect (10, 20)-(30,
// 40), point (10, 20) means no movement and the shortcut is tried; point (15, 20) means a move by
// (5, 0) and goes straight to the sample copy.
template <class D, class S>
void copyRect(D& dst, const S& src, const ChannelSet& set, const RectT<int>& rect, const PointT<int>& point)
{
    // The rect form is the one-rect region at translation point - rect's corner.
    if (point == rect.topLeft() && wholeImage(dst, src, set, tRegion<int>(rect), PointT<int>(0, 0)))
        return;
    copyChannels(dst, src, set, CopyArea::fromRect(rect, point, ImageAccess<S>::rect(src), ImageAccess<D>::rect(dst)));
}

// Unlike copyRect, this hands a nonzero offset to wholeImage too, so it is the shortcut functions
// that decide about moved regions.
template <class D, class S>
void copySourceRegion(D& dst, const S& src, const ChannelSet& set, const tRegion<int>& region,
                      const PointT<int>& offset)
{
    if (wholeImage(dst, src, set, region, offset))
        return;
    copyChannels(dst, src, set,
                 CopyArea::fromSourceRegion(region, offset, ImageAccess<S>::rect(src), ImageAccess<D>::rect(dst)));
}

// The region is measured in the destination here, so CopyArea has to derive the source rects from
// it. wholeImage is not told which side the region belongs to; at offset (0, 0) both readings name
// the same pixels.
template <class D, class S>
void copyDestinationRegion(D& dst, const tRegion<int>& region, const S& src, const ChannelSet& set,
                           const PointT<int>& offset)
{
    if (wholeImage(dst, src, set, region, offset))
        return;
    copyChannels(dst, src, set,
                 CopyArea::fromDestinationRegion(region, offset, ImageAccess<S>::rect(src),
                                                 ImageAccess<D>::rect(dst)));
}

} // namespace

// The same three forms repeat for each image pair. A rect comes with an absolute target point,
// whereas a region comes with a translation: moving (10, 20)-(30, 40) to (15, 20) takes point (15,
// 20) in the first form but offset (5, 0) in the others. A region after the set is in source
// coordinates, one directly after `dst` is in destination coordinates.
void copy(PixelPlane& dst, const PixelPlane& src, const ChannelSet& set, const RectT<int>& rect,
          const PointT<int>& point)
{
    copyRect(dst, src, set, rect, point);
}
void copy(PixelPlane& dst, const PixelPlane& src, const ChannelSet& set, const tRegion<int>& srcRegion,
          const PointT<int>& offset)
{
    copySourceRegion(dst, src, set, srcRegion, offset);
}
void copy(PixelPlane& dst, const tRegion<int>& dstRegion, const PixelPlane& src, const ChannelSet& set,
          const PointT<int>& offset)
{
    copyDestinationRegion(dst, dstRegion, src, set, offset);
}

void copy(PixelPlane& dst, const PyramidLevel& src, const ChannelSet& set, const RectT<int>& rect,
          const PointT<int>& point)
{
    copyRect(dst, src, set, rect, point);
}
void copy(PixelPlane& dst, const PyramidLevel& src, const ChannelSet& set, const tRegion<int>& srcRegion,
          const PointT<int>& offset)
{
    copySourceRegion(dst, src, set, srcRegion, offset);
}
void copy(PixelPlane& dst, const tRegion<int>& dstRegion, const PyramidLevel& src, const ChannelSet& set,
          const PointT<int>& offset)
{
    copyDestinationRegion(dst, dstRegion, src, set, offset);
}

// The shortcut reads level 0 of the pyramid, so ImageAccess<DataPyramid> must give the rect and
// channels of that same level, or the result would depend on which path was taken.
void copy(PixelPlane& dst, const DataPyramid& src, const ChannelSet& set, const RectT<int>& rect,
          const PointT<int>& point)
{
    copyRect(dst, src, set, rect, point);
}
void copy(PixelPlane& dst, const DataPyramid& src, const ChannelSet& set, const tRegion<int>& srcRegion,
          const PointT<int>& offset)
{
    copySourceRegion(dst, src, set, srcRegion, offset);
}
void copy(PixelPlane& dst, const tRegion<int>& dstRegion, const DataPyramid& src, const ChannelSet& set,
          const PointT<int>& offset)
{
    copyDestinationRegion(dst, dstRegion, src, set, offset);
}

// With a level as destination wholeImage is always false, so these forms end in copyChannels even
// for an unmoved request over the full image.
void copy(PyramidLevel& dst, const PixelPlane& src, const ChannelSet& set, const RectT<int>& rect,
          const PointT<int>& point)
{
    copyRect(dst, src, set, rect, point);
}
void copy(PyramidLevel& dst, const PixelPlane& src, const ChannelSet& set, const tRegion<int>& srcRegion,
          const PointT<int>& offset)
{
    copySourceRegion(dst, src, set, srcRegion, offset);
}
void copy(PyramidLevel& dst, const tRegion<int>& dstRegion, const PixelPlane& src, const ChannelSet& set,
          const PointT<int>& offset)
{
    copyDestinationRegion(dst, dstRegion, src, set, offset);
}

void copy(PyramidLevel& dst, const PyramidLevel& src, const ChannelSet& set, const RectT<int>& rect,
          const PointT<int>& point)
{
    copyRect(dst, src, set, rect, point);
}
void copy(PyramidLevel& dst, const PyramidLevel& src, const ChannelSet& set, const tRegion<int>& srcRegion,
          const PointT<int>& offset)
{
    copySourceRegion(dst, src, set, srcRegion, offset);
}
void copy(PyramidLevel& dst, const tRegion<int>& dstRegion, const PyramidLevel& src, const ChannelSet& set,
          const PointT<int>& offset)
{
    copyDestinationRegion(dst, dstRegion, src, set, offset);
}

// When fastUpdateFromPlane declines, the pyramid hears of the change through writeChannel, once
// per target rect and channel.
void copy(DataPyramid& dst, const PixelPlane& src, const ChannelSet& set, const RectT<int>& rect,
          const PointT<int>& point)
{
    copyRect(dst, src, set, rect, point);
}
void copy(DataPyramid& dst, const PixelPlane& src, const ChannelSet& set, const tRegion<int>& srcRegion,
          const PointT<int>& offset)
{
    copySourceRegion(dst, src, set, srcRegion, offset);
}
void copy(DataPyramid& dst, const tRegion<int>& dstRegion, const PixelPlane& src, const ChannelSet& set,
          const PointT<int>& offset)
{
    copyDestinationRegion(dst, dstRegion, src, set, offset);
}

void copy(DataPyramid& dst, const PyramidLevel& src, const ChannelSet& set, const RectT<int>& rect,
          const PointT<int>& point)
{
    copyRect(dst, src, set, rect, point);
}
void copy(DataPyramid& dst, const PyramidLevel& src, const ChannelSet& set, const tRegion<int>& srcRegion,
          const PointT<int>& offset)
{
    copySourceRegion(dst, src, set, srcRegion, offset);
}
void copy(DataPyramid& dst, const tRegion<int>& dstRegion, const PyramidLevel& src, const ChannelSet& set,
          const PointT<int>& offset)
{
    copyDestinationRegion(dst, dstRegion, src, set, offset);
}

// fastUpdateFromPyramid receives both pyramids whole, whereas a plane destination is offered only
// level 0 of its source.
void copy(DataPyramid& dst, const DataPyramid& src, const ChannelSet& set, const RectT<int>& rect,
          const PointT<int>& point)
{
    copyRect(dst, src, set, rect, point);
}
void copy(DataPyramid& dst, const DataPyramid& src, const ChannelSet& set, const tRegion<int>& srcRegion,
          const PointT<int>& offset)
{
    copySourceRegion(dst, src, set, srcRegion, offset);
}
void copy(DataPyramid& dst, const tRegion<int>& dstRegion, const DataPyramid& src, const ChannelSet& set,
          const PointT<int>& offset)
{
    copyDestinationRegion(dst, dstRegion, src, set, offset);
}

} // namespace Tavil::DataStorage

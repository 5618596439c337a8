// Copies with a lone DataChannel on one side: channel to channel, one
// channel of an image out, one channel of an image in.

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

void copyInto(DataChannel& dst, const DataChannel& src, const CopyArea& area)
{
    // The lambda hands back the same channel whatever the target rect is. Its return type is
    // spelled out because a deduced one would drop the reference and return a DataChannel by
    // value.
    copyPieces(src, area, [&dst](const RectT<int>&) -> DataChannel& { return dst; });
}

template <class S>
void copyChannelOut(DataChannel& dst, const S& src, Channel c, const CopyArea& area)
{
    // Both tests must come before readChannel, whose result is dereferenced unchecked below. An
    // empty area would also ask for the default rect of sourceBounds.
    if (area.isEmpty() || !src.hasChannel(c))
        return;
    // The channel is fetched once, for the bounding box of all rects, so the gap between distant
    // rects is requested too: x 0 to 10 and 500 to 510 ask for 0 to 510.
    const DataChannel* from = ImageAccess<S>::readChannel(src, c, area.sourceBounds());
    copyInto(dst, *from, area);
}

// Unlike the read side, the channel is asked for anew with each target rect that copyPieces passes
// in, so the image gets to know the areas written rather than one box around them. The hasChannel
// test guards the dereference in the lambda.
template <class D>
void copyChannelIn(D& dst, const DataChannel& src, Channel c, const CopyArea& area)
{
    if (!dst.hasChannel(c))
        return;
    copyPieces(src, area, [&dst, c](const RectT<int>& target) -> DataChannel& {
        return *ImageAccess<D>::writeChannel(dst, c, target);
    });
}

// The whole-channel shortcut applies into a pyramid only.
bool replacesWholeChannel(DataPyramid& dst, const DataChannel& src, Channel c, const tRegion<int>& region,
                          const PointT<int>& offset)
{
    // True means the destination is already updated and the caller must not copy again; false
    // sends it on to the copy by pieces.
    return fastUpdateFromChannel(dst, src, c, region, offset);
}
// Serves planes and levels. For a DataPyramid both overloads match equally well and the
// non-template one wins, so a pyramid does not end up here.
template <class D>
bool replacesWholeChannel(D&, const DataChannel&, Channel, const tRegion<int>&, const PointT<int>&)
{
    return false;
}

// The three copyOut helpers differ only in the CopyArea factory they call. The image is the
// source, so its rect is the first bound and the channel's rect the second; swapping them would
// clip against the wrong image.
template <class S>
void copyOutRect(DataChannel& dst, const S& src, Channel c, const RectT<int>& rect, const PointT<int>& point)
{
    copyChannelOut(dst, src, c, CopyArea::fromRect(rect, point, ImageAccess<S>::rect(src), dst.rect()));
}
template <class S>
void copyOutSourceRegion(DataChannel& dst, const S& src, Channel c, const tRegion<int>& region,
                         const PointT<int>& offset)
{
    copyChannelOut(dst, src, c, CopyArea::fromSourceRegion(region, offset, ImageAccess<S>::rect(src), dst.rect()));
}
// The region is in destination coordinates here, yet the bounds keep the order source, then
// destination.
template <class S>
void copyOutDestinationRegion(DataChannel& dst, const tRegion<int>& region, const S& src, Channel c,
                              const PointT<int>& offset)
{
    copyChannelOut(dst, src, c,
                   CopyArea::fromDestinationRegion(region, offset, ImageAccess<S>::rect(src), dst.rect()));
}

template <class D>
void copyInRect(D& dst, const DataChannel& src, Channel c, const RectT<int>& rect, const PointT<int>& point)
{
    // A rect that keeps its place has translation zero, whatever its corner: (64, 64) to point
    // (64, 64) qualifies, (64, 64) to (0, 0) does not. Only then does the region form with offset
    // (0, 0) describe the same copy, and the && keeps a moved rect away from the shortcut.
    if (point == rect.topLeft() && replacesWholeChannel(dst, src, c, tRegion<int>(rect), PointT<int>(0, 0)))
        return;
    copyChannelIn(dst, src, c, CopyArea::fromRect(rect, point, src.rect(), ImageAccess<D>::rect(dst)));
}
template <class D>
void copyInSourceRegion(D& dst, const DataChannel& src, Channel c, const tRegion<int>& region,
                        const PointT<int>& offset)
{
    // The shortcut is tried before any area is built, and it gets the offset unchanged because it
    // has to judge whether the channel keeps its place.
    if (replacesWholeChannel(dst, src, c, region, offset))
        return;
    copyChannelIn(dst, src, c, CopyArea::fromSourceRegion(region, offset, src.rect(), ImageAccess<D>::rect(dst)));
}
template <class D>
void copyInDestinationRegion(D& dst, const tRegion<int>& region, const DataChannel& src, Channel c,
                             const PointT<int>& offset)
{
    // The shortcut is not told which side the region belongs to. With offset (0, 0) source and
    // destination coordinates coincide, so the same call serves both region forms.
    if (replacesWholeChannel(dst, src, c, region, offset))
        return;
    copyChannelIn(dst, src, c,
                  CopyArea::fromDestinationRegion(region, offset, src.rect(), ImageAccess<D>::rect(dst)));
}

} // namespace

// The place of the region in the parameter list decides its coordinates. For x 0 to 10 and offset
// 5, this form reads source x -5 to 5, which is clipped to 0 to 5 and lands on 5 to 10; the source
// form below reads 0 to 10 and lands on 5 to 15.
void copy(DataChannel& dst, const tRegion<int>& dstRegion, const DataChannel& src, const PointT<int>& offset)
{
    copyInto(dst, src, CopyArea::fromDestinationRegion(dstRegion, offset, src.rect(), dst.rect()));
}

void copy(DataChannel& dst, const DataChannel& src, const tRegion<int>& srcRegion, const PointT<int>& offset)
{
    copyInto(dst, src, CopyArea::fromSourceRegion(srcRegion, offset, src.rect(), dst.rect()));
}

void copy(DataChannel& dst, const PixelPlane& src, Channel c, const RectT<int>& rect, const PointT<int>& point)
{
    copyOutRect(dst, src, c, rect, point);
}
void copy(DataChannel& dst, const PixelPlane& src, Channel c, const tRegion<int>& srcRegion,
          const PointT<int>& offset)
{
    copyOutSourceRegion(dst, src, c, srcRegion, offset);
}
void copy(DataChannel& dst, const tRegion<int>& dstRegion, const PixelPlane& src, Channel c,
          const PointT<int>& offset)
{
    copyOutDestinationRegion(dst, dstRegion, src, c, offset);
}

void copy(DataChannel& dst, const PyramidLevel& src, Channel c, const RectT<int>& rect, const PointT<int>& point)
{
    copyOutRect(dst, src, c, rect, point);
}
void copy(DataChannel& dst, const PyramidLevel& src, Channel c, const tRegion<int>& srcRegion,
          const PointT<int>& offset)
{
    copyOutSourceRegion(dst, src, c, srcRegion, offset);
}
void copy(DataChannel& dst, const tRegion<int>& dstRegion, const PyramidLevel& src, Channel c,
          const PointT<int>& offset)
{
    copyOutDestinationRegion(dst, dstRegion, src, c, offset);
}

void copy(DataChannel& dst, const DataPyramid& src, Channel c, const RectT<int>& rect, const PointT<int>& point)
{
    copyOutRect(dst, src, c, rect, point);
}
void copy(DataChannel& dst, const DataPyramid& src, Channel c, const tRegion<int>& srcRegion,
          const PointT<int>& offset)
{
    copyOutSourceRegion(dst, src, c, srcRegion, offset);
}
void copy(DataChannel& dst, const tRegion<int>& dstRegion, const DataPyramid& src, Channel c,
          const PointT<int>& offset)
{
    copyOutDestinationRegion(dst, dstRegion, src, c, offset);
}

// For a plane the shortcut test resolves to the template that returns false, so these copies go by
// pieces even when the area covers the whole channel.
void copy(PixelPlane& dst, const DataChannel& src, Channel c, const RectT<int>& rect, const PointT<int>& point)
{
    copyInRect(dst, src, c, rect, point);
}
void copy(PixelPlane& dst, const DataChannel& src, Channel c, const tRegion<int>& srcRegion,
          const PointT<int>& offset)
{
    copyInSourceRegion(dst, src, c, srcRegion, offset);
}
void copy(PixelPlane& dst, const tRegion<int>& dstRegion, const DataChannel& src, Channel c,
          const PointT<int>& offset)
{
    copyInDestinationRegion(dst, dstRegion, src, c, offset);
}

void copy(PyramidLevel& dst, const DataChannel& src, Channel c, const RectT<int>& rect, const PointT<int>& point)
{
    copyInRect(dst, src, c, rect, point);
}
void copy(PyramidLevel& dst, const DataChannel& src, Channel c, const tRegion<int>& srcRegion,
          const PointT<int>& offset)
{
    copyInSourceRegion(dst, src, c, srcRegion, offset);
}
void copy(PyramidLevel& dst, const tRegion<int>& dstRegion, const DataChannel& src, Channel c,
          const PointT<int>& offset)
{
    copyInDestinationRegion(dst, dstRegion, src, c, offset);
}

// Only with a pyramid destination can the whole-channel shortcut take over; then no CopyArea is
// built and copyPieces is not reached.
void copy(DataPyramid& dst, const DataChannel& src, Channel c, const RectT<int>& rect, const PointT<int>& point)
{
    copyInRect(dst, src, c, rect, point);
}
void copy(DataPyramid& dst, const DataChannel& src, Channel c, const tRegion<int>& srcRegion,
          const PointT<int>& offset)
{
    copyInSourceRegion(dst, src, c, srcRegion, offset);
}
void copy(DataPyramid& dst, const tRegion<int>& dstRegion, const DataChannel& src, Channel c,
          const PointT<int>& offset)
{
    copyInDestinationRegion(dst, dstRegion, src, c, offset);
}

} // namespace Tavil::DataStorage

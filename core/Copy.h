#pragma once
// Copying areas between channels, planes, pyramid levels and pyramids.

#include "core/ChannelSet.h"
#include "core/DataChannel.h"
#include "core/DataPyramid.h"
#include "core/PixelPlane.h"
#include "core/Point.h"
#include "core/PyramidLevel.h"
#include "core/Rect.h"
#include "core/Region.h"

namespace Tavil::DataStorage {

// Every copy names its area in one of three forms (see CopyArea):
//  - (RectT rect, PointT point): the pixels of rect move to point;
//  - (tRegion srcRegion, PointT offset): each rect of the source region
//    moves by offset;
//  - (tRegion dstRegion, ..., PointT offset): each rect of the destination
//    region receives the pixels of that rect moved by -offset.
// Only pixels inside the source whose new place is inside the destination
// move; every other destination pixel keeps its value. Nothing is reported.
//
// Samples are converted when the sample types differ. Whole 64 × 64 tiles
// that land on whole tiles of the same element size are shared
// copy-on-write (translations that are multiples of 64), and single-colour
// tiles stay single-colour there. A DataPyramid stands for its level 0.
//
// Channels: one id on both sides, or a ChannelSet whose ids are copied in
// ascending order where both sides hold them; an image never gains a
// channel by a copy.
//
// Levels and pyramids as destinations record the written area as changed
// (coarser levels become invalid there); the caller emits the pyramid's
// NotifyChanges when done. As sources they first build their invalid tiles
// under the area read.
//
// Whole images: a copy that takes every channel of an image to the same
// place of an image of the same size, sample type, profile object and
// palette presence shares channel objects instead (a plane is assigned; a
// pyramid takes the source by DataPyramid::FastUpdate, which reports only
// the named area and emits Updated or PaletteChanged itself).
//
// Overlapping areas inside one object: pieces go source tile row by row,
// tiles left to right; no result is promised.
// Thread safety: no lock of its own; two threads must not write one
// destination at once. Images sharing tiles may be used by other threads.

// Channel to channel.
void copy(DataChannel& dst, const Detail::tRegion<int>& dstRegion, const DataChannel& src,
          const Detail::PointT<int>& offset);
void copy(DataChannel& dst, const DataChannel& src, const Detail::tRegion<int>& srcRegion,
          const Detail::PointT<int>& offset);

// One channel of an image into a channel; nothing when the image lacks it.
void copy(DataChannel& dst, const PixelPlane& src, Channel c, const Detail::RectT<int>& rect,
          const Detail::PointT<int>& point);
void copy(DataChannel& dst, const PixelPlane& src, Channel c, const Detail::tRegion<int>& srcRegion,
          const Detail::PointT<int>& offset);
void copy(DataChannel& dst, const Detail::tRegion<int>& dstRegion, const PixelPlane& src, Channel c,
          const Detail::PointT<int>& offset);
void copy(DataChannel& dst, const PyramidLevel& src, Channel c, const Detail::RectT<int>& rect,
          const Detail::PointT<int>& point);
void copy(DataChannel& dst, const PyramidLevel& src, Channel c, const Detail::tRegion<int>& srcRegion,
          const Detail::PointT<int>& offset);
void copy(DataChannel& dst, const Detail::tRegion<int>& dstRegion, const PyramidLevel& src, Channel c,
          const Detail::PointT<int>& offset);
void copy(DataChannel& dst, const DataPyramid& src, Channel c, const Detail::RectT<int>& rect,
          const Detail::PointT<int>& point);
void copy(DataChannel& dst, const DataPyramid& src, Channel c, const Detail::tRegion<int>& srcRegion,
          const Detail::PointT<int>& offset);
void copy(DataChannel& dst, const Detail::tRegion<int>& dstRegion, const DataPyramid& src, Channel c,
          const Detail::PointT<int>& offset);

// A channel into one channel of an image; nothing when the image lacks it.
// Into a pyramid, a same-size channel at offset (0, 0) of the pyramid's
// type replaces level 0's channel whole (DataPyramid::FastUpdate).
void copy(PixelPlane& dst, const DataChannel& src, Channel c, const Detail::RectT<int>& rect,
          const Detail::PointT<int>& point);
void copy(PixelPlane& dst, const DataChannel& src, Channel c, const Detail::tRegion<int>& srcRegion,
          const Detail::PointT<int>& offset);
void copy(PixelPlane& dst, const Detail::tRegion<int>& dstRegion, const DataChannel& src, Channel c,
          const Detail::PointT<int>& offset);
void copy(PyramidLevel& dst, const DataChannel& src, Channel c, const Detail::RectT<int>& rect,
          const Detail::PointT<int>& point);
void copy(PyramidLevel& dst, const DataChannel& src, Channel c, const Detail::tRegion<int>& srcRegion,
          const Detail::PointT<int>& offset);
void copy(PyramidLevel& dst, const Detail::tRegion<int>& dstRegion, const DataChannel& src, Channel c,
          const Detail::PointT<int>& offset);
void copy(DataPyramid& dst, const DataChannel& src, Channel c, const Detail::RectT<int>& rect,
          const Detail::PointT<int>& point);
void copy(DataPyramid& dst, const DataChannel& src, Channel c, const Detail::tRegion<int>& srcRegion,
          const Detail::PointT<int>& offset);
void copy(DataPyramid& dst, const Detail::tRegion<int>& dstRegion, const DataChannel& src, Channel c,
          const Detail::PointT<int>& offset);

// A set of channels between images: every pair of PixelPlane, PyramidLevel
// and DataPyramid except a level destination with a pyramid source.
void copy(PixelPlane& dst, const PixelPlane& src, const ChannelSet& set, const Detail::RectT<int>& rect,
          const Detail::PointT<int>& point);
void copy(PixelPlane& dst, const PixelPlane& src, const ChannelSet& set, const Detail::tRegion<int>& srcRegion,
          const Detail::PointT<int>& offset);
void copy(PixelPlane& dst, const Detail::tRegion<int>& dstRegion, const PixelPlane& src, const ChannelSet& set,
          const Detail::PointT<int>& offset);
void copy(PixelPlane& dst, const PyramidLevel& src, const ChannelSet& set, const Detail::RectT<int>& rect,
          const Detail::PointT<int>& point);
void copy(PixelPlane& dst, const PyramidLevel& src, const ChannelSet& set, const Detail::tRegion<int>& srcRegion,
          const Detail::PointT<int>& offset);
void copy(PixelPlane& dst, const Detail::tRegion<int>& dstRegion, const PyramidLevel& src, const ChannelSet& set,
          const Detail::PointT<int>& offset);
void copy(PixelPlane& dst, const DataPyramid& src, const ChannelSet& set, const Detail::RectT<int>& rect,
          const Detail::PointT<int>& point);
void copy(PixelPlane& dst, const DataPyramid& src, const ChannelSet& set, const Detail::tRegion<int>& srcRegion,
          const Detail::PointT<int>& offset);
void copy(PixelPlane& dst, const Detail::tRegion<int>& dstRegion, const DataPyramid& src, const ChannelSet& set,
          const Detail::PointT<int>& offset);

void copy(PyramidLevel& dst, const PixelPlane& src, const ChannelSet& set, const Detail::RectT<int>& rect,
          const Detail::PointT<int>& point);
void copy(PyramidLevel& dst, const PixelPlane& src, const ChannelSet& set, const Detail::tRegion<int>& srcRegion,
          const Detail::PointT<int>& offset);
void copy(PyramidLevel& dst, const Detail::tRegion<int>& dstRegion, const PixelPlane& src, const ChannelSet& set,
          const Detail::PointT<int>& offset);
void copy(PyramidLevel& dst, const PyramidLevel& src, const ChannelSet& set, const Detail::RectT<int>& rect,
          const Detail::PointT<int>& point);
void copy(PyramidLevel& dst, const PyramidLevel& src, const ChannelSet& set, const Detail::tRegion<int>& srcRegion,
          const Detail::PointT<int>& offset);
void copy(PyramidLevel& dst, const Detail::tRegion<int>& dstRegion, const PyramidLevel& src, const ChannelSet& set,
          const Detail::PointT<int>& offset);

void copy(DataPyramid& dst, const PixelPlane& src, const ChannelSet& set, const Detail::RectT<int>& rect,
          const Detail::PointT<int>& point);
void copy(DataPyramid& dst, const PixelPlane& src, const ChannelSet& set, const Detail::tRegion<int>& srcRegion,
          const Detail::PointT<int>& offset);
void copy(DataPyramid& dst, const Detail::tRegion<int>& dstRegion, const PixelPlane& src, const ChannelSet& set,
          const Detail::PointT<int>& offset);
void copy(DataPyramid& dst, const PyramidLevel& src, const ChannelSet& set, const Detail::RectT<int>& rect,
          const Detail::PointT<int>& point);
void copy(DataPyramid& dst, const PyramidLevel& src, const ChannelSet& set, const Detail::tRegion<int>& srcRegion,
          const Detail::PointT<int>& offset);
void copy(DataPyramid& dst, const Detail::tRegion<int>& dstRegion, const PyramidLevel& src, const ChannelSet& set,
          const Detail::PointT<int>& offset);
void copy(DataPyramid& dst, const DataPyramid& src, const ChannelSet& set, const Detail::RectT<int>& rect,
          const Detail::PointT<int>& point);
void copy(DataPyramid& dst, const DataPyramid& src, const ChannelSet& set, const Detail::tRegion<int>& srcRegion,
          const Detail::PointT<int>& offset);
void copy(DataPyramid& dst, const Detail::tRegion<int>& dstRegion, const DataPyramid& src, const ChannelSet& set,
          const Detail::PointT<int>& offset);

} // namespace Tavil::DataStorage

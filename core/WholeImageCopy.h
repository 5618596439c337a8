#pragma once
// Whole-image shortcuts of the copy family: a copy that hands a whole image
// to the same place of an image of the same shape shares channel objects
// instead of copying samples.

#include "core/ChannelSet.h"
#include "core/DataChannel.h"
#include "core/DataPyramid.h"
#include "core/PixelPlane.h"
#include "core/Point.h"
#include "core/PyramidLevel.h"
#include "core/Rect.h"
#include "core/Region.h"

namespace Tavil::DataStorage {

// Each returns true when it did the whole copy, false (changing nothing)
// when the caller must copy piece by piece.

/// Into a plane from a level: `rect` is the level's rect and the plane's,
/// `point` is (0, 0), the sample types are equal and not 0, the profile is
/// the same object, both or neither have a palette and `set` is the level's
/// full channel set and the plane's. The plane then shares the level's
/// channel objects (every coarser tile is built first) and palette.
bool copyLevelToPlaneFast(PixelPlane& dst, const PyramidLevel& src, const ChannelSet& set,
                          const Detail::RectT<int>& rect, const Detail::PointT<int>& point);
/// The region form: only a region of exactly one rect with offset (0, 0).
bool copyLevelToPlaneFast(PixelPlane& dst, const PyramidLevel& src, const ChannelSet& set,
                          const Detail::tRegion<int>& region, const Detail::PointT<int>& offset);

/// Into a pyramid from a lone channel: same size, offset (0, 0), the
/// channel's type is the pyramid's, and the pyramid holds `id`. Then
/// DataPyramid::FastUpdate with the channel and `region`: level 0 takes the
/// channel's pixels everywhere, only `region` is reported (Updated).
bool fastUpdateFromChannel(DataPyramid& dst, const DataChannel& src, Channel id, const Detail::tRegion<int>& region,
                           const Detail::PointT<int>& offset);
/// Into a pyramid from a whole image: same size (level 0 of a pyramid),
/// offset (0, 0), the source's sample type is the pyramid's and not 0, the
/// same profile object, both or neither with a palette, and `set` equal to
/// the source's full channel set and the pyramid's. Then
/// DataPyramid::FastUpdate with the source and `region`.
bool fastUpdateFromPlane(DataPyramid& dst, const PixelPlane& src, const ChannelSet& set,
                         const Detail::tRegion<int>& region, const Detail::PointT<int>& offset);
bool fastUpdateFromLevel(DataPyramid& dst, const PyramidLevel& src, const ChannelSet& set,
                         const Detail::tRegion<int>& region, const Detail::PointT<int>& offset);
bool fastUpdateFromPyramid(DataPyramid& dst, const DataPyramid& src, const ChannelSet& set,
                           const Detail::tRegion<int>& region, const Detail::PointT<int>& offset);

} // namespace Tavil::DataStorage

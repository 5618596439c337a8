#pragma once
// Copying an area between images of different colour formats through a
// converter of the colour engine handed in by the caller.

#include "colorconv/Processing.h"
#include "core/DataPyramid.h"
#include "core/PixelPlane.h"
#include "core/Point.h"
#include "core/PyramidLevel.h"
#include "core/Rect.h"
#include "core/Region.h"

namespace Tavil::DataStorage {

// The converter's transform names the two layouts by its pixel-format
// codes: the source's channels are read in the input layout, converted by
// cProcessing::Do and written into the destination's channels of the output
// layout. Only those channels change; alpha, mask and user channels are
// the caller's business (a channel-set copy).
//
// Areas: the rect form (pixels of rect move to point) and the source-region
// form (each rect moves by offset); what lies outside either image is
// skipped. A DataPyramid stands for its level 0; a level or pyramid
// destination records the written area as changed and emits nothing.
//
// Nothing is reported. Nothing changes for a null converter, a layout
// without entries, or a converter that does not fit the images: the source
// must hold every channel of the input layout and the destination every
// channel of the output layout, each with the layout's sample type.
//
// Work goes tile piece by tile piece in the calling thread's scratch
// buffers: a whole destination tile whose source tiles are all
// single-colour converts one pixel and becomes a shared single-colour tile;
// other pieces convert in one Do call each. Source and destination may be
// the same object; overlapping areas have no promised result.
// Thread safety: as the other copies; the converter's Do may be called
// from the calling thread only.

void copy(PixelPlane& dst, const PixelPlane& src, const CMM::cProcessing* converter, const Detail::RectT<int>& rect,
          const Detail::PointT<int>& point);
void copy(PixelPlane& dst, const PixelPlane& src, const CMM::cProcessing* converter,
          const Detail::tRegion<int>& srcRegion, const Detail::PointT<int>& offset);
void copy(PixelPlane& dst, const PyramidLevel& src, const CMM::cProcessing* converter,
          const Detail::RectT<int>& rect, const Detail::PointT<int>& point);
void copy(PixelPlane& dst, const PyramidLevel& src, const CMM::cProcessing* converter,
          const Detail::tRegion<int>& srcRegion, const Detail::PointT<int>& offset);
void copy(PixelPlane& dst, const DataPyramid& src, const CMM::cProcessing* converter,
          const Detail::RectT<int>& rect, const Detail::PointT<int>& point);
void copy(PixelPlane& dst, const DataPyramid& src, const CMM::cProcessing* converter,
          const Detail::tRegion<int>& srcRegion, const Detail::PointT<int>& offset);

void copy(PyramidLevel& dst, const PixelPlane& src, const CMM::cProcessing* converter,
          const Detail::RectT<int>& rect, const Detail::PointT<int>& point);
void copy(PyramidLevel& dst, const PixelPlane& src, const CMM::cProcessing* converter,
          const Detail::tRegion<int>& srcRegion, const Detail::PointT<int>& offset);
void copy(PyramidLevel& dst, const PyramidLevel& src, const CMM::cProcessing* converter,
          const Detail::RectT<int>& rect, const Detail::PointT<int>& point);
void copy(PyramidLevel& dst, const PyramidLevel& src, const CMM::cProcessing* converter,
          const Detail::tRegion<int>& srcRegion, const Detail::PointT<int>& offset);

void copy(DataPyramid& dst, const PixelPlane& src, const CMM::cProcessing* converter,
          const Detail::RectT<int>& rect, const Detail::PointT<int>& point);
void copy(DataPyramid& dst, const PixelPlane& src, const CMM::cProcessing* converter,
          const Detail::tRegion<int>& srcRegion, const Detail::PointT<int>& offset);
void copy(DataPyramid& dst, const PyramidLevel& src, const CMM::cProcessing* converter,
          const Detail::RectT<int>& rect, const Detail::PointT<int>& point);
void copy(DataPyramid& dst, const PyramidLevel& src, const CMM::cProcessing* converter,
          const Detail::tRegion<int>& srcRegion, const Detail::PointT<int>& offset);
void copy(DataPyramid& dst, const DataPyramid& src, const CMM::cProcessing* converter,
          const Detail::RectT<int>& rect, const Detail::PointT<int>& point);
void copy(DataPyramid& dst, const DataPyramid& src, const CMM::cProcessing* converter,
          const Detail::tRegion<int>& srcRegion, const Detail::PointT<int>& offset);

} // namespace Tavil::DataStorage

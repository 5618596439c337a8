#pragma once
// Painting an area of an image with one pixel.

#include "colorconv/Processing.h"
#include "core/DataPyramid.h"
#include "core/PixelFormat.h"
#include "core/PixelPlane.h"
#include "core/PyramidLevel.h"
#include "core/Rect.h"
#include "core/Region.h"

namespace Tavil::DataStorage {

// Images are planes, pyramid levels or pyramids (level 0). Areas are
// clipped to the image; what lies outside is skipped without a report.
// Whole tiles inside the area become the shared single-colour tile of the
// value (no sample is written); partly covered tiles are written in place.
// A level or pyramid records the filled area as changed (coarser levels
// become invalid there) and emits nothing; the caller notifies.
// Thread safety: no lock of its own; one thread fills one image at a time.

/// Fills with `pixel` laid out by `format`: each entry that names a channel
/// of the image fills it, converted to the channel's sample type when the
/// types differ. Skip entries and channels the image lacks are ignored.
void fill(PixelPlane& image, const Detail::RectT<int>& rect, const void* pixel, const PixelFormat& format);
void fill(PyramidLevel& image, const Detail::RectT<int>& rect, const void* pixel, const PixelFormat& format);
void fill(DataPyramid& image, const Detail::RectT<int>& rect, const void* pixel, const PixelFormat& format);
void fill(PixelPlane& image, const Detail::tRegion<int>& region, const void* pixel, const PixelFormat& format);
void fill(PyramidLevel& image, const Detail::tRegion<int>& region, const void* pixel, const PixelFormat& format);
void fill(DataPyramid& image, const Detail::tRegion<int>& region, const void* pixel, const PixelFormat& format);

/// Fills with `pixel` in the converter's input layout, converted once into
/// its output layout, whose entries must carry the sample types of the
/// image's channels. Nothing for a null converter or an output layout
/// without entries.
void fill(PixelPlane& image, const Detail::RectT<int>& rect, const void* pixel, const CMM::cProcessing* converter);
void fill(PyramidLevel& image, const Detail::RectT<int>& rect, const void* pixel, const CMM::cProcessing* converter);
void fill(DataPyramid& image, const Detail::RectT<int>& rect, const void* pixel, const CMM::cProcessing* converter);
void fill(PixelPlane& image, const Detail::tRegion<int>& region, const void* pixel,
          const CMM::cProcessing* converter);
void fill(PyramidLevel& image, const Detail::tRegion<int>& region, const void* pixel,
          const CMM::cProcessing* converter);
void fill(DataPyramid& image, const Detail::tRegion<int>& region, const void* pixel,
          const CMM::cProcessing* converter);

} // namespace Tavil::DataStorage

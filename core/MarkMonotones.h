#pragma once
// Turning uniform tiles of an image back into shared single-colour tiles,
// after decoding or painting, so that later copies, conversions and reads
// work on one value per tile.

#include "core/ChannelSet.h"
#include "core/DataPyramid.h"
#include "core/PixelPlane.h"
#include "core/PyramidLevel.h"
#include "core/Rect.h"
#include "core/Region.h"

namespace Tavil::DataStorage {

// Thread safety: no lock of its own; the image is used by one thread at a
// time (a level's read rebuilds tiles); images sharing tiles may be used
// elsewhere, and a tile someone is writing is left alone.

/// Replaces every tile of the area whose samples are all equal by the
/// shared single-colour tile of that value, in every channel of the image.
/// Changes no sample and marks nothing as changed; a level first builds its
/// invalid tiles under the area.
void markMonotones(const PixelPlane& image, const Detail::RectT<int>& rect);
void markMonotones(const PyramidLevel& image, const Detail::RectT<int>& rect);
void markMonotones(const DataPyramid& image, const Detail::RectT<int>& rect);
void markMonotones(const PixelPlane& image, const Detail::tRegion<int>& region);
void markMonotones(const PyramidLevel& image, const Detail::tRegion<int>& region);
void markMonotones(const DataPyramid& image, const Detail::tRegion<int>& region);

/// The same for the ids of `set` that the image holds, ascending.
/// T is PixelPlane, PyramidLevel or DataPyramid.
template <class T>
void tMarkMonotones(const T& image, const ChannelSet& set, const Detail::RectT<int>& rect);
template <class T>
void tMarkMonotones(const T& image, const ChannelSet& set, const Detail::tRegion<int>& region);

} // namespace Tavil::DataStorage

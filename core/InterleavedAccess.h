#pragma once
// Reading and writing rectangles of images as interleaved pixel buffers:
// the way whole pixels leave and enter the storage.

#include "colorconv/Processing.h"
#include "core/DataChannel.h"
#include "core/DataPalette.h"
#include "core/DataPyramid.h"
#include "core/PixelFormat.h"
#include "core/PixelPlane.h"
#include "core/PyramidLevel.h"
#include "core/Rect.h"

namespace Tavil::DataStorage {

// Buffers belong to the caller. The first pixel of a buffer is the top-left
// pixel of `rect` (not of the part inside the image); rows are `rowStride`
// bytes apart, pixels the pixel size apart. Buffer pixels outside the image
// are neither written (get) nor read (set). A DataPyramid is read and
// written at level 0.
//
// Writes through a level or pyramid record the written area as changed and
// invalidate the coarser levels there; the caller emits the pyramid's
// NotifyChanges when done.
//
// Thread safety: any thread may call these on images that it alone uses;
// images sharing tiles may be used from other threads meanwhile.

/// With a PixelFormat: the buffer holds the format's entries; samples are
/// converted between types channel by channel (colours never change). An
/// absent Channel_Alpha reads as full opacity (255, 65535 or 1.0); any other
/// absent channel and every skip entry leaves its bytes as they were.
void getData(const PixelPlane& image, const Detail::RectT<int>& rect, void* buffer, unsigned rowStride,
             const PixelFormat& format);
void getData(const PyramidLevel& image, const Detail::RectT<int>& rect, void* buffer, unsigned rowStride,
             const PixelFormat& format);
void getData(const DataPyramid& image, const Detail::RectT<int>& rect, void* buffer, unsigned rowStride,
             const PixelFormat& format);
/// Entries whose channel the image lacks, and skip entries, are ignored; no
/// channel is created.
void setData(PixelPlane& image, const Detail::RectT<int>& rect, const void* buffer, unsigned rowStride,
             const PixelFormat& format);
void setData(PyramidLevel& image, const Detail::RectT<int>& rect, const void* buffer, unsigned rowStride,
             const PixelFormat& format);
void setData(DataPyramid& image, const Detail::RectT<int>& rect, const void* buffer, unsigned rowStride,
             const PixelFormat& format);

/// Through a converter: the buffer holds pixels of the converter's output
/// layout (get) or input layout (set); the stored side is the other layout,
/// whose channels the image must hold with exactly its sample type. An image
/// that does not, or a code naming no layout, leaves everything untouched.
/// `converter` must not be null.
void getData(const PixelPlane& image, const Detail::RectT<int>& rect, void* buffer, unsigned rowStride,
             const CMM::cProcessing* converter);
void getData(const PyramidLevel& image, const Detail::RectT<int>& rect, void* buffer, unsigned rowStride,
             const CMM::cProcessing* converter);
void getData(const DataPyramid& image, const Detail::RectT<int>& rect, void* buffer, unsigned rowStride,
             const CMM::cProcessing* converter);
void setData(PixelPlane& image, const Detail::RectT<int>& rect, const void* buffer, unsigned rowStride,
             const CMM::cProcessing* converter);
void setData(PyramidLevel& image, const Detail::RectT<int>& rect, const void* buffer, unsigned rowStride,
             const CMM::cProcessing* converter);
void setData(DataPyramid& image, const Detail::RectT<int>& rect, const void* buffer, unsigned rowStride,
             const CMM::cProcessing* converter);

/// Through a palette: the 8-bit Channel_Indexed channel is expanded to the
/// palette's 32-bit entries (4-byte pixels, as stored). An image without an
/// 8-bit Channel_Indexed channel leaves the buffer untouched.
void getData(const PixelPlane& image, const Detail::RectT<int>& rect, void* buffer, unsigned rowStride,
             const DataPalette& palette);
void getData(const PyramidLevel& image, const Detail::RectT<int>& rect, void* buffer, unsigned rowStride,
             const DataPalette& palette);
void getData(const DataPyramid& image, const Detail::RectT<int>& rect, void* buffer, unsigned rowStride,
             const DataPalette& palette);

/// One channel, samples as stored (element-size pixels), no conversion.
/// Parts of `rect` outside the channel are skipped.
void getData(const DataChannel& channel, const Detail::RectT<int>& rect, void* buffer, unsigned rowStride);
void setData(DataChannel& channel, const Detail::RectT<int>& rect, const void* buffer, unsigned rowStride);

} // namespace Tavil::DataStorage

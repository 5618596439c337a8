/*
 * Paints an area of a plane, level or pyramid with one pixel, channel by channel. The public
 * overloads only forward to templates, which reach the different image kinds through ImageAccess.
 * With a PixelFormat, each entry is matched to a channel and its sample converted to that
 * channel's type where needed. With a converter, the pixel is transformed once and its output
 * samples are written without a further type conversion. Both ways clip the area before asking for
 * write access, so an area outside the image leaves no trace.
 */
#include "core/Fill.h"

#include "colorconv/PixelFormatCode.h"
#include "core/ImageAccess.h"
#include "resample/SampleConversion.h"

namespace Tavil::DataStorage {

using Detail::RectT;
using Detail::tRegion;

namespace {

/// The channel of `id` made the image's own for writing `rect` (clipped to
/// the image), or null when the image lacks it or the area is empty.
template <class T>
DataChannel* writableChannel(T& image, Channel id, RectT<int>& rect)
{
    if (id == Channel_None || !image.hasChannel(id))
        return nullptr;
    // Clipping happens in the caller's rect, which then holds the area to fill. It has to precede
    // writeChannel, because a level or pyramid records the rect it is given as changed.
    rect &= ImageAccess<T>::rect(image);
    if (rect.isEmpty())
        return nullptr;
    return ImageAccess<T>::writeChannel(image, id, rect);
}

template <class T>
void fillWithFormat(T& image, const RectT<int>& rect, const void* pixel, const PixelFormat& format)
{
    const auto* bytes = static_cast<const unsigned char*>(pixel);
    for (int i = 0; i < format.count(); ++i) {
        // A fresh copy for each entry, since writableChannel narrows it in place.
        RectT<int> area = rect;
        DataChannel* channel = writableChannel(image, format.id(i), area);
        if (!channel)
            continue;
        const unsigned char* sample = bytes + format.entryOffset(i);
        unsigned char converted[8] = {};
        // One sample is converted per channel, however large the area: an 8-bit entry meeting a
        // 16-bit channel becomes a single 16-bit value that fillRect then repeats.
        if (format.type(i) != channel->type()) {
            // A pair that cannot be converted is logged there; filling zeros
            // instead would paint a wrong colour.
            if (!convertMemory(converted, sample, channel->type(), format.type(i), 1))
                continue;
            sample = converted;
        }
        channel->fillRect(area, sample);
    }
}

/// Runs `fillRect` for every rect of the region clipped to the image.
template <class T, class FillRect>
void forEachRect(const T& image, const tRegion<int>& region, FillRect fillRect)
{
    for (const RectT<int>& r : region) {
        const RectT<int> area = r & ImageAccess<T>::rect(image);
        if (!area.isEmpty())
            fillRect(area);
    }
}

template <class T>
void fillThroughConverter(T& image, const tRegion<int>& region, const void* pixel,
                          const CMM::cProcessing* converter)
{
    // A converter without a transform has no output layout to read, so it is treated like a null
    // one.
    if (!converter || !converter->GetXForm())
        return;
    const PixelFormat output = CMM_PF2PixelFormat(converter->GetXForm()->GetOutputFormat());
    if (output.count() == 0)
        return;
    // Large enough for any output pixel (at most 16 samples of 8 bytes).
    unsigned char converted[4096] = {};
    // Done once, ahead of the loops; each channel and rect below reuses this result.
    converter->Do(pixel, converted, 1);
    for (int i = 0; i < output.count(); ++i) {
        const Channel id = output.id(i);
        // Write access is requested rect by rect, so a level records just the rects of the region
        // and not their bounding box. The area is taken by value because writableChannel needs a
        // rect it may modify.
        forEachRect(image, region, [&](RectT<int> area) {
            if (DataChannel* channel = writableChannel(image, id, area))
                channel->fillRect(area, converted + output.entryOffset(i));
        });
    }
}

template <class T>
void fillRegionWithFormat(T& image, const tRegion<int>& region, const void* pixel, const PixelFormat& format)
{
    // A region with several rects converts the pixel's samples again for each of them, which costs
    // little beside the fill.
    forEachRect(image, region, [&](const RectT<int>& area) { fillWithFormat(image, area, pixel, format); });
}

} // namespace

void fill(PixelPlane& image, const RectT<int>& rect, const void* pixel, const PixelFormat& format)
{
    fillWithFormat(image, rect, pixel, format);
}
void fill(PyramidLevel& image, const RectT<int>& rect, const void* pixel, const PixelFormat& format)
{
    fillWithFormat(image, rect, pixel, format);
}
void fill(DataPyramid& image, const RectT<int>& rect, const void* pixel, const PixelFormat& format)
{
    fillWithFormat(image, rect, pixel, format);
}
void fill(PixelPlane& image, const tRegion<int>& region, const void* pixel, const PixelFormat& format)
{
    fillRegionWithFormat(image, region, pixel, format);
}
void fill(PyramidLevel& image, const tRegion<int>& region, const void* pixel, const PixelFormat& format)
{
    fillRegionWithFormat(image, region, pixel, format);
}
void fill(DataPyramid& image, const tRegion<int>& region, const void* pixel, const PixelFormat& format)
{
    fillRegionWithFormat(image, region, pixel, format);
}

// The converter overloads wrap a single rect as a region of one, so there is one implementation
// for both shapes.
void fill(PixelPlane& image, const RectT<int>& rect, const void* pixel, const CMM::cProcessing* converter)
{
    fillThroughConverter(image, tRegion<int>(rect), pixel, converter);
}
void fill(PyramidLevel& image, const RectT<int>& rect, const void* pixel, const CMM::cProcessing* converter)
{
    fillThroughConverter(image, tRegion<int>(rect), pixel, converter);
}
void fill(DataPyramid& image, const RectT<int>& rect, const void* pixel, const CMM::cProcessing* converter)
{
    fillThroughConverter(image, tRegion<int>(rect), pixel, converter);
}
void fill(PixelPlane& image, const tRegion<int>& region, const void* pixel, const CMM::cProcessing* converter)
{
    fillThroughConverter(image, region, pixel, converter);
}
void fill(PyramidLevel& image, const tRegion<int>& region, const void* pixel, const CMM::cProcessing* converter)
{
    fillThroughConverter(image, region, pixel, converter);
}
void fill(DataPyramid& image, const tRegion<int>& region, const void* pixel, const CMM::cProcessing* converter)
{
    fillThroughConverter(image, region, pixel, converter);
}

} // namespace Tavil::DataStorage

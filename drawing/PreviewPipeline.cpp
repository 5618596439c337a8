// LumbraFilter::FilterLumbra: the synchronous preview of the drawing.

#include "drawing/LumbraFilter.h"

#include "core/DataPyramid.h"
#include "core/InterleavedAccess.h"
#include "drawing/ImageBlend.h"
#include "drawing/Rgba8.h"

#include <cstddef>
#include <vector>

using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

namespace {

// Colour and alpha channels of the source, without its mask.
Tavil::DataStorage::PixelFormat previewFormat(const Tavil::DataStorage::DataPyramid& source)
{
    using namespace Tavil::DataStorage;
    // The format is a local copy, so dropping the mask below leaves the source as it is.
    PixelFormat format = source.pixelFormat(static_cast<ChannelFilter>(Filter_Color | Filter_Extra));
    format.removeChannel(Channel_Mask);
    return format;
}

} // namespace

// The value 1 in flags reloads the photo and reruns PreFilter and FilterImage; 2 reruns
// FilterImage alone, on what the object already holds; with neither, the cached drawing is reused.
bool LumbraFilter::FilterLumbra(const PreFilterOption& preOptions, const FilterOption& options, float coloration,
                                const Tavil::DataStorage::DataPyramid& source, Tavil::DataStorage::PixelPlane& out,
                                int flags)
{
    const RectT<int> rect = m_sourceRect;
    const SizeT<int> size(rect.width(), rect.height());
    const unsigned stride = static_cast<unsigned>(size.width) * 4u;
    std::vector<unsigned char> picture(std::size_t(size.width) * std::size_t(size.height) * 4);
    // The buffer holds the photo only until readOutput or readCache overwrites it with the
    // drawing.
    Tavil::DataStorage::getData(source, rect, picture.data(), stride, rgba8Format());

    // A cached drawing of another rectangle cannot stand in for this one.
    if (m_cache.size() != size)
        flags |= 3;
    if (flags & 1) {
        loadInput(picture.data(), size);
        PreFilter(preOptions, nullptr);
    }
    // Testing against 3 makes a reload imply a redraw, so the cache is refreshed whenever the
    // input changes.
    if (flags & 3) {
        FilterImage(options, nullptr, nullptr);
        readOutput(picture.data(), size);
        storeCache(picture.data(), size);
    } else {
        readCache(picture.data());
    }

    // At or below this threshold the drawing goes out unblended and the second read of the photo
    // is saved.
    if (coloration > 0.201f) {
        std::vector<unsigned char> photo(picture.size());
        Tavil::DataStorage::getData(source, rect, photo.data(), stride, rgba8Format());
        interpolateImage(photo.data(), picture.data(), picture.data(), size.width, size.height, coloration);
    }

    // The result is built aside and swapped in last, so an exception before that leaves out
    // unchanged.
    Tavil::DataStorage::PixelPlane result(previewFormat(source), size, source.profile());
    Tavil::DataStorage::setData(result, result.rect(), picture.data(), stride, rgba8Format());
    out.swap(result);
    return true;
}

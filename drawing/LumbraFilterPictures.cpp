// Moving whole pictures between the full-size RGBA8 buffers of the worker or
// the preview and the filter's working-size buffers and cached drawing.

#include "drawing/LumbraFilter.h"

#include "core/InterleavedAccess.h"
#include "drawing/Rgba8.h"
#include "resample/InterleavedRescale.h"

#include <cstddef>
#include <cstring>

using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

namespace {

std::size_t bytesOf(int width, int height)
{
    // Widening before multiplying keeps large pictures from overflowing int; a negative side
    // counts as 0. A 200 x 100 picture takes 80000 bytes.
    return std::size_t(width > 0 ? width : 0) * std::size_t(height > 0 ? height : 0) * 4;
}

} // namespace

void LumbraFilter::loadInput(const unsigned char* picture, const SizeT<int>& size)
{
    // Both sides are compared, not the pixel count: a 200 x 100 picture for a 100 x 200 working
    // size has equal bytes but still needs resampling.
    if (size.width == m_width && size.height == m_height)
        std::memcpy(m_input.get(), picture, bytesOf(m_width, m_height));
    else
        Tavil::rescaleBytes2(m_input.get(), m_width, m_height, 4, picture, size.width, size.height, 4);
}

void LumbraFilter::readOutput(unsigned char* picture, const SizeT<int>& size) const
{
    if (size.width == m_width && size.height == m_height)
        std::memcpy(picture, m_output.get(), bytesOf(m_width, m_height));
    else
        Tavil::rescaleBytes2(picture, size.width, size.height, 4, m_output.get(), m_width, m_height, 4);
}

void LumbraFilter::storeCache(const unsigned char* picture, const SizeT<int>& size)
{
    // The new plane is filled aside and swapped in last, so an exception on the way leaves the old
    // cache in place.
    Tavil::DataStorage::PixelPlane plane(rgba8Format(), size, nullptr);
    Tavil::DataStorage::setData(plane, plane.rect(), picture, static_cast<unsigned>(size.width) * 4u, rgba8Format());
    m_cache.swap(plane);
}

void LumbraFilter::readCache(unsigned char* picture) const
{
    // Rows are packed at width * 4 bytes, so picture must have room for the cache's full width *
    // height * 4.
    Tavil::DataStorage::getData(m_cache, m_cache.rect(), picture, static_cast<unsigned>(m_cache.size().width) * 4u,
                                rgba8Format());
}

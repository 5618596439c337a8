#pragma once
// Associated alpha (ExtraSamples 1) stores colours premultiplied by alpha;
// the image keeps straight alpha, as every other decoder shows it and as
// the writer stores it (ExtraSamples 2). Without the division, semi-
// transparent areas load darker and each save makes it permanent.

#include "core/InterleavedAccess.h"
#include "core/PixelPlane.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace Tavil::Document::FileFormat::TiffPixels {

/// Whether the directory's first extra sample is associated alpha.
inline bool HasAssociatedAlpha(TIFF* tif)
{
    std::uint16_t count = 0;
    std::uint16_t* kinds = nullptr;
    return TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &kinds) == 1 && count > 0 && kinds &&
           kinds[0] == EXTRASAMPLE_ASSOCALPHA;
}

namespace StraightDetail {

/// One colour sample over its alpha, rounded; integer results stop at full
/// scale (a colour above its alpha is damaged data). Zero alpha keeps the
/// colour.
template <class T>
inline T Divide(T colour, T alpha)
{
    if (alpha == T(0))
        return colour;
    if constexpr (std::is_floating_point_v<T>) {
        return colour / alpha;
    } else {
        constexpr std::uint64_t full = std::numeric_limits<T>::max();
        const std::uint64_t v = (std::uint64_t(colour) * full + alpha / 2) / alpha;
        return T(std::min(v, full));
    }
}

} // namespace StraightDetail

/// Divides the colour channels of `plane` (colours and Alpha of sample type
/// T) by Alpha, one 64 × 64 block at a time. Blocks whose alpha is one
/// value that divides nothing, opaque or 0 (the fill of what did not
/// decode), are left alone, so their tiles stay as they are and the pass
/// costs in proportion to the pixels that hold data.
template <class T>
void MakeAlphaStraight(DataStorage::PixelPlane& plane)
{
    using namespace DataStorage;
    if (!plane.hasChannel(Channel_Alpha))
        return;
    const DataChannel& alpha = *plane.channel(Channel_Alpha);
    const T opaque = std::is_floating_point_v<T> ? T(1) : std::numeric_limits<T>::max();
    const PixelFormat format(plane.channelSet(ChannelFilter(Filter_Color | Filter_Extra)),
                             static_cast<ChannelType>(plane.colorChannelType()));
    const int entries = format.count();
    const int alphaAt = format.position(Channel_Alpha);
    std::vector<T> block(std::size_t(64) * 64 * std::size_t(entries));
    const Detail::RectT<int> whole = plane.rect();
    for (int y = 0; y < whole.y1; y += 64) {
        for (int x = 0; x < whole.x1; x += 64) {
            const int tile = alpha.tileNumByPoint(Detail::PointT<int>(x, y));
            if (alpha.isTileMonotone(tile)) {
                T value;
                alpha.getTileMonotoneValue(tile, &value);
                if (value == opaque || value == T(0))
                    continue;
            }
            const Detail::RectT<int> r = Detail::RectT<int>(x, y, x + 64, y + 64) & whole;
            const unsigned stride = unsigned(r.width() * entries * int(sizeof(T)));
            getData(plane, r, block.data(), stride, format);
            T* pixel = block.data();
            for (int i = 0, n = r.width() * r.height(); i < n; ++i, pixel += entries)
                for (int e = 0; e < entries; ++e)
                    if (e != alphaAt)
                        pixel[e] = StraightDetail::Divide(pixel[e], pixel[alphaAt]);
            setData(plane, r, block.data(), stride, format);
        }
    }
}

} // namespace Tavil::Document::FileFormat::TiffPixels

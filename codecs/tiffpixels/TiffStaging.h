#pragma once
// Converting the sampled pixels of one decoded row or tile row into staged
// pixels: direct samples through the adapter, or palette indices through
// the colour map. The adapter's Load is called on its concrete class, so a
// sample costs no virtual call.

#include "codecs/tiffpixels/TiffReadFrame.h"
#include "codecs/tiffpixels/TiffAdapters.h"
#include "core/ChannelSet.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Tavil::Document::FileFormat::TiffPixels {

/// Where the sampled pixels of one line lie: the first at sample index
/// `first`, the next `step` samples on; `count` of them, staged `pixelStep`
/// elements apart from `out`.
struct LineWalk {
    std::int64_t first = 0;
    std::int64_t step = 1;
    std::uint32_t count = 0;
    std::ptrdiff_t pixelStep = 1;
};

/// Elements [element, element + n) of each staged pixel from the samples at
/// offsets [offset, offset + n) of its source pixel, with sample numbers
/// from `number` on.
template <class T, class Adapter>
inline void StageSamples(const Adapter& raw, const LineWalk& walk, T* out, unsigned element, unsigned offset,
                         unsigned number, unsigned n)
{
    std::int64_t at = walk.first + offset;
    out += element;
    for (std::uint32_t j = 0; j < walk.count; ++j, at += walk.step, out += walk.pixelStep)
        for (unsigned e = 0; e < n; ++e)
            out[e] = T(raw.Adapter::Load(unsigned(at + e), number + e));
}

/// Zeros elements [element, element + n) of each staged pixel: channels the
/// file has no sample for.
template <class T>
inline void StageZeros(const LineWalk& walk, T* out, unsigned element, unsigned n)
{
    out += element;
    for (std::uint32_t j = 0; j < walk.count; ++j, out += walk.pixelStep)
        for (unsigned e = 0; e < n; ++e)
            out[e] = T(0);
}

/// Elements 0 to 2 from the colour map at the pixel's first sample. 8-bit
/// planes take an entry's high byte. An index past the map (the 0/255 of
/// 1-bit samples) takes the last entry, so 1-bit images index by the bit.
template <class T, class Adapter>
inline void StageColors(const Adapter& raw, const LineWalk& walk, T* out, const ReadFrame& frame)
{
    const unsigned shift = sizeof(T) == 1 ? 8 : 0;
    const unsigned last = frame.mapEntries - 1;
    std::int64_t at = walk.first;
    for (std::uint32_t j = 0; j < walk.count; ++j, at += walk.step, out += walk.pixelStep) {
        unsigned index = unsigned(raw.Adapter::Load(unsigned(at), 0));
        index = index < last ? index : last;
        out[0] = T(frame.map[0][index] >> shift);
        out[1] = T(frame.map[1][index] >> shift);
        out[2] = T(frame.map[2][index] >> shift);
    }
}

/// Adapters whose Load hands the stored element over unchanged.
template <class Adapter, class T>
inline constexpr bool kStoredAsIs =
    (std::is_same_v<Adapter, Array8> || std::is_same_v<Adapter, Array16> || std::is_same_v<Adapter, ArrayFloat>) &&
    std::is_same_v<typename Adapter::value_type, T>;

/// A whole chunky pixel: colours (direct or through the map), then Alpha
/// from the first extra sample; missing samples give 0.
template <class T, class Adapter>
inline void StageChunky(const Adapter& raw, const LineWalk& walk, T* out, const ReadFrame& frame)
{
    if constexpr (kStoredAsIs<Adapter, T>) {
        // Stored pixels laid out as staged, left to right: one copy.
        const std::int64_t n = frame.entries;
        if (!frame.palette && frame.samples == frame.entries && walk.step == n && walk.pixelStep == n) {
            std::memcpy(out, raw.data() + walk.first, std::size_t(walk.count) * frame.entries * sizeof(T));
            return;
        }
    }
    if (frame.palette) {
        StageColors<T>(raw, walk, out, frame);
        if (frame.alpha) {
            if (frame.samples > 1)
                StageSamples<T>(raw, walk, out, 3, 1, 1, 1);
            else
                StageZeros<T>(walk, out, 3, 1);
        }
        return;
    }
    const unsigned loaded = frame.samples < frame.entries ? frame.samples : frame.entries;
    StageSamples<T>(raw, walk, out, 0, 0, 0, loaded);
    if (loaded < frame.entries)
        StageZeros<T>(walk, out, loaded, frame.entries - loaded);
}

/// The passes of a planar image: one per staged element, or for a palette
/// the index plane and then, with Alpha, the plane of the extra sample.
inline unsigned PlanarPasses(const ReadFrame& frame)
{
    return frame.palette ? (frame.alpha ? 2u : 1u) : frame.entries;
}

/// Pass `p` of a planar image: the sample plane it reads is p; it fills
/// element p, or a palette's colours in pass 0 and Alpha in pass 1. With
/// `ownPixels` the staged pixels hold only what the pass fills (element p or
/// Alpha at 0, a palette's colours at 0 to 2).
template <class T, class Adapter>
inline void StagePlane(const Adapter& raw, const LineWalk& walk, T* out, const ReadFrame& frame, unsigned p,
                       bool ownPixels)
{
    if (frame.palette && p == 0)
        StageColors<T>(raw, walk, out, frame);
    else if (frame.palette)
        StageSamples<T>(raw, walk, out, ownPixels ? 0 : 3, 0, 1, 1);
    else
        StageSamples<T>(raw, walk, out, ownPixels ? 0 : p, 0, p, 1);
}

/// The staged channels pass `p` of a planar image fills: one channel, or a
/// palette's colours.
inline DataStorage::ChannelSet PassChannels(const DataStorage::ChannelSet& staged, const ReadFrame& frame, unsigned p)
{
    using namespace DataStorage;
    if (frame.palette)
        return p == 0 ? ChannelSet(3, Channel_Red, Channel_Green, Channel_Blue) : ChannelSet(1, Channel_Alpha);
    unsigned i = 0;
    for (const Channel channel : staged)
        if (i++ == p)
            return ChannelSet(1, channel);
    return {};
}

} // namespace Tavil::Document::FileFormat::TiffPixels

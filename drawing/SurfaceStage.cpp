/*
 * Lays the relief over a picture while redoing as little as the previous run allows. A run first
 * settles the height map, which is built, shared from the last run or read back from the cache
 * channel. It then either lights colours already distorted or runs both relief passes. The cache
 * and the generation record are state shared between runs and must stay paired, because the record
 * vouches for what that cache holds.
 */
#include "drawing/SurfaceStage.h"

#include "core/Channel.h"
#include "core/DataChannel.h"
#include "core/ProgressData.h"
#include "drawing/LumbraFilter.h"
#include "drawing/SurfaceHeightMap.h"
#include "drawing/SurfaceInputCache.h"
#include "drawing/SurfaceRelief.h"
#include "resample/ChannelBuffers.h"

#include <QImage>

#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

using Tavil::DataStorage::DataChannel;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

bool runSurfaceStage(const SurfaceOption& options, const unsigned char* src, unsigned char* dst, int width,
                     int height, DataChannel& cache, Tavil::DataStorage::BaseProgressData* progress, int stageFlags,
                     SurfaceGeneration& remembered, const HeightMapBuilder& build)
{
    if (!options.apply || !options.texture || options.texture->isNull() || options.texture->width() < 1
        || options.texture->height() < 1 || width < 1 || height < 1 || (progress && progress->isCanceled()))
        return false;

    const SizeT<int> size(width, height);
    const RectT<int> rect(0, 0, width, height);
    const std::size_t count = std::size_t(width) * std::size_t(height);

    // The record describes the channel being replaced, so it is dropped along with it, which
    // forces a build below.
    if (cache.size() != size || cache.type() != Tavil::DataStorage::Type_float) {
        DataChannel fresh(size, Tavil::DataStorage::Type_float);
        cache.swap(fresh);
        remembered = SurfaceGeneration{};
    }

    std::shared_ptr<const HugePageArray<float>> heights;
    try {
        if (!remembered.generated || (stageFlags & kSurfaceTextureChanged) || remembered.width != width
            || remembered.height != height) {
            // The cache stops matching what was remembered the moment a new
            // build starts; only a stored map is remembered again.
            remembered = SurfaceGeneration{};
            auto built = std::make_shared<HugePageArray<float>>(count);
            // Cancel is tested again after a successful build, so a map finished under a cancel
            // never reaches the cache.
            if (!build(options, width, height, built->get(), progress) || (progress && progress->isCanceled()))
                return false;
            BufToChannel<float>(&cache, rect, built->get(), size);
            heights = std::move(built);
        } else if (remembered.heights && remembered.heights->size() == count && remembered.stored.fastIsClone(cache)) {
            heights = remembered.heights;
        } else {
            // The cache's tiles are no longer the remembered ones, so its contents win. The new
            // buffer has a new address, which also rules out reusing the distorted colours below.
            auto read = std::make_shared<HugePageArray<float>>(count);
            ChannelToBuf<float>(&cache, rect, read->get(), size);
            heights = std::move(read);
        }
    } catch (const std::bad_alloc&) {
        // If the build ran out of memory the record is already empty and the next run builds
        // again; if only the read did, the record is unchanged.
        return false;
    }
    // The distortion pass depends on the picture, the map and the
    // distortion alone; a kept input picture never changes while its
    // number stands.
    const std::uint64_t input = src != dst ? SurfaceInputCache::keptNumber(src) : 0;
    // Maps are compared by pointer, not by content, and the distortion by its bits, so 0.0 and
    // -0.0 count as different.
    std::shared_ptr<const HugePageArray<unsigned char>> distorted;
    if (input != 0 && remembered.distorted && remembered.distortedInput == input && remembered.heights == heights
        && std::memcmp(&remembered.distortion, &options.distortion, sizeof(float)) == 0)
        distorted = remembered.distorted;
    // The local pointers keep the map and colours alive through this reset. From here a cancel or
    // failure loses at most the distorted colours, never the map.
    remembered = SurfaceGeneration{};
    remembered.generated = true;
    remembered.width = width;
    remembered.height = height;
    remembered.heights = heights;
    remembered.stored = cache;

    try {
        if (distorted) {
            remembered.distorted = distorted;
            remembered.distortedInput = input;
            remembered.distortion = options.distortion;
            return lightDistorted(options, distorted->get(), dst, width, height, heights->get(), progress);
        }
        if (input == 0)
            return applyRelief(options, src, dst, width, height, heights->get(), progress);
        // Three bytes per pixel without alpha: 100 x 50 pixels take 15000 bytes.
        auto made = std::make_shared<HugePageArray<unsigned char>>(count * 3);
        if (!applyRelief(options, src, dst, width, height, heights->get(), progress, made->get()))
            return false;
        // Kept only after a complete run, since a cancelled one leaves rows of this buffer
        // unfilled.
        remembered.distorted = std::move(made);
        remembered.distortedInput = input;
        remembered.distortion = options.distortion;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool LumbraFilter::FilterSurface(const SurfaceOption& options, const unsigned char* src, unsigned char* dst,
                                 DataChannel& cache, Tavil::DataStorage::ProgressData* progress, int stageFlags)
{
    return runSurfaceStage(options, src, dst, m_sourceRect.width(), m_sourceRect.height(), cache, progress,
                           stageFlags, m_surfaceGeneration, buildHeightMap);
}

#include "drawing/SurfaceStage.h"

#include "core/Channel.h"
#include "core/DataChannel.h"
#include "core/ProgressData.h"
#include "drawing/LumbraFilter.h"
#include "drawing/SurfaceHeightMap.h"
#include "drawing/SurfaceRelief.h"
#include "resample/ChannelBuffers.h"

#include <QImage>

#include <cstddef>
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
            if (!build(options, width, height, built->get(), progress) || (progress && progress->isCanceled()))
                return false;
            BufToChannel<float>(&cache, rect, built->get(), size);
            heights = std::move(built);
        } else if (remembered.heights && remembered.heights->size() == count && remembered.stored.fastIsClone(cache)) {
            heights = remembered.heights;
        } else {
            auto read = std::make_shared<HugePageArray<float>>(count);
            ChannelToBuf<float>(&cache, rect, read->get(), size);
            heights = std::move(read);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    remembered = SurfaceGeneration{true, width, height, heights, cache};

    try {
        return applyRelief(options, src, dst, width, height, heights->get(), progress);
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

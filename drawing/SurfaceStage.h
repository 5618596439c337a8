#pragma once
// The paper-surface stage of a full run: the height map kept in a caller's
// channel between runs, rebuilt only when the texture setting or the size
// changed, then the relief laid over the drawing.

#include "core/DataChannel.h"
#include "drawing/FilterOptions.h"
#include "drawing/HugePages.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Tavil::DataStorage {
class BaseProgressData;
}

/// What the last height-map build into one cache was made for. Each filter
/// keeps its own beside the cache it fills (LumbraFilter::FilterSurface), so
/// that workers never take another worker's build for their own.
struct SurfaceGeneration {
    bool generated = false;
    int width = 0;
    int height = 0;
    /// The map as last stored in or read from the cache, as plain floats,
    /// with a copy of the cache sharing its tiles: while the cache still
    /// holds those very tiles (a written tile is a new record) it holds
    /// this map, and a rerun takes the floats instead of reading the tiles.
    std::shared_ptr<const HugePageArray<float>> heights;
    Tavil::DataStorage::DataChannel stored;
    /// The colours after the distortion pass (RGB, rows packed) of the last
    /// run over a kept surface input (SurfaceInputCache::keptNumber), with
    /// that number and the distortion: a rerun over the same input, map and
    /// distortion (a change of the light) only lights them again.
    std::shared_ptr<const HugePageArray<unsigned char>> distorted;
    std::uint64_t distortedInput = 0;
    float distortion = 0.0f;
};

/// Builds a height map as buildHeightMap does (the default).
using HeightMapBuilder = std::function<bool(const SurfaceOption& options, int width, int height, float* heights,
                                            const Tavil::DataStorage::BaseProgressData* progress)>;

/// Surface flag: the texture setting changed, so the height map is rebuilt.
inline constexpr int kSurfaceTextureChanged = 16;

/// The stage on packed RGBA8 pictures of width x height (src may equal dst).
/// Returns false, with both pictures untouched, when options.apply is off,
/// there is no non-empty texture picture, the size is empty, or progress is
/// cancelled on entry.
///
/// The height map comes from `cache` (a float channel of width x height)
/// unless the cache has another size (it is then replaced), stageFlags holds
/// kSurfaceTextureChanged, or `remembered` names no completed build of this
/// size. A build is remembered only once its map is stored in the cache: a
/// cancelled or failed build leaves nothing that a later run could take for
/// a finished map. Returns false when the build fails or is cancelled, or
/// when a working buffer cannot be allocated; with a cancel during the
/// relief passes dst is partly written.
///
/// Storage errors of the cache (std::logic_error) pass to the caller.
/// Threads: one caller at a time per `remembered` and per cache.
[[nodiscard]] bool runSurfaceStage(const SurfaceOption& options, const unsigned char* src, unsigned char* dst,
                                   int width, int height, Tavil::DataStorage::DataChannel& cache,
                                   Tavil::DataStorage::BaseProgressData* progress, int stageFlags,
                                   SurfaceGeneration& remembered, const HeightMapBuilder& build);

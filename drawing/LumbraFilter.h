#pragma once
// The drawing filter object: the working buffers of one user of the filter
// (the worker thread embeds one, the main window owns one for the preview)
// and the stages that read and write them.

#include "core/PixelPlane.h"
#include "core/Rect.h"
#include "drawing/FilterOptions.h"
#include "drawing/HugePages.h"
#include "drawing/SurfaceStage.h"

#include <memory>

class AlgorithmUpdater;

namespace Tavil::DataStorage {
class DataChannel;
class DataPyramid;
class ProgressData;
class ProgressDataExt;
}

/// Holds, at the working size width x height, the photo (input, RGBA8), the
/// drawing (output, RGBA8) and the three maps of the tone pre-stage (tone,
/// edges, activity; one float per pixel), and at the size of the source
/// rectangle the last drawing (cache, an RGBA8 plane without profile). A
/// fresh filter has size 0 x 0, null buffers, an empty source rectangle and
/// an empty cache.
///
/// Threads: one filter is used by one thread at a time. The stages keep no
/// state outside the filter's buffers.
class LumbraFilter {
public:
    LumbraFilter() = default;
    LumbraFilter(const LumbraFilter&) = delete;
    LumbraFilter& operator=(const LumbraFilter&) = delete;

    /// Stores rect as the source rectangle and makes the working size
    /// round(rect width * scale) x round(rect height * scale), halves away
    /// from zero (a negative or NaN result counts as 0). When the pixel
    /// count changes, the five buffers are allocated anew (contents
    /// undefined); when only the shape changes they stay. Strong guarantee:
    /// throws std::bad_alloc, or std::length_error for a working size beyond
    /// the int range, and then changes nothing.
    void recalcSize(float scale, const Tavil::Detail::RectT<int>& rect);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const Tavil::Detail::RectT<int>& sourceRect() const { return m_sourceRect; }

    unsigned char* input() { return m_input.get(); }
    unsigned char* output() { return m_output.get(); }
    float* tone() { return m_tone.get(); }
    float* edges() { return m_edges.get(); }
    float* activity() { return m_activity.get(); }
    Tavil::DataStorage::PixelPlane& cache() { return m_cache; }
    const Tavil::DataStorage::PixelPlane& cache() const { return m_cache; }

    /// Fills input from a packed RGBA8 picture of `size`: copied when the
    /// working size equals it, else resampled (rescaleBytes2).
    void loadInput(const unsigned char* picture, const Tavil::Detail::SizeT<int>& size);
    /// Fills a packed RGBA8 picture of `size` from output, copied or resampled.
    void readOutput(unsigned char* picture, const Tavil::Detail::SizeT<int>& size) const;
    /// Makes cache a new RGBA8 plane of `size` without profile holding the
    /// picture. May throw what storage throws (std::bad_alloc,
    /// std::logic_error); cache is then unchanged.
    void storeCache(const unsigned char* picture, const Tavil::Detail::SizeT<int>& size);
    /// Reads the cached drawing into a picture of cache's size.
    void readCache(unsigned char* picture) const;

    /// Tone pre-stage: input -> tone, edges, activity. progress may be null;
    /// see computeToneMaps for counting and cancel.
    void PreFilter(const PreFilterOption& options, Tavil::DataStorage::ProgressDataExt* progress);

    /// Stroke placement: tone, edges, activity (and input) -> output.
    /// progress and updater may be null; see placeStrokes.
    void FilterImage(const FilterOption& options, Tavil::DataStorage::ProgressDataExt* progress,
                     AlgorithmUpdater* updater);

    /// Blurs src into dst, both RGBA8 at the size of sourceRect (dst may be
    /// src), by options.method: 0 Gaussian (alpha copied), 1 motion, 2 radial
    /// (alpha of dst untouched). Returns false, leaving dst untouched, for
    /// another method or when the method's working memory is refused or not
    /// available. progress is accepted and not used.
    [[nodiscard]] bool FilterBluring(const BluringOption& options, const unsigned char* src, unsigned char* dst,
                                     Tavil::DataStorage::ProgressData* progress);

    /// Paper surface over the drawing src -> dst, both RGBA8 at the size of
    /// sourceRect (dst may be src): see runSurfaceStage. heightCache keeps
    /// the height map between runs; the filter remembers what its last build
    /// was made for, so one filter serves one cache. Of stageFlags only 16
    /// (texture changed) is read. progress may be null; only its cancel flag is read. True
    /// when the surface was applied to the whole picture.
    [[nodiscard]] bool FilterSurface(const SurfaceOption& options, const unsigned char* src, unsigned char* dst,
                                     Tavil::DataStorage::DataChannel& heightCache,
                                     Tavil::DataStorage::ProgressData* progress, int stageFlags);

    /// The preview pipeline in the caller's thread, over sourceRect of
    /// source (set with recalcSize before): bit 1 of flags reruns the tone
    /// pre-stage, bits 1 or 2 the stroke placement (no progress, no
    /// progressive display), otherwise the cached drawing is used; a cache
    /// of another size than sourceRect counts as bits 1 and 2. A coloration
    /// above 0.201 blends the photo's colours in. `out` becomes a plane of
    /// sourceRect's size in source's colour and alpha channels and profile,
    /// holding the drawing. Returns true. Throws what storage throws.
    bool FilterLumbra(const PreFilterOption& preOptions, const FilterOption& options, float coloration,
                      const Tavil::DataStorage::DataPyramid& source, Tavil::DataStorage::PixelPlane& out,
                      int flags);

private:
    int m_width = 0;
    int m_height = 0;
    HugePageArray<unsigned char> m_input;
    HugePageArray<unsigned char> m_output;
    HugePageArray<float> m_tone;
    HugePageArray<float> m_edges;
    HugePageArray<float> m_activity;
    Tavil::Detail::RectT<int> m_sourceRect;
    Tavil::DataStorage::PixelPlane m_cache;
    SurfaceGeneration m_surfaceGeneration;
};

#pragma once
// The drawing filter object: the working buffers of one user of the filter
// (the worker thread embeds one, the main window owns one for the preview)
// and the stages that read and write them.

#include "core/Rect.h"
#include "drawing/FilterOptions.h"

#include <memory>

class AlgorithmUpdater;

namespace Tavil::DataStorage {
class DataChannel;
class ProgressData;
class ProgressDataExt;
}

/// Holds, at the working size width x height, the photo (input, RGBA8), the
/// drawing (output, RGBA8) and the three maps of the tone pre-stage (tone,
/// edges, activity; one float per pixel). A fresh filter has size 0 x 0,
/// null buffers and an empty source rectangle.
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
    /// the height map between runs; of stageFlags only 16 (texture changed)
    /// is read. progress may be null; only its cancel flag is read. True
    /// when the surface was applied to the whole picture.
    [[nodiscard]] bool FilterSurface(const SurfaceOption& options, const unsigned char* src, unsigned char* dst,
                                     Tavil::DataStorage::DataChannel& heightCache,
                                     Tavil::DataStorage::ProgressData* progress, int stageFlags);

private:
    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<unsigned char[]> m_input;
    std::unique_ptr<unsigned char[]> m_output;
    std::unique_ptr<float[]> m_tone;
    std::unique_ptr<float[]> m_edges;
    std::unique_ptr<float[]> m_activity;
    Tavil::Detail::RectT<int> m_sourceRect;
};

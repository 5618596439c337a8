/*
 * Sizes the filter's working buffers and hands them to the tone, stroke and blur stages.
 * recalcSize must come first, then PreFilter fills the maps that FilterImage reads to draw into
 * the output. FilterBluring stands apart: it works on the caller's pictures at the source
 * rectangle's size and uses none of the buffers.
 */
#include "drawing/LumbraFilter.h"

#include "drawing/GaussianBlur.h"
#include "drawing/MotionBlur.h"
#include "drawing/RadialBlur.h"
#include "drawing/Rounding.h"
#include "drawing/StrokeStage.h"
#include "drawing/ToneStage.h"

#include <climits>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

// round(length * scale) with halves away from zero; negative, NaN and
// beyond-int results are reported through `fits`.
std::int64_t scaledLength(int length, float scale, bool& fits)
{
    const double v = static_cast<double>(static_cast<float>(length) * scale);
    // A zero, negative or NaN product gives 0 and leaves fits alone; only a product too large for
    // int clears it.
    if (!(v > 0.0))
        return 0;
    if (v >= static_cast<double>(INT_MAX)) {
        fits = false;
        return 0;
    }
    return Int(static_cast<float>(v));
}

} // namespace

void LumbraFilter::recalcSize(float scale, const Tavil::Detail::RectT<int>& rect)
{
    bool fits = true;
    const std::int64_t w = scaledLength(rect.width(), scale, fits);
    const std::int64_t h = scaledLength(rect.height(), scale, fits);
    // Both factors are below 2^31, so the 64-bit product cannot overflow before it is checked.
    const std::int64_t pixels = w * h;
    if (!fits || pixels > INT_MAX)
        throw std::length_error("working size beyond the int range");
    // Only the count matters: going from 400 x 300 to 300 x 400 keeps the buffers and their old
    // contents, now read with another row length.
    if (pixels != std::int64_t(m_width) * m_height) {
        const std::size_t n = static_cast<std::size_t>(pixels);
        // All five are allocated into locals before any member changes, so a failed allocation
        // leaves the filter as it was.
        HugePageArray<unsigned char> input(4 * n), output(4 * n);
        HugePageArray<float> tone(n), edges(n), activity(n);
        m_input = std::move(input);
        m_output = std::move(output);
        m_tone = std::move(tone);
        m_edges = std::move(edges);
        m_activity = std::move(activity);
    }
    m_width = static_cast<int>(w);
    m_height = static_cast<int>(h);
    m_sourceRect = rect;
}

void LumbraFilter::PreFilter(const PreFilterOption& options, Tavil::DataStorage::ProgressDataExt* progress)
{
    computeToneMaps(ToneMaps{m_width, m_height, m_input.get(), m_tone.get(), m_edges.get(), m_activity.get()},
                    options, progress);
}

void LumbraFilter::FilterImage(const FilterOption& options, Tavil::DataStorage::ProgressDataExt* progress,
                               AlgorithmUpdater* updater)
{
    placeStrokes(StrokeMaps{m_width, m_height, m_input.get(), m_tone.get(), m_edges.get(), m_activity.get(),
                            m_output.get()},
                 options, progress, updater);
}

bool LumbraFilter::FilterBluring(const BluringOption& options, const unsigned char* src, unsigned char* dst,
                                 Tavil::DataStorage::ProgressData*)
{
    // These are the source rectangle's dimensions, not m_width and m_height; src and dst must hold
    // w * h * 4 bytes.
    const int w = m_sourceRect.width(), h = m_sourceRect.height();
    switch (options.method) {
    case 0: {
        if (w <= 0 || h <= 0)
            return true;
        // One float per pixel of scratch space, obtained before dst is touched so that a refusal
        // can be reported as false.
        std::vector<float> temp;
        try {
            temp.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        } catch (const std::bad_alloc&) {
            return false;
        }
        // Selects R, G and B and leaves out the fourth channel, alpha.
        const bool selected[4] = {true, true, true, false};
        Bluring_fast<unsigned char, unsigned char>(w, h, 4, selected, src, dst, temp.data(), options.radius);
        return true;
    }
    case 1:
        return motionBlur(src, dst, w, h, options.motionAngle, options.motionDistance);
    case 2:
        return radialBlur(src, dst, w, h, options.radialAmount, options.radialMode);
    default:
        return false;
    }
}

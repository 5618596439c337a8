// LumbraFilterThread::run: the stages of a full drawing run (worker thread).

#include "drawing/LumbraFilterThread.h"

#include "core/HandOver.h"
#include "core/InterleavedAccess.h"
#include "drawing/DataUtils.h"
#include "drawing/ImageBlend.h"
#include "drawing/Parallel.h"
#include "drawing/Rgba8.h"
#include "resample/ChannelBuffers.h"

#include <QtGlobal>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

using Tavil::DataStorage::PixelPlane;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

namespace {

// The swap comes last: if building or filling the new plane throws, the old picture stays whole.
void storePicture(PixelPlane& plane, const unsigned char* picture, const SizeT<int>& size)
{
    PixelPlane fresh(rgba8Format(), size, nullptr);
    Tavil::DataStorage::setData(fresh, fresh.rect(), picture, static_cast<unsigned>(size.width) * 4u, rgba8Format());
    plane.swap(fresh);
}

// The caller provides width * height * 4 bytes; rows follow each other without gaps.
void readPicture(const PixelPlane& plane, unsigned char* picture)
{
    Tavil::DataStorage::getData(plane, plane.rect(), picture, static_cast<unsigned>(plane.size().width) * 4u,
                                rgba8Format());
}

// R = G = B = the rounded luma, alpha kept; pixel by pixel, on all cores.
void toGray(std::vector<unsigned char>& picture, int width, int height)
{
    parallel::forRows(height, width, nullptr, [&](int y) {
        unsigned char* p = picture.data() + std::size_t(y) * std::size_t(width) * 4;
        for (int x = 0; x < width; ++x, p += 4) {
            const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            // The weights add up to 1, so the result fits a byte: (200, 100, 50) gives 59.8 + 58.7
            // + 5.7 = 124.2, stored as 124.
            const auto v = static_cast<unsigned char>(std::round(luma));
            p[0] = p[1] = p[2] = v;
        }
    });
}

// Narrows the progress range to [from, split) for a sub-stage and widens it
// to [split, to) afterwards.
class ProgressSlice {
public:
    // On a range of 0..1 a share of 0.25 gives the sub-stage 0..0.25 and leaves 0.25..1. A
    // following share of 1/7 then ends at 0.25 + 0.75 / 7, about 0.357.
    ProgressSlice(Tavil::DataStorage::ProgressDataExt& progress, float share)
        : m_progress(progress), m_to(progress.to), m_split(progress.from + (progress.to - progress.from) * share)
    {
        m_progress.to = m_split;
    }
    ~ProgressSlice()
    {
        m_progress.from = m_split;
        m_progress.to = m_to;
    }
    ProgressSlice(const ProgressSlice&) = delete;
    ProgressSlice& operator=(const ProgressSlice&) = delete;

private:
    Tavil::DataStorage::ProgressDataExt& m_progress;
    float m_to;
    float m_split;
};

} // namespace

// The pictures of one run, four bytes per pixel except mixMask with one. Only image is filled in
// each run that gets past the size check; an empty colorSource tells the coloration stage to use
// the photo instead.
struct LumbraFilterThread::RunBuffers {
    SizeT<int> size;
    std::vector<unsigned char> image;
    std::vector<unsigned char> mixMask;
    std::vector<unsigned char> back;
    std::vector<unsigned char> colorSource;

    // Widened before multiplying: 30000 x 20000 pixels need 2.4 billion bytes, more than a 32-bit
    // int holds.
    std::size_t bytes() const { return std::size_t(size.width) * std::size_t(size.height) * 4; }
};

void LumbraFilterThread::run()
{
    m_failed = false;
    m_strokesCut = false;
    // Nothing may leave the thread body: an exception escaping QThread::run
    // ends the process. Whatever a stage throws ends this run as failed and
    // leaves the worker usable for the next one (pending flags stay).
    try {
        runStages();
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so its handler has to stand first for this
        // text to be used.
        failRun("out of memory");
    } catch (const std::exception& e) {
        failRun(e.what());
    } catch (const char* text) {
        failRun(text);
    } catch (...) {
        failRun("unknown error");
    }
    Tavil::HandOver::release(this); // taken in waitForRun
}

void LumbraFilterThread::waitForRun()
{
    wait();
    Tavil::HandOver::acquire(this);
}

void LumbraFilterThread::failRun(const char* reason)
{
    m_failed = true;
    qCritical("Drawing run failed: %s", reason);
    m_progress.cancel();
}

bool LumbraFilterThread::blurInto(const unsigned char* image, RunBuffers& buffers)
{
    stage(FilterStage::Blur, true);
    buffers.back.resize(buffers.bytes());
    // Refused only for an unknown method or missing working memory; an
    // unblurred background would be silently wrong.
    if (!m_filter.FilterBluring(m_blurOptions, image, buffers.back.data(), nullptr))
        throw std::logic_error("the background blur could not run");
    stage(FilterStage::Blur, false);
    // A cancelled blur leaves by here before the cache is touched, with its flag still pending.
    if (canceled())
        return false;
    storePicture(m_blurCache, buffers.back.data(), buffers.size);
    // Cleared only once the cache is stored, so an exception while storing makes the next run blur
    // again.
    m_stageFlags &= ~unsigned(Stage_Blur);
    return true;
}

bool LumbraFilterThread::blurredBackground(const unsigned char* image, RunBuffers& buffers)
{
    // runStages raises the flag when the cache has another size than the photo, so the read below
    // fits the buffer.
    if (m_stageFlags & Stage_Blur)
        return blurInto(image, buffers);
    buffers.back.resize(buffers.bytes());
    readPicture(m_blurCache, buffers.back.data());
    return true;
}

// Carries one RGBA buffer, image, through the stages: first the photo, then the strokes drawn from
// it, then background, coloration and surface on top. The drawing and blur flags are cleared as
// soon as their caches are stored, the remaining ones only after an uncancelled write. A return in
// between therefore leaves exactly the unfinished work pending.
void LumbraFilterThread::runStages()
{
    RunBuffers buffers;
    buffers.size = m_source.size();
    const SizeT<int> size = buffers.size;
    const RectT<int> rect(0, 0, size.width, size.height);
    const unsigned stride = static_cast<unsigned>(size.width) * 4u;
    if (size.width < 1 || size.height < 1)
        return;

    // Caches of another size than the photo cannot be reused.
    unsigned flags = m_stageFlags;
    if (m_filter.cache().size() != size)
        flags |= Stage_PreFilter | Stage_Strokes;
    if (m_blurCache.size() != size)
        flags |= Stage_Blur;
    // Written back because blurredBackground and the stages below test the member, and so that a
    // cancelled run keeps the added flags.
    m_stageFlags = flags;

    buffers.image.resize(buffers.bytes());
    unsigned char* image = buffers.image.data();
    m_data->workPlane = PixelPlane(m_source);
    // With, say, only Stage_Lighting pending, the earlier stages would make the same picture
    // again. The key confirms that their inputs are unchanged, and the run goes straight to the
    // surface.
    if (m_surfaceOptions.apply && !(flags & (Stage_PreFilter | Stage_Strokes | Stage_Blur))) {
        if (const std::vector<unsigned char>* input = m_surfaceInput.find(surfaceInputKey())) {
            // The kept picture contains the background of that state; setFilterParam compares
            // against it later.
            m_blurStateId = m_surfaceInput.blurStateId();
            finishFromSurfaceInput(input->data(), image, false);
            return;
        }
    }
    // Whatever feeds the surface changes: the kept picture is of no use.
    m_surfaceInput.clear();
    Tavil::DataStorage::getData(m_source, rect, image, stride, rgba8Format());
    // Stays 0 until a background is mixed in, so a run that ends earlier is not taken for one that
    // applied it.
    m_blurStateId = 0;

    const BluringOption& blur = m_blurOptions;
    bool masks = false;
    const int cur = m_data->undoRedo ? m_data->undoRedo->liveStateId() : 0;
    if (m_data->undoRedo && m_data->undoRedo->current() >= 1 && blur.kind != 0) {
        if (cur == m_data->maskStateId) {
            masks = m_data->maskReady;
        } else {
            stage(FilterStage::Masks, true);
            bool ready = false;
            {
                ProgressSlice slice(m_progress, 0.25f);
                ready = m_data->calcStrokes(&m_progress);
            }
            stage(FilterStage::Masks, false);
            if (canceled())
                return;
            // Recorded only after the cancel check, or a half-computed mask would pass for that of
            // the current state. A result of "not ready" is remembered too, and later runs in the
            // same state go on without a background.
            m_data->maskStateId = cur;
            m_data->updateState(Change_Mask);
            m_data->maskReady = ready;
            masks = ready;
        }
    }

    if (masks) {
        buffers.mixMask.resize(std::size_t(size.width) * std::size_t(size.height));
        ChannelToBuf<unsigned char>(&m_data->mask, rect, buffers.mixMask.data(), size);
        if (blur.kind == 2 && blur.order != 2) {
            if (!blurredBackground(image, buffers))
                return;
            // Order 0 mixes the blur into the photo before the pre-filter, so the strokes follow
            // it; order 1 leaves image alone and mixes after the strokes.
            if (blur.order == 0) {
                m_blurStateId = m_data->maskStateId;
                mixImage(image, buffers.back.data(), image, buffers.mixMask.data(), size);
            }
            // The colours must be saved now, since the strokes will overwrite image. The threshold
            // has to match the one at the coloration stage.
            if (m_coloration > 0.201f) {
                if (blur.order == 0) {
                    buffers.colorSource = buffers.image;
                } else {
                    buffers.colorSource.resize(buffers.bytes());
                    mixImage(image, buffers.back.data(), buffers.colorSource.data(), buffers.mixMask.data(), size);
                }
            }
        }
    }

    if (m_stageFlags & Stage_PreFilter) {
        stage(FilterStage::Resample, true);
        m_filter.loadInput(image, size);
        stage(FilterStage::Resample, false);
        if (canceled())
            return;
        stage(FilterStage::PreFilter, true);
        {
            ProgressSlice slice(m_progress, 1.0f / 7.0f);
            m_filter.PreFilter(m_preOptions, &m_progress);
        }
        stage(FilterStage::PreFilter, false);
        if (canceled())
            return;
    }

    // New pre-filter output always means new strokes. With Stage_Strokes alone, the strokes are
    // placed on what an earlier PreFilter left in the filter.
    if (m_stageFlags & (Stage_PreFilter | Stage_Strokes)) {
        stage(FilterStage::Strokes, true);
        m_filter.FilterImage(m_strokeOptions, &m_progress, m_updater);
        // A cancel while strokes are placed keeps the strokes drawn so far.
        if (m_progress.canceled.exchange(false))
            m_strokesCut = true;
        m_filter.readOutput(image, size);
        // Stored before background and coloration are added, so reruns of the tail start from the
        // bare strokes.
        m_filter.storeCache(image, size);
        m_stageFlags &= ~unsigned(Stage_PreFilter | Stage_Strokes);
        stage(FilterStage::Strokes, false);
    } else {
        readPicture(m_filter.cache(), image);
    }

    if (masks) {
        stage(FilterStage::Background, true);
        bool mix = true, grayStep = true;
        if (blur.kind == 1) {
            buffers.back.resize(buffers.bytes());
            Tavil::DataStorage::getData(m_source, rect, buffers.back.data(), stride, rgba8Format());
        } else if (blur.kind == 2 && blur.order == 2) {
            grayStep = false;
            if (!blurredBackground(image, buffers))
                return;
        } else if (!(blur.kind == 2 && blur.order == 1)) {
            // Order 0 ends up here because its background is already in the picture. Order 1 skips
            // this branch: its blur is still in buffers.back from before the strokes.
            mix = grayStep = false;
        }
        if (grayStep && !m_strokeOptions.colorStrokes && blur.gray)
            toGray(buffers.back, size.width, size.height);
        if (mix) {
            m_blurStateId = m_data->maskStateId;
            mixImage(image, buffers.back.data(), image, buffers.mixMask.data(), size);
        }
        stage(FilterStage::Background, false);
    }

    if (m_coloration > 0.201f) {
        stage(FilterStage::Coloration, true);
        if (blur.kind == 2 && blur.order != 2 && !buffers.colorSource.empty()) {
            interpolateImage(buffers.colorSource.data(), image, image, size.width, size.height, m_coloration);
        } else {
            buffers.back.resize(buffers.bytes());
            Tavil::DataStorage::getData(m_source, rect, buffers.back.data(), stride, rgba8Format());
            interpolateImage(buffers.back.data(), image, image, size.width, size.height, m_coloration);
        }
        stage(FilterStage::Coloration, false);
    }

    if (m_surfaceOptions.apply) {
        if (canceled())
            return;
        // The picture is kept for reruns that change only the surface; the
        // stage reads it there and writes into the run's buffer.
        std::vector<unsigned char> input = buffers.image;
        // The state id is kept with the picture so that a rerun can restore it. image still holds
        // the same bytes, which saves the copy in finishFromSurfaceInput.
        const std::vector<unsigned char>& kept =
            m_surfaceInput.store(surfaceInputKey(), std::move(input), m_blurStateId);
        finishFromSurfaceInput(kept.data(), buffers.image.data(), true);
        return;
    }

    stage(FilterStage::Write, true);
    Tavil::DataStorage::setData(m_data->workPlane, m_data->workPlane.rect(), image, stride, rgba8Format());
    stage(FilterStage::Write, false);
    if (!canceled())
        m_stageFlags = 0;
}

// Must cover whatever the stages before the surface read; an input left out would let a rerun show
// an outdated picture. Pre-filter and stroke options count through the cached drawing, and
// colorStrokes also on its own because it decides the gray step.
SurfaceInputKey LumbraFilterThread::surfaceInputKey() const
{
    SurfaceInputKey key;
    key.photo = m_source;
    key.mask = m_data->mask;
    key.drawing = m_filter.cache();
    key.background = m_blurCache;
    key.masksUsed = m_data->undoRedo && m_data->undoRedo->current() >= 1 && m_blurOptions.kind != 0;
    key.maskReady = m_data->maskReady;
    key.liveStateId = m_data->undoRedo ? m_data->undoRedo->liveStateId() : 0;
    key.maskStateId = m_data->maskStateId;
    key.blur = m_blurOptions;
    key.coloration = m_coloration;
    key.colorStrokes = m_strokeOptions.colorStrokes;
    return key;
}

// The two buffers must be distinct: the surface stage reads one while it writes the other.
void LumbraFilterThread::finishFromSurfaceInput(const unsigned char* surfaceInput, unsigned char* image,
                                                bool imageHoldsInput)
{
    const SizeT<int> size = m_source.size();
    const std::size_t bytes = std::size_t(size.width) * std::size_t(size.height) * 4;
    stage(FilterStage::Surface, true);
    // The stage leaves alpha (and, when it does nothing, everything) as it is.
    if (!imageHoldsInput)
        std::memcpy(image, surfaceInput, bytes);
    // False also for a missing texture: the drawing then goes out bare.
    (void)m_filter.FilterSurface(m_surfaceOptions, surfaceInput, image, m_surfaceChannel, &m_progress,
                                 static_cast<int>(m_stageFlags));
    stage(FilterStage::Surface, false);

    stage(FilterStage::Write, true);
    Tavil::DataStorage::setData(m_data->workPlane, m_data->workPlane.rect(), image,
                                static_cast<unsigned>(size.width) * 4u, rgba8Format());
    stage(FilterStage::Write, false);
    // After a cancel the lighting and texture flags stay pending, while the kept picture lets the
    // next run repeat just the surface.
    if (!canceled())
        m_stageFlags = 0;
}

// LumbraFilterThread: options, stage flags and the tail-only reruns (GUI
// thread).

#include "drawing/LumbraFilterThread.h"

#include "drawing/DataUtils.h"

#include <cmath>
#include <cstring>

namespace {

// Every byte zero, as a freshly loaded image leaves the stored options: a
// stored scale of 0 makes the next setFilterParam recompute everything.
template <class T>
void zeroBytes(T& value)
{
    std::memset(static_cast<void*>(&value), 0, sizeof value);
}

// Returns 0 when there is no undo history; setFilterParam reads 0 as "no state whose background
// could be blurred".
int liveStateId(const DataUtils& data)
{
    return data.undoRedo ? data.undoRedo->liveStateId() : 0;
}

bool preOptionsDiffer(const PreFilterOption& a, const PreFilterOption& b)
{
    return a.spatialFalloff != b.spatialFalloff || a.rangeFalloff != b.rangeFalloff
           || a.sigmaNarrow != b.sigmaNarrow || a.sigmaWide != b.sigmaWide || a.toneRange != b.toneRange
           || a.edgeWidth != b.edgeWidth || a.edgeLowFactor != b.edgeLowFactor;
}

// The parameters of the selected blur method (only those of the method).
bool blurParametersDiffer(const BluringOption& a, const BluringOption& b)
{
    if (a.method != b.method)
        return true;
    switch (a.method) {
    case 0:
        return a.radius != b.radius;
    case 1:
        return a.motionAngle != b.motionAngle || a.motionDistance != b.motionDistance;
    case 2:
        return a.radialAmount != b.radialAmount || a.radialMode != b.radialMode;
    // A method outside 0 to 2 has no parameters compared here, so for it only a change of method
    // counts.
    default:
        return false;
    }
}

bool textureDiffers(const SurfaceOption& a, const SurfaceOption& b)
{
    return a.textureSource != b.textureSource
           || std::strncmp(a.textureName, b.textureName, sizeof a.textureName) != 0
           || a.textureScale != b.textureScale || a.tiling != b.tiling;
}

} // namespace

LumbraFilterThread::LumbraFilterThread(DataUtils* data) : QThread(nullptr), m_data(data) {}

LumbraFilterThread::~LumbraFilterThread() = default;

void LumbraFilterThread::setCancel()
{
    m_progress.cancel();
}

void LumbraFilterThread::takeSnapshot()
{
    // Reading the GUI's pyramid from the worker could rebuild its coarser
    // levels under the GUI's feet; a copy shares the tiles and costs little.
    m_source = m_data->source;
}

void LumbraFilterThread::initOption()
{
    m_filter.recalcSize(0.0f, Tavil::Detail::RectT<int>());
    // The empty plane no longer matches the size of a loaded photo, so setGrayLumbra and
    // setColorize refuse until a run has stored a new drawing.
    m_filter.cache() = Tavil::DataStorage::PixelPlane();
    m_coloration = 0.0f;
    m_charcoalScale = 0.0f;
    zeroBytes(m_preOptions);
    zeroBytes(m_strokeOptions);
    // m_blurStateId is not reset, but with kind and order zeroed both "before" tests in
    // setFilterParam come out false whatever it holds.
    zeroBytes(m_blurOptions);
    zeroBytes(m_surfaceOptions);
    m_blurCache = Tavil::DataStorage::PixelPlane();
    m_surfaceChannel = Tavil::DataStorage::DataChannel();
    m_surfaceInput.clear();
    m_source = Tavil::DataStorage::DataPyramid();
}

void LumbraFilterThread::setFilterParam(const PreFilterOption& pre, const FilterOption& strokes,
                                        const BluringOption& blur, const SurfaceOption& surface, float coloration,
                                        float charcoalScale, AlgorithmUpdater* updater)
{
    // Flags of a run that did not complete stay: its caches are not finished.
    unsigned flags = m_stageFlags;
    const Tavil::Detail::RectT<int> sourceRect = m_data->source.rect();
    // The comparison is exact: the smallest difference in scale restarts the drawing from the
    // resampling.
    const bool scaleChanged = !(charcoalScale == m_charcoalScale);
    if (scaleChanged || sourceRect != m_filter.sourceRect()) {
        // Called before any option is stored, so an exception here leaves the stored scale,
        // options and pending flags as they were.
        m_filter.recalcSize(charcoalScale, sourceRect);
        m_charcoalScale = charcoalScale;
        flags |= Stage_PreFilter | Stage_Strokes;
    } else {
        if (preOptionsDiffer(m_preOptions, pre))
            flags |= Stage_PreFilter;
        if (m_strokeOptions != strokes)
            flags |= Stage_Strokes;
    }
    m_coloration = coloration;
    m_preOptions = pre;
    m_strokeOptions = strokes;

    const int cur = liveStateId(*m_data);
    // With kind 2 and order 0 the blurred background is mixed in ahead of the pre-filter, so it is
    // part of what the strokes are drawn from. "Before" relies on m_blurStateId, the state whose
    // background the last run really mixed in, 0 if none. If that was state 5 and the live state
    // is now 6, the pre-filter must run again although no option changed.
    const bool blurFirstBefore = m_blurOptions.kind == 2 && m_blurOptions.order == 0 && m_blurStateId != 0;
    const bool blurFirstNow = blur.kind == 2 && blur.order == 0 && cur != 0;
    if (blurFirstBefore != blurFirstNow)
        flags |= Stage_PreFilter;
    else if (blurFirstNow && (m_blurStateId != cur || blurParametersDiffer(m_blurOptions, blur)))
        flags |= Stage_PreFilter;

    if (blur.kind == 2 && cur != 0) {
        const bool blurLastBefore = m_blurOptions.order == 2 && m_blurStateId != 0;
        const bool blurLastNow = blur.order == 2;
        if (blurLastBefore != blurLastNow)
            flags |= Stage_Blur;
        else if (blurLastNow && (flags & (Stage_PreFilter | Stage_Strokes)))
            flags |= Stage_Blur;
        if (blurParametersDiffer(m_blurOptions, blur))
            flags |= Stage_Blur;
        m_blurOptions = blur;
    } else {
        // Method, parameters and order keep their stored values, so a later return to kind 2 is
        // compared with the blur last set up for that kind.
        m_blurOptions.kind = blur.kind;
        m_blurOptions.gray = blur.gray;
    }

    // Stored before the comparison below, so switching the surface on with otherwise equal options
    // raises no lighting flag.
    m_surfaceOptions.apply = surface.apply;
    if (surface.apply) {
        if (m_surfaceOptions != surface)
            flags |= Stage_Lighting;
        if (textureDiffers(m_surfaceOptions, surface))
            flags |= Stage_Texture;
        m_surfaceOptions = surface;
    }
    m_updater = updater;
    m_stageFlags = flags;
    takeSnapshot();
}

void LumbraFilterThread::getFilterParam(PreFilterOption& pre, FilterOption& strokes, BluringOption& blur,
                                        SurfaceOption& surface, float& coloration, float& charcoalScale) const
{
    pre = m_preOptions;
    strokes = m_strokeOptions;
    blur = m_blurOptions;
    surface = m_surfaceOptions;
    coloration = m_coloration;
    charcoalScale = m_charcoalScale;
}

bool LumbraFilterThread::setGrayLumbra(bool gray)
{
    // With colour strokes runStages skips the gray step, so the switch would have no effect. No
    // stage flag is needed otherwise: the gray step changes the run's own copy of the background,
    // and the blur cache keeps its colours for either setting.
    if (m_strokeOptions.colorStrokes || m_data->source.size() != m_filter.cache().size())
        return false;
    m_blurOptions.gray = gray;
    m_updater = nullptr;
    takeSnapshot();
    return true;
}

bool LumbraFilterThread::setColorize(float coloration)
{
    if (m_data->source.size() != m_filter.cache().size())
        return false;
    // Coloration is applied after the strokes are read from the cache, so a new amount needs no
    // stage flag.
    m_coloration = coloration;
    m_updater = nullptr;
    takeSnapshot();
    return true;
}

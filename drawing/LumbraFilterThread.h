#pragma once
// The worker thread of a full drawing run: turns the whole loaded photo into
// the finished drawing, recomputing only the stages whose options changed
// since the last completed run.

#include "core/DataChannel.h"
#include "core/DataPyramid.h"
#include "core/PixelPlane.h"
#include "core/ProgressData.h"
#include "drawing/FilterOptions.h"
#include "drawing/LumbraFilter.h"
#include "drawing/SurfaceInputCache.h"
#include "drawing/SurfaceStage.h"

#include <QThread>

#include <atomic>
#include <functional>

class AlgorithmUpdater;
class DataUtils;

/// Stage flags: what the next run must recompute.
enum FilterStageFlag : unsigned {
    Stage_PreFilter = 1, ///< resample the photo, tone pre-stage, then strokes
    Stage_Strokes = 2,   ///< stroke placement
    Stage_Blur = 4,      ///< blur the background again instead of reusing it
    Stage_Lighting = 8,  ///< surface lighting changed
    Stage_Texture = kSurfaceTextureChanged, ///< surface texture changed (height map rebuilt)
};

/// The stages of run(), in order, as reported to a StageObserver.
enum class FilterStage { Masks, Blur, Resample, PreFilter, Strokes, Background, Coloration, Surface, Write };

/// Runs the drawing on its own thread from the options of setFilterParam.
///
/// Between runs it keeps the drawing at full size (the filter's cache), the
/// blurred background (blurCache) and the paper height map; the stage flags
/// decide which are reused. Flags stay pending until a run has completed
/// their stages, so a cancelled or failed run never leaves a cache that a
/// later run takes for finished.
///
/// Calling order of the GUI thread for a full run: getFilterParam (to keep
/// the previous options), setFilterParam, AlgorithmUpdater::InitGUI,
/// progressData().reset() with the range 0..1, start(), then polling until
/// the thread has finished. A run that ends with the cancel flag set was
/// interrupted (the caller restores the previous options); otherwise the data
/// holder's workPlane holds the drawing.
///
/// Threads: every member except run and setCancel is called from the GUI
/// thread while the thread is not running. The GUI leaves the data holder
/// alone while a run is active; the worker reads the photo from its own
/// snapshot of the source pyramid, taken by setFilterParam, setColorize and
/// setGrayLumbra.
class LumbraFilterThread : public QThread {
    Q_OBJECT

public:
    /// Called by the worker at the start (starting = true) and the end of
    /// each stage it runs; may call setCancel. Used for timing and tests.
    using StageObserver = std::function<void(FilterStage stage, bool starting)>;

    explicit LumbraFilterThread(DataUtils* data);
    /// The thread must have finished.
    ~LumbraFilterThread() override;

    /// Waits for the run to end; afterwards the caller may read all the run
    /// wrote. Use it instead of QThread::wait: Qt hands the end over inside
    /// its library, unseen by ThreadSanitizer, so this also announces it.
    void waitForRun();

    /// Forgets every cached result after a new image is loaded; zeroes the
    /// stored options and amounts. Pending stage flags stay.
    void initOption();
    /// Adds the stage flags the new options need (relative to the stored
    /// ones) to those still pending, stores the options and takes the
    /// source snapshot. updater (may be null) is the progressive display of
    /// the coming run. Throws std::bad_alloc or std::length_error when the
    /// working buffers cannot be had; the stored options then stay.
    void setFilterParam(const PreFilterOption& pre, const FilterOption& strokes, const BluringOption& blur,
                        const SurfaceOption& surface, float coloration, float charcoalScale,
                        AlgorithmUpdater* updater);
    void getFilterParam(PreFilterOption& pre, FilterOption& strokes, BluringOption& blur, SurfaceOption& surface,
                        float& coloration, float& charcoalScale) const;
    /// For a rerun of the tail only: false (nothing changed) with colour
    /// strokes on or when the cached drawing does not have the photo's size;
    /// otherwise sets the gray switch, drops the updater and returns true.
    bool setGrayLumbra(bool gray);
    /// As setGrayLumbra, for the coloration amount.
    bool setColorize(float coloration);

    /// Makes the next run place the strokes anew: for a caller that does
    /// not take a cut stroke placement's partial drawing as finished.
    void redoStrokes() { m_stageFlags |= Stage_Strokes; }
    /// The flags the next run will act on.
    unsigned stageFlags() const { return m_stageFlags; }
    /// True when the last run ended on an exception (storage or memory
    /// failure, or any other error of a stage): it then logged the critical
    /// line "Drawing run failed: <reason>" and set the cancel flag, so that
    /// callers treat it as interrupted.
    bool failed() const { return m_failed.load(); }
    /// True when a cancel stopped the last run's stroke placement: the
    /// worker consumed the flag and finished with the strokes drawn so far.
    /// The caller may still count such a run as interrupted.
    bool strokesCut() const { return m_strokesCut.load(); }
    Tavil::DataStorage::ProgressDataExt& progressData() { return m_progress; }
    /// Set while the thread is not running.
    void setStageObserver(StageObserver observer) { m_observer = std::move(observer); }

public slots:
    /// Sets the cancel flag; safe from any thread.
    void setCancel();

protected:
    void run() override;

private:
    struct RunBuffers;
    void takeSnapshot();
    void runStages();
    void failRun(const char* reason);
    bool blurInto(const unsigned char* image, RunBuffers& buffers);
    /// Fills buffers.back with the blurred background: blurred anew when the
    /// blur flag is pending, else read from blurCache. False on a cancel.
    bool blurredBackground(const unsigned char* image, RunBuffers& buffers);
    /// What the stages before the surface would read in this run.
    SurfaceInputKey surfaceInputKey() const;
    /// The surface stage and the write from the picture those stages made,
    /// through `image` (which may already hold a copy of it).
    void finishFromSurfaceInput(const unsigned char* surfaceInput, unsigned char* image, bool imageHoldsInput);
    bool canceled() const { return m_progress.isCanceled(); }
    void stage(FilterStage s, bool starting) const
    {
        if (m_observer)
            m_observer(s, starting);
    }

    DataUtils* m_data;
    LumbraFilter m_filter;
    unsigned m_stageFlags = 0;
    float m_coloration = 0.0f;
    float m_charcoalScale = 0.0f;
    PreFilterOption m_preOptions;
    FilterOption m_strokeOptions;
    SurfaceOption m_surfaceOptions;
    AlgorithmUpdater* m_updater = nullptr;
    BluringOption m_blurOptions;
    int m_blurStateId = 0;
    Tavil::DataStorage::PixelPlane m_blurCache;
    Tavil::DataStorage::DataChannel m_surfaceChannel;
    /// The last run's picture before the surface stage (kept only while the
    /// surface is on).
    SurfaceInputCache m_surfaceInput;
    Tavil::DataStorage::ProgressDataExt m_progress;
    /// The photo as it was when the run was set up; shares its tiles.
    Tavil::DataStorage::DataPyramid m_source;
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_strokesCut{false};
    StageObserver m_observer;
};

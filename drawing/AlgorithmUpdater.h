#pragma once
// Progressive display: the bridge through which the drawing grows on screen
// while the worker places strokes. The worker marks the 64 x 64 cells of the
// displayed result that its stamps touch; the GUI thread periodically turns
// the marked cells of the partly drawn tone map into 8-bit RGB at the
// result's size and hands them on.
//
// Life of one run:
//   GUI:    bindResult(size)                         -- before the worker starts
//   worker: InitLumbra(...) markPixel(...)* Down()   -- one stroke stage
//   GUI:    copyMarkedCells(sink)*                    -- while polling
// The display is active only while both halves are bound. Down unbinds both,
// so every run needs a new bindResult.
//
// Threads: every member takes the object's mutex for its whole duration, so
// the two threads may call in any interleaving. The worker writes the tone
// map and colours only inside a StrokeScope, which holds the same mutex, so
// copyMarkedCells never reads them while they change: the GUI sees whole
// strokes.
//
// Not yet here: binding the displayed result pyramid itself. When storage
// provides it, InitGUI(DataPyramid*) binds the pyramid's size through
// bindResult and dataUpdate() is copyMarkedCells with a sink that writes each
// cell into the pyramid with setData.

#include "core/Matrix.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "drawing/LabColor.h"

#include <QMutex>

#include <functional>
#include <vector>

class AlgorithmUpdater {
public:
    static constexpr int cellSize = 64;

    /// Receives one converted cell: its rectangle in the result and its
    /// pixels as 8-bit RGB, rows `stride` bytes apart. Called with the
    /// updater's mutex held: it must not call back into the updater.
    using CellSink = std::function<void(const Tavil::Detail::RectT<int>& cell, const unsigned char* rgb, int stride)>;

    AlgorithmUpdater() = default;
    AlgorithmUpdater(const AlgorithmUpdater&) = delete;
    AlgorithmUpdater& operator=(const AlgorithmUpdater&) = delete;

    /// The process's display, used by the main window and its worker.
    static AlgorithmUpdater& instance();

    /// GUI thread, before the worker starts: binds a result of
    /// resultSize.width x resultSize.height pixels and clears every mark.
    void bindResult(const Tavil::Detail::SizeT<int>& resultSize);

    /// Worker, at the start of a stroke stage: binds the working size, the
    /// drawn-tone map (0..255, size.width * size.height floats) and the
    /// colours (null without colour strokes). Both must outlive Down().
    void InitLumbra(const Tavil::Detail::SizeT<int>& size, const float* toneMap,
                    const Tavil::MatrixDynamic<AB>* colors);

    /// Worker, per stamp: marks the result cell that the working pixel
    /// (x, y) maps to. Does nothing while inactive or for a point outside
    /// the working size.
    void markPixel(int x, int y);

    /// Worker: holds the display's mutex while one stroke is drawn into the
    /// bound tone map and colours, and marks its stamps without taking the
    /// mutex again. A null updater makes a scope that does nothing.
    class StrokeScope {
    public:
        explicit StrokeScope(AlgorithmUpdater* updater) : m_updater(updater)
        {
            if (m_updater)
                m_updater->m_mutex.lock();
        }
        ~StrokeScope()
        {
            if (m_updater)
                m_updater->m_mutex.unlock();
        }
        StrokeScope(const StrokeScope&) = delete;
        StrokeScope& operator=(const StrokeScope&) = delete;

        /// As AlgorithmUpdater::markPixel.
        void markPixel(int x, int y)
        {
            if (m_updater)
                m_updater->markLocked(x, y);
        }

    private:
        AlgorithmUpdater* m_updater;
    };

    /// Worker, after the last stroke: unbinds the result, the tone map and
    /// the colours and forgets the marks. Unbinds the worker's half even
    /// when the display never became active, so that no later bindResult
    /// can activate it on a released tone map.
    void Down();

    /// GUI thread: converts every marked cell, in increasing cell order,
    /// hands it to sink and clears its mark; a cell that covers no working
    /// pixel keeps its mark. Returns true when at least one cell was handed
    /// on; false while inactive.
    bool copyMarkedCells(const CellSink& sink);

    bool isActive() const;

private:
    void markLocked(int x, int y);
    void updateActive();
    Tavil::Detail::RectT<int> workingRect(const Tavil::Detail::RectT<int>& cell) const;
    void convert(const Tavil::Detail::RectT<int>& work);
    void resample(int ww, int wh, int cw, int ch);

    mutable QMutex m_mutex;
    bool m_active = false;
    bool m_resultBound = false;
    int m_cellsPerRow = 0;
    std::vector<unsigned char> m_marks;
    // Converted working pixels of one cell, and the cell at the result's size.
    std::vector<unsigned char> m_workPixels = std::vector<unsigned char>(cellSize * cellSize * 3);
    std::vector<unsigned char> m_cellPixels = std::vector<unsigned char>(cellSize * cellSize * 3);
    Tavil::Detail::SizeT<int> m_resultSize;
    Tavil::Detail::SizeT<int> m_workSize;
    const float* m_toneMap = nullptr;
    const Tavil::MatrixDynamic<AB>* m_colors = nullptr;
};

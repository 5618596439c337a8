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
// Threads: every member takes the object's lock alone for its whole
// duration, so the two threads may call in any interleaving. The worker
// writes the tone map and colours only inside a StrokeScope, which shares
// the same lock among the worker's threads (strokes drawn side by side
// touch different pixels), so copyMarkedCells never reads them while they
// change: the GUI sees whole strokes.
//
// The main window binds its result pyramid with InitGUI and copies with
// dataUpdate, which writes the marked cells into it; bindResult and
// copyMarkedCells are the same without a pyramid, for other sinks.

#include "core/Matrix.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "drawing/LabColor.h"


#include <functional>
#include <shared_mutex>

namespace Tavil::DataStorage {
class DataPyramid;
}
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

    /// GUI thread, before the worker starts: binds `result` (level 0's size,
    /// as bindResult) as the pyramid that dataUpdate writes; null unbinds
    /// it. The pyramid must outlive Down() or the next InitGUI.
    void InitGUI(Tavil::DataStorage::DataPyramid* result);

    /// GUI thread, while polling: writes every marked cell into the bound
    /// pyramid's level 0 as 8-bit R, G, B (setData; the coarser levels
    /// follow lazily) and clears its mark. Returns true when at least one
    /// cell was written; the caller then announces the change
    /// (NotifyChanges). False while inactive or without a bound pyramid.
    bool dataUpdate();

    /// Worker, at the start of a stroke stage: binds the working size, the
    /// drawn-tone map (0..255, size.width * size.height floats) and the
    /// colours (null without colour strokes). Both must outlive Down().
    void InitLumbra(const Tavil::Detail::SizeT<int>& size, const float* toneMap,
                    const Tavil::MatrixDynamic<AB>* colors);

    /// Worker, per stamp: marks the result cell that the working pixel
    /// (x, y) maps to. Does nothing while inactive or for a point outside
    /// the working size.
    void markPixel(int x, int y);

    /// Worker: holds the display's lock, shared with the worker's other
    /// threads, while one stroke is drawn into the bound tone map and
    /// colours, and marks its stamps without taking it again. Strokes of
    /// different scopes must touch different pixels. A null updater makes a
    /// scope that does nothing.
    class StrokeScope {
    public:
        explicit StrokeScope(AlgorithmUpdater* updater) : m_updater(updater)
        {
            if (m_updater)
                m_updater->m_mutex.lock_shared();
        }
        ~StrokeScope()
        {
            if (m_updater)
                m_updater->m_mutex.unlock_shared();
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
    bool copyMarkedCellsLocked(const CellSink& sink);
    void bindResultLocked(const Tavil::Detail::SizeT<int>& resultSize);
    void updateActive();
    Tavil::Detail::RectT<int> workingRect(const Tavil::Detail::RectT<int>& cell) const;
    void convert(const Tavil::Detail::RectT<int>& work);
    void resample(int ww, int wh, int cw, int ch);

    // Held alone by every member; shared by stroke scopes.
    mutable std::shared_mutex m_mutex;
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
    Tavil::DataStorage::DataPyramid* m_resultPyramid = nullptr;
};

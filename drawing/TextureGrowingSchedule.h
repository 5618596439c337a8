#pragma once
// The order in which grid cells of a texture growing may be merged on
// several threads: each cell as soon as the neighbours before it in the
// row-by-row order are merged, instead of in lock-step diagonals.

#include <condition_variable>
#include <mutex>
#include <vector>

/// Hands out the cells of a columns x rows grid. Cell (column, row) becomes
/// ready once its west, north-west, north and north-east neighbours (those
/// of them inside the grid) are finished. Every two neighbouring cells are
/// thus taken in row-by-row order, and a cell never runs beside one of its
/// eight neighbours. Ready cells go out by their diagonal (column + 2 row),
/// then by row, which keeps the longest chain of waiting cells moving.
///
/// Threads: take, finish and stop may be called from any thread.
class CellSchedule {
public:
    /// columns, rows >= 1.
    CellSchedule(int columns, int rows);

    /// The next ready cell (row * columns + column) in `cell`. Waits while
    /// none is ready but some are being merged; false once every cell is
    /// finished or after stop().
    bool take(int& cell);
    /// Marks a taken cell merged, releasing the cells that waited for it.
    void finish(int cell);
    /// No cell goes out any more; threads waiting in take return false.
    void stop();

private:
    void release(int column, int row);

    int m_columns;
    int m_rows;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    /// Per cell: neighbours before it not finished yet.
    std::vector<unsigned char> m_waiting;
    /// Ready cells, a heap on (diagonal, row).
    std::vector<long long> m_ready;
    int m_running = 0;
    bool m_stopped = false;
};

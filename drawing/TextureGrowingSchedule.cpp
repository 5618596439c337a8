/*
 * Releases grid cells to threads as their earlier neighbours finish. The constructor counts the
 * neighbours each cell waits for, take pops the smallest key from the ready heap, and finish
 * lowers the counts of the later neighbours and wakes the waiting threads. One mutex guards the
 * counts, the heap, the running number and the stop flag. Each taken cell has to be finished, or
 * threads waiting for it sleep until stop.
 */
#include "drawing/TextureGrowingSchedule.h"

#include "drawing/TextureGrowingStages.h"

#include <algorithm>
#include <functional>

namespace {

// Smaller keys go out first: the diagonal, then the row.
long long readyKey(int column, int row, int rows)
{
    // With 3 rows, column 4 and row 1 give (4 + 2) * 3 + 1 = 19; take undoes this with 19 % 3 = 1
    // and 19 / 3 - 2 = 4.
    return (static_cast<long long>(column) + 2LL * row) * rows + row;
}

} // namespace

CellSchedule::CellSchedule(int columns, int rows)
    : m_columns(columns), m_rows(rows), m_waiting(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
{
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const int before = (column > 0) + (row > 0) * (1 + (column > 0) + (column + 1 < columns));
            m_waiting[static_cast<std::size_t>(row) * columns + column] = static_cast<unsigned char>(before);
        }
    m_ready.push_back(readyKey(0, 0, rows));
}

bool CellSchedule::take(int& cell)
{
    std::unique_lock lock(m_mutex);
    // With nothing ready and nothing running no cell can become ready any more, so the wait must
    // end.
    const auto mayGo = [&] { return m_stopped || !m_ready.empty() || m_running == 0; };
    if (!mayGo()) {
        reportTextureGrowingStage(TextureGrowingStage::WaitingForCell);
        m_changed.wait(lock, mayGo);
    }
    if (m_stopped || m_ready.empty())
        return false;
    std::pop_heap(m_ready.begin(), m_ready.end(), std::greater<>());
    const long long key = m_ready.back();
    m_ready.pop_back();
    const int row = static_cast<int>(key % m_rows);
    const int column = static_cast<int>(key / m_rows) - 2 * row;
    cell = row * m_columns + column;
    ++m_running;
    return true;
}

void CellSchedule::release(int column, int row)
{
    if (column < 0 || column >= m_columns || row >= m_rows)
        return;
    if (--m_waiting[static_cast<std::size_t>(row) * m_columns + column] == 0) {
        m_ready.push_back(readyKey(column, row, m_rows));
        std::push_heap(m_ready.begin(), m_ready.end(), std::greater<>());
    }
}

void CellSchedule::finish(int cell)
{
    {
        const std::lock_guard lock(m_mutex);
        const int row = cell / m_columns, column = cell % m_columns;
        --m_running;
        // The cells that count this one among the neighbours before them.
        release(column + 1, row);
        release(column - 1, row + 1);
        release(column, row + 1);
        release(column + 1, row + 1);
    }
    // One finish can make several cells ready, and the last one must wake every waiting thread.
    m_changed.notify_all();
}

void CellSchedule::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
}

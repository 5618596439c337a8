#pragma once
// The drawing's loops on all cores, through oneTBB (the project's one
// parallel runtime; see docs/ARCHITECTURE.md).
//
// Every parallel loop here splits its range into blocks of independent
// work: each block computes exactly what the sequential loop computes for
// it, so results do not depend on the number of threads. Sums that run
// across blocks stay sequential.
//
// Cancel: each block starts by reading the cancel flag of `progress` (may
// be null); once set, no block starts any more and the loop reports false.
// Errors: an exception thrown in a block stops the blocks not yet started
// and reaches the caller once the running ones have finished; no thread of
// the loop runs after it returns.

#include "core/ProgressData.h"

#include "core/ParallelBlocks.h"

#pragma push_macro("emit")
#undef emit
#include <tbb/enumerable_thread_specific.h>
#pragma pop_macro("emit")

#include <algorithm>
#include <mutex>

namespace Tavil::DataStorage {
class BaseProgressData;
}

namespace parallel {

inline bool canceled(const Tavil::DataStorage::BaseProgressData* progress)
{
    return progress && progress->isCanceled();
}

/// Runs body(begin, end) over blocks of [begin, end) of about `grain`
/// indices, on all cores. False when cancelled (some blocks then never ran).
template <class Body>
bool forBlocks(int begin, int end, int grain, const Tavil::DataStorage::BaseProgressData* progress, Body&& body)
{
    if (end <= begin)
        return !canceled(progress);
    Tavil::parallelBlocks(begin, end, grain, [&](int b0, int b1) {
        if (canceled(progress)) {
            Tavil::cancelRemainingBlocks();
            return;
        }
        body(b0, b1);
    });
    return !canceled(progress);
}

/// body(y) for each row of [0, rows), blocks of rows small enough to share
/// out yet large enough to be worth a task: about `rowWork` elements each.
template <class Body>
bool forRows(int rows, int rowWork, const Tavil::DataStorage::BaseProgressData* progress, Body&& body)
{
    const int grain = rowWork > 0 ? std::max(1, 16384 / rowWork) : 1;
    return forBlocks(0, rows, grain, progress, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            body(y);
    });
}

/// Scratch of one kind per thread of the loops, made on first use there.
template <class T>
using PerThread = tbb::enumerable_thread_specific<T>;

/// Counts steps of a progress record from the blocks of a parallel loop:
/// the record's counters belong to one writer at a time.
class StepCounter {
public:
    explicit StepCounter(Tavil::DataStorage::BaseProgressData* progress) : m_progress(progress) {}

    void add(int steps)
    {
        if (!m_progress || steps <= 0)
            return;
        // One incStep per step, as the sequential walks count; none after
        // the cancel, so the count ends where the cancel came.
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (int i = 0; i < steps && !m_progress->isCanceled(); ++i)
            m_progress->incStep();
    }

private:
    Tavil::DataStorage::BaseProgressData* m_progress;
    std::mutex m_mutex;
};

} // namespace parallel

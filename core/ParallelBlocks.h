#pragma once
// Blocks of an index range on all cores, through oneTBB (the project's one
// parallel runtime; see docs/ARCHITECTURE.md). Header-only: only libraries
// that call it link TBB::tbb.
//
// body(begin, end) runs once per block; blocks run in any order and on any
// thread, so they must be independent. An exception thrown in a block stops
// the blocks not yet started and reaches the caller once the running ones
// have finished.
//
// oneTBB hands tasks between threads inside its own library, where
// ThreadSanitizer cannot see it: the hand-over to each block and the return
// from it are announced to ThreadSanitizer here, so that it checks our data
// and not the runtime's bookkeeping.

// Qt's `emit` keyword macro would clash with a oneTBB member of that name.
#pragma push_macro("emit")
#undef emit
#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task.h>
#include <tbb/task_arena.h>
#pragma pop_macro("emit")

#include "core/HandOver.h"

#include <cstddef>

namespace Tavil {

template <class Body>
void parallelBlocks(int begin, int end, int grain, Body&& body)
{
    if (end <= begin)
        return;
    char handOver = 0, handBack = 0;  // their addresses name the two events
    HandOver::release(&handOver);
    try {
        tbb::parallel_for(tbb::blocked_range<int>(begin, end, grain > 0 ? grain : 1),
                          [&](const tbb::blocked_range<int>& r) {
                              HandOver::acquire(&handOver);
                              struct Done {
                                  char* event;
                                  ~Done() { HandOver::release(event); }
                              } done{&handBack};
                              body(r.begin(), r.end());
                          });
    } catch (...) {
        HandOver::acquire(&handBack);
        throw;
    }
    HandOver::acquire(&handBack);
}

/// How many threads a parallel loop started here may use.
inline int parallelThreads()
{
    const auto allowed = tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism);
    const int arena = tbb::this_task_arena::max_concurrency();
    return allowed < std::size_t(arena) ? int(allowed) : arena;
}

/// Stops the blocks of the innermost parallel loop that have not started.
inline void cancelRemainingBlocks()
{
    if (auto* context = tbb::task::current_context())
        context->cancel_group_execution();
}

} // namespace Tavil

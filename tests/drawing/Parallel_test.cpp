/*
 * Runs the parallel loop helpers over ranges far larger than the point where they are stopped,
 * then looks at counters that the loop bodies share. A throw or a cancel has to leave part of the
 * range unstarted, and the call must return only when no other block is still working. The
 * progress record carries the cancel from one loop to the next and to the step counter.
 */
#include "drawing/Parallel.h"

#include "core/ProgressData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>

using Tavil::DataStorage::BaseProgressData;

TEST(ParallelLoops, AnExceptionInABlockReachesTheCallerWithNoBlockLeftRunning)
{
    struct Case {
        const char* name;
        void (*raise)();
    };
    const Case cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }},
        {"storage error", [] { throw std::logic_error("tile memory exhausted"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> running{0}, started{0};
        bool caught = false;
        try {
            parallel::forBlocks(0, 20000, 1, nullptr, [&](int b0, int b1) {
                ++running;
                ++started;
                for (int b = b0; b < b1; ++b)
                    if (b == 50)
                        c.raise();
                // A throw skips this decrement, so the throwing block alone leaves its count
                // behind.
                --running;
            });
        } catch (const std::exception&) {
            caught = true;
        }
        EXPECT_TRUE(caught);
        // The throwing block never finished; every other one did before the
        // call returned, and the blocks not yet started never ran.
        EXPECT_EQ(running.load(), 1);
        EXPECT_LT(started.load(), 20000);
    }
}

TEST(ParallelLoops, ACancelStopsTheBlocksNotYetStarted)
{
    BaseProgressData progress;
    std::atomic<int> started{0};
    const bool complete = parallel::forBlocks(0, 20000, 1, &progress, [&](int, int) {
        // The atomic increment hands out each value once, so exactly one block cancels even when
        // several run together.
        if (++started == 10)
            progress.cancel();
    });
    EXPECT_FALSE(complete);
    EXPECT_LT(started.load(), 20000);

    std::atomic<int> none{0};
    // The record is still cancelled from the loop above; it is deliberately not renewed.
    EXPECT_FALSE(parallel::forRows(100, 10, &progress, [&](int) { ++none; }));
    EXPECT_EQ(none.load(), 0) << "a loop started after the cancel runs nothing";
}

TEST(ParallelLoops, StepsCountOnceEachAndNotAfterTheCancel)
{
    BaseProgressData progress;
    parallel::StepCounter counter(&progress);
    // The block lengths add up to 1000 however the range is split.
    parallel::forBlocks(0, 1000, 1, nullptr, [&](int b0, int b1) { counter.add(b1 - b0); });
    EXPECT_EQ(progress.current.load(), 1000);
    progress.cancel();
    counter.add(5);
    EXPECT_EQ(progress.current.load(), 1000);
}

/*
 * Checks how the step counts of a long operation become one overall fraction, and how another
 * thread cancels it. The figures below fit done = base + scale * (stageStart + complexity *
 * current / total), with the quotient capped at 1. setComplexity gives the next stage its share,
 * startIsolation turns that share into a full range for a sub-operation, and endIsolation returns
 * to the saved outer range with the share used up, so the calls come in that order and in pairs.
 * ProgressDataExt maps the same counters linearly onto from..to instead.
 */
#include "core/ProgressData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using Tavil::DataStorage::BaseProgressData;
using Tavil::DataStorage::ProgressData;
using Tavil::DataStorage::ProgressDataExt;

// Sums such as 0.3 * 0.5 + 0.1 are not exact in double, so computed fractions get this tolerance.
constexpr double kTol = 1e-12;

// Runs a sub-operation of `steps` steps the way every long operation does.
void countSteps(ProgressData& p, int steps)
{
    // The total has to be known before the first step, because a step without a total does not
    // move the fraction.
    p.total = steps;
    p.current = 0;
    for (int i = 0; i < steps; ++i)
        p.incStep();
}

TEST(ProgressData, StartsAtZeroWithFullWeights)
{
    const ProgressData p;
    EXPECT_EQ(p.total, 0);
    EXPECT_EQ(p.current, 0);
    EXPECT_FALSE(p.isCanceled());
    EXPECT_EQ(p.doneFraction(), 0.0);
    EXPECT_EQ(p.complexity, 1.0);
    EXPECT_EQ(p.scale, 1.0);
    EXPECT_TRUE(p.isolationStack.empty());
}

TEST(ProgressData, StepsFillTheStageLinearly)
{
    ProgressData p;
    p.total = 4;
    p.incStep();
    EXPECT_NEAR(p.doneFraction(), 0.25, kTol);
    p.addStep(2);
    EXPECT_EQ(p.current, 3);
    EXPECT_NEAR(p.doneFraction(), 0.75, kTol);
}

// With total 0 there is no quotient to take: the steps leave done at 0.3 * 0.5 + 0.1 = 0.25.
TEST(ProgressData, WithoutTotalStepsStayAtStageStart)
{
    ProgressData p;
    p.stageStart = 0.3;
    p.scale = 0.5;
    p.base = 0.1;
    p.incStep();
    p.addStep(5);
    EXPECT_NEAR(p.doneFraction(), 0.3 * 0.5 + 0.1, kTol);
}

// Seven of two steps would be 3.5 ranges; capped at one, done ends at 0.2 + 0.5 * 1 = 0.7.
TEST(ProgressData, OverrunIsCappedAtTheEndOfTheRange)
{
    ProgressData p;
    p.base = 0.2;
    p.scale = 0.5;
    p.total = 2;
    p.addStep(7);
    EXPECT_NEAR(p.doneFraction(), 0.7, kTol);
}

TEST(ProgressData, SetComplexityFinishesTheCountedStageAndCapsTheWeight)
{
    ProgressData p;
    p.setComplexity(0.25);
    p.total = 4;
    p.addStep(3);
    // Three of four steps were counted, yet the stage is credited with its full 0.25 and current
    // goes back to 0.
    p.setComplexity(0.5);
    EXPECT_NEAR(p.stageStart, 0.25, kTol);
    EXPECT_NEAR(p.complexity, 0.5, kTol);
    EXPECT_EQ(p.current, 0);
    // A stageStart of 0.25 leaves 0.75 of the range, so the requested 0.9 is cut to that.
    p.setComplexity(0.9);
    EXPECT_NEAR(p.stageStart, 0.25, kTol) << "no steps counted: the stage is not finished";
    EXPECT_NEAR(p.complexity, 0.75, kTol);
}

TEST(ProgressData, SetComplexityCountsWholeMultiplesOfAnOverrun)
{
    ProgressData p;
    p.setComplexity(0.1);
    p.total = 2;
    p.addStep(5);  // 5 / 2 = 2 stages
    p.setComplexity(0.1);
    EXPECT_NEAR(p.stageStart, 0.2, kTol);
}

TEST(ProgressData, StartIsolationMovesPastACountedStageOnly)
{
    ProgressData fresh;
    fresh.stageStart = 0.2;
    fresh.complexity = 0.3;
    fresh.startIsolation();
    EXPECT_NEAR(fresh.isolationStack.back().stageStart, 0.2, kTol);

    // Four of ten steps are enough for the 0.3 stage to count as used, so the inner range begins
    // at 0.3. The outer total of 10 waits on the stack for endIsolation.
    ProgressData counted;
    counted.setComplexity(0.3);
    counted.total = 10;
    counted.addStep(4);
    counted.startIsolation();
    EXPECT_NEAR(counted.isolationStack.back().stageStart, 0.3, kTol);
    EXPECT_EQ(counted.isolationStack.back().total, 10);
    EXPECT_EQ(counted.current, 0);
    EXPECT_NEAR(counted.base, counted.doneFraction(), kTol);
}

TEST(ProgressData, IsolatedSubOperationsFillTheShareTheirCallerGave)
{
    ProgressData p;
    p.setComplexity(0.6);
    p.startIsolation();
    EXPECT_NEAR(p.base, 0.0, kTol);
    EXPECT_NEAR(p.scale, 0.6, kTol);
    p.total = 10;
    p.current = 0;
    // One step of ten in a range 0.6 wide gives 0.06.
    p.incStep();
    EXPECT_NEAR(p.doneFraction(), 0.06, kTol);
    for (int i = 1; i < 10; ++i)
        p.incStep();
    EXPECT_NEAR(p.doneFraction(), 0.6, kTol);
    p.endIsolation();
    EXPECT_NEAR(p.stageStart, 0.6, kTol);

    // The first share is used up, so the second range begins at 0.6, and its 0.4 just fits the
    // rest.
    p.setComplexity(0.4);
    p.startIsolation();
    EXPECT_NEAR(p.base, 0.6, kTol);
    EXPECT_NEAR(p.scale, 0.4, kTol);
    countSteps(p, 8);
    EXPECT_NEAR(p.doneFraction(), 1.0, kTol);
    p.endIsolation();
    EXPECT_TRUE(p.isolationStack.empty());
}

TEST(ProgressData, DeeplyNestedIsolationsStayInsideTheirShare)
{
    // Three levels, each taking half of its range: the innermost covers
    // [0, 0.125] of the whole.
    ProgressData p;
    for (int level = 0; level < 3; ++level) {
        p.setComplexity(0.5);
        p.startIsolation();
    }
    EXPECT_NEAR(p.scale, 0.125, kTol);
    countSteps(p, 4);
    EXPECT_NEAR(p.doneFraction(), 0.125, kTol);
    // Unwinding must not add the inner progress twice: the outermost level ends at its own used
    // share of 0.5, with scale back at 1.
    for (int level = 0; level < 3; ++level)
        p.endIsolation();
    EXPECT_TRUE(p.isolationStack.empty());
    EXPECT_NEAR(p.stageStart, 0.5, kTol);
    EXPECT_NEAR(p.scale, 1.0, kTol);
}

TEST(ProgressData, EndIsolationRestoresTheOuterStage)
{
    ProgressData p;
    p.setComplexity(0.5);
    p.total = 3;
    p.startIsolation();
    // This overwrites total with 5; endIsolation has to bring back the outer 3.
    countSteps(p, 5);
    p.endIsolation();
    EXPECT_EQ(p.total, 3);
    EXPECT_EQ(p.current, 0);
    EXPECT_NEAR(p.stageStart, 0.5, kTol);
    EXPECT_NEAR(p.complexity, 0.5, kTol);
    EXPECT_NEAR(p.base, 0.0, kTol);
}

// With the default complexity of 1 the isolation takes the whole range, and stageStart ends at 0,
// not 1. A stageStart of 1 would leave no share for a later setComplexity.
TEST(ProgressData, EndIsolationOfAWholeRangeLeavesStageStartAtZero)
{
    ProgressData p;
    p.startIsolation();
    countSteps(p, 2);
    p.endIsolation();
    EXPECT_EQ(p.stageStart, 0.0);
    EXPECT_EQ(p.complexity, 1.0);
}

TEST(ProgressData, UnbalancedEndIsolationChangesNothing)
{
    // The stack is empty here, so endIsolation has no outer stage to restore and keeps the
    // counters.
    ProgressData p;
    p.total = 5;
    p.addStep(2);
    p.endIsolation();
    EXPECT_EQ(p.total, 5);
    EXPECT_EQ(p.current, 2);
    EXPECT_EQ(p.scale, 1.0);
}

TEST(ProgressData, ResetRestoresTheInitialStateAndClearsCancel)
{
    ProgressData p;
    p.setComplexity(0.3);
    p.startIsolation();
    countSteps(p, 3);
    p.cancel();
    p.reset();
    EXPECT_EQ(p.total, 0);
    EXPECT_EQ(p.current, 0);
    EXPECT_FALSE(p.isCanceled());
    EXPECT_EQ(p.doneFraction(), 0.0);
    EXPECT_EQ(p.base, 0.0);
    EXPECT_EQ(p.stageStart, 0.0);
    EXPECT_EQ(p.complexity, 1.0);
    EXPECT_EQ(p.scale, 1.0);
    EXPECT_TRUE(p.isolationStack.empty());
}

TEST(ProgressDataExt, FractionMapsStepsOntoItsRange)
{
    ProgressDataExt p;
    p.from = 0.2f;
    p.to = 0.6f;
    p.total = 4;
    // Half of the way from 0.2 to 0.6 is 0.4, and the third step of four adds another 0.1.
    p.addStep(2);
    EXPECT_NEAR(p.fractionValue(), 0.4f, 1e-7f);
    p.incStep();
    EXPECT_NEAR(p.fractionValue(), 0.5f, 1e-7f);
    EXPECT_EQ(p.doneFraction(), 0.0) << "steps leave done alone";
}

TEST(ProgressDataExt, WithoutTotalFractionStaysAtFrom)
{
    ProgressDataExt p;
    p.from = 0.3f;
    p.to = 0.9f;
    p.incStep();
    EXPECT_EQ(p.fractionValue(), 0.3f);
}

TEST(ProgressDataExt, StepsThroughTheBaseInterfaceUpdateTheFraction)
{
    ProgressDataExt ext;
    ext.from = 0.0f;
    ext.to = 1.0f;
    // The step is made through a base reference, but the fraction that must follow it belongs to
    // the derived object.
    BaseProgressData& p = ext;
    p.total = 2;
    p.incStep();
    EXPECT_EQ(ext.fractionValue(), 0.5f);
}

// An operation stepping until a controlling thread cancels it: the worker
// must see the flag and stop, and its count must be what it reported.
TEST(ProgressData, CancelFromAnotherThreadStopsTheOperation)
{
    ProgressDataExt p;
    p.from = 0.0f;
    p.to = 1.0f;
    // 2^30 still fits an int and gives the controlling thread ample time to cancel. A worker that
    // missed the flag would run to the end with sawCancel false.
    constexpr int kSteps = 1 << 30;
    std::atomic<int> stepsTaken{0};
    std::atomic<bool> sawCancel{false};

    std::thread worker([&] {
        p.total = kSteps;
        p.current = 0;
        for (int i = 0; i < kSteps; ++i) {
            p.incStep();
            // Stored before the flag is tested, so the step during which the cancel is noticed is
            // counted, as it is in p.current.
            stepsTaken.store(i + 1, std::memory_order_relaxed);
            if (p.isCanceled()) {
                sawCancel = true;
                return;
            }
        }
    });
    // Cancel once the worker demonstrably runs.
    while (p.fractionValue() == 0.0f && stepsTaken.load() < 1000)
        std::this_thread::yield();
    p.cancel();
    worker.join();

    EXPECT_TRUE(sawCancel.load());
    EXPECT_LT(stepsTaken.load(), kSteps);
    // Read after join, which orders the worker's writes to current before this read.
    EXPECT_EQ(p.current, stepsTaken.load());
    EXPECT_TRUE(p.isCanceled()) << "nothing but reset clears the flag";
}

} // namespace

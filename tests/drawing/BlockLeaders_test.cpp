/*
 * Checks that several workers drawing at once produce the same picture as one thread that always
 * draws the strongest block. The reference asks the grid for its strongest block, draws and
 * rescans until no need is left. The parallel runs share one Needs and one BlockGrid: every worker
 * joins, then takes turns until it gets a negative block, recomputing the block after each stroke
 * and finishing each turn. Strokes reach into neighbouring blocks, so the result is right only if
 * near blocks never draw together and the order among them is kept.
 */
#include "drawing/BlockLeaders.h"

#include "core/ParallelBlocks.h"

#include <gtest/gtest.h>

#pragma push_macro("emit")
#undef emit
#include <tbb/global_control.h>
#pragma pop_macro("emit")

#include <algorithm>
#include <chrono>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A picture of needs and a "stroke" that halves the need around a block's
// best pixel, reaching into the neighbouring blocks: which pixels are
// drawn depends on the order of the strokes.
struct Needs {
    // A stroke covers up to 5 × 5 pixels, so two strokes can share a pixel when their centres are
    // at most 4 apart on both axes.
    static constexpr int reach = 2;
    int width, height;
    std::vector<float> values;

    Needs(int w, int h) : width(w), height(h), values(std::size_t(w) * h)
    {
        std::uint32_t state = 12345;
        for (float& v : values) {
            // Unsigned arithmetic wraps, so the fixed start value gives the same picture on every
            // run. The top byte less 40 ranges from -40 to 215.
            state = state * 1664525u + 1013904223u;
            v = float(state >> 24) - 40.0f;  // some pixels never need anything
        }
    }
    void draw(BlockGrid& grid, int block)
    {
        // The block must have a best pixel, as the position is -1 without one; callers make sure
        // by drawing only blocks whose best value is at least 0.
        const int x = grid.bestX(block), y = grid.bestY(block);
        const int x0 = std::max(x - reach, 0), x1 = std::min(x + reach, width - 1);
        const int y0 = std::max(y - reach, 0), y1 = std::min(y + reach, height - 1);
        for (int qy = y0; qy <= y1; ++qy)
            for (int qx = x0; qx <= x1; ++qx) {
                float& v = values[std::size_t(qy) * width + qx];
                // Repeated strokes bring any need below zero, which is what ends the drawing
                // loops: 10 becomes 4, then 1, then -0.5. A value below zero stays below zero.
                v = v * 0.5f - 1.0f;
            }
        // Both ends of each range are inclusive, and the range has to cover every pixel just
        // changed.
        grid.touch(x0, x1, y0, y1);
    }
};

// Blocks whose pixels lie within twice the reach of each other are near.
int nearBlocks(int blockSize)
{
    // Blocks n + 1 apart have their closest pixels n * blockSize + 1 apart. For size 4 the
    // distances are 1 and 5 against a limit of 4, giving 1; for size 3 they are 1, 4 and 7, giving
    // 2.
    int n = 0;
    while (n * blockSize + 1 <= 2 * Needs::reach)
        ++n;
    return n;
}

std::vector<float> greedySequence(int w, int h)
{
    Needs needs(w, h);
    BlockGrid grid(w, h, needs.values.data());
    for (;;) {
        const int block = grid.strongestBlock();
        if (grid.bestValue(block) < 0.0f)
            break;
        needs.draw(grid, block);
        // Only the drawn block is rescanned. Neighbours reached by the stroke race on with their
        // stored best, and that is part of the order the workers have to reproduce.
        grid.rescan(block);
    }
    return needs.values;
}

struct SideBySide {
    std::vector<float> values;
    bool nearDrewTogether = false;
};

SideBySide sideBySide(int w, int h, int workers)
{
    Needs needs(w, h);
    BlockGrid grid(w, h, needs.values.data());
    const int columns = nearBlocks(grid.blockWidth()), rows = nearBlocks(grid.blockHeight());
    BlockLeaders leaders(grid, columns, rows, workers);
    const int blocks = grid.blockColumns() * grid.blockRows();
    // make_unique value-initialises the array, so every flag starts at 0.
    auto drawing = std::make_unique<std::atomic<int>[]>(std::size_t(blocks));
    std::atomic<bool> clash{false};
    Tavil::parallelBlocks(0, workers, 1, [&](int first, int end) {
        // One call may get several worker numbers, and with more workers than threads some start
        // only after others have ended.
        for (int worker = first; worker < end; ++worker) {
            leaders.join();
            for (BlockLeaders::Turn turn = leaders.take(worker); turn.block >= 0; turn = leaders.take(worker)) {
                const int b = turn.block, bx = b % grid.blockColumns(), by = b / grid.blockColumns();
                // The flag is set before the neighbours are looked at. If two near blocks draw at
                // once, at least the later one sees the other; looking first could let both miss
                // it.
                drawing[b] = 1;
                for (int cy = std::max(by - rows, 0); cy <= std::min(by + rows, grid.blockRows() - 1); ++cy)
                    for (int cx = std::max(bx - columns, 0); cx <= std::min(bx + columns, grid.blockColumns() - 1);
                         ++cx)
                        if (cy * grid.blockColumns() + cx != b && drawing[cy * grid.blockColumns() + cx])
                            clash = true;
                // A turn draws at least once and goes on while the block still has a need and
                // comes before its rival in the greedy order. Stopping later would draw strokes
                // that belong after the rival's.
                do {
                    needs.draw(grid, b);
                    grid.recompute(b);
                } while (grid.bestValue(b) >= 0.0f && grid.before(b, turn.rival));
                // Cleared before the turn is finished, because finishing lets near blocks be taken
                // and a flag still set would report a false clash.
                drawing[b] = 0;
                leaders.finish(worker, b);
            }
        }
    });
    return SideBySide{needs.values, clash.load()};
}

} // namespace

TEST(BlockLeadersTest, TurnsSideBySideDrawWhatTheGreedySequenceDraws)
{
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, 4);
    // Wide and tall pictures, blocks of several sizes, more workers than
    // threads and a single one.
    struct Case {
        int width, height, workers;
    } const cases[] = {{120, 90, 4}, {61, 200, 7}, {300, 40, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.workers << " workers");
        const SideBySide result = sideBySide(c.width, c.height, c.workers);
        EXPECT_FALSE(result.nearDrewTogether);
        // Exact equality is meant: a pixel's final value follows from how many strokes reached it,
        // so a single stroke misplaced by the order shows up.
        EXPECT_TRUE(result.values == greedySequence(c.width, c.height));
    }
}

TEST(BlockLeadersTest, StopEndsEveryWorkersTurns)
{
    Needs needs(100, 100);
    BlockGrid grid(100, 100, needs.values.data());
    BlockLeaders leaders(grid, 1, 1, 3);
    std::atomic<int> turns{0};
    Tavil::parallelBlocks(0, 3, 1, [&](int first, int end) {
        for (int worker = first; worker < end; ++worker) {
            leaders.join();
            for (BlockLeaders::Turn turn = leaders.take(worker); turn.block >= 0; turn = leaders.take(worker)) {
                // The atomic increment gives the value 5 to just one worker, so stop is called
                // once.
                if (++turns == 5)
                    leaders.stop();
                // Nothing drawn: without the stop the block would lead forever.
                leaders.finish(worker, turn.block);
            }
        }
    });
    EXPECT_GE(turns.load(), 5);
    // Turns already under way when the stop comes still count, so up to ten are accepted for the
    // three workers.
    EXPECT_LT(turns.load(), 5 + 3 * 2);
}

// On a slope of needs only the strongest corner leads at first: the other
// workers find nothing to take while its first turn lasts, look, then sleep.
// Offers must wake them, and the last busy worker's leaving must end every
// wait, with the drawing still the greedy sequence's.
TEST(BlockLeadersTest, WorkersWithoutATurnSleepUntilBlocksAreOfferedOrNoneAreLeft)
{
    constexpr int w = 90, h = 80, workers = 3;
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, workers);
    const auto slope = [](int width, int height) {
        Needs needs(width, height);
        // Needs fall from 200 at the first corner to 200 - 89 - 79 = 32 at the last, so every
        // pixel has to be drawn.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                needs.values[std::size_t(y) * width + x] = 200.0f - float(x + y);
        return needs;
    };
    Needs sequence = slope(w, h);
    {
        BlockGrid grid(w, h, sequence.values.data());
        for (int block = grid.strongestBlock(); grid.bestValue(block) >= 0.0f; block = grid.strongestBlock()) {
            sequence.draw(grid, block);
            grid.rescan(block);
        }
    }
    Needs needs = slope(w, h);
    BlockGrid grid(w, h, needs.values.data());
    BlockLeaders leaders(grid, nearBlocks(grid.blockWidth()), nearBlocks(grid.blockHeight()), workers);
    std::atomic<int> turns{0};
    Tavil::parallelBlocks(0, workers, 1, [&](int first, int end) {
        for (int worker = first; worker < end; ++worker) {
            leaders.join();
            for (BlockLeaders::Turn turn = leaders.take(worker); turn.block >= 0; turn = leaders.take(worker)) {
                // Only the very first turn waits. It holds the one leading block for 50 ms before
                // drawing, long enough for the other workers to run out of things to take.
                if (turns++ == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                do {
                    needs.draw(grid, turn.block);
                    grid.recompute(turn.block);
                } while (grid.bestValue(turn.block) >= 0.0f && grid.before(turn.block, turn.rival));
                leaders.finish(worker, turn.block);
            }
        }
    });
    // A single turn would mean that no block was ever offered to a waiting worker.
    EXPECT_GT(turns.load(), 1);
    EXPECT_TRUE(needs.values == sequence.values);
}

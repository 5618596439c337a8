#pragma once
// Which blocks of a BlockGrid may place strokes at the same time, with the
// drawing of the greedy sequence (always the first block of the grid).
//
// A block whose best comes first among every block near it (it leads) is
// taken by the greedy sequence before any of them: bests only fall, and
// only at their own block's rescan, so nothing near it can overtake it, and
// what is far from it neither reads nor writes what its strokes do. Strokes
// from a leading block may therefore be drawn now; the greedy sequence
// draws the same strokes in some order, and the drawing does not depend on
// that order. Two blocks near each other never lead at once, so no block
// near a drawing one draws.
//
// "Near" must cover twice the farthest a stroke and its block's rescan read
// or write from the origin; the caller gives it in blocks.
//
// Without a lock: each block's published best and whether it is offered
// share one atomic word. A best is published after the block's strokes and
// only falls, so a stale best is an earlier one and can only deny a lead;
// of two threads that publish bests near one block, the later one to check
// that block sees both. Whoever offers a block has read the bests of its
// neighbours' last turns, and the thread that takes it synchronises with
// that through the free list: it sees everything those turns wrote.

#include "drawing/BlockGrid.h"

// Qt's `emit` keyword macro would clash with a oneTBB member of that name.
#pragma push_macro("emit")
#undef emit
#include <tbb/spin_mutex.h>
#pragma pop_macro("emit")

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class BlockLeaders {
public:
    /// Blocks within `columns` block columns and `rows` block rows of each
    /// other are near. The grid's bests must not change meanwhile except
    /// through turns. `workers` threads take turns, each with its own index
    /// below that number.
    BlockLeaders(BlockGrid& grid, int columns, int rows, int workers);

    /// A worker starts taking turns: it counts as busy until take() gives it
    /// no block.
    void join() { ++m_busy; }

    /// A block that may draw now (-1 when no block is left, every best
    /// being below 0, or after stop()), and the first of the blocks near it
    /// (its rival, -1 when there is none). The block may keep drawing,
    /// recomputing its best in the grid after each stroke, while its best
    /// comes before the rival's, which stays as it is meanwhile; then
    /// finish(). Waits while blocks drawing elsewhere may free one. Blocks
    /// a worker offered are its own to take first: they lie near its last.
    struct Turn {
        int block;
        int rival;
    };
    Turn take(int worker);

    /// The block taken has drawn and its best is recomputed in the grid:
    /// the best is published, and the block and those near it that now lead
    /// are offered.
    void finish(int worker, int block);

    /// No block is handed out any more; those drawing finish their turn.
    void stop();

    /// The strongest published best.
    float strongest() const;

private:
    static std::uint64_t word(float value, bool offered);
    static float valueOf(std::uint64_t word);
    static bool before(float va, int a, float vb, int b) { return va > vb || (va == vb && a < b); }
    float published(int block) const;
    void offerIfLeading(int worker, int block);
    int pop(int worker);
    int steal(int worker);
    bool anyOffered() const;
    bool waitForBlocks();
    void wakeSleepers();
    template <class F>
    void forNear(int block, F&& f) const;

    BlockGrid& m_grid;
    const int m_columns, m_rows;
    // Per block: the bits of its published best and, in bit 32, whether it
    // is offered (waiting or drawing). A cache line each: words of blocks
    // drawn on different threads would otherwise share lines, and every
    // publish would send the neighbours' looks to memory.
    struct alignas(64) BlockWord {
        std::atomic<std::uint64_t> word;
    };
    std::unique_ptr<BlockWord[]> m_blocks;
    std::size_t m_count;
    // Offered blocks waiting for a turn, a list per worker; its lock is
    // held for a push or a pop only, and mostly by its own worker. Its
    // length is also kept outside the lock, for workers looking for a
    // block: their looks would otherwise compete for the lock.
    struct alignas(64) FreeList {
        tbb::spin_mutex mutex;
        std::vector<int> blocks;
        std::atomic<std::size_t> length{0};
    };
    std::unique_ptr<FreeList[]> m_free;
    int m_workers;
    // Workers drawing or looking for a block: only they offer blocks, and
    // each looks at every list before it stops looking, so when none is
    // left, no block is left.
    std::atomic<int> m_busy{0};
    std::atomic<bool> m_stopped{false};
    // Workers that found no block sleep on this count after a while of
    // looking (on a busy machine, looking would take cores from those
    // drawing); it changes whenever what they wait for may have happened:
    // an offer while one sleeps, the last busy worker leaving, a stop.
    std::atomic<unsigned> m_changes{0};
    std::atomic<int> m_sleeping{0};
};

#pragma once
// Where to place the next stroke: the picture is cut into blocks of about
// sqrt(w) x sqrt(h) pixels, each remembering its strongest candidate pixel,
// and a tournament over the blocks names the strongest block at once.

#include <cstdint>
#include <vector>

/// Keeps per block the first pixel (rows top to bottom, each left to right)
/// with the largest value, and the first block (row-major) with the largest
/// best. Pixel values come from caller-owned maps of width x height floats:
/// either one map of values, or a tone map minus a target map, where a
/// target with its sign bit set marks a pixel that is no longer a candidate
/// (value -infinity). A block without a value above -1000 has best -1000
/// and no pixel.
///
/// A block's best is recomputed only by rescan(); other blocks keep their
/// last best even when the values under them change. Values may only
/// decrease. Each block caches the best of every row segment (one block
/// wide, one pixel high); callers report changed values with touch(). A
/// decrease elsewhere than at a segment's best pixel cannot change that
/// segment's first maximum, so only segments whose best pixel changed need
/// scanning again, and a rescan scans such a segment only when its old best
/// (an upper bound of its new one) could still win. Not thread-safe.
class BlockGrid {
public:
    /// Values are values[p].
    BlockGrid(int width, int height, const float* values);
    /// Values are tone[p] - target[p], or -infinity where target[p] has its sign bit set.
    BlockGrid(int width, int height, const float* tone, const float* target);

    /// The first block with the largest best value.
    int strongestBlock() const { return m_tree[1].block; }
    /// The first block with the largest best value other than `block`, or -1.
    int strongestBlockExcept(int block) const;
    float bestValue(int block) const { return m_blocks[block].value; }
    /// Coordinates of a block's best pixel (-1, -1 when it has none).
    int bestX(int block) const { return m_blocks[block].x; }
    int bestY(int block) const { return m_blocks[block].y; }

    /// Values decreased somewhere in columns x0..x1 of rows y0..y1 (all
    /// inclusive, inside the picture).
    void touch(int x0, int x1, int y0, int y1);

    /// Recomputes the best of one block from the current values.
    void rescan(int block);

    // Strokes side by side (see BlockLeaders).
    int blockColumns() const { return m_nbx; }
    int blockRows() const { return m_nby; }
    int blockWidth() const { return m_bw; }
    int blockHeight() const { return m_bh; }

    /// Whether a's best comes before b's in strongestBlock's order (b may be -1).
    bool before(int a, int b) const
    {
        if (b < 0)
            return true;
        const float va = m_blocks[a].value, vb = m_blocks[b].value;
        return va > vb || (va == vb && a < b);
    }
    /// rescan() in two halves: the block's best, then the order of blocks.
    /// Blocks far enough apart that no values under one change while
    /// another is recomputed may be recomputed on different threads at
    /// once, as long as strongestBlock, publish and touch of their pixels
    /// wait; touch of other pixels may run meanwhile.
    void recompute(int block) { computeBlock(block); }
    void publish(int block) { updateTree(block); }

    /// Loads what a stroke from (x, y), the best of `block`, and the rescan
    /// of that block will mostly read: the block's bookkeeping and the value
    /// maps over x - reach .. x + reach, y - reach .. y + reach. Plain loads
    /// issued together, so that their cache
    /// misses overlap; prefetch hints proved to be dropped too often. The
    /// result means nothing.
    float warmUp(int block, int x, int y, int reach) const;

private:
    struct Best {
        float value;
        int x, y;
    };
    struct Node {
        float value;
        int block;  // -1: no block below
    };

    std::size_t segmentIndex(int block, int row) const { return std::size_t(block) * m_bh + row; }
    void scanSegment(std::size_t segment, int x0, int x1, int y);
    void computeBlock(int block);
    void updateTree(int block);
    static Node winner(const Node& first, const Node& second)
    {
        // Earlier blocks sit left: a later block wins only when strictly
        // stronger, so the first of equal blocks wins as in a row-major scan.
        if (second.block < 0)
            return first;
        if (first.block < 0)
            return second;
        return second.value > first.value ? second : first;
    }

    int m_width, m_height;
    const float* m_values;  // values, or the tone map
    const float* m_target;  // null for plain values
    int m_bw, m_bh, m_nbx, m_nby;
    std::vector<int> m_columnBlock;         // block column of each x
    std::vector<std::size_t> m_rowSegment;  // segment index of block column 0 for each y
    std::vector<Best> m_blocks;
    // Per row segment, block-major (the rows of one block are adjacent): its
    // best value, the x of its best pixel (-1 for none) and whether values
    // at that pixel decreased since it was found.
    std::vector<float> m_segmentValue;
    std::vector<int> m_segmentX;
    std::vector<std::uint8_t> m_dirty;
    int m_leaves = 1;
    std::vector<Node> m_tree;  // m_tree[1] is the root; the leaf of block b is m_tree[m_leaves + b]
};

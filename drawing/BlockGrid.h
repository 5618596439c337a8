#pragma once
// Where to place the next stroke: the picture is cut into blocks of about
// sqrt(w) x sqrt(h) pixels, each remembering its strongest candidate pixel,
// and a tournament over the blocks names the strongest block at once.

#include <cstdint>
#include <vector>

/// Keeps per block the first pixel (rows top to bottom, each left to right)
/// with the largest value, and the first block (row-major) with the largest
/// best. Values are read from a caller-owned map of width x height floats
/// in which non-candidates hold -infinity; a block without a candidate above
/// -1000 has best -1000 at pixel -1.
///
/// A block's best is recomputed only by rescan(); other blocks keep their
/// last best even when the values under them change. To make a rescan
/// cheap, the grid caches the best of every block row segment (one block
/// wide, one pixel high); callers report changed values with touch() so that
/// only those segments are scanned again. Not thread-safe.
class BlockGrid {
public:
    BlockGrid(int width, int height, const float* values);

    int blockWidth() const { return m_bw; }
    int blockHeight() const { return m_bh; }
    int blockOf(int x, int y) const { return (y / m_bh) * m_nbx + x / m_bw; }

    /// The first block with the largest best value.
    int strongestBlock() const { return m_tree[1]; }
    float bestValue(int block) const { return m_bestValue[block]; }
    /// Pixel index y * width + x of a block's best, or -1.
    std::int64_t bestPixel(int block) const { return m_bestPixel[block]; }

    /// Values of row y changed somewhere in columns x0..x1 (inclusive, inside the picture).
    void touch(int x0, int x1, int y)
    {
        const std::size_t row = std::size_t(y) * m_nbx;
        for (int bx = x0 / m_bw, last = x1 / m_bw; bx <= last; ++bx)
            m_segmentDirty[row + bx] = 1;
    }

    /// Recomputes the best of one block from the current values.
    void rescan(int block);

private:
    void scanSegment(std::size_t segment, int bx, int y);
    void computeBlock(int block);
    void updateTree(int block);
    int winner(int a, int b) const;

    int m_width, m_height;
    const float* m_values;
    int m_bw, m_bh, m_nbx, m_nby;
    std::vector<float> m_bestValue;
    std::vector<std::int64_t> m_bestPixel;
    std::vector<float> m_segmentValue;
    std::vector<int> m_segmentX;
    std::vector<std::uint8_t> m_segmentDirty;
    int m_leaves = 1;
    std::vector<int> m_tree;  // m_tree[1] is the root; leaf of block b at m_leaves + b; -1 is no block
};

#include "drawing/BlockGrid.h"

#include <algorithm>
#include <cmath>

namespace {
// The starting best of every scan: only larger values replace it.
constexpr float noCandidate = -1000.0f;
}

BlockGrid::BlockGrid(int width, int height, const float* values)
    : m_width(width), m_height(height), m_values(values)
{
    m_bw = static_cast<int>(std::sqrt(static_cast<float>(width)));
    m_bh = static_cast<int>(std::sqrt(static_cast<float>(height)));
    m_nbx = (width + m_bw - 1) / m_bw;
    m_nby = (height + m_bh - 1) / m_bh;
    const int blocks = m_nbx * m_nby;
    m_bestValue.assign(blocks, noCandidate);
    m_bestPixel.assign(blocks, -1);
    const std::size_t segments = std::size_t(m_nbx) * std::size_t(height);
    m_segmentValue.assign(segments, noCandidate);
    m_segmentX.assign(segments, -1);
    m_segmentDirty.assign(segments, 1);
    while (m_leaves < blocks)
        m_leaves *= 2;
    m_tree.assign(2 * std::size_t(m_leaves), -1);
    for (int b = 0; b < blocks; ++b) {
        computeBlock(b);
        m_tree[m_leaves + b] = b;
    }
    for (int node = m_leaves - 1; node >= 1; --node)
        m_tree[node] = winner(m_tree[2 * node], m_tree[2 * node + 1]);
}

void BlockGrid::rescan(int block)
{
    computeBlock(block);
    updateTree(block);
}

void BlockGrid::scanSegment(std::size_t segment, int bx, int y)
{
    const float* row = m_values + std::size_t(y) * m_width;
    const int x1 = std::min((bx + 1) * m_bw, m_width);
    float best = noCandidate;
    int bestX = -1;
    for (int x = bx * m_bw; x < x1; ++x)
        if (row[x] > best) {
            best = row[x];
            bestX = x;
        }
    m_segmentValue[segment] = best;
    m_segmentX[segment] = bestX;
    m_segmentDirty[segment] = 0;
}

// Scanning row segments top to bottom and keeping the first strictly larger
// segment best finds the same pixel as scanning the block's pixels in order.
void BlockGrid::computeBlock(int block)
{
    const int bx = block % m_nbx, by = block / m_nbx;
    const int y1 = std::min((by + 1) * m_bh, m_height);
    float best = noCandidate;
    std::int64_t bestPixel = -1;
    for (int y = by * m_bh; y < y1; ++y) {
        const std::size_t segment = std::size_t(y) * m_nbx + bx;
        if (m_segmentDirty[segment])
            scanSegment(segment, bx, y);
        if (m_segmentValue[segment] > best) {
            best = m_segmentValue[segment];
            bestPixel = std::int64_t(y) * m_width + m_segmentX[segment];
        }
    }
    m_bestValue[block] = best;
    m_bestPixel[block] = bestPixel;
}

// Left subtrees hold earlier blocks, so a right block wins only when
// strictly stronger: the first of equal blocks wins, as in a row-major scan.
int BlockGrid::winner(int a, int b) const
{
    if (b < 0)
        return a;
    if (a < 0)
        return b;
    return m_bestValue[b] > m_bestValue[a] ? b : a;
}

void BlockGrid::updateTree(int block)
{
    for (int node = (m_leaves + block) / 2; node >= 1; node /= 2)
        m_tree[node] = winner(m_tree[2 * node], m_tree[2 * node + 1]);
}

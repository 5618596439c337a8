#include "drawing/BlockGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The starting best of every scan: only larger values replace it.
constexpr float noCandidate = -1000.0f;
constexpr float minusInfinity = -std::numeric_limits<float>::infinity();

float valueAt(const float* values, const float* target, int x)
{
    if (!target)
        return values[x];
    return std::signbit(target[x]) ? minusInfinity : values[x] - target[x];
}

#if defined(__SSE2__)
__m128 valuesAt(const float* values, const float* target, int x)
{
    if (!target)
        return _mm_loadu_ps(values + x);
    const __m128 t = _mm_loadu_ps(target + x);
    const __m128 done = _mm_castsi128_ps(_mm_srai_epi32(_mm_castps_si128(t), 31));
    const __m128 v = _mm_sub_ps(_mm_loadu_ps(values + x), t);
    return _mm_or_ps(_mm_andnot_ps(done, v), _mm_and_ps(done, _mm_set1_ps(minusInfinity)));
}
#endif

// The largest value of x0..x1-1 that exceeds `floor`, or floor itself. NaN
// values never win, as in a scan that replaces only on a larger value.
float rowMaximum(const float* values, const float* target, int x0, int x1, float floor)
{
    float best = floor;
    int x = x0;
#if defined(__SSE2__)
    __m128 m = _mm_set1_ps(floor);
    // max(v, m) keeps m where v is NaN.
    for (; x + 4 <= x1; x += 4)
        m = _mm_max_ps(valuesAt(values, target, x), m);
    m = _mm_max_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 0, 3, 2)));
    m = _mm_max_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(2, 3, 0, 1)));
    best = _mm_cvtss_f32(m);
#endif
    for (; x < x1; ++x) {
        const float v = valueAt(values, target, x);
        if (v > best)
            best = v;
    }
    return best;
}

// The first x in x0..x1-1 whose value equals `best` (-0 equals +0, NaN
// equals nothing), which must occur.
int firstEqual(const float* values, const float* target, int x0, int x1, float best)
{
    int x = x0;
#if defined(__SSE2__)
    const __m128 wanted = _mm_set1_ps(best);
    for (; x + 4 <= x1; x += 4) {
        const int hits = _mm_movemask_ps(_mm_cmpeq_ps(valuesAt(values, target, x), wanted));
        if (hits)
            return x + __builtin_ctz(static_cast<unsigned>(hits));
    }
#endif
    while (!(valueAt(values, target, x) == best))
        ++x;
    return x;
}

// Index of the first of n values that is larger than `floor` and than every
// value before it, that is the first maximum above floor; -1 when none is.
int firstMaximum(const float* values, int n, float floor)
{
    const float best = rowMaximum(values, nullptr, 0, n, floor);
    return best > floor ? firstEqual(values, nullptr, 0, n, best) : -1;
}

} // namespace

BlockGrid::BlockGrid(int width, int height, const float* values) : BlockGrid(width, height, values, nullptr) {}

BlockGrid::BlockGrid(int width, int height, const float* tone, const float* target)
    : m_width(width), m_height(height), m_values(tone), m_target(target)
{
    m_bw = static_cast<int>(std::sqrt(static_cast<float>(width)));
    m_bh = static_cast<int>(std::sqrt(static_cast<float>(height)));
    m_nbx = (width + m_bw - 1) / m_bw;
    m_nby = (height + m_bh - 1) / m_bh;
    const int blocks = m_nbx * m_nby;
    m_columnBlock.resize(width);
    for (int x = 0; x < width; ++x)
        m_columnBlock[x] = x / m_bw;
    m_rowSegment.resize(height);
    for (int y = 0; y < height; ++y)
        m_rowSegment[y] = segmentIndex((y / m_bh) * m_nbx, y % m_bh);
    m_blocks.assign(blocks, Best{noCandidate, -1, -1});
    const std::size_t segments = std::size_t(blocks) * m_bh;
    m_segmentValue.assign(segments, noCandidate);
    m_segmentX.assign(segments, -1);
    m_dirty.assign(segments, 0);
    while (m_leaves < blocks)
        m_leaves *= 2;
    m_tree.assign(2 * std::size_t(m_leaves), Node{noCandidate, -1});
    for (int b = 0; b < blocks; ++b) {
        const int x0 = (b % m_nbx) * m_bw, y0 = (b / m_nbx) * m_bh;
        const int rows = std::min(m_bh, m_height - y0);
        for (int r = 0; r < rows; ++r)
            scanSegment(segmentIndex(b, r), x0, std::min(x0 + m_bw, m_width), y0 + r);
        computeBlock(b);
        m_tree[m_leaves + b] = Node{m_blocks[b].value, b};
    }
    for (int node = m_leaves - 1; node >= 1; --node)
        m_tree[node] = winner(m_tree[2 * node], m_tree[2 * node + 1]);
}

void BlockGrid::touch(int x0, int x1, int y0, int y1)
{
    const int bx0 = m_columnBlock[x0], bx1 = m_columnBlock[x1];
    for (int y = y0; y <= y1; ++y) {
        const std::size_t first = m_rowSegment[y];
        for (int bx = bx0; bx <= bx1; ++bx) {
            const std::size_t s = first + std::size_t(bx) * m_bh;
            const int bestX = m_segmentX[s];
            if (bestX >= x0 && bestX <= x1)
                m_dirty[s] = 1;
        }
    }
}

void BlockGrid::rescan(int block)
{
    computeBlock(block);
    updateTree(block);
}

// The first pixel with the largest value above -1000: the maximum first,
// then its first occurrence (-0 and +0 count as equal, as in a scan that
// replaces only on a larger value).
void BlockGrid::scanSegment(std::size_t segment, int x0, int x1, int y)
{
    const std::size_t offset = std::size_t(y) * m_width;
    const float* values = m_values + offset;
    const float* target = m_target ? m_target + offset : nullptr;
    const float best = rowMaximum(values, target, x0, x1, noCandidate);
    m_dirty[segment] = 0;
    m_segmentValue[segment] = noCandidate;
    m_segmentX[segment] = -1;
    if (!(best > noCandidate))
        return;
    const int x = firstEqual(values, target, x0, x1, best);
    m_segmentValue[segment] = valueAt(values, target, x);
    m_segmentX[segment] = x;
}

// Scanning row segments top to bottom and keeping the first strictly larger
// segment best finds the same pixel as scanning the block's pixels in order.
// A touched segment keeps its old best as an upper bound: when a clean
// segment wins against every bound, no touched segment can beat it (and
// earlier ones cannot even tie); when a touched segment wins, it is scanned
// again and the race rerun.
void BlockGrid::computeBlock(int block)
{
    const int bx = block % m_nbx, y0 = (block / m_nbx) * m_bh;
    const int x0 = bx * m_bw, x1 = std::min(x0 + m_bw, m_width);
    const int rows = std::min(m_bh, m_height - y0);
    const std::size_t first = segmentIndex(block, 0);
    for (;;) {
        const int row = firstMaximum(m_segmentValue.data() + first, rows, noCandidate);
        if (row >= 0 && m_dirty[first + row]) {
            scanSegment(first + row, x0, x1, y0 + row);
            continue;
        }
        m_blocks[block] = row < 0 ? Best{noCandidate, -1, -1}
                                  : Best{m_segmentValue[first + row], m_segmentX[first + row], y0 + row};
        return;
    }
}

void BlockGrid::updateTree(int block)
{
    std::size_t node = m_leaves + block;
    m_tree[node].value = m_blocks[block].value;
    for (node /= 2; node >= 1; node /= 2)
        m_tree[node] = winner(m_tree[2 * node], m_tree[2 * node + 1]);
}

int BlockGrid::strongestBlockExcept(int block) const
{
    Node best{noCandidate, -1};
    // Combining the siblings along the leaf's path, earlier sides first,
    // gives the tournament of every block but this one.
    for (std::size_t node = m_leaves + block; node > 1; node /= 2) {
        const std::size_t sibling = node ^ 1;
        best = sibling < node ? winner(m_tree[sibling], best) : winner(best, m_tree[sibling]);
    }
    return best.block;
}

float BlockGrid::warmUp(int block, int x, int y, int reach) const
{
    constexpr int floatsPerLine = 16;
    const std::size_t first = segmentIndex(block, 0);
    float sums[4] = {m_blocks[block].value, 0.0f, 0.0f, 0.0f};
    for (int r = 0; r < m_bh; r += floatsPerLine)
        sums[1] += m_segmentValue[first + r] + static_cast<float>(m_segmentX[first + r] + m_dirty[first + r]);
    const int x0 = std::max(x - reach, 0), x1 = std::min(x + reach, m_width - 1);
    const int y0 = std::max(y - reach, 0), y1 = std::min(y + reach, m_height - 1);
    for (int row = y0; row <= y1; ++row) {
        const float* values = m_values + std::size_t(row) * m_width;
        for (int c = x0; c <= x1; c += floatsPerLine)
            sums[2] += values[c];
        sums[2] += values[x1];
        if (m_target) {
            const float* target = m_target + std::size_t(row) * m_width;
            for (int c = x0; c <= x1; c += floatsPerLine)
                sums[3] += target[c];
            sums[3] += target[x1];
        }
    }
    return sums[0] + sums[1] + sums[2] + sums[3];
}

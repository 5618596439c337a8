#include "drawing/BlockLeaders.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

constexpr std::uint64_t offeredBit = std::uint64_t(1) << 32;
// Looks for an offered block before a worker sleeps: most waits end within
// a turn elsewhere, far sooner than a sleep and a wake.
constexpr int looksBeforeSleep = 64;

} // namespace

std::uint64_t BlockLeaders::word(float value, bool offered)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits | (offered ? offeredBit : 0);
}

float BlockLeaders::valueOf(std::uint64_t word)
{
    const auto bits = static_cast<std::uint32_t>(word);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

BlockLeaders::BlockLeaders(BlockGrid& grid, int columns, int rows, int workers)
    : m_grid(grid), m_columns(columns), m_rows(rows),
      m_count(std::size_t(grid.blockColumns()) * std::size_t(grid.blockRows())), m_workers(std::max(workers, 1))
{
    m_blocks = std::make_unique<BlockWord[]>(m_count);
    m_free = std::make_unique<FreeList[]>(std::size_t(m_workers));
    for (std::size_t b = 0; b < m_count; ++b)
        m_blocks[b].word.store(word(grid.bestValue(int(b)), false), std::memory_order_relaxed);
    // Each worker starts in its own stripe of block columns.
    for (int b = 0; b < int(m_count); ++b)
        offerIfLeading(int(std::int64_t(b % grid.blockColumns()) * m_workers / grid.blockColumns()), b);
}

template <class F>
void BlockLeaders::forNear(int block, F&& f) const
{
    const int nbx = m_grid.blockColumns(), nby = m_grid.blockRows();
    const int bx = block % nbx, by = block / nbx;
    for (int cy = std::max(by - m_rows, 0); cy <= std::min(by + m_rows, nby - 1); ++cy)
        for (int cx = std::max(bx - m_columns, 0); cx <= std::min(bx + m_columns, nbx - 1); ++cx)
            if (cy * nbx + cx != block)
                f(cy * nbx + cx);
}

float BlockLeaders::published(int block) const
{
    return valueOf(m_blocks[block].word.load());
}

void BlockLeaders::offerIfLeading(int worker, int block)
{
    std::uint64_t w = m_blocks[block].word.load();
    const float value = valueOf(w);
    if ((w & offeredBit) || !(value >= 0.0f))
        return;
    bool leads = true;
    forNear(block, [&](int c) { leads = leads && before(value, block, published(c), c); });
    // The exchange fails when the block was offered meanwhile or its best
    // changed: whoever did that has checked it.
    if (!leads || !m_blocks[block].word.compare_exchange_strong(w, w | offeredBit))
        return;
    {
        FreeList& list = m_free[worker];
        const tbb::spin_mutex::scoped_lock lock(list.mutex);
        list.blocks.push_back(block);
        list.length.store(list.blocks.size());
    }
    // Either a worker going to sleep sees the length above, or this sees
    // it counted as sleeping (both sequentially consistent).
    if (m_sleeping.load() > 0)
        wakeSleepers();
}

void BlockLeaders::wakeSleepers()
{
    m_changes.fetch_add(1);
    m_changes.notify_all();
}

bool BlockLeaders::anyOffered() const
{
    for (int i = 0; i < m_workers; ++i)
        if (m_free[i].length.load() > 0)
            return true;
    return false;
}

// Waits until a block may be offered (true) or no block is left (false).
bool BlockLeaders::waitForBlocks()
{
    for (int look = 0;; ++look) {
        // Only busy workers offer, and each pops its own offers before it
        // stops: none busy means none left.
        if (m_stopped.load() || m_busy.load() == 0)
            return false;
        if (anyOffered())
            return true;
        if (look < looksBeforeSleep) {
            std::this_thread::yield();
            continue;
        }
        ++m_sleeping;
        const unsigned seen = m_changes.load();
        // Anything that happened before `seen` was read is seen here; what
        // happens after it changes the count and ends the wait.
        if (!m_stopped.load() && m_busy.load() != 0 && !anyOffered())
            m_changes.wait(seen);
        --m_sleeping;
    }
}

int BlockLeaders::pop(int worker)
{
    FreeList& list = m_free[worker];
    const tbb::spin_mutex::scoped_lock lock(list.mutex);
    if (list.blocks.empty())
        return -1;
    // The last offered first: its neighbourhood was just in this cache.
    const int block = list.blocks.back();
    list.blocks.pop_back();
    list.length.store(list.blocks.size());
    return block;
}

int BlockLeaders::steal(int worker)
{
    for (int i = 1; i <= m_workers; ++i) {
        const int block = pop((worker + i) % m_workers);
        if (block >= 0)
            return block;
    }
    return -1;
}

BlockLeaders::Turn BlockLeaders::take(int worker)
{
    if (m_stopped.load())
        return Turn{-1, -1};
    int block = pop(worker);
    if (block < 0) {
        // Looking counts as busy until every list was found empty.
        for (;;) {
            if (m_stopped.load())
                return Turn{-1, -1};
            block = steal(worker);
            if (block >= 0)
                break;
            // The last one to stop looking ends the others' waits.
            if (--m_busy == 0)
                wakeSleepers();
            if (!waitForBlocks())
                return Turn{-1, -1};
            ++m_busy;
        }
    }
    int rival = -1;
    forNear(block, [&](int c) {
        if (rival < 0 || m_grid.before(c, rival))
            rival = c;
    });
    return Turn{block, rival};
}

void BlockLeaders::finish(int worker, int block)
{
    const float value = m_grid.bestValue(block);
    m_blocks[block].word.store(word(value, false));
    offerIfLeading(worker, block);
    // A neighbour that this block still comes before does not lead.
    forNear(block, [&](int c) {
        if (before(published(c), c, value, block))
            offerIfLeading(worker, c);
    });
}

void BlockLeaders::stop()
{
    m_stopped.store(true);
    wakeSleepers();
}

float BlockLeaders::strongest() const
{
    float best = -1.0f;
    for (std::size_t b = 0; b < m_count; ++b)
        best = std::max(best, valueOf(m_blocks[b].word.load(std::memory_order_relaxed)));
    return best;
}

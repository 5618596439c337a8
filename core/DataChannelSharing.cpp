// Operations that change which tile records a channel holds, never the
// values: marking uniform tiles, merging duplicates, comparing records.

#include "core/DataChannel.h"

#include "core/Grid.h"
#include "core/MonotoneCache.h"

#include <algorithm>

namespace Tavil::DataStorage {

using Detail::RectT;
using Grid = tGrid<64u, 64u>;

// Const because no sample changes, yet entries of m_tiles may come to point at other records.
void DataChannel::markMonotones(const RectT<int>& rect) const
{
    const RectT<int> area = rect & this->rect();
    if (area.isEmpty())
        return;
    const RectT<int> nodes = Grid::ElementRect2Nodes(area);
    for (int ty = nodes.y0; ty < nodes.y1; ++ty) {
        for (int tx = nodes.x0; tx < nodes.x1; ++tx) {
            const int i = ty * m_gridSize.width + tx;
            const TileDescriptor* t = tile(i);
            // A writer may still be changing this tile, so a test result could be outdated at
            // once.
            if (t->lockCount(TileDescriptor::WriteLock) > 0)
                continue;
            const bool edge = isEdgeTile(tx, ty);
            // Limits the test of an edge tile to samples the channel really has: in a channel 100
            // wide, tile column 1 spans x 64 to 127 but only 64 to 99 count.
            const RectT<int> inChannel = Grid::Node2ElementRect(tx, ty) & this->rect();
            // A tile already flagged needs no test, and no lock that could
            // bring it back from the swap file.
            bool uniform = t->isMonotone();
            if (!uniform) {
                // The read lock keeps the payload in memory during the test and ends with this
                // block, before the entry is replaced below.
                const TileReadOnly reading(this, i);
                uniform = edge ? t->checkMonotone(m_elementSize, inChannel) : t->checkMonotone(m_elementSize);
            }
            if (!uniform)
                continue;
            if (edge) {
                // The part outside the channel may differ: never cache the
                // edge tile itself, take the cached tile of its value.
                unsigned char value[256] = {};
                // Copied out first, because the next call receives the entry itself and may
                // replace the record that t points to.
                t->getMonotoneValue(value);
                MonotoneCache::getMonotone(m_tiles[static_cast<std::size_t>(i)], m_elementSize, value);
            } else {
                MonotoneCache::cacheMonotone(m_tiles[static_cast<std::size_t>(i)], m_elementSize);
            }
        }
    }
}

void DataChannel::markMonotones(const Detail::tRegion<int>& region) const
{
    for (const RectT<int>& r : region)
        markMonotones(r);
}

// Tiles are paired by index and replaced only when their bytes match, so this channel's values
// stay as they are even if the two sizes differ. The other channel is not changed.
void DataChannel::mergeDuplicates(const DataChannel& other) const
{
    if (other.m_elementSize != m_elementSize)
        return;
    const std::size_t count = std::min(m_tiles.size(), other.m_tiles.size());
    const auto payloadBytes = static_cast<std::size_t>(m_elementSize) * kTileElements;
    for (std::size_t i = 0; i < count; ++i) {
        const TileDescriptor* mine = m_tiles[i].get();
        const TileDescriptor* theirs = other.m_tiles[i].get();
        if (mine == theirs)
            continue;
        bool equal = false;
        // Two flagged tiles are compared by one element each, without locking or reading a
        // payload.
        if (mine->isMonotone() && theirs->isMonotone()) {
            unsigned char a[256] = {};
            unsigned char b[256] = {};
            mine->getMonotoneValue(a);
            theirs->getMonotoneValue(b);
            equal = std::memcmp(a, b, static_cast<std::size_t>(m_elementSize)) == 0;
        } else {
            const TileReadOnly readMine(this, static_cast<int>(i));
            const TileReadOnly readTheirs(&other, static_cast<int>(i));
            // Compares whole payloads, including the part of an edge tile outside the channel. A
            // difference there, or between 0.0 and -0.0, keeps the tiles apart.
            equal = std::memcmp(readMine.data(), readTheirs.data(), payloadBytes) == 0;
        }
        // Both cursors are gone by now, so no lock of theirs remains on the record being dropped.
        // Neither raw pointer is used afterwards.
        if (equal)
            m_tiles[i] = other.m_tiles[i];
    }
}

bool DataChannel::fastIsClone(const DataChannel& other) const
{
    return this == &other || m_tiles == other.m_tiles;
}

// Compares records, not samples: a tile with equal values in a separate record is still added, so
// the region can be larger than the real difference.
void DataChannel::fastAddDifferences(const DataChannel& other, Detail::tRegion<int>& region) const
{
    if (this == &other)
        return;
    if (!(m_size == other.m_size)) {
        region.Include(rect());
        return;
    }
    // The region already covers the whole channel, so no tile could add to it.
    if (region.size() == 1 && region[0] == rect())
        return;
    for (int ty = 0; ty < m_gridSize.height; ++ty)
        for (int tx = 0; tx < m_gridSize.width; ++tx) {
            const auto i = static_cast<std::size_t>(ty * m_gridSize.width + tx);
            if (m_tiles[i].get() != other.m_tiles[i].get())
                region.Include(Grid::Node2ElementRect(tx, ty));
        }
    // Tiles are added as full 64 × 64 squares; in a channel 150 wide, the last column reaches x
    // 191 and is cut back to 149.
    region.ClipTo(rect());
}

} // namespace Tavil::DataStorage

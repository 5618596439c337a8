/*
 * Keeps the samples of a channel as a row-major vector of reference-counted tile records and
 * manages how those records are shared. Construction, resizing and copying only place references,
 * starting from one cached zero tile, so no samples move. Samples change after prepareForWrite has
 * exchanged a shared record for a private one under the write lock. The uniformity queries rely on
 * the flag in each record and do not scan samples.
 */
#include "core/DataChannel.h"

#include "core/Grid.h"
#include "core/MonotoneCache.h"
#include "core/ScopedTileLock.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>

namespace Tavil::DataStorage {

using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;
using Grid = tGrid<64u, 64u>;

namespace {

// Negative types are exponents: -1 gives 1 << 0 = 1 byte, -3 gives 1 << 2 = 4 and -7 gives 64.
// Zero and positive types are returned as the size itself.
int elementSizeOf(int type)
{
    // Types below -7 would shift past any element size a tile can hold; 0
    // makes tile creation refuse them.
    if (type < 0)
        return type >= -7 ? 1 << (-type - 1) : 0;
    return type;
}

// The bytes are copied into real T objects because the buffers are plain byte arrays without T's
// alignment; == then follows the number rules of T.
template <class T>
bool sameNumber(const unsigned char* a, const unsigned char* b)
{
    T x;
    T y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x == y;
}

} // namespace

SizeT<int> DataChannel::gridSizeFor(const SizeT<int>& size)
{
    if (size.width < 0 || size.height < 0)
        throw std::length_error("DataChannel: negative size");
    // Tile-aligned bounds (a side rounded up to 64) must still be ints.
    if (size.width > INT_MAX - 63 || size.height > INT_MAX - 63)
        throw std::length_error("DataChannel: side too long");
    // Rounds up to whole tiles: 64 elements need 1 tile, 65 need 2 and 0 need none. The 64-bit
    // type keeps the product below from overflowing before it is checked.
    const std::int64_t across = (std::int64_t(size.width) + 63) / 64;
    const std::int64_t down = (std::int64_t(size.height) + 63) / 64;
    if (across * down > INT_MAX)
        throw std::length_error("DataChannel: too many tiles");
    return SizeT<int>(static_cast<int>(across), static_cast<int>(down));
}

DataChannel::DataChannel() : m_type(-1), m_elementSize(1) {}

// Members are initialised in declaration order, so gridSizeFor can throw before the tile vector is
// sized.
DataChannel::DataChannel(const SizeT<int>& size, int type)
    : m_type(type), m_elementSize(elementSizeOf(type)), m_size(size), m_gridSize(gridSizeFor(size))
{
    m_tiles.resize(static_cast<std::size_t>(m_gridSize.width) * static_cast<std::size_t>(m_gridSize.height));
    if (m_tiles.empty())
        return;
    // The cache is asked once, for tile 0, and the other entries share that record. The early
    // return above keeps begin() + 1 valid.
    tileFill(0, nullptr);
    std::fill(m_tiles.begin() + 1, m_tiles.end(), m_tiles.front());
}

DataChannel::DataChannel(const DataChannel& other)
    : RefCounted(other)
    , m_type(other.m_type)
    , m_elementSize(other.m_elementSize)
    , m_size(other.m_size)
    , m_gridSize(other.m_gridSize)
    , m_tiles(other.m_tiles)
{
}

// The parameter is already a copy, so a failure while copying happens before this channel is
// touched, and self-assignment works.
DataChannel& DataChannel::operator=(DataChannel other) noexcept
{
    swap(other);
    return *this;
}

DataChannel::~DataChannel() = default;

void DataChannel::swap(DataChannel& other) noexcept
{
    std::swap(m_type, other.m_type);
    std::swap(m_elementSize, other.m_elementSize);
    m_size.swap(other.m_size);
    m_gridSize.swap(other.m_gridSize);
    m_tiles.swap(other.m_tiles);
}

// The new grid is complete before the swap, so a refused size leaves the channel unchanged.
// Indexes are recomputed because the row length differs: going from 3 to 5 tiles across, tile (1,
// 2) moves from index 7 to 11.
void DataChannel::resize(const SizeT<int>& size, bool keep)
{
    DataChannel fresh(size, m_type);
    if (keep) {
        const int across = std::min(m_gridSize.width, fresh.m_gridSize.width);
        const int down = std::min(m_gridSize.height, fresh.m_gridSize.height);
        for (int ty = 0; ty < down; ++ty)
            for (int tx = 0; tx < across; ++tx)
                fresh.tileCopy(ty * fresh.m_gridSize.width + tx, *this, ty * m_gridSize.width + tx);
    }
    swap(fresh);
}

int DataChannel::tileNumByPoint(const PointT<int>& p) const
{
    const PointT<int> node = Grid::ElementCoord2Node(p.x, p.y);
    return node.y * m_gridSize.width + node.x;
}

SmartPtr<TileDescriptor> DataChannel::allocTile() const
{
    return SmartPtr<TileDescriptor>(new TileDescriptor(m_elementSize));
}

void DataChannel::tileFill(int i, const void* value)
{
    MonotoneCache::getMonotone(m_tiles[static_cast<std::size_t>(i)], m_elementSize, value);
}

void DataChannel::tileCopy(int i, const DataChannel& other, int j)
{
    m_tiles[static_cast<std::size_t>(i)] = other.m_tiles[static_cast<std::size_t>(j)];
}

// Uniform tiles must carry their flag to count. After a write the answer is false even if all
// samples are equal, until the tile is marked again. A channel of one uniform tile is true without
// any comparison, even for NaN.
bool DataChannel::isMonotone() const
{
    if (m_tiles.empty() || !m_tiles.front()->isMonotone())
        return false;
    unsigned char first[256] = {};
    m_tiles.front()->getMonotoneValue(first);
    auto equal = [this](const unsigned char* a, const unsigned char* b) {
        switch (m_type) {
        case -1: return a[0] == b[0];
        case -2: return sameNumber<std::uint16_t>(a, b);
        case -3: return sameNumber<float>(a, b);   // +0 == -0, NaN != NaN
        case -4: return sameNumber<double>(a, b);
        default: return std::memcmp(a, b, static_cast<std::size_t>(m_elementSize)) == 0;
        }
    };
    // Entries sharing tile 0's record still compare its value with itself,
    // so a NaN tile never makes a uniform channel of several tiles.
    const bool firstEqualsItself = equal(first, first);
    for (std::size_t i = 1; i < m_tiles.size(); ++i) {
        const TileDescriptor* t = m_tiles[i].get();
        if (t == m_tiles.front().get()) {
            if (!firstEqualsItself)
                return false;
            continue;
        }
        if (!t->isMonotone())
            return false;
        unsigned char value[256] = {};
        t->getMonotoneValue(value);
        if (!equal(first, value))
            return false;
    }
    return true;
}

// The caller passes a write-locked record and gets one back. If an exception leaves this method,
// the lock has already been released here and must not be released again.
TileDescriptor* DataChannel::prepareForWrite(int i, TileDescriptor* locked)
{
    TileDescriptor* current = locked;
    if (locked->refCount() > 1) {
        // Shared with another channel, a copy or the single-colour cache:
        // write into a private copy. The entry changes only once the copy is
        // complete, so a failure leaves the channel as it was.
        try {
            SmartPtr<TileDescriptor> copy = allocTile();
            copy->lock(TileDescriptor::WriteLock);
            std::memcpy(copy->data(), locked->data(), static_cast<std::size_t>(locked->payloadSize()));
            m_tiles[static_cast<std::size_t>(i)] = copy;
            current = copy.get();
        } catch (...) {
            locked->unlock(TileDescriptor::WriteLock);
            throw;
        }
        locked->unlock(TileDescriptor::WriteLock);
    }
    // Only the record now owned by this channel loses its uniform flag; a shared original keeps it
    // for its other users.
    current->clearMonotone();
    current->markAsChanged();
    return current;
}

// Compares bytes, unlike isMonotone: +0 and -0 differ, and a NaN matches the same bit pattern.
// `value` must not be null.
bool DataChannel::holdsValue(int i, const void* value) const
{
    const TileDescriptor* t = tile(i);
    if (!t->isMonotone())
        return false;
    unsigned char stored[256] = {};
    t->getMonotoneValue(stored);
    return std::memcmp(stored, value, static_cast<std::size_t>(m_elementSize)) == 0;
}

// The last column and row count as edge even when they are full: a width of 128 gives 2 tiles, and
// tile 1 is still an edge tile.
bool DataChannel::isEdgeTile(int tx, int ty) const
{
    return tx == m_gridSize.width - 1 || ty == m_gridSize.height - 1;
}

} // namespace Tavil::DataStorage

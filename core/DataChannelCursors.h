#pragma once
// Tile cursors of DataChannel: the only way to reach a channel's samples.
// Included by core/DataChannel.h; include that header instead.

#include "core/DataChannel.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace Tavil::DataStorage {

/// Read cursor: holds a read lock on one tile of a channel, which keeps the
/// payload in memory and the record alive (without a reference) until the
/// cursor moves on or dies. It does not stop the channel from replacing its
/// own entry; the cursor keeps seeing the record it locked.
///
/// Valid when it has a channel and an index below the channel's tile count.
/// Thread safety: one cursor belongs to one thread.
class DataChannel::TileReadOnly {
public:
    TileReadOnly() = default;
    /// Read-locks tile `index` when it exists; otherwise an invalid cursor.
    TileReadOnly(const DataChannel* channel, int index);
    TileReadOnly(const TileReadOnly& other);
    TileReadOnly& operator=(TileReadOnly other) noexcept
    {
        swap(other);
        return *this;
    }
    ~TileReadOnly() { release(); }

    /// Moves to tile `index` (nothing when it is the current one); an index
    /// outside the channel leaves the cursor invalid.
    void switchTo(int index);
    bool valid() const
    {
        return m_channel && static_cast<unsigned>(m_index) < static_cast<unsigned>(m_channel->tileCount());
    }
    int index() const { return m_index; }
    /// The payload (null when invalid): 64 rows of 64 elements.
    const void* data() const { return m_data; }
    /// Address of element p (in channel coordinates) of the current tile.
    const void* elementAddress(const Detail::PointT<int>& p) const
    {
        return static_cast<const unsigned char*>(m_data) + elementOffset(p) * m_channel->elementSize();
    }
    bool isMonotone() const { return m_tile->isMonotone(); }
    void getMonotoneValue(void* dst) const { m_tile->getMonotoneValue(dst); }
    template <class T>
    T monotoneValue() const
    {
        T value;
        unsigned char bytes[256] = {}; // room for any element size
        m_tile->getMonotoneValue(bytes);
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    void swap(TileReadOnly& other) noexcept
    {
        std::swap(m_channel, other.m_channel);
        std::swap(m_index, other.m_index);
        std::swap(m_data, other.m_data);
        std::swap(m_tile, other.m_tile);
    }

    /// Element offset of p inside its tile: (y mod 64) × 64 + x mod 64.
    static std::ptrdiff_t elementOffset(const Detail::PointT<int>& p)
    {
        return static_cast<std::ptrdiff_t>((p.y & 63) * 64 + (p.x & 63));
    }

private:
    void acquire();
    void release() noexcept;

    const DataChannel* m_channel = nullptr;
    int m_index = -1;
    const void* m_data = nullptr;
    const TileDescriptor* m_tile = nullptr;
};

/// Write cursor: write-locks one tile after making it the channel's own
/// (a shared tile is copied first), clears its single-colour flag and marks
/// it changed. Copies of a write cursor share the lock, never copy the tile.
/// Thread safety: one cursor belongs to one thread; nobody else may use the
/// channel while it lives.
class DataChannel::TileReadWrite {
public:
    TileReadWrite() = default;
    TileReadWrite(DataChannel* channel, int index);
    TileReadWrite(const TileReadWrite& other);
    TileReadWrite& operator=(TileReadWrite other) noexcept
    {
        swap(other);
        return *this;
    }
    ~TileReadWrite() { release(); }

    void switchTo(int index);
    bool valid() const
    {
        return m_channel && static_cast<unsigned>(m_index) < static_cast<unsigned>(m_channel->tileCount());
    }
    int index() const { return m_index; }
    void* data() const { return m_data; }
    void* elementAddress(const Detail::PointT<int>& p) const
    {
        return static_cast<unsigned char*>(m_data) + TileReadOnly::elementOffset(p) * m_channel->elementSize();
    }
    /// A tile being written is never single-coloured.
    bool isMonotone() const { return false; }

    void swap(TileReadWrite& other) noexcept
    {
        std::swap(m_channel, other.m_channel);
        std::swap(m_index, other.m_index);
        std::swap(m_data, other.m_data);
        std::swap(m_tile, other.m_tile);
    }

private:
    void acquire();
    void release() noexcept;

    DataChannel* m_channel = nullptr;
    int m_index = -1;
    void* m_data = nullptr;
    TileDescriptor* m_tile = nullptr;
};

template <class T>
T DataChannel::getElementT(const Detail::PointT<int>& p) const
{
    TileReadOnly cursor(this, tileNumByPoint(p));
    T value;
    std::memcpy(&value, cursor.elementAddress(p), sizeof value);
    return value;
}

template <class T>
void DataChannel::setElementT(const Detail::PointT<int>& p, const T& value)
{
    TileReadWrite cursor(this, tileNumByPoint(p));
    std::memcpy(cursor.elementAddress(p), &value, sizeof value);
}

} // namespace Tavil::DataStorage

/*
 * Keeps tile locks balanced for the read and the write cursor. Constructors and switchTo turn a
 * bad index into -1 and then call acquire, which locks the tile before taking its data address;
 * release gives the lock back. A non-null m_tile means that this cursor holds a lock, so release
 * does nothing on an invalid cursor.
 */
#include "core/DataChannel.h"

namespace Tavil::DataStorage {

DataChannel::TileReadOnly::TileReadOnly(const DataChannel* channel, int index) : m_channel(channel), m_index(index)
{
    if (!valid())
        m_index = -1;
    acquire();
}

// Locks the record the other cursor holds, not the channel's current entry, which may have been
// replaced since.
DataChannel::TileReadOnly::TileReadOnly(const TileReadOnly& other)
    : m_channel(other.m_channel), m_index(other.m_index), m_data(other.m_data), m_tile(other.m_tile)
{
    if (m_tile)
        m_tile->lock(TileDescriptor::ReadLock);
}

void DataChannel::TileReadOnly::switchTo(int index)
{
    if (index == m_index)
        return;
    release();
    // With 12 tiles, index 12 is stored as -1 and acquire then takes no lock.
    m_index = m_channel && index >= 0 && index < m_channel->tileCount() ? index : -1;
    acquire();
}

void DataChannel::TileReadOnly::acquire()
{
    m_data = nullptr;
    m_tile = nullptr;
    if (!valid())
        return;
    const TileDescriptor* tile = m_channel->tile(m_index);
    tile->lock(TileDescriptor::ReadLock);
    m_tile = tile;
    m_data = tile->data();
}

void DataChannel::TileReadOnly::release() noexcept
{
    if (m_tile)
        m_tile->unlock(TileDescriptor::ReadLock);
    // Cleared so that a second release cannot unlock twice.
    m_tile = nullptr;
    m_data = nullptr;
}

DataChannel::TileReadWrite::TileReadWrite(DataChannel* channel, int index) : m_channel(channel), m_index(index)
{
    if (!valid())
        m_index = -1;
    acquire();
}

DataChannel::TileReadWrite::TileReadWrite(const TileReadWrite& other)
    : m_channel(other.m_channel), m_index(other.m_index), m_data(other.m_data), m_tile(other.m_tile)
{
    if (m_tile)
        m_tile->lock(TileDescriptor::WriteLock);
}

void DataChannel::TileReadWrite::switchTo(int index)
{
    if (index == m_index)
        return;
    release();
    m_index = m_channel && index >= 0 && index < m_channel->tileCount() ? index : -1;
    acquire();
}

void DataChannel::TileReadWrite::acquire()
{
    // Cleared before anything can fail: if prepareForWrite throws, the destructor finds no m_tile
    // and does not unlock again.
    m_data = nullptr;
    m_tile = nullptr;
    if (!valid())
        return;
    TileDescriptor* tile = m_channel->m_tiles[static_cast<std::size_t>(m_index)].get();
    tile->lock(TileDescriptor::WriteLock);
    // prepareForWrite gives the lock back itself when it fails.
    m_tile = m_channel->prepareForWrite(m_index, tile);
    m_data = m_tile->data();
}

void DataChannel::TileReadWrite::release() noexcept
{
    if (m_tile)
        m_tile->unlock(TileDescriptor::WriteLock);
    m_tile = nullptr;
    m_data = nullptr;
}

} // namespace Tavil::DataStorage

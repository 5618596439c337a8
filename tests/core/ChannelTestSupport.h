#pragma once
// Helpers for the tests of channels, planes and pyramids.

#include "core/DataChannel.h"
#include "core/Grid.h"
#include "core/TileDescriptorPool.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace StorageTest {

using Tavil::Detail::PointT;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;
using Tavil::DataStorage::DataChannel;
using Tavil::DataStorage::TileDescriptor;
using Tavil::DataStorage::TileDescriptorPool;
using Tavil::DataStorage::TileDescriptorPoolLimits;
using Grid = Tavil::DataStorage::tGrid<64u, 64u>;
using Tavil::SmartPtr;

/// Writes value(x, y) (as T) into every element of `rect` inside the
/// channel, one write cursor per tile.
template <class T, class F>
void paint(DataChannel& channel, const RectT<int>& rect, F value)
{
    const RectT<int> area = rect & channel.rect();
    if (area.isEmpty())
        return;
    const RectT<int> nodes = Grid::ElementRect2Nodes(area);
    for (int ty = nodes.y0; ty < nodes.y1; ++ty)
        for (int tx = nodes.x0; tx < nodes.x1; ++tx) {
            const RectT<int> piece = Grid::Node2ElementRect(tx, ty) & area;
            DataChannel::TileReadWrite cursor(&channel, ty * channel.gridSize().width + tx);
            for (int y = piece.y0; y < piece.y1; ++y)
                for (int x = piece.x0; x < piece.x1; ++x) {
                    const T v = static_cast<T>(value(x, y));
                    std::memcpy(cursor.elementAddress(PointT<int>(x, y)), &v, sizeof v);
                }
        }
}

template <class T>
T at(const DataChannel& channel, int x, int y)
{
    return channel.getElementT<T>(PointT<int>(x, y));
}

/// A pattern that differs from pixel to pixel and from 0.
inline int pattern(int x, int y)
{
    return (x * 7 + y * 13 + 1) & 0xFF;
}

/// Index of the tile holding element (x, y).
inline int tileAt(const DataChannel& channel, int x, int y)
{
    return channel.tileNumByPoint(PointT<int>(x, y));
}

/// While it lives, no new tile record can be created: the pool may open no
/// further chunk and every free slot of the open ones is taken.
class ExhaustedTilePool {
public:
    ExhaustedTilePool() : m_pool(TileDescriptorPool::instance())
    {
        TileDescriptorPoolLimits limits = m_pool.limits();
        m_previous = limits;
        limits.maxChunks = m_pool.chunkCount();
        m_pool.setLimits(limits);
        try {
            for (;;)
                m_taken.push_back(m_pool.newTileDescriptor());
        } catch (const std::logic_error&) {
        }
    }
    ~ExhaustedTilePool()
    {
        for (void* slot : m_taken)
            m_pool.deleteTileDescriptor(slot);
        m_pool.setLimits(m_previous);
    }
    ExhaustedTilePool(const ExhaustedTilePool&) = delete;
    ExhaustedTilePool& operator=(const ExhaustedTilePool&) = delete;

private:
    TileDescriptorPool& m_pool;
    TileDescriptorPoolLimits m_previous;
    std::vector<void*> m_taken;
};

} // namespace StorageTest

#pragma once
// Channel helpers for the tests of the point-processing kernels.

#include "core/Channel.h"
#include "core/DataChannel.h"
#include "core/Grid.h"
#include "core/ProgressData.h"
#include "core/TileDescriptorPool.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace PointProcessingTest {

using Tavil::DataStorage::DataChannel;
using Tavil::Detail::PointT;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

/// Writes value(x, y), as T, into every element of the channel.
template <class T, class F>
void paint(DataChannel& channel, F value)
{
    const SizeT<int> grid = channel.gridSize();
    for (int ty = 0; ty < grid.height; ++ty)
        for (int tx = 0; tx < grid.width; ++tx) {
            const RectT<int> piece = Tavil::DataStorage::tGrid<64u, 64u>::Node2ElementRect(tx, ty) & channel.rect();
            DataChannel::TileReadWrite cursor(&channel, ty * grid.width + tx);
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

/// A progress record that asks to stop once `stopAt` steps are counted.
class CancelAtStep : public Tavil::DataStorage::BaseProgressData {
public:
    explicit CancelAtStep(int stopAt) : m_stopAt(stopAt) {}
    void incStep() override
    {
        BaseProgressData::incStep();
        if (current >= m_stopAt)
            cancel();
    }

private:
    int m_stopAt;
};

/// While it lives no new tile record can be made, so the first write to a
/// shared or single-value tile throws std::logic_error.
class ExhaustedTileRecords {
public:
    ExhaustedTileRecords() : m_pool(Tavil::DataStorage::TileDescriptorPool::instance())
    {
        m_previous = m_pool.limits();
        Tavil::DataStorage::TileDescriptorPoolLimits limits = m_previous;
        limits.maxChunks = m_pool.chunkCount();
        m_pool.setLimits(limits);
        try {
            for (;;)
                m_taken.push_back(m_pool.newTileDescriptor());
        } catch (const std::logic_error&) {
        }
    }
    ~ExhaustedTileRecords()
    {
        for (void* slot : m_taken)
            m_pool.deleteTileDescriptor(slot);
        m_pool.setLimits(m_previous);
    }
    ExhaustedTileRecords(const ExhaustedTileRecords&) = delete;
    ExhaustedTileRecords& operator=(const ExhaustedTileRecords&) = delete;

private:
    Tavil::DataStorage::TileDescriptorPool& m_pool;
    Tavil::DataStorage::TileDescriptorPoolLimits m_previous;
    std::vector<void*> m_taken;
};

} // namespace PointProcessingTest

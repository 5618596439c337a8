#pragma once
// Channels and planes with known contents for the storage, resampling and
// drawing tests, written and read through the tile cursors alone, and a
// pool of tile records that has no room left.

#include "core/ChannelSet.h"
#include "core/DataChannel.h"
#include "core/Grid.h"
#include "core/PixelPlane.h"
#include "core/TileDescriptorPool.h"
#include "resample/SampleTypeSupport.h"

#include <cstring>
#include <vector>

namespace TestSupport {

using Tavil::SmartPtr;
using Tavil::DataStorage::Channel;
using Tavil::DataStorage::ChannelSet;
using Tavil::DataStorage::DataChannel;
using Tavil::DataStorage::PixelPlane;
using Tavil::DataStorage::TileDescriptor;
using Tavil::DataStorage::TileDescriptorPool;
using Tavil::DataStorage::TileDescriptorPoolLimits;
using Tavil::Detail::PointT;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;
using Grid = Tavil::DataStorage::tGrid<64u, 64u>;

/// The channel type code of sample type T (-1 8-bit … -4 double).
template <class T>
constexpr int typeOf()
{
    return Tavil::DataStorage::sampleTypeCode<T>();
}

/// Writes value(x, y) (as T) into every element of `rect` inside the
/// channel, one write cursor per tile. Tiles written this way are never
/// single-colour tiles, even when every value is the same.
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

template <class T, class F>
void paint(DataChannel& channel, F value)
{
    paint<T>(channel, channel.rect(), value);
}

/// A channel of type T painted with value(x, y) everywhere.
template <class T, class F>
DataChannel painted(int width, int height, F value)
{
    DataChannel channel(SizeT<int>(width, height), typeOf<T>());
    paint<T>(channel, value);
    return channel;
}

template <class T>
T at(const DataChannel& channel, int x, int y)
{
    return channel.getElementT<T>(PointT<int>(x, y));
}

/// Every element of the channel, row by row.
template <class T>
std::vector<T> contents(const DataChannel& channel)
{
    std::vector<T> values;
    for (int y = 0; y < channel.size().height; ++y)
        for (int x = 0; x < channel.size().width; ++x)
            values.push_back(at<T>(channel, x, y));
    return values;
}

/// A pattern that differs from element to element and from 0, within 0 … 255.
inline int pattern(int x, int y)
{
    return (x * 7 + y * 13 + 1) & 0xFF;
}

/// Index of the tile holding element (x, y).
inline int tileAt(const DataChannel& channel, int x, int y)
{
    return channel.tileNumByPoint(PointT<int>(x, y));
}

/// A plane of the given channels and type, every channel zero.
inline PixelPlane zeroPlane(const ChannelSet& channels, int type, int width, int height)
{
    return PixelPlane(channels, type, SizeT<int>(width, height), PixelPlane::ProfilePtr());
}

/// Paints channel `id` of the plane with value(x, y).
template <class T, class F>
void paintChannel(PixelPlane& plane, Channel id, F value)
{
    paint<T>(plane.channelWriteOnly(id), value);
}

/// While it lives, no new tile record can be created: the pool may open no
/// further chunk and every free slot of the open ones is taken, so the
/// first write to a shared or single-value tile throws std::logic_error.
class ExhaustedTilePool {
public:
    ExhaustedTilePool();
    ~ExhaustedTilePool();
    ExhaustedTilePool(const ExhaustedTilePool&) = delete;
    ExhaustedTilePool& operator=(const ExhaustedTilePool&) = delete;

private:
    TileDescriptorPool& m_pool;
    TileDescriptorPoolLimits m_previous;
    std::vector<void*> m_taken;
};

} // namespace TestSupport

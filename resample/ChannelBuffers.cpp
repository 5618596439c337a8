#include "resample/ChannelBuffers.h"

#include "core/Grid.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

using Tavil::DataStorage::DataChannel;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

namespace {

using Grid = Tavil::DataStorage::tGrid<64u, 64u>;

/// Calls copyPart(tileIndex, part) for every tile of the channel's grid that
/// meets rect, with part = the tile's rect ∩ rect, row by row.
template <class CopyPart>
void forEachTilePart(const DataChannel& channel, const RectT<int>& rect, CopyPart copyPart)
{
    const SizeT<int> grid = channel.gridSize();
    // Clip to the grid first: the tile arithmetic divides unsigned.
    const RectT<int> area = rect & RectT<int>(0, 0, grid.width * 64, grid.height * 64);
    if (area.isEmpty())
        return;
    const RectT<int> nodes = Grid::ElementRect2Nodes(area);
    for (int ty = nodes.y0; ty < nodes.y1; ++ty)
        for (int tx = nodes.x0; tx < nodes.x1; ++tx)
            copyPart(ty * grid.width + tx, Grid::Node2ElementRect(tx, ty) & area);
}

/// Offset of element (x, y) inside its tile.
std::ptrdiff_t tileOffset(int x, int y)
{
    return static_cast<std::ptrdiff_t>((y & 63) * 64 + (x & 63));
}

/// Offset of element (x, y) in a buffer whose element (0, 0) is rect's
/// top-left corner.
std::ptrdiff_t bufferOffset(int x, int y, const RectT<int>& rect, int pitch)
{
    return static_cast<std::ptrdiff_t>(y - rect.y0) * pitch + (x - rect.x0);
}

/// Sum type of the box mean: wide enough for a block of integer samples,
/// the sample's own precision for float.
template <class T>
using BoxSum = std::conditional_t<std::is_same_v<T, std::uint8_t>, std::int32_t,
                                  std::conditional_t<std::is_same_v<T, std::uint16_t>, std::int64_t, float>>;

template <class T>
T boxMean(BoxSum<T> sum, int count)
{
    if constexpr (std::is_floating_point_v<T>)
        return sum / static_cast<float>(count);
    else
        return static_cast<T>((sum + count / 2) / count);
}

/// Reduces `block` (pitch `pitch`, its element (0, 0) the source position
/// (fx·part.x0, fy·part.y0)) into `part` of one target tile. `columnSums`
/// holds at least blockWidth sums.
template <class T>
void reduceBlock(T* tile, const RectT<int>& part, const T* block, int pitch, int blockWidth, int blockHeight,
                 int fx, int fy, BoxSum<T>* columnSums)
{
    for (int y = part.y0; y < part.y1; ++y) {
        const int r0 = (y - part.y0) * fy;
        const int r1 = std::min(r0 + fy, blockHeight);
        T* out = tile + tileOffset(part.x0, y);
        if constexpr (std::is_floating_point_v<T>) {
            // Float sums run row by row, left to right, as the mean is defined.
            for (int x = part.x0; x < part.x1; ++x) {
                const int c0 = (x - part.x0) * fx;
                const int c1 = std::min(c0 + fx, blockWidth);
                BoxSum<T> sum = 0;
                for (int r = r0; r < r1; ++r) {
                    const T* row = block + static_cast<std::ptrdiff_t>(r) * pitch;
                    for (int c = c0; c < c1; ++c)
                        sum += row[c];
                }
                *out++ = boxMean<T>(sum, (r1 - r0) * (c1 - c0));
            }
        } else {
            // Integer sums do not depend on the order: add whole rows first.
            std::fill(columnSums, columnSums + blockWidth, BoxSum<T>(0));
            for (int r = r0; r < r1; ++r) {
                const T* row = block + static_cast<std::ptrdiff_t>(r) * pitch;
                for (int c = 0; c < blockWidth; ++c)
                    columnSums[c] += row[c];
            }
            for (int x = part.x0; x < part.x1; ++x) {
                const int c0 = (x - part.x0) * fx;
                const int c1 = std::min(c0 + fx, blockWidth);
                BoxSum<T> sum = 0;
                for (int c = c0; c < c1; ++c)
                    sum += columnSums[c];
                *out++ = boxMean<T>(sum, (r1 - r0) * (c1 - c0));
            }
        }
    }
}

} // namespace

template <class T>
void ChannelToBuf(const DataChannel* channel, const RectT<int>& rect, T* buffer, const SizeT<int>& bufferSize)
{
    DataChannel::TileReadOnly cursor;
    forEachTilePart(*channel, rect, [&](int index, const RectT<int>& part) {
        cursor = DataChannel::TileReadOnly(channel, index);
        const T* from = static_cast<const T*>(cursor.data()) + tileOffset(part.x0, part.y0);
        T* to = buffer + bufferOffset(part.x0, part.y0, rect, bufferSize.width);
        const std::size_t rowBytes = static_cast<std::size_t>(part.width()) * sizeof(T);
        for (int y = part.y0; y < part.y1; ++y, from += 64, to += bufferSize.width)
            std::memcpy(to, from, rowBytes);
    });
}

template <class T>
void BufToChannel(DataChannel* channel, const RectT<int>& rect, const T* buffer, const SizeT<int>& bufferSize)
{
    DataChannel::TileReadWrite cursor;
    forEachTilePart(*channel, rect, [&](int index, const RectT<int>& part) {
        cursor = DataChannel::TileReadWrite(channel, index);
        T* to = static_cast<T*>(cursor.data()) + tileOffset(part.x0, part.y0);
        const T* from = buffer + bufferOffset(part.x0, part.y0, rect, bufferSize.width);
        const std::size_t rowBytes = static_cast<std::size_t>(part.width()) * sizeof(T);
        for (int y = part.y0; y < part.y1; ++y, to += 64, from += bufferSize.width)
            std::memcpy(to, from, rowBytes);
    });
}

template <class T>
void reduceBoxed(const DataChannel* source, DataChannel* target, int fx, int fy)
{
    if (fx < 1 || fy < 1)
        return;
    const SizeT<int> srcSize = source->size();
    // Only target samples whose block holds a source sample get a mean.
    const RectT<int> reachable = target->rect() & RectT<int>(0, 0, srcSize.width / fx + (srcSize.width % fx != 0),
                                                             srcSize.height / fy + (srcSize.height % fy != 0));
    if (reachable.isEmpty())
        return;
    // The block feeding one target tile, cut by the source: never more than
    // 64 fx × 64 fy samples, nor more than the source itself.
    const int pitch = static_cast<int>(std::min<std::int64_t>(std::int64_t(64) * fx, srcSize.width));
    const int rows = static_cast<int>(std::min<std::int64_t>(std::int64_t(64) * fy, srcSize.height));
    std::vector<T> block(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(rows));
    std::vector<BoxSum<T>> columnSums(static_cast<std::size_t>(pitch));

    const int gridWidth = target->gridSize().width;
    const RectT<int> nodes = Grid::ElementRect2Nodes(reachable);
    for (int ty = nodes.y0; ty < nodes.y1; ++ty) {
        for (int tx = nodes.x0; tx < nodes.x1; ++tx) {
            const RectT<int> part = Grid::Node2ElementRect(tx, ty) & reachable;
            // part lies within reachable, so these products stay within the
            // source (plus less than one factor) and fit an int.
            const int bx = part.x0 * fx;
            const int by = part.y0 * fy;
            const int blockWidth = std::min(pitch, srcSize.width - bx);
            const int blockHeight = std::min(rows, srcSize.height - by);
            ChannelToBuf<T>(source, RectT<int>(bx, by, bx + blockWidth, by + blockHeight), block.data(),
                            SizeT<int>(pitch, rows));
            DataChannel::TileReadWrite out(target, ty * gridWidth + tx);
            reduceBlock<T>(static_cast<T*>(out.data()), part, block.data(), pitch, blockWidth, blockHeight, fx, fy,
                           columnSums.data());
        }
    }
}

template void ChannelToBuf<unsigned char>(const DataChannel*, const RectT<int>&, unsigned char*, const SizeT<int>&);
template void ChannelToBuf<unsigned short>(const DataChannel*, const RectT<int>&, unsigned short*,
                                           const SizeT<int>&);
template void ChannelToBuf<float>(const DataChannel*, const RectT<int>&, float*, const SizeT<int>&);
template void BufToChannel<unsigned char>(DataChannel*, const RectT<int>&, const unsigned char*, const SizeT<int>&);
template void BufToChannel<unsigned short>(DataChannel*, const RectT<int>&, const unsigned short*,
                                           const SizeT<int>&);
template void BufToChannel<float>(DataChannel*, const RectT<int>&, const float*, const SizeT<int>&);
template void reduceBoxed<unsigned char>(const DataChannel*, DataChannel*, int, int);
template void reduceBoxed<unsigned short>(const DataChannel*, DataChannel*, int, int);
template void reduceBoxed<float>(const DataChannel*, DataChannel*, int, int);

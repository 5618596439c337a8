// Scaling_BoxReduce and scaleDataBoxedReducing: means of whole fx × fy
// blocks, every source tile read once, sums kept per destination tile.

#include "core/Grid.h"
#include "resample/SampleTypeSupport.h"
#include "resample/ScaleRescale.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace Tavil::DataStorage {

namespace {

using Detail::RectT;
using Grid = tGrid<64u, 64u>;

// The sum type must hold a whole block: 32 bits take over 8 million samples of 255, but only 32768
// of 65535, so 16-bit samples sum in 64 bits. Floating types sum in their own precision.
template <class T>
using BlockSum = std::conditional_t<std::is_same_v<T, std::uint8_t>, std::int32_t,
                                    std::conditional_t<std::is_same_v<T, std::uint16_t>, std::int64_t, T>>;

/// The sums and counts of one destination tile (4096 elements each).
template <class T>
struct TileSums {
    // Laid out like a tile, row * 64 + column, so one index serves sums, counts and output.
    std::array<BlockSum<T>, 4096> sum;
    std::array<std::int32_t, 4096> count;

    // Needed before each destination tile, since one object is reused for all of them.
    void clear()
    {
        sum.fill(BlockSum<T>(0));
        count.fill(0);
    }
};

/// Adds the source tile (sx, sy), one of those feeding destination tile
/// (tx, ty), to the sums. Only elements inside the source count.
template <class T>
void addSourceTile(TileSums<T>& sums, const DataChannel* src, int sx, int sy, int tx, int ty, int fx, int fy)
{
    // Cutting by the channel's rectangle keeps the unused elements of border tiles out of the
    // sums.
    const RectT<int> part = Grid::Node2ElementRect(sx, sy) & src->rect();
    if (part.isEmpty())
        return;
    // Block-local positions count from the first element of the fx·64 ×
    // fy·64 block that feeds the destination tile.
    const std::int64_t blockX = std::int64_t(tx) * 64 * fx;
    const std::int64_t blockY = std::int64_t(ty) * 64 * fy;
    std::array<int, 64> column;
    // Divides once per column instead of once per sample. With fx = 3 and tx = 1 the block starts
    // at 192, so x = 200 goes to column 8 / 3 = 2.
    for (int x = part.x0; x < part.x1; ++x)
        column[static_cast<std::size_t>(x - part.x0)] = static_cast<int>((x - blockX) / fx);
    const DataChannel::TileReadOnly in(src, sy * src->gridSize().width + sx);
    const T* data = static_cast<const T*>(in.data());
    for (int y = part.y0; y < part.y1; ++y) {
        const T* row = data + (y & 63) * 64 + (part.x0 & 63);
        const int base = static_cast<int>((y - blockY) / fy) * 64;
        for (int i = 0; i < part.width(); ++i) {
            const std::size_t at = static_cast<std::size_t>(base + column[static_cast<std::size_t>(i)]);
            // Floating sums depend on this order, row by row within a source tile and then tile by
            // tile.
            sums.sum[at] += row[i];
            ++sums.count[at];
        }
    }
}

template <class T>
void writeMeans(T* tile, const TileSums<T>& sums, const RectT<int>& part)
{
    for (int y = part.y0; y < part.y1; ++y)
        for (int x = part.x0; x < part.x1; ++x) {
            const std::size_t at = static_cast<std::size_t>((y & 63) * 64 + (x & 63));
            const std::int32_t count = sums.count[at];
            // An element that no source sample reaches keeps its value, and the division by zero
            // is avoided.
            if (count == 0)
                continue;
            // Adding half the count rounds integer means to nearest, halves upward: sum 7 over 2
            // gives (1 + 7) / 2 = 4.
            if constexpr (std::is_floating_point_v<T>)
                tile[at] = sums.sum[at] / static_cast<T>(count);
            else
                tile[at] = static_cast<T>((count / 2 + sums.sum[at]) / count);
        }
}

} // namespace

// Tiles are 64 wide on both sides, so a destination tile draws on exactly fx × fy source tiles and
// shares none with its neighbours. With fx = 2 and fy = 3, tile (1, 1) takes tile columns 2 to 3
// and rows 3 to 5.
template <class T>
bool scaleDataBoxedReducing(DataChannel* dst, const DataChannel* src, int fx, int fy)
{
    // The factors are divisors later on, and tile data is cast to T, so both are checked before
    // any tile is opened.
    if (fx < 1 || fy < 1 || src->type() != sampleTypeCode<T>() || dst->type() != sampleTypeCode<T>())
        return false;
    const RectT<int> dstRect = dst->rect();
    if (dstRect.isEmpty())
        return true;
    const RectT<int> srcTiles(0, 0, src->gridSize().width, src->gridSize().height);
    // Kept on the heap because it reaches 48 KiB for 8-byte sums.
    auto sums = std::make_unique<TileSums<T>>();
    const RectT<int> nodes = Grid::ElementRect2Nodes(dstRect);
    for (int ty = nodes.y0; ty < nodes.y1; ++ty) {
        for (int tx = nodes.x0; tx < nodes.x1; ++tx) {
            DataChannel::TileReadWrite out(dst, ty * dst->gridSize().width + tx);
            sums->clear();
            // The fy × fx source tiles that feed this one, cut by the source.
            const std::int64_t sy0 = std::int64_t(ty) * fy;
            const std::int64_t sx0 = std::int64_t(tx) * fx;
            // The limit is at most the source grid's height, so it fits an int; a start beyond it
            // leaves the loop empty.
            const int syEnd = static_cast<int>(std::min<std::int64_t>(sy0 + fy, srcTiles.y1));
            const int sxEnd = static_cast<int>(std::min<std::int64_t>(sx0 + fx, srcTiles.x1));
            for (std::int64_t sy = sy0; sy < syEnd; ++sy)
                for (std::int64_t sx = sx0; sx < sxEnd; ++sx)
                    addSourceTile<T>(*sums, src, static_cast<int>(sx), static_cast<int>(sy), tx, ty, fx, fy);
            writeMeans<T>(static_cast<T*>(out.data()), *sums, Grid::Node2ElementRect(tx, ty) & dstRect);
        }
    }
    return true;
}

template <>
bool scaleData<Scaling_BoxReduce>(DataChannel* dst, const DataChannel* src, const RectT<int>& dstRect,
                                  const RectT<int>& srcRect)
{
    // Accepts only whole channels, as the block sums count from element 0 of both.
    if (!(srcRect == src->rect()) || !(dstRect == dst->rect()) || srcRect.isEmpty() || dstRect.isEmpty() ||
        dst->type() != src->type())
        return false;
    // Rounds the quotient up so that the destination can hold every block: 1000 to 300 gives 1299
    // / 300 = 4, and 250 columns receive samples.
    const int fx = static_cast<int>((std::int64_t(srcRect.width()) - 1 + dstRect.width()) / dstRect.width());
    const int fy = static_cast<int>((std::int64_t(srcRect.height()) - 1 + dstRect.height()) / dstRect.height());
    // Carries the reduction's own result out of the lambda, as dispatchSampleType reports only
    // whether the type code is known.
    bool written = false;
    const bool known = dispatchSampleType(src->type(), [&]<class T>() {
        written = scaleDataBoxedReducing<T>(dst, src, fx, fy);
    });
    return known && written;
}

// The template body is defined in this source file, so callers elsewhere link against these
// instantiations.
template bool scaleDataBoxedReducing<std::uint8_t>(DataChannel*, const DataChannel*, int, int);
template bool scaleDataBoxedReducing<std::uint16_t>(DataChannel*, const DataChannel*, int, int);
template bool scaleDataBoxedReducing<float>(DataChannel*, const DataChannel*, int, int);
template bool scaleDataBoxedReducing<double>(DataChannel*, const DataChannel*, int, int);

} // namespace Tavil::DataStorage

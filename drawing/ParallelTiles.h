#pragma once
// Tile walks of the per-element kernels (PointProcessing.h) on all cores,
// with the same result as the kernel's own sequential walk.
//
// Each block of work builds its own kernel on the shared arguments (a
// kernel's cursors belong to one thread) and visits its tiles with it.
// Different tasks never write the same tile, and a tile is read by another
// task only once its writer has finished, or before it starts, exactly as
// in the sequential order:
//   Independent  every tile writes its own tile of the output and reads
//                nothing the walk writes: tiles in any order.
//   Coarsening   a 2:1 restriction: the four fine tiles of one coarse tile
//                go to one task, as they write into the same coarse tile.
//   Wavefront    in-place sweeps (Gauss-Seidel) whose elements read the
//                updated west, north-west, north and north-east neighbours
//                and the not yet updated others. Tile (x, y) runs in step
//                x + 2y, after the tiles to its west and north-east, before
//                those to its east and south-west; tiles of one step are
//                never neighbours, so each step runs in parallel.
// Channels may be written through several cursors at once only on
// different tiles (core/DataChannel.h); the orders above keep to that.
//
// Progress: one step per counted tile, added under a lock; cancel is read
// before each block. A cancelled walk leaves finished tiles written and
// others not, as the sequential walk does. Storage errors (std::logic_error,
// std::bad_alloc) reach the caller after every task has stopped.

#include "drawing/Parallel.h"
#include "drawing/PointProcessing.h"

#include <tuple>
#include <vector>

namespace Tavil::DataStorage {

enum class TileOrder { Independent, Coarsening, Wavefront };

namespace detail {

/// Visits the listed tiles with a fresh kernel; returns the counted ones.
template <class Kernel, class Args>
int visitTiles(const Detail::RectT<int>& rect, const Args& args, const Detail::PointT<int>* tiles, int count)
{
    Kernel kernel = std::make_from_tuple<Kernel>(args);
    kernel.beginWalk(rect, nullptr);
    int counted = 0;
    for (int i = 0; i < count; ++i)
        counted += kernel.visitTile(tiles[i]) ? 1 : 0;
    return counted;
}

} // namespace detail

/// Runs Kernel(args...) over `rect` on all cores in `order`; false when
/// cancelled. With one thread the tiles are visited in the sequential walk's
/// order.
template <class Kernel, class... Args>
bool parallelTileWalk(TileOrder order, const Detail::RectT<int>& rect, BaseProgressData* progress, Args... args)
{
    if (rect.isEmpty())
        return !parallel::canceled(progress);
    const auto arguments = std::make_tuple(args...);
    const Detail::RectT<int> tiles = TileGrid::ElementRect2Nodes(rect);
    const int columns = tiles.x1 - tiles.x0;
    const int rows = tiles.y1 - tiles.y0;
    parallel::StepCounter counter(progress);

    // Groups of tiles, each group one task; groups of one step in `steps`.
    std::vector<Detail::PointT<int>> list;
    std::vector<int> groupStart;  // index in list of each group, plus the end
    std::vector<int> stepStart;   // index in groupStart of each step, plus the end
    list.reserve(std::size_t(columns) * std::size_t(rows));
    switch (order) {
    case TileOrder::Independent:
        stepStart.push_back(0);
        for (int ty = tiles.y0; ty < tiles.y1; ++ty)
            for (int tx = tiles.x0; tx < tiles.x1; ++tx) {
                groupStart.push_back(int(list.size()));
                list.push_back({tx, ty});
            }
        break;
    case TileOrder::Coarsening:
        stepStart.push_back(0);
        for (int ty = tiles.y0 & ~1; ty < tiles.y1; ty += 2)
            for (int tx = tiles.x0 & ~1; tx < tiles.x1; tx += 2) {
                groupStart.push_back(int(list.size()));
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        if (ty + dy >= tiles.y0 && ty + dy < tiles.y1 && tx + dx >= tiles.x0 && tx + dx < tiles.x1)
                            list.push_back({tx + dx, ty + dy});
            }
        break;
    case TileOrder::Wavefront:
        for (int t = 0; t < columns + 2 * (rows - 1); ++t) {
            stepStart.push_back(int(groupStart.size()));
            for (int y = 0; y < rows; ++y) {
                const int x = t - 2 * y;
                if (x >= 0 && x < columns) {
                    groupStart.push_back(int(list.size()));
                    list.push_back({tiles.x0 + x, tiles.y0 + y});
                }
            }
        }
        break;
    }
    groupStart.push_back(int(list.size()));
    stepStart.push_back(int(groupStart.size()) - 1);

    for (std::size_t s = 0; s + 1 < stepStart.size(); ++s) {
        const bool complete =
            parallel::forBlocks(stepStart[s], stepStart[s + 1], 1, progress, [&](int g0, int g1) {
                for (int g = g0; g < g1; ++g)
                    counter.add(detail::visitTiles<Kernel>(rect, arguments, list.data() + groupStart[g],
                                                           groupStart[g + 1] - groupStart[g]));
            });
        if (!complete)
            return false;
    }
    return !parallel::canceled(progress);
}

} // namespace Tavil::DataStorage

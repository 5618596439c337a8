#include "pixelops/TileDriver.h"

#include <algorithm>
#include <cstdint>

namespace Tavil::DataStorage::TileDriver {

using Detail::PointT;
using Detail::RectT;

namespace {

/// The part of `area` that shares every argument's tile with its top-left
/// sample. Positions may lie anywhere in the int range: the tile edges are
/// found in 64-bit and the piece is clipped to `area`, which fits.
RectT<int> topLeftPiece(const RectT<int>& area, const PointT<int>* positions, int count)
{
    std::int64_t x0 = area.x0, y0 = area.y0, x1 = area.x1, y1 = area.y1;
    for (int i = 0; i < count; ++i) {
        const std::int64_t px = std::int64_t(area.x0) - positions[i].x;
        const std::int64_t py = std::int64_t(area.y0) - positions[i].y;
        // Floor to the tile edge, then back into result coordinates.
        const std::int64_t tileX = (px >= 0 ? px / 64 : (px - 63) / 64) * 64 + positions[i].x;
        const std::int64_t tileY = (py >= 0 ? py / 64 : (py - 63) / 64) * 64 + positions[i].y;
        x0 = std::max(x0, tileX);
        y0 = std::max(y0, tileY);
        x1 = std::min(x1, tileX + 64);
        y1 = std::min(y1, tileY + 64);
    }
    return RectT<int>(int(x0), int(y0), int(x1), int(y1));
}

void cut(const RectT<int>& area, const PointT<int>* positions, int count, RectT<int>* pieces, int& made)
{
    if (area.isEmpty())
        return;
    const RectT<int> piece = topLeftPiece(area, positions, count);
    pieces[made++] = piece;
    // The piece holds area's top-left corner, so what remains is at most the
    // part right of it within its rows and the part below it at full width,
    // in that order: cutting the right part first keeps the row-major order.
    RectT<int> rest[4];
    const int left = area.subtract(piece, rest);
    for (int i = 0; i < left; ++i)
        cut(rest[i], positions, count, pieces, made);
}

} // namespace

int partitionByTiles(const RectT<int>& area, const PointT<int>* positions, int count, RectT<int>* pieces)
{
    int made = 0;
    cut(area, positions, count, pieces, made);
    return made;
}

} // namespace Tavil::DataStorage::TileDriver
